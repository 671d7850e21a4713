/*
 * Shows one page of projects by refilling widgets that are built once in the constructor. zeige
 * switches between the block with table, count and pager and the block for an empty page, measures
 * the period column over the whole page and hands the table a row source that makes cells on
 * demand. The pager does not change this view directly: it writes the page number to the filter,
 * whose provider then delivers a new page to zeige. A row click goes through the leave guard to
 * the navigation.
 */
#include "projekt_listen_inhalt.h"

#include "core/format.h"
#include "navigation/navigationcontroller.h"
#include "navigation/verlassenschutz.h"
#include "core/ui/blaetterleiste.h"
#include "core/ui/hinweis.h"
#include "core/ui/karte.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/listenkoerper.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "core/ui/schrift.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/zeilenstapel.h"
#include "core/ui/zeitraum.h"
#include "features/projekte/models/projekt.h"
#include "features/projekte/presentation/projekt_providers.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int inhaltRand = 20;

// Name in bold and, when there is one, the location under it.
QWidget *projektNameZelle(const Projekt &p)
{
    auto *w = new QWidget;
    auto *spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    spalte->addWidget(new Zelle({.text = p.name, .fett = true, .einzeilig = true}));
    if (p.location)
        spalte->addWidget(new Zelle({.text = *p.location, .klein = true, .einzeilig = true}));
    return w;
}

// The status pill at the left of its cell.
QWidget *projektStatusZelle(const Projekt &p)
{
    auto *w = new QWidget;
    auto *zeile = new QHBoxLayout(w);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->addWidget(new StatusMarke(format::statusText(p.status), marke::projektStatusArt(p.status)));
    zeile->addStretch(1);
    return w;
}

// A row of the list: the project and the width its period's "from" part takes on this page, so
// that a row is refilled when either changed and left alone otherwise.
struct ListenZeile
{
    Projekt projekt;
    // Same for every row of a page, since it is measured over all periods; one longer start date
    // therefore changes every row and refills them all.
    qreal zeitraumBreite = 0;

    bool operator==(const ListenZeile &) const = default;
};

// The cells must stand in the order of spalten(); a missing company shows as format::strich.
QList<QWidget *> projektZellen(const Projekt &p, const ZeitraumSpalte &zeitraum)
{
    return {new Nummer(p.number), projektNameZelle(p),
            new Zelle({.text = p.company.value_or(format::strich.toString()), .klein = true, .einzeilig = true}),
            zeitraum.zelle(p.reserveStart, p.reserveEnd), projektStatusZelle(p)};
}

} // namespace

const QList<Spalte> &ProjektListenInhalt::spalten()
{
    static const QList<Spalte> spalten = {
        {.titel = QStringLiteral("Nummer"), .breite = 90},
        {.titel = QStringLiteral("Projekt"), .flex = 3},
        {.titel = QStringLiteral("Kunde"), .flex = 2},
        {.titel = QStringLiteral("Reservierung"), .breite = 150},
        {.titel = QStringLiteral("Status"), .breite = 110},
    };
    return spalten;
}

ProjektListenInhalt::ProjektListenInhalt(ProviderContainer &container, QWidget *parent)
    : RollSeite(nullptr, parent), m_container(container)
{
    setObjectName(QStringLiteral("projekte-inhalt"));
    viewport()->setAutoFillBackground(false);
    auto *innen = new QWidget;
    auto *spalte = new QVBoxLayout(innen);
    spalte->setContentsMargins(inhaltRand, 0, inhaltRand, 24);
    spalte->setSpacing(0);

    m_mitProjekten = new QWidget;
    auto *mit = new QVBoxLayout(m_mitProjekten);
    mit->setContentsMargins(0, 0, 0, 0);
    mit->setSpacing(0);
    m_tabelle = new KartenTabelle(spalten());
    m_tabelle->setObjectName(QStringLiteral("projekte-tabelle"));
    mit->addWidget(new Karte({.ohneInnenabstand = true, .kind = m_tabelle}));
    m_anzahl = textLabel(QString(), Schrift::klein());
    m_anzahl->setObjectName(QStringLiteral("projekte-anzahl"));
    mit->addWidget(m_anzahl);
    m_blaettern = new Blaetterleiste(1, 1, [this](int seite) {
        m_container.read(projektFilterProvider.notifier()).setSeite(seite);
    });
    mit->addWidget(m_blaettern);
    spalte->addWidget(m_mitProjekten);

    m_leer = new QWidget;
    auto *leer = new QVBoxLayout(m_leer);
    leer->setContentsMargins(0, 0, 0, 0);
    leer->setSpacing(0);
    m_leerText = new LeerHinweis(QString());
    m_leerText->setObjectName(QStringLiteral("projekte-leer"));
    leer->addWidget(m_leerText);
    m_zurErsten = new TextKnopf(QStringLiteral("Zur ersten Seite"), [this] {
        m_container.read(projektFilterProvider.notifier()).setSeite(1);
    });
    m_zurErsten->setObjectName(QStringLiteral("projekte-zur-ersten-seite"));
    leer->addWidget(m_zurErsten, 0, Qt::AlignHCenter);
    spalte->addWidget(m_leer);
    spalte->addStretch(1);
    setWidget(innen);
    innen->setAutoFillBackground(false); // setWidget turned it on
}

void ProjektListenInhalt::zeige(const ProjekteSeite &seite)
{
    const bool leer = seite.projekte.isEmpty();
    m_mitProjekten->setVisible(!leer);
    m_leer->setVisible(leer);
    // An empty page beyond the first can come up when projects drop out while page 3 is open, so
    // the way back to page 1 is offered there and not for a search without hits.
    m_zurErsten->setVisible(leer && seite.seite > 1);
    m_leerText->setText(seite.seite > 1 ? QStringLiteral("Auf dieser Seite steht nichts mehr.")
                                        : QStringLiteral("Keine Projekte zu dieser Suche."));
    // The number comes from gesamt and not from the rows at hand, and only exactly 1 takes the
    // singular.
    m_anzahl->setText(QString::number(seite.gesamt)
                      + (seite.gesamt == 1 ? QStringLiteral(" Projekt") : QStringLiteral(" Projekte")));
    m_blaettern->setze(int(seite.seite), int(seite.seiten));

    // The dashes of all periods of the page stand in one line.
    QList<ZeitraumWerte> zeitraeume;
    for (const Projekt &p : seite.projekte)
        zeitraeume.append({p.reserveStart, p.reserveEnd});
    const ZeitraumSpalte zeitraum = ZeitraumSpalte::messen(zeitraeume, Schrift::zahl());
    QList<ListenZeile> zeilen;
    zeilen.reserve(seite.projekte.size());
    for (const Projekt &p : seite.projekte)
        zeilen.append({p, zeitraum.breite});
    // The id tells which row belongs to which project across pages, and the == of ListenZeile
    // tells whether it needs new content.
    ZeilenStapel::Quelle quelle = zeilenQuelle<ListenZeile>(
        zeilen, QStringLiteral("projekte-zeile-"), spalten(), [](const ListenZeile &z) { return z.projekt.id; },
        [this, stil = zeitraum.stil](const ListenZeile &z) {
            // The click handler keeps its own copy of the project, since the row can be clicked
            // long after this call's lists are gone.
            const Projekt p = z.projekt;
            return ZeilenInhalt{projektZellen(p, ZeitraumSpalte{z.zeitraumBreite, stil}), [this, p] { oeffne(p); }, false,
                                p.number + u' ' + p.name};
        });
    // Rows with a location have a second text line, so they form height class 2 and the others
    // class 1; the list is captured by value because the source outlives this call.
    quelle.hoehenKlasse = [zeilen](int i) { return zeilen.at(i).projekt.location ? 2 : 1; };
    m_tabelle->zeilen()->setzeQuelle(std::move(quelle));
}

QString ProjektListenInhalt::anzahlText() const
{
    return m_anzahl->text();
}

TabellenZeile *ProjektListenInhalt::zeile(qint64 projektId) const
{
    // The name must keep the prefix given to zeilenQuelle in zeige: project 17 is looked up as
    // projekte-zeile-17. A row not built yet gives null.
    return m_tabelle->findChild<TabellenZeile *>(QStringLiteral("projekte-zeile-%1").arg(projektId));
}

void ProjektListenInhalt::oeffne(const Projekt &projekt)
{
    // projekt is captured by value: the guard may wait for the user, and by then a new page can
    // have replaced the row the reference came from.
    m_scope.starte([this, projekt]() -> QCoro::Task<> {
        const bool darf = co_await navigation::darfVerlassen(m_container);
        if (darf)
            m_container.read(navigationProvider.notifier()).oeffneProjekt(projekt);
    });
}

} // namespace quorvel
