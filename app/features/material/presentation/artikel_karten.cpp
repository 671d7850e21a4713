/*
 * Builds the small widgets and text helpers the article cards share, and runs the refresh and the
 * write of ArtikelKarte. A write goes through lauf, which locks the controls in m_sperrbar, awaits
 * technikAendern and unlocks them; it leaves m_voll alone. A new record enters through nimm, which
 * stores it before zeige shows it. Both can cost a control its focus, so both take a FokusMerker
 * first and let it look the control up again by object name.
 */
#include "artikel_karten.h"

#include "core/datei_oeffnen.h"
#include "core/ui/aktion.h"
#include "core/ui/farben.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/feldhuelle.h"
#include "core/ui/feldrandknopf.h"
#include "core/ui/schrift.h"
#include "core/ui/symbol.h"
#include "core/ui/thema.h"
#include "core/ui/verweis.h"
#include "navigation/navigationcontroller.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace quorvel::material {

namespace artikel_karten {

QWidget *mitLabel(const QString &label, QWidget *feld)
{
    return new FeldHuelle({.kind = feld, .label = label});
}

QWidget *fuss(QWidget *inhalt)
{
    auto *teil = new QWidget;
    auto *l = new QVBoxLayout(teil);
    l->setContentsMargins(0, 12, 0, 0);
    l->setSpacing(12);
    auto *linie = new QFrame;
    linie->setFixedHeight(1);
    // The rule is nothing but its background: without the fill, the Window colour set below would
    // not be painted.
    linie->setAutoFillBackground(true);
    QPalette p = linie->palette();
    p.setColor(QPalette::Window, farbe::c(farbe::rand));
    linie->setPalette(p);
    l->addWidget(linie);
    l->addWidget(inhalt);
    return teil;
}

QLabel *leer(const QString &text)
{
    QLabel *label = klein(text);
    label->setObjectName(QStringLiteral("karte-leer"));
    label->setContentsMargins(0, 6, 0, 6);
    return label;
}

QLabel *grau(const QString &text)
{
    QLabel *label = textLabel(text, TextStil{thema::schrift(14), farbe::c(farbe::textSekundaer)});
    label->setWordWrap(true);
    return label;
}

QLabel *klein(const QString &text)
{
    QLabel *label = textLabel(text, Schrift::klein());
    label->setWordWrap(true);
    return label;
}

QLabel *ueberschrift(const QString &text)
{
    return textLabel(text, TextStil{thema::schrift(13, 600), farbe::c(farbe::text)});
}

QWidget *entfernenKnopf(const QString &tooltip, std::function<void()> onTap)
{
    return new FeldRandKnopf(symbolIcon(Symbol::schliessen, farbe::c(farbe::fehler)), tooltip, std::move(onTap));
}

QCoro::Task<> dateiZeigen(QWidget *kontext, QCoro::Task<QByteArray> laden, QString name)
{
    // An empty optional means there is nothing to open; a file of zero bytes still counts as
    // loaded and is passed on.
    const std::optional<QByteArray> bytes = co_await aktion::mitFehleranzeige(kontext, std::move(laden));
    if (!bytes)
        co_return;
    co_await datei_oeffnen::dateiOeffnen(*bytes, name);
}

QWidget *artikelVerweis(const QString &name, const std::optional<QString> &sku, qint64 artikelId,
                        ProviderContainer &container)
{
    NavigationController &navigation = container.read(navigationProvider.notifier());
    // The link keeps a reference to the controller, which therefore has to outlive it.
    auto *link = new Verweis(name, [&navigation, artikelId] { navigation.zeigeArtikel(artikelId); }, KnopfEnde::ohne, 14);
    link->setObjectName(QStringLiteral("artikel-verweis-") + QString::number(artikelId));
    QList<QWidget *> teile{link};
    if (sku && !sku->isEmpty()) {
        auto *nummer = klein(QStringLiteral(" · ") + *sku);
        // klein turns wrapping on; with it off again, the number moves to the next line as a
        // whole.
        nummer->setWordWrap(false);
        teile.append(nummer);
    }
    return fliesszeile(teile, 0, 2);
}

QString katalogText(const KatalogEintrag &eintrag)
{
    if (eintrag.sku && !eintrag.sku->isEmpty())
        return eintrag.name + QStringLiteral(" (") + *eintrag.sku + u')';
    return eintrag.name;
}

QVBoxLayout *zeilenIn(QBoxLayout *ziel)
{
    // The rows get a widget of their own, so emptying the returned layout leaves the rest of
    // `ziel` alone.
    auto *zeilen = new QWidget;
    auto *l = new QVBoxLayout(zeilen);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    ziel->addWidget(zeilen);
    return l;
}

QWidget *fliesszeile(const QList<QWidget *> &teile, int waagrecht, int senkrecht, Qt::Alignment ausrichtung)
{
    auto *w = new QWidget;
    auto *l = new FliessLayout(waagrecht, senkrecht, w);
    for (QWidget *teil : teile) {
        l->addWidget(teil);
        // The layout looks the item up by its widget, so the alignment can be set only after
        // adding.
        l->setAlignment(teil, ausrichtung);
    }
    return w;
}

// " 12 " gives 12, "-2" stays -2 and "0" stays 0, while "2,5" and an empty text give 1.
qint64 menge(const QString &text)
{
    static const QRegularExpression ganz(QStringLiteral("^[+-]?\\d+$"));
    const QString t = text.trimmed();
    if (!ganz.match(t).hasMatch())
        return 1;
    // Matching the pattern does not mean the number fits: "99999999999999999999" overflows qint64
    // and gives 1.
    bool ok = false;
    const qint64 zahl = t.toLongLong(&ok);
    return ok ? zahl : 1;
}

QString dateiname(const QString &pfad)
{
    // A missing separator counts as -1, so "a.pdf" comes back whole; "x/y\a.pdf" has them at 1 and
    // 3 and is cut from 4.
    const qsizetype schnitt = std::max(pfad.lastIndexOf(u'/'), pfad.lastIndexOf(u'\\'));
    return pfad.mid(schnitt + 1);
}

FokusMerker::FokusMerker(QWidget *wurzel) : m_wurzel(wurzel)
{
    // Focus outside the root, on the root itself or on a nameless control leaves m_name empty, and
    // zurueck then does nothing.
    QWidget *fokus = QApplication::focusWidget();
    if (fokus && wurzel && wurzel->isAncestorOf(fokus))
        m_name = fokus->objectName();
}

void FokusMerker::zurueck() const
{
    if (m_name.isEmpty() || !m_wurzel)
        return;
    // Controls just put into a layout are shown from the event loop: look for the control once
    // they are.
    QMetaObject::invokeMethod(
        m_wurzel,
        [wurzel = m_wurzel, name = m_name] {
            // The marker may be gone by the time this runs, so it works on copies of the guarded
            // root and the name.
            QWidget *fokus = QApplication::focusWidget();
            if (!wurzel || (fokus && fokus->objectName() == name && wurzel->isAncestorOf(fokus)))
                return;
            for (QWidget *w : wurzel->findChildren<QWidget *>(name)) {
                // Several controls can carry the name; the first one able to take the focus gets
                // it.
                if (w->isVisibleTo(wurzel) && w->isEnabled() && w->focusPolicy() != Qt::NoFocus) {
                    w->setFocus(Qt::TabFocusReason);
                    return;
                }
            }
        },
        Qt::QueuedConnection);
}

} // namespace artikel_karten

ArtikelKarte::ArtikelKarte(ArtikelVoll voll, ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_voll(std::move(voll))
{
}

void ArtikelKarte::nimm(const ArtikelVoll &voll)
{
    const artikel_karten::FokusMerker fokus(this);
    m_voll = voll;
    zeige();
    fokus.zurueck();
}

void ArtikelKarte::zeigeLauf()
{
    // Controls destroyed since they were registered have become null here and must go before the
    // loop calls into them.
    m_sperrbar.removeAll(nullptr);
    for (const QPointer<QWidget> &w : std::as_const(m_sperrbar))
        w->setEnabled(!m_laeuft);
}

QCoro::Task<bool> ArtikelKarte::lauf(TechnikAenderung aenderung)
{
    if (m_laeuft)
        co_return false;
    // Has to come before zeigeLauf, since disabling the focused control moves the focus away and
    // its name would be lost.
    const artikel_karten::FokusMerker fokus(this);
    m_laeuft = true;
    zeigeLauf();
    // Where Qt moved the focus from a control that was just disabled.
    const QPointer<QWidget> ausweich = QApplication::focusWidget();
    const std::optional<ArtikelVoll> neu = co_await technikAendern(this, m_container, std::move(aenderung));
    // Unlocks before the result is looked at, so a write that brought nothing back frees the
    // controls too.
    m_laeuft = false;
    zeigeLauf();
    // If the focus is elsewhere by now, the user moved it during the write, and it stays there.
    if (QApplication::focusWidget() == ausweich)
        fokus.zurueck();
    co_return neu.has_value();
}

} // namespace quorvel::material
