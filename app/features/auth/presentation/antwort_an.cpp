/*
 * Keeps the reply-to choice of a mail and the dropdown that edits it. The two meet in the choice
 * object: the dropdown writes into it, its change signal redraws the dropdown, and the sender
 * setting supplies the first value.
 */
#include "antwort_an.h"

#include "absender_providers.h"
#include "core/providers/beobachten.h"
#include "core/ui/auswahlfeld.h"

#include <QEvent>
#include <QVBoxLayout>

namespace quorvel {

namespace {
constexpr int abstandUnten = 14;
} // namespace

AntwortAnWahl::AntwortAnWahl(QObject *parent) : QObject(parent)
{
}

// An equal value returns without a signal, which also ends the circle from dropdown to choice to
// signal and back to the dropdown.
void AntwortAnWahl::setze(std::optional<QString> wert)
{
    if (wert == m_wert)
        return;
    m_wert = std::move(wert);
    Q_EMIT geaendert();
}

void AntwortAnWahl::schreibeIn(JsonObjekt &koerper) const
{
    if (m_wert)
        koerper.setze(QStringLiteral("antwort_an"), *m_wert);
}

AntwortAnFeld::AntwortAnFeld(AntwortAnWahl *wahl, bool aenderbar, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_wahl(wahl)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, abstandUnten);
    layout->setSpacing(0);
    m_feld = new AuswahlFeld({.label = QStringLiteral("Antworten an"), .onChanged = [this](const QString &wert) {
                                  if (m_wahl)
                                      m_wahl->setze(wert);
                              }});
    m_feld->box()->setObjectName(QStringLiteral("antwort-an"));
    m_feld->box()->setAccessibleName(QStringLiteral("Antworten an"));
    layout->addWidget(m_feld);
    setzeAenderbar(aenderbar);
    setzeSichtbar(false);

    connect(wahl, &AntwortAnWahl::geaendert, this, [this] { zeige(); });
    beobachte(
        this, absenderProvider,
        [this](const AsyncValue<std::optional<AbsenderInfo>> &absender) {
            const AbsenderInfo *info = absender.hasValue() && absender.value() ? &*absender.value() : nullptr;
            // Kept in a member because zeige also runs on the choice's signal, when the setting is
            // not at hand.
            m_wirksam = info ? info->wirksam : std::nullopt;
            // An effective address implies that `info` is set, so the default can be read from it.
            if (m_wirksam && m_wahl && !m_wahl->wert())
                m_wahl->setze(info->vorgabe);
            zeige();
        },
        container);
}

void AntwortAnFeld::setzeAenderbar(bool aenderbar)
{
    m_feld->box()->setEnabled(aenderbar);
}

void AntwortAnFeld::zeige()
{
    // The choice is held by a QPointer, which turns null if the choice is deleted before the
    // field.
    if (!m_wirksam || !m_wahl) {
        setzeSichtbar(false);
        return;
    }
    // The options are set anew each time, since the label of "ich" contains the address.
    m_feld->setzeOptionen({{QStringLiteral("firma"), QStringLiteral("die Firma (Absender des Briefkopfs)")},
                           {QStringLiteral("ich"), QStringLiteral("mich (") + *m_wirksam + QLatin1Char(')')}});
    m_feld->setzeWert(m_wahl->wert().value_or(QString()));
    setzeSichtbar(true);
}

void AntwortAnFeld::setzeSichtbar(bool sichtbar)
{
    m_sichtbar = sichtbar;
    if (parentWidget() || !sichtbar)
        setVisible(sichtbar);
}

// Makes up for what setzeSichtbar left undone: once a layout gives the field a parent, the
// remembered visibility is applied.
bool AntwortAnFeld::event(QEvent *e)
{
    if (e->type() == QEvent::ParentChange && parentWidget())
        setVisible(m_sichtbar);
    return QWidget::event(e);
}

} // namespace quorvel
