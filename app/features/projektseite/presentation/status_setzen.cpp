/*
 * Lets the user pick a project status and send it to the server. The control is drawn by zeige
 * from three things: the entries read from the form options, the status from aktuell, and whether
 * a request is running. Changes to these end in a call to zeige instead of touching the widgets
 * themselves. Sending runs as a coroutine in the task scope, which locks the control, waits for
 * the answer, has the project's providers read again and then reports the result.
 */
#include "status_setzen.h"

#include "core/format.h"
#include "core/providers/beobachten.h"
#include "core/ui/aktion.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/dialog.h"
#include "core/ui/fokusring.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "projekt_formular.h"
#include "features/projekte/presentation/projekt_providers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// The text is taken by value because the coroutine is suspended while the dialog is open; a
// reference could outlive the caller's string.
QCoro::Task<> zeigeTechnikFehlt(QWidget *kontext, QString hinweis)
{
    auto *dialog = new Dialogfenster(QStringLiteral("Technik fehlt"), kontext->window());
    DialogWeg weg{dialog};
    dialog->setObjectName(QStringLiteral("technik-fehlt"));
    dialog->setMaximumWidth(560);
    auto *text = textLabel(hinweis, Schrift::text(), dialog);
    text->setObjectName(QStringLiteral("technik-fehlt-text"));
    text->setWordWrap(true);
    dialog->inhalt()->addWidget(text);
    auto *verstanden =
        new Knopf({.text = QStringLiteral("Verstanden"), .onPressed = [dialog] { dialog->accept(); }, .art = KnopfArt::primaer},
                  dialog);
    verstanden->setObjectName(QStringLiteral("technik-fehlt-verstanden"));
    dialog->knoepfe()->addWidget(verstanden);
    co_await zeigeDialog(dialog);
}

} // namespace

StatusSetzen::StatusSetzen(const Projekt &projekt, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_projekt(projekt)
{
    setObjectName(QStringLiteral("status-setzen"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(8);
    spalte->addWidget(textLabel(QStringLiteral("Status setzen"), Schrift::titel()));

    m_auswahl = new Auswahlbox;
    m_auswahl->setObjectName(QStringLiteral("status-auswahl"));
    m_auswahl->setAccessibleName(QStringLiteral("Status"));
    // QComboBox emits activated for a choice by the user, not for setCurrentIndex, so redrawing
    // the box is never mistaken for a choice.
    connect(m_auswahl, &QComboBox::activated, this, [this](int index) {
        // Keeps the status value and not the index, because zeige rebuilds the entries and an
        // index could then point elsewhere.
        m_gewaehlt = m_auswahl->itemData(index).toString();
        zeige();
    });
    // Dense, as in toolbars.
    m_auswahl->setProperty("klein", true);
    m_auswahl->setFont(thema::schrift(13));
    m_auswahl->setFixedHeight(32);
    spalte->addWidget(new FokusRingAuto(m_auswahl));

    m_uebernehmen = new Knopf({.text = QStringLiteral("Übernehmen")});
    m_uebernehmen->setObjectName(QStringLiteral("status-uebernehmen"));
    auto *knopfZeile = new QHBoxLayout;
    knopfZeile->addWidget(m_uebernehmen);
    knopfZeile->addStretch(1);
    spalte->addLayout(knopfZeile);
    spalte->addWidget(absatz(QStringLiteral("Ab «Bestätigt» blockiert die Technik fest. «Angebot» und «Option» "
                                            "reservieren nur vorläufig."),
                             Schrift::klein()));

    // A reading without a value leaves the entries as they are, so a failed refresh does not empty
    // a filled box.
    beobachte(this, formularOptionenProvider({}), [this](const AsyncValue<FormularOptionen> &wert) {
        if (!wert.hasValue())
            return;
        m_eintraege.clear();
        for (const Auswahl &a : wert.value().status)
            m_eintraege.append({a.wert, a.text});
        zeige();
    }, m_container);
    zeige();
}

void StatusSetzen::setzeProjekt(const Projekt &projekt)
{
    m_projekt = projekt;
    zeige();
}

// Rebuilds the box from scratch, so it can be called after any change and in any order.
void StatusSetzen::zeige()
{
    const QString status = aktuell();
    {
        // Clearing and refilling changes the current index several times; the blocker keeps those
        // signals from listeners and is released at the end of this block.
        const QSignalBlocker sperre(m_auswahl);
        m_auswahl->clear();
        for (const auto &[wert, text] : std::as_const(m_eintraege))
            m_auswahl->addItem(text, wert);
        const int index = m_auswahl->findData(status);
        // A status that is not among the entries shows as the box's hint.
        m_auswahl->setPlaceholderText(format::statusText(status));
        // findData gives -1 for a status that is not among the entries, and index -1 is what makes
        // the box show its placeholder.
        m_auswahl->setCurrentIndex(index);
    }
    m_auswahl->setEnabled(!m_beschaeftigt);
    // Taking the action away prevents a second request while one runs, and sending before the
    // entries have arrived.
    if (m_beschaeftigt || m_eintraege.isEmpty())
        m_uebernehmen->setzeAktion(nullptr);
    else
        m_uebernehmen->setzeAktion([this] { m_scope.starte([this] { return _uebernehmen(aktuell()); }); });
}

// The status is passed by value, so it stays the one that was sent even if the project is read
// anew during the wait.
QCoro::Task<> StatusSetzen::_uebernehmen(QString status)
{
    m_beschaeftigt = true;
    zeige();
    // The page may be closed during the wait. The QPointer then turns null, which is checked
    // before any member is touched again.
    const QPointer<StatusSetzen> selbst(this);
    // Copied because setzeProjekt may replace m_projekt while the request runs.
    const qint64 id = m_projekt.id;
    const auto repository = m_container.read(projektRepositoryProvider);
    QCoro::Task<QList<Materialkonflikt>> setzen = repository->statusSetzen(id, status);
    ProviderContainer &container = m_container;
    // Captures the container and the id but not this, so it does not depend on the widget still
    // being there.
    const auto neuLesen = [&container, id] {
        container.invalidate(projektDetailProvider(id));
        container.invalidate(projektListeProvider);
        container.invalidate(positionenProvider(id));
    };
    // Two kinds of nothing must be kept apart: no value means the status was not set, an empty
    // list means it was set without conflicts.
    const std::optional<QList<Materialkonflikt>> konflikte =
        co_await aktion::mitFehleranzeige(this, std::move(setzen), neuLesen);
    if (!selbst)
        co_return;
    m_beschaeftigt = false;
    // On success the choice is dropped, so the box follows the project's own status again. Without
    // a result it stays selected and can be sent once more.
    if (konflikte) {
        m_container.invalidate(projektDetailProvider(id));
        m_container.invalidate(projektListeProvider);
        m_container.invalidate(positionenProvider(id));
        m_gewaehlt.reset();
    }
    zeige();
    if (!konflikte)
        co_return;
    if (konflikte->isEmpty()) {
        aktion::melde(this, QStringLiteral("Status auf «%1» gesetzt.").arg(format::statusText(status)));
        co_return;
    }
    // Comes last because it waits until the dialog is closed; by then the control has been
    // unlocked and redrawn.
    co_await zeigeTechnikFehlt(this, projekt_formular::konfliktHinweis(*konflikte));
}

} // namespace quorvel
