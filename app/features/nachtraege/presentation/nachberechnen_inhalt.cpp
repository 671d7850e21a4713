/*
 * Shows a project's change orders in two forms: a full page with a billing table, or a hint card
 * while there are none, and a compact sum block for use elsewhere. Both watch the same list
 * provider and rebuild their widgets only when the serialised answer differs from the one on
 * display. The button for a new change order starts legeNachtragAn, which loads the project, opens
 * the dialog, has the lists reloaded and navigates to the new entry. Amounts are taken from the
 * server's answer and not added up here.
 */
#include "nachberechnen_inhalt.h"

#include "core/format.h"
#include "core/providers/beobachten.h"
#include "core/providers/zukunft.h"
#include "core/ui/asyncview.h"
#include "core/ui/farben.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/karte.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "core/ui/rollseite.h"
#include "core/ui/schrift.h"
#include "core/ui/tabelle.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/trenner.h"
#include "core/ui/zeilentext.h"
#include "features/nachtraege/presentation/nachtrag_dialoge.h"
#include "features/nachtraege/presentation/nachtrag_providers.h"
#include "features/nachtraege/presentation/nachtrag_teile.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "navigation/navigationcontroller.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// The rows in abrechnung() list their cells in this order, so a column added or moved here has to
// be followed there. The list is static, so the reference returned stays valid.
const QList<Spalte> &abrechnungsSpalten()
{
    static const QList<Spalte> spalten{
        {.titel = QStringLiteral("Zeile"), .flex = 3},
        {.titel = QStringLiteral("Angebot"), .breite = 120},
        {.titel = QStringLiteral("Rechnung"), .breite = 120, .darunter = true},
        {.titel = QStringLiteral("Netto"), .breite = 100, .rechts = true},
        {.titel = QStringLiteral("Brutto"), .breite = 100, .rechts = true, .darunter = true},
        {.titel = QStringLiteral("Stand"), .breite = 170},
    };
    return spalten;
}

QString nachtraegeWort(qsizetype n)
{
    // Only exactly 1 takes the singular: "0 Nachträge", "1 Nachtrag", "2 Nachträge".
    return QString::number(n) + (n == 1 ? QStringLiteral(" Nachtrag") : QStringLiteral(" Nachträge"));
}

Zelle *betrag(const QString &text, bool fett = false)
{
    return new Zelle({.zahl = true, .text = text, .fett = fett, .rechts = true, .einzeilig = true});
}

QString euroZahl(double wert)
{
    return format::zahl(wert, 2) + QStringLiteral(" €");
}

// "Rechnung festgeschrieben", else "Angebot angenommen", else nothing.
QString originalStand(const NachtragUebersicht &u)
{
    // The invoice is asked first, so once it exists the state of the offer no longer shows.
    if (u.originalRechnung)
        return QStringLiteral("Rechnung ") + nachtrag::belegStatusText(u.originalRechnung->status);
    if (u.originalAngebot)
        return QStringLiteral("Angebot ") + nachtrag::belegStatusText(u.originalAngebot->status);
    return {};
}

std::optional<QString> nummerVon(const std::optional<NachtragBeleg> &b)
{
    // Keeps "no document" apart from a document whose number is empty: only the former gives
    // nothing.
    return b ? std::optional<QString>(b->nummer) : std::nullopt;
}

} // namespace

NachberechnenInhalt::NachberechnenInhalt(qint64 projektId, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_projektId(projektId), m_container(container)
{
    setObjectName(QStringLiteral("nachberechnen-inhalt"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    // The view calls zeige() with the overview and the widget shown so far, which lets zeige()
    // hand the old one back. The last function invalidates the list provider so that the change
    // orders are fetched again.
    auto *ansicht = new AsyncView<NachtragUebersicht>(
        [this](const NachtragUebersicht &u, QWidget *bisher) { return zeige(u, bisher); },
        QStringLiteral("Die Nachträge konnten nicht geladen werden."),
        [this] { m_container.invalidate(nachtraegeListeProvider(m_projektId)); });
    ansicht->beobachte(nachtraegeListeProvider(projektId), m_container);
    spalte->addWidget(ansicht, 1);
}

QWidget *NachberechnenInhalt::zeige(const NachtragUebersicht &u, QWidget *bisher)
{
    // The whole answer as JSON serves as a fingerprint. A reload that brings the same data returns
    // the existing widget, so its scroll position and the button in it survive.
    const QByteArray abdruck = JsonWert(u.roh).alsJson();
    if (bisher && bisher->property("abdruck").toByteArray() == abdruck)
        return bisher;
    auto *inhalt = new QWidget;
    auto *spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(20, 16, 20, 20);
    spalte->setSpacing(10);
    if (u.lage.satz && !u.lage.satz->trimmed().isEmpty()) {
        auto *satz = new Meldung(*u.lage.satz, MarkenArt::info);
        satz->setObjectName(QStringLiteral("nachberechnen-lage"));
        spalte->addWidget(satz);
    }
    // Discarded change orders are still in the list, so a project that has nothing but discarded
    // ones gets the table and not the empty card.
    spalte->addWidget(u.nachtraege.isEmpty() ? leer(u) : abrechnung(u));
    spalte->addStretch(1);
    auto *rolle = new RollSeite(inhalt);
    rolle->setObjectName(QStringLiteral("nachberechnen"));
    // Must be set on the widget that is returned, since exactly this one comes back as bisher on
    // the next call.
    rolle->setProperty("abdruck", abdruck);
    return rolle;
}

QWidget *NachberechnenInhalt::anlegenKnopf(const NachtragUebersicht &u)
{
    // Without the right to create, the button is still shown but gets no action, and the server's
    // reason, if there is one, becomes its tooltip.
    auto *knopf = new Knopf({.text = QStringLiteral("+ Nachtrag"),
                             .art = KnopfArt::primaer,
                             .klein = true,
                             .tooltip = u.darf.anlegen ? QString() : u.darf.grund.value_or(QString())});
    knopf->setObjectName(QStringLiteral("nachtrag-neu"));
    if (u.darf.anlegen) {
        // A reload can replace the page and delete the button while the flow is still running, so
        // it is held by a guarded pointer. The overview is captured by value because u is only a
        // reference into the caller's data and the click comes later.
        const QPointer<QWidget> selbst(knopf);
        knopf->setzeAktion([this, selbst, u] {
            m_scope.starte([this, selbst, u] { return legeNachtragAn(selbst, m_container, m_projektId, u); });
        });
    }
    return knopf;
}

QWidget *NachberechnenInhalt::leer(const NachtragUebersicht &u)
{
    auto *karte = new Karte({.titel = QStringLiteral("Noch kein Nachtrag")});
    karte->setObjectName(QStringLiteral("nachtrag-leer"));
    karte->inhalt()->setSpacing(10);
    karte->inhalt()->addWidget(absatz(
        QStringLiteral("Mehrarbeit oder nachgebuchte Technik, die nach der festgeschriebenen Rechnung dazukommt, tragt ihr "
                       "hier als Nachtrag ein. Er bekommt eigene Positionen, optional ein Nachtragsangebot und eine "
                       "Nachtragsrechnung; die Original-Rechnung bleibt unverändert."),
        Schrift::text()));
    // Puts the reason on the card as well, as the button's tooltip shows only on hovering.
    if (!u.darf.anlegen && u.darf.grund && !u.darf.grund->isEmpty())
        karte->inhalt()->addWidget(absatz(*u.darf.grund, Schrift::klein(), QStringLiteral("nachtrag-anlegen-grund")));
    auto *zeile = new QHBoxLayout;
    zeile->addWidget(anlegenKnopf(u));
    zeile->addStretch(1);
    karte->inhalt()->addLayout(zeile);
    return karte;
}

QWidget *NachberechnenInhalt::abrechnung(const NachtragUebersicht &u)
{
    // The click handlers outlive this call, so they capture the container's address and the ids by
    // value. A reference to a local would dangle by the time of the click; the container itself
    // has to outlive the widgets.
    ProviderContainer *c = &m_container;
    const qint64 projektId = m_projektId;
    const auto zeigeBeleg = [c, projektId](qint64 id) {
        return [c, projektId, id] { c->read(navigationProvider.notifier()).zeigeBeleg(id, projektId); };
    };
    // Captures by reference, which is fine because it is called only within this function. Without
    // an id the link gets an empty function and thus no target.
    const auto belegLink = [&](const std::optional<QString> &nummer, std::optional<qint64> id, bool durch) {
        return new BelegLink(nummer, id ? std::function<void()>(zeigeBeleg(*id)) : std::function<void()>(), durch);
    };
    const QList<Spalte> &spalten = abrechnungsSpalten();
    QList<QWidget *> zeilen;

    auto *original = new TabellenZeile(
        spalten,
        {new Zelle({.text = QStringLiteral("Original"), .fett = true}),
         belegLink(u.originalAngebot ? std::optional<QString>(u.originalAngebot->number) : std::nullopt,
                   u.originalAngebot ? std::optional<qint64>(u.originalAngebot->id) : std::nullopt, false),
         belegLink(u.originalRechnung ? std::optional<QString>(u.originalRechnung->number) : std::nullopt,
                   u.originalRechnung ? std::optional<qint64>(u.originalRechnung->id) : std::nullopt, false),
         betrag(format::euro(u.ueberblick.original.netto)), betrag(format::euro(u.ueberblick.original.brutto)),
         new Zelle({.text = originalStand(u), .klein = true})},
        [c, projektId] { c->read(navigationProvider.notifier()).zeigeProjekt(projektId, Reiter::belege); });
    original->setObjectName(QStringLiteral("abrechnung-original"));
    zeilen.append(original);

    for (const NachtragZeile &n : u.nachtraege) {
        // Same form as NachtragDetail::anzeige(), built here from the overview row: a blank title
        // leaves the name alone.
        const QString label = n.titel.trimmed().isEmpty() ? n.name : n.name + QStringLiteral(" · ") + n.titel;
        const qint64 id = n.id;
        const auto oeffnen = [c, id, projektId] { c->read(navigationProvider.notifier()).zeigeNachtrag(id, projektId); };
        // Cancelled documents are passed over, so a row whose only invoice was cancelled shows no
        // invoice number and no link.
        const std::optional<NachtragBeleg> angebot = n.lebender(QStringLiteral("angebot"));
        const std::optional<NachtragBeleg> rechnung = n.lebender(QStringLiteral("rechnung"));
        const bool weg = n.verworfen();
        QList<QWidget *> zellen;
        // A discarded change order has no click on its label cell, but the row itself is still
        // given oeffnen below, as for the others.
        if (weg)
            zellen.append(nachtrag_teile::durchGekuerzt(label));
        else
            zellen.append(new Zelle({.text = label, .fett = true, .einzeilig = true, .onTap = oeffnen}));
        zellen.append(belegLink(nummerVon(angebot), angebot ? std::optional<qint64>(angebot->id) : std::nullopt, weg));
        zellen.append(belegLink(nummerVon(rechnung), rechnung ? std::optional<qint64>(rechnung->id) : std::nullopt, weg));
        if (weg) {
            zellen.append(nachtrag_teile::durch(euroZahl(n.netto), true));
            zellen.append(nachtrag_teile::durch(euroZahl(n.brutto), true));
            zellen.append(new StatusMarke(QStringLiteral("verworfen"), MarkenArt::neutral));
        } else {
            zellen.append(betrag(euroZahl(n.netto)));
            zellen.append(betrag(euroZahl(n.brutto)));
            zellen.append(new NachtragStandMarke(n.standLabel, n.stufe));
        }
        auto *zeile = new TabellenZeile(spalten, zellen, oeffnen, weg);
        // The id makes the object name unique per row, for example "abrechnung-nachtrag-17" for id
        // 17.
        zeile->setObjectName(QStringLiteral("abrechnung-nachtrag-%1").arg(id));
        zeile->setAccessibleName(label);
        zeilen.append(zeile);
    }

    // The two empty widgets fill the places of offer and invoice; without them the sums would move
    // left, out of the net and gross columns.
    const auto summenZeile = [&](const QString &text, const Betraege &b, const char *schluessel) {
        auto *zeile = new TabellenZeile(spalten, {new Zelle({.text = text, .fett = true}), new QWidget, new QWidget,
                                                  betrag(format::euro(b.netto), true), betrag(format::euro(b.brutto), true)});
        zeile->setObjectName(QString::fromLatin1(schluessel));
        return zeile;
    };
    // Both sums come from the overview's own totals, so they need not equal the sum of the visible
    // rows, among which discarded ones also appear.
    zeilen.append(summenZeile(QStringLiteral("Nachträge zusammen"), u.ueberblick.nachtraege, "abrechnung-summe"));
    zeilen.append(summenZeile(QStringLiteral("Gesamt"), u.ueberblick.gesamt, "abrechnung-gesamt"));

    auto *tabelle = new KartenTabelle(spalten, zeilen);
    tabelle->setObjectName(QStringLiteral("abrechnung-tabelle"));

    auto *fuss = new QWidget;
    fuss->setObjectName(QStringLiteral("abrechnung-fuss"));
    auto *fluss = new FliessLayout(24, 6, fuss);
    fluss->setContentsMargins(16, 12, 16, 14);
    fluss->addWidget(nachtrag_teile::fuss(QStringLiteral("Bezahlt"), format::euro(u.gesamt.bezahlt)));
    fluss->addWidget(nachtrag_teile::fuss(QStringLiteral("Offen, in Rechnung"), format::euro(u.gesamt.offenInRechnung)));
    fluss->addWidget(nachtrag_teile::fuss(QStringLiteral("Noch nicht berechnet"), format::euro(u.gesamt.nochNichtBerechnet)));

    auto *koerper = new QWidget;
    auto *l = new QVBoxLayout(koerper);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(tabelle);
    l->addWidget(fuss);
    // The subtitle counts only change orders that were not discarded: with three in the list and
    // one of them discarded it reads "Original und 2 Nachträge" above three change-order rows.
    auto *karte = new Karte({.titel = QStringLiteral("Abrechnung"),
                             .untertitel = QStringLiteral("Original und ") + nachtraegeWort(u.offene().size()),
                             .aktion = anlegenKnopf(u),
                             .ohneInnenabstand = true,
                             .kind = koerper});
    karte->setObjectName(QStringLiteral("abrechnung"));
    return karte;
}

MitNachtraegen::MitNachtraegen(qint64 projektId, bool mitKarte, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_mitKarte(mitKarte)
{
    // Created before the observers are registered, because their callbacks end in aktualisiere(),
    // which adds to this layout.
    m_platz = new QVBoxLayout(this);
    m_platz->setContentsMargins(0, 0, 0, 0);
    // Visibility and overview arrive independently and in either order. Each callback stores its
    // part and lets aktualisiere() decide from both.
    beobachte(this, nachberechnenSichtbarProvider(projektId), [this](bool sichtbar) {
        m_sichtbar = sichtbar;
        aktualisiere();
    }, container);
    beobachte(this, nachtraegeListeProvider(projektId), [this](const AsyncValue<NachtragUebersicht> &u) {
        m_uebersicht = u;
        aktualisiere();
    }, container);
    // Brings the widget into a defined state even if neither provider has reported yet: it is
    // hidden until there is something to show.
    aktualisiere();
}

void MitNachtraegen::aktualisiere()
{
    // The order of the conditions matters: value() may be asked only after hasValue(). A project
    // whose change orders were all discarded shows no block either.
    const bool zeigen = m_sichtbar && m_uebersicht.hasValue() && !m_uebersicht.value().offene().isEmpty();
    const QByteArray abdruck = zeigen ? JsonWert(m_uebersicht.value().roh).alsJson() : QByteArray();
    // Skipped only while a block is on display. When it has to disappear, the fingerprint is empty
    // and differs from the stored one, so the code goes on and removes it.
    if (m_inhalt && abdruck == m_gezeigt)
        return;
    m_gezeigt = abdruck;
    // The member is cleared before the old widget is deleted, so it never points to a dead one. Qt
    // takes a deleted widget out of its layout by itself.
    delete std::exchange(m_inhalt, nullptr);
    setVisible(zeigen);
    if (!zeigen)
        return;
    const NachtragUebersicht &u = m_uebersicht.value();
    const Ueberblick &b = u.ueberblick;
    using nachtrag_teile::mnZeile;
    QWidget *spalte = new QWidget;
    spalte->setObjectName(QStringLiteral("mit-nachtraegen"));
    auto *l = new QVBoxLayout(spalte);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(mnZeile(QStringLiteral("Original netto"), format::euro(b.original.netto)));
    // The count leaves out discarded change orders, while the amount is the server's total for the
    // change orders.
    l->addWidget(mnZeile(nachtraegeWort(u.offene().size()) + QStringLiteral(" netto"), format::euro(b.nachtraege.netto),
                         false, QStringLiteral("mn-nachtraege")));
    l->addWidget(mnZeile(QStringLiteral("Netto gesamt"), format::euro(b.gesamt.netto)));
    l->addWidget(mnZeile(QStringLiteral("Umsatzsteuer"), format::euro(b.gesamt.ust)));
    l->addWidget(new Trenner(9));
    l->addWidget(mnZeile(QStringLiteral("Gesamt"), format::euro(b.gesamt.brutto), true, QStringLiteral("mn-gesamt")));
    l->addSpacing(8);
    l->addWidget(mnZeile(QStringLiteral("Bezahlt"), format::euro(u.gesamt.bezahlt)));
    l->addWidget(mnZeile(QStringLiteral("Offen, in Rechnung"), format::euro(u.gesamt.offenInRechnung)));
    l->addWidget(mnZeile(QStringLiteral("Noch nicht berechnet"), format::euro(u.gesamt.nochNichtBerechnet)));
    l->addSpacing(4);
    l->addWidget(absatz(QStringLiteral("Gesamt, bezahlt und offen: Beträge brutto"), Schrift::klein()));
    m_inhalt = m_mitKarte ? static_cast<QWidget *>(new Karte({.kompakt = true, .titel = QStringLiteral("Nachberechnen"),
                                                              .kind = spalte}))
                          : spalte;
    // m_inhalt is the outermost widget, card or bare column, and the layout makes it a child of
    // this one. The next rebuild deletes it through the same member.
    m_platz->addWidget(m_inhalt);
}

QCoro::Task<> legeNachtragAn(QWidget *knopf, ProviderContainer &container, qint64 projektId, NachtragUebersicht uebersicht)
{
    // Taken before the first suspension, while the caller's raw pointer is still valid. The
    // overview is a parameter by value, so it lives in the coroutine frame; container is a
    // reference and must outlive the whole flow.
    const QPointer<QWidget> noch(knopf);
    ProjektDetail detail;
    try {
        detail = co_await zukunft(container, projektDetailProvider(projektId));
    } catch (const Abgebrochen &) {
        // Cancellation has to reach whoever started the task. Without this branch the catch-all
        // below would swallow it and end the flow as if it had finished normally.
        throw;
    } catch (...) {
        co_return; // without the project no dialog opens
    }
    // The button may have been deleted while the project was loading; the dialog is opened from
    // it, so the flow ends here.
    if (!noch)
        co_return;
    const std::optional<QString> angebot =
        uebersicht.originalAngebot ? std::optional<QString>(uebersicht.originalAngebot->number) : std::nullopt;
    const std::optional<NachtragDetail> neu = co_await nachtrag_dialoge::zeigeNachtragAnlegen(
        noch, angebot, uebersicht.bezugWahl, projektId, detail.projekt.titel(), container);
    // Without a new change order nothing is reloaded and the user stays where they are.
    if (!neu)
        co_return;
    // From here on the button is no longer used, so it doesn't matter if the page was rebuilt
    // while the dialog was open. The reload is triggered before navigating, so that the lists
    // include the new entry when the user returns.
    nachtraegeNeuLaden(container, projektId);
    container.read(navigationProvider.notifier()).zeigeNachtrag(neu->id, projektId);
}

} // namespace quorvel
