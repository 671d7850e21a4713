#include "layoutumgebung.h"

#include "features/projekte/models/projekt.h"
#include "navigation/bereich.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QByteArray>

#include <functional>
#include <utility>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// The demo's projects: the trade-fair stand is invoiced, so its page has every tab; the town
// festival has the schedule, venues, patch plans and papers; the spring gala has crew and costs.
constexpr qint64 messe = 1010;
constexpr qint64 stadtfest = 1043;
constexpr qint64 gala = 1014;

// Days across: the schedule's calendar and the dispatch grid scroll sideways by their nature; so
// does the table of a project's persons, eleven input columns of given widths that scroll under
// a visible bar. Beside the project's side column (300 px) a 1024 px window leaves a tab about
// 470 px: the positions (ten input columns of given widths, 784 px) and the schedule's rows
// (kind, two date fields, duration and two buttons, 846 px) scroll there too.
const LayoutRegeln seitenRegeln{.breitVonNatur = {QStringLiteral("kalender-detail"), QStringLiteral("dispo-gitter"),
                                                  QStringLiteral("matrix"), QStringLiteral("personen-rollbereich"),
                                                  QStringLiteral("positionen-liste"), QStringLiteral("zeitplan-tabelle")}};

using Weg = std::function<void(NavigationController &)>;

struct Seite
{
    QByteArray name;
    Weg weg;
    // Shown after each resize: the part of the page to look at, when it is not its top.
    const char *teil = nullptr;
};

void seitenAls(const QList<Seite> &seiten)
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < seiten.size(); ++i)
        QTest::newRow(seiten.at(i).name.constData()) << i;
}

void pruefeSeite(LayoutUmgebung &u, const QList<Seite> &seiten)
{
    QFETCH(int, index);
    const Seite &s = seiten.at(index);
    s.weg(u.nav());
    std::function<void()> danach;
    if (s.teil)
        danach = [&u, teil = QString::fromLatin1(s.teil)] { u.zeigeTeil(teil); };
    const QStringList befunde = u.pruefe(QString::fromLatin1(s.name), seitenRegeln, danach);
    LAYOUT_OHNE_BEFUNDE(befunde);
}

QList<Seite> projektReiter()
{
    QList<Seite> seiten;
    for (const ReiterDaten &r : reiterListe) {
        const Reiter reiter = r.reiter;
        seiten.append({(QStringLiteral("projekt-messe-") + r.schluessel.toString()).toLatin1(),
                       [reiter](NavigationController &n) { n.zeigeProjekt(messe, reiter); }});
    }
    // The schedule's calendar, below its table: as it stands at the day it scrolled to.
    seiten.append({"projekt-messe-kalender", [](NavigationController &n) { n.zeigeProjekt(messe, Reiter::zeitplan); },
                   "kalender-detail"});
    for (const Reiter reiter : {Reiter::zeitplan, Reiter::venues, Reiter::schaltplaene, Reiter::unterlagen, Reiter::zoll}) {
        seiten.append({(QStringLiteral("projekt-stadtfest-") + reiterDaten(reiter).schluessel.toString()).toLatin1(),
                       [reiter](NavigationController &n) { n.zeigeProjekt(stadtfest, reiter); }});
    }
    seiten.append({"projekt-stadtfest-kalender",
                   [](NavigationController &n) { n.zeigeProjekt(stadtfest, Reiter::zeitplan); }, "kalender-detail"});
    for (const Reiter reiter : {Reiter::positionen, Reiter::personal, Reiter::belege}) {
        seiten.append({(QStringLiteral("projekt-gala-") + reiterDaten(reiter).schluessel.toString()).toLatin1(),
                       [reiter](NavigationController &n) { n.zeigeProjekt(gala, reiter); }});
    }
    // Last, since the projects stay open: the strip of open projects when a day's work has
    // opened many of them.
    seiten.append({"projekte-viele-offen", [](NavigationController &n) {
                       const std::pair<qint64, const char *> offene[]{
                           {1016, "Sommerfest Brauerei Kessler"},  {1011, "Produktlaunch Velora E-Bike"},
                           {1009, "Tournee Kammerphilharmonie – Leg 2"}, {1004, "Neujahrsempfang IHK"},
                           {1006, "Fachkongress Pflege 2026"},      {1017, "Firmenjubiläum 100 Jahre Hofmann"},
                           {1018, "Kulturnacht Kassel – Parkbühne"}, {1012, "Roadshow Medtec – Station München"},
                       };
                       for (const auto &[id, name] : offene) {
                           Projekt p;
                           p.id = id;
                           p.number = QStringLiteral("P-2026-") + QString::number(id).right(3);
                           p.name = QString::fromUtf8(name);
                           n.oeffneProjekt(p);
                       }
                   }});
    return seiten;
}

const QList<Seite> &detailSeiten()
{
    static const QList<Seite> seiten{
        {"beleg", [](NavigationController &n) { n.zeigeBeleg(151); }},
        {"beleg-angebot", [](NavigationController &n) { n.zeigeBeleg(101, gala); }},
        {"kosten", [](NavigationController &n) { n.zeigeKosten(gala); }},
        {"nachtrag", [](NavigationController &n) { n.zeigeNachtrag(101, messe); }},
        {"bedarf", [](NavigationController &n) { n.zeigeBedarf(932, gala); }},
        {"venue", [](NavigationController &n) { n.zeigeVenue(1001); }},
        {"kunde", [](NavigationController &n) { n.zeigeKunde(501); }},
        {"freelancer", [](NavigationController &n) { n.zeigeFreelancer(101); }},
        {"artikel", [](NavigationController &n) { n.zeigeArtikel(2008); }},
        {"gewerke", [](NavigationController &n) { n.zeigeGewerke(); }},
    };
    return seiten;
}

const QList<Seite> &formulare()
{
    static const QList<Seite> seiten{
        {"projekt-formular", [](NavigationController &n) { n.zeigeProjektFormular(std::nullopt, messe); }},
        {"projekt-neu", [](NavigationController &n) { n.zeigeProjektFormular(); }},
        {"kunde-formular", [](NavigationController &n) { n.zeigeKundenFormular(501); }},
        {"freelancer-formular", [](NavigationController &n) { n.zeigeFreelancerFormular(101); }},
        {"artikel-formular", [](NavigationController &n) { n.zeigeArtikelFormular(2008); }},
        {"venue-neu", [](NavigationController &n) { n.zeigeVenueFormular(); }},
        {"benutzer-formular", [](NavigationController &n) { n.zeigeBenutzerFormular(4); }},
        {"vorlage-formular", [](NavigationController &n) { n.zeigeVorlageFormular(11); }},
        {"briefkopf-formular", [](NavigationController &n) { n.zeigeBriefkopfFormular(3); }},
    };
    return seiten;
}

} // namespace

// Every tab of a project page: all ten of the invoiced trade-fair stand, and the tabs that
// hold most on the other demo projects.
class LayoutProjektTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<LayoutUmgebung> u;
    QList<Seite> seiten = projektReiter();

private Q_SLOTS:
    void initTestCase() { u = std::make_unique<LayoutUmgebung>(); }
    void cleanupTestCase() { u.reset(); }
    void reiter_data() { seitenAls(seiten); }
    void reiter() { pruefeSeite(*u, seiten); }
};

// A detail page of each area that has one.
class LayoutDetailTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<LayoutUmgebung> u;

private Q_SLOTS:
    void initTestCase() { u = std::make_unique<LayoutUmgebung>(); }
    void cleanupTestCase() { u.reset(); }
    void seite_data() { seitenAls(detailSeiten()); }
    void seite() { pruefeSeite(*u, detailSeiten()); }
};

// A form of each area that has one.
class LayoutFormularTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<LayoutUmgebung> u;

private Q_SLOTS:
    void initTestCase() { u = std::make_unique<LayoutUmgebung>(); }
    void cleanupTestCase() { u.reset(); }
    void formular_data() { seitenAls(formulare()); }
    void formular() { pruefeSeite(*u, formulare()); }
};

QUORVEL_TEST(LayoutProjektTest)
QUORVEL_TEST(LayoutDetailTest)
QUORVEL_TEST(LayoutFormularTest)

#include "test_seiten.moc"
