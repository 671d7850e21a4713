/*
 * Checks what the shell puts into its content area: which page belongs to a target, when a rights
 * panel stands in its place, and what survives navigation. The tests sign in, register the server
 * answers they need, show the shell and then navigate through the controller. A page may sit
 * inside a MitRecht wrapper that holds the rights check, so the helpers look through the wrapper
 * before they name a page. Most checks follow the navigation directly, because the page is swapped
 * within the call; content that may come later is waited for with warteBis().
 */
#include "shelltest.h"

#include "shell/kopfleiste.h"
#include "shell/projektleiste.h"
#include "shell/seiten.h"
#include "shell/seitenleiste.h"
#include "features/verwaltung/presentation/mitrecht.h"
#include "support/testmain.h"

#include <QLabel>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// The placeholder the content area shows, or nullptr.
// The page inside its rights panel.
QWidget *innereSeite(Shell *shell)
{
    // Looks through the MitRecht wrapper if there is one. While the right is missing its kind() is
    // null, and that null is passed on to the caller.
    QWidget *seite = shell->seite();
    if (auto *mitRecht = qobject_cast<MitRecht *>(seite))
        seite = mitRecht->kind();
    return seite;
}

Platzhalterseite *platzhalter(Shell *shell)
{
    // qobject_cast gives nullptr for a null page as well as for a page of another class, so
    // callers need no check of their own.
    return qobject_cast<Platzhalterseite *>(innereSeite(shell));
}

// The name of the page shown: the class of a built page, the name a placeholder stands for.
QString seitenName(Shell *shell)
{
    // The placeholder is asked first, since its class name would be the same whatever page it
    // stands for.
    if (Platzhalterseite *p = platzhalter(shell))
        return p->seite();
    QWidget *seite = innereSeite(shell);
    // Keeps the part after the last "::", so "quorvel::KundenInhalt" becomes "KundenInhalt". This
    // needs Q_OBJECT in the page's class, as otherwise Qt reports the name of its base class. With
    // no page inside, the result is an empty string.
    return seite ? QString::fromLatin1(seite->metaObject()->className()).section(QStringLiteral("::"), -1) : QString();
}

// The visible texts of the rights panel, or "" without one.
QString tafel(Shell *shell)
{
    // The panel is looked up by name anywhere below the shell, so it is found whether the shell's
    // wrapper or the page itself shows it.
    QWidget *t = finde(QStringLiteral("recht-fehlt"), shell);
    return t ? texteIn(t).join(u'|') : QString();
}

// Shows `ziel` through the controller's operation for its kind.
void zeigeZiel(NavigationController &nav, const Ziel &ziel)
{
    // Picks the operation at compile time from the type held in the variant. The last branch reads
    // z.bereich, so a new kind of target without such a field does not compile until it gets a
    // branch of its own.
    std::visit(
        [&nav](const auto &z) {
            using Z = std::decay_t<decltype(z)>;
            if constexpr (std::is_same_v<Z, BelegZiel>)
                nav.zeigeBeleg(z.id, z.projektId);
            else if constexpr (std::is_same_v<Z, BriefkopfFormZiel>)
                nav.zeigeBriefkopfFormular(z.briefkopfId);
            else if constexpr (std::is_same_v<Z, VorlageFormZiel>)
                nav.zeigeVorlageFormular(z.vorlageId);
            else if constexpr (std::is_same_v<Z, BenutzerFormZiel>)
                nav.zeigeBenutzerFormular(z.benutzerId);
            else if constexpr (std::is_same_v<Z, VenueFormZiel>)
                nav.zeigeVenueFormular();
            else if constexpr (std::is_same_v<Z, VenueZiel>)
                nav.zeigeVenue(z.id);
            else if constexpr (std::is_same_v<Z, KundeFormZiel>)
                nav.zeigeKundenFormular(z.kundeId, z.lieferant);
            else if constexpr (std::is_same_v<Z, KundeZiel>)
                nav.zeigeKunde(z.id);
            else if constexpr (std::is_same_v<Z, GewerkeZiel>)
                nav.zeigeGewerke();
            else if constexpr (std::is_same_v<Z, FreelancerFormZiel>)
                nav.zeigeFreelancerFormular(z.freelancerId);
            else if constexpr (std::is_same_v<Z, FreelancerZiel>)
                nav.zeigeFreelancer(z.id);
            else if constexpr (std::is_same_v<Z, ArtikelFormZiel>)
                nav.zeigeArtikelFormular(z.artikelId, z.dienst, z.preisart);
            else if constexpr (std::is_same_v<Z, ArtikelZiel>)
                nav.zeigeArtikel(z.id);
            else if constexpr (std::is_same_v<Z, ProjektFormZiel>)
                nav.zeigeProjektFormular(z.kundeId, z.projektId);
            else if constexpr (std::is_same_v<Z, KostenZiel>)
                nav.zeigeKosten(z.projektId);
            else if constexpr (std::is_same_v<Z, NachtragZiel>)
                nav.zeigeNachtrag(z.nachtragId, z.projektId);
            else if constexpr (std::is_same_v<Z, BedarfZiel>)
                nav.zeigeBedarf(z.bedarfId, z.projektId);
            else if constexpr (std::is_same_v<Z, ProjektZiel>)
                nav.zeigeProjekt(z.projektId, z.reiter);
            else
                nav.geheZu(z.bereich);
        },
        ziel);
}

// There is no rights list here; the role alone has to open the pages.
const QByteArray kAdmin = R"({"id":1,"name":"Katrin Lehmann","role":"admin"})";
// Lacks customers.view and log.view, so Kunden and Protokoll lead to the rights panel. The next
// constant is the same user with customers.view added, for tests that reload the rights.
const QByteArray kLager = R"({"id":2,"name":"Ole","role":"lager","rechte":["projects.view","items.view"]})";
const QByteArray kLagerMitKunden =
    R"({"id":2,"name":"Ole","role":"lager","rechte":["projects.view","items.view","customers.view"]})";

} // namespace

class ShellInhaltTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Walks through the targets in one shell and compares the page, the wrapper and the wrapper's
    // right. The cases run one after another, so each starts from the page the previous one left,
    // and the first failing check ends the test.
    void jedesZielHatSeineSeite()
    {
        ShellUmgebung u;
        QVERIFY(u.meldeAn(kAdmin));
        // The wildcard answers requests for any single project with "not found". The test asks
        // which page is built, not what it shows, so no project data is needed.
        u.server.route("GET", QStringLiteral("/api/v1/projekte/*"),
                       FakeServer::Antwort::fehler(404, QStringLiteral("not_found")));
        u.zeigeShell();
        // Each kind with its page and whether the shell checks a right for it.
        const QList<std::tuple<Ziel, QString, bool>> faelle{
            {BelegZiel{4, 12}, QStringLiteral("BelegScreen"), true},
            {BriefkopfFormZiel{}, QStringLiteral("BriefkopfFormularScreen"), false},
            {VorlageFormZiel{3}, QStringLiteral("VorlageFormularScreen"), false},
            {BenutzerFormZiel{}, QStringLiteral("BenutzerFormularScreen"), false},
            {VenueFormZiel{}, QStringLiteral("VenueNeuScreen"), true},
            {VenueZiel{5}, QStringLiteral("VenueScreen"), true},
            {KundeFormZiel{std::nullopt, true}, QStringLiteral("KundeFormularScreen"), true},
            {KundeZiel{8}, QStringLiteral("KundeScreen"), true},
            {GewerkeZiel{}, QStringLiteral("GewerkeScreen"), true},
            {FreelancerFormZiel{}, QStringLiteral("FreelancerFormularScreen"), true},
            {FreelancerZiel{2}, QStringLiteral("FreelancerScreen"), true},
            {ArtikelFormZiel{}, QStringLiteral("ArtikelFormularScreen"), true},
            {ArtikelZiel{9}, QStringLiteral("ArtikelScreen"), true},
            {ProjektFormZiel{}, QStringLiteral("ProjektFormularScreen"), true},
            {KostenZiel{12}, QStringLiteral("KostenScreen"), true},
            {NachtragZiel{12, 3}, QStringLiteral("NachtragScreen"), true},
            {BedarfZiel{12, 6}, QStringLiteral("BedarfDetailScreen"), true},
            {ProjektZiel{12, Reiter::positionen}, QStringLiteral("ProjektScreen"), true},
            {ProjektZiel{12, Reiter::zeitplan}, QStringLiteral("ProjektScreen"), true},
            {BereichZiel{Bereich::uebersicht}, QStringLiteral("UebersichtInhalt"), true},
            {BereichZiel{Bereich::projekte}, QStringLiteral("ProjektListe"), true},
            {BereichZiel{Bereich::belege}, QStringLiteral("BelegeInhalt"), true},
            {BereichZiel{Bereich::auswertung}, QStringLiteral("AuswertungInhalt"), true},
            {BereichZiel{Bereich::verfuegbarkeit}, QStringLiteral("VerfuegbarkeitInhalt"), true},
            {BereichZiel{Bereich::material}, QStringLiteral("MaterialInhalt"), true},
            {BereichZiel{Bereich::kategorien}, QStringLiteral("KategorienInhalt"), true},
            {BereichZiel{Bereich::dienstleistungen}, QStringLiteral("DienstleistungenInhalt"), true},
            {BereichZiel{Bereich::verkaufsware}, QStringLiteral("VerkaufswareInhalt"), true},
            {BereichZiel{Bereich::kunden}, QStringLiteral("KundenInhalt"), true},
            {BereichZiel{Bereich::lieferanten}, QStringLiteral("KundenInhalt"), true},
            {BereichZiel{Bereich::venues}, QStringLiteral("VenuesInhalt"), true},
            {BereichZiel{Bereich::freelancer}, QStringLiteral("FreelancerInhalt"), true},
            {BereichZiel{Bereich::schaltplan}, QStringLiteral("SchaltplanInhalt"), true},
            {BereichZiel{Bereich::netz}, QStringLiteral("NetzPartnerInhalt"), true},
            {BereichZiel{Bereich::finanzen}, QStringLiteral("FinanzenInhalt"), true},
            {BereichZiel{Bereich::benutzer}, QStringLiteral("BenutzerInhalt"), false},
            {BereichZiel{Bereich::vorlagen}, QStringLiteral("VorlagenInhalt"), false},
            {BereichZiel{Bereich::briefkoepfe}, QStringLiteral("BriefkoepfeInhalt"), false},
            {BereichZiel{Bereich::einstellungen}, QStringLiteral("EinstellungenInhalt"), false},
            {BereichZiel{Bereich::protokoll}, QStringLiteral("ProtokollInhalt"), true},
        };
        // The name of the target goes into the message, because a failure inside the loop would
        // otherwise not tell which case it was.
        for (const auto &[ziel, seite, mitRecht] : faelle) {
            zeigeZiel(u.nav(), ziel);
            const QString name = zielText(ziel);
            QVERIFY2(seitenName(u.shell.get()) == seite, qPrintable(name + QStringLiteral(": ") + seitenName(u.shell.get())));
            // For a false in the table the page must stand in the shell without a wrapper, as with
            // the user administration pages; verwaltungPruefenDieSeitenSelbst() shows that such a
            // page checks the right itself.
            QCOMPARE(qobject_cast<MitRecht *>(u.shell->seite()) != nullptr, mitRecht);
            // The wrapper must ask for the very right that the target's data names. Dereferencing
            // that right requires it to be set, which holds for a target the shell wraps. The
            // static_cast is covered by the comparison above, which has already ended the test if
            // the class is wrong.
            if (mitRecht)
                QCOMPARE(static_cast<MitRecht *>(u.shell->seite())->recht(), *zielDaten(ziel).recht);
            // Applies to pages that are still placeholders: their title and the top bar's title
            // must agree.
            if (platzhalter(u.shell.get()))
                QCOMPARE(finde<QLabel>(QStringLiteral("platzhalter-titel"), u.shell.get())->text(),
                         u.shell->kopfleiste()->titel());
        }
    }

    // The project page's tabs of other features come from the shell; those not built yet are
    // its placeholders.
    void projektReiterDerAnderen()
    {
        ShellUmgebung u;
        QVERIFY(u.meldeAn(kAdmin));
        // Unlike in jedesZielHatSeineSeite(), project 12 gets a real answer here, because the tabs
        // are part of a loaded project.
        u.server.route("GET", QStringLiteral("/api/v1/projekte/12"),
                       FakeServer::Antwort::json(projektDetailJson(12, QStringLiteral("P-1"), QStringLiteral("Gala"))));
        u.zeigeShell();
        u.nav().zeigeProjekt(12, Reiter::zoll);
        // The tab's content may follow only after the server has answered, so each step waits for
        // it before moving on to the next tab.
        QVERIFY(warteBis([&] { return finde(QStringLiteral("zoll-inhalt"), u.shell.get()) != nullptr; }));
        u.nav().zeigeProjekt(12, Reiter::schaltplaene);
        QVERIFY(warteBis([&] { return finde(QStringLiteral("schaltplaene-inhalt"), u.shell.get()) != nullptr; }));
        u.nav().zeigeProjekt(12, Reiter::personal);
        QVERIFY(warteBis([&] { return finde(QStringLiteral("personal-inhalt"), u.shell.get()) != nullptr; }));
        u.nav().zeigeProjekt(12, Reiter::unterlagen);
        QVERIFY(warteBis([&] { return finde(QStringLiteral("unterlagen-inhalt"), u.shell.get()) != nullptr; }));
        u.nav().zeigeProjekt(12, Reiter::nachberechnen);
        QVERIFY(warteBis([&] { return finde(QStringLiteral("nachberechnen-inhalt"), u.shell.get()) != nullptr; }));
        // Leaves the tabs for a page of its own: the first number is the Bedarf, the second its
        // project. This test registers no answer for it and looks only for the page itself.
        u.nav().zeigeBedarf(9, 12);
        QVERIFY(warteBis([&] { return finde(QStringLiteral("bedarf-seite"), u.shell.get()) != nullptr; }));
    }

    // Both areas are built from the same class, KundenInhalt, so the class name cannot tell them
    // apart. The object names can.
    void kundenUndLieferantenSindZweiSeiten()
    {
        ShellUmgebung u;
        // The rights are listed although the role is admin: without "lieferanten.view" the
        // supplier area is missing even for an administrator.
        QVERIFY(u.meldeAn(R"({"id":1,"role":"admin","rechte":["users.manage","lieferanten.view","venues.view"]})"));
        u.zeigeShell();
        u.nav().geheZu(Bereich::kunden);
        QVERIFY(finde(QStringLiteral("bereich-kunden"), u.shell.get()));
        u.nav().geheZu(Bereich::lieferanten);
        QVERIFY(finde(QStringLiteral("bereich-lieferanten"), u.shell.get()));
        // The former page must be out of reach of the search as soon as the navigation returns,
        // even if its deletion is still pending.
        QVERIFY(!finde(QStringLiteral("bereich-kunden"), u.shell.get()));
        u.nav().geheZu(Bereich::venues);
        QVERIFY(finde(QStringLiteral("bereich-venues"), u.shell.get()));
    }

    void rahmenBleibtSeiteNicht()
    {
        ShellUmgebung u;
        QVERIFY(u.meldeAn(kAdmin));
        u.zeigeShell();
        auto *leiste = u.shell->seitenleiste();
        auto *kopf = u.shell->kopfleiste();
        auto *reiter = u.shell->projektLeiste();
        // QPointer turns null when the widget is destroyed, which the check further down depends
        // on; a plain pointer would keep the old address.
        QPointer<QWidget> seite = u.shell->seite();
        QVERIFY(seite);
        u.nav().geheZu(Bereich::kunden);
        QCOMPARE(u.shell->seitenleiste(), leiste);
        QCOMPARE(u.shell->kopfleiste(), kopf);
        QCOMPARE(u.shell->projektLeiste(), reiter);
        QVERIFY(u.shell->seite() != seite);
        // Deferred deletions normally wait for the event loop. Sending them here makes the old
        // page's end observable without a wait.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(seite.isNull()); // the old page is gone

        // Going back builds the page anew.
        QPointer<QWidget> kunden = u.shell->seite();
        u.nav().zurueck();
        QVERIFY(u.shell->seite() != kunden);
        QCOMPARE(seitenName(u.shell.get()), "UebersichtInhalt");
    }

    // The navigation itself is not refused: the place changes, and the panel appears there in
    // place of the page.
    void fehlendesRecht()
    {
        ShellUmgebung u;
        QVERIFY(u.meldeAn(kLager));
        u.zeigeShell();
        u.nav().geheZu(Bereich::kunden);
        QCOMPARE(tafel(u.shell.get()), "Dafür fehlt euch die Berechtigung.|Eure Rolle: Lager|Zur Übersicht");
        QVERIFY(!platzhalter(u.shell.get())); // the page is not even built
        speichereBild(u.shell.get(), QStringLiteral("shell-recht-fehlt"));

        // Sidebar and top bar stay usable.
        klicke(u.shell->seitenleiste()->eintrag(Bereich::material));
        QVERIFY(warteBis([&] { return seitenName(u.shell.get()) == u"MaterialInhalt"; }));
    }

    void rechtKommtOhneSeitenwechsel()
    {
        ShellUmgebung u;
        QVERIFY(u.meldeAn(kLager));
        u.zeigeShell();
        u.nav().geheZu(Bereich::kunden);
        // Keeps the wrapper, so that the later comparison can show it was reused and not replaced
        // by a second one.
        auto *mitRecht = qobject_cast<MitRecht *>(u.shell->seite());
        QVERIFY(mitRecht);
        QVERIFY(!tafel(u.shell.get()).isEmpty());
        // Taken before the reload; an extra step in the history would mean that the new right had
        // caused a navigation.
        const int verlauf = int(u.stand().verlauf.size());

        u.ladeNutzerNeu(kLagerMitKunden);
        // The wrapper builds its page by itself once the right is there, and the panel has to be
        // gone along with it.
        QVERIFY(warteBis([&] { return mitRecht->kind() != nullptr; }));
        QCOMPARE(u.shell->seite(), mitRecht); // the same place, no navigation
        QCOMPARE(mitRecht->kind()->objectName(), "bereich-kunden");
        QCOMPARE(tafel(u.shell.get()), "");
        QCOMPARE(u.stand().verlauf.size(), verlauf);
    }

    void zurUebersichtOhneSchutz()
    {
        ShellUmgebung u;
        QVERIFY(u.meldeAn(kLager));
        u.zeigeShell();
        u.nav().geheZu(Bereich::protokoll);
        int gefragt = 0;
        // Set up after arriving at Protokoll, so it can be asked only about the button. It would
        // refuse, so reaching the overview with a count of 0 proves that the button bypasses the
        // question.
        auto bleiben = u.schutz(gefragt, false);
        klicke(finde(QStringLiteral("recht-fehlt-uebersicht"), u.shell.get()));
        QCOMPARE(zielText(u.stand().aktuell), "BereichZiel(Übersicht)");
        QCOMPARE(gefragt, 0);
    }

    void verwaltungPruefenDieSeitenSelbst()
    {
        ShellUmgebung u;
        QVERIFY(u.meldeAn(kLager));
        u.zeigeShell();
        u.nav().geheZu(Bereich::benutzer);
        // The page itself shows the panel; the shell put no check around it.
        QVERIFY(!qobject_cast<MitRecht *>(u.shell->seite()));
        QCOMPARE(seitenName(u.shell.get()), "BenutzerInhalt");
        QCOMPARE(tafel(u.shell.get()), "Dafür fehlt euch die Berechtigung.|Eure Rolle: Lager|Zur Übersicht");
        // Looks at the requests recorded up to this point. The page object exists even without the
        // right, so its absence cannot stand in for this check.
        for (const FakeServer::Anfrage &a : u.server.anfragen())
            QVERIFY(a.pfad != u"/api/v1/benutzer"); // a page the user may not see asks for nothing
        // Protokoll is the contrast: here the shell does wrap the page, and the user lacks the
        // right as well.
        u.nav().geheZu(Bereich::protokoll);
        QVERIFY(!tafel(u.shell.get()).isEmpty());
    }

    // Saves a picture of the shell with two project tabs, the second one shown. Nothing here
    // compares the picture; the test fails only if signing in or opening a tab does.
    void bild()
    {
        ShellUmgebung u;
        QVERIFY(u.meldeAn(kAdmin));
        u.server.route("GET", QStringLiteral("/api/v1/projekte/12"),
                       FakeServer::Antwort::json(projektDetailJson(12, QStringLiteral("P-2026-012"),
                                                                   QStringLiteral("Sommerfest Stadtpark"),
                                                                   QStringLiteral("Stadtwerke Lindenau"))));
        u.server.route("GET", QStringLiteral("/api/v1/projekte/15"),
                       FakeServer::Antwort::json(projektDetailJson(15, QStringLiteral("P-2026-015"),
                                                                   QStringLiteral("Messe Halle 3"))));
        u.zeigeShell();
        u.nav().zeigeProjekt(15);
        // The first tab must be open before the second project is asked for, so that the order in
        // the strip does not depend on which answer arrives first.
        QVERIFY(warteBis([&] { return u.stand().offene.size() == 1; }));
        u.nav().zeigeProjekt(12);
        QVERIFY(warteBis([&] { return u.stand().offene.size() == 2; }));
        speichereBild(u.shell.get(), QStringLiteral("shell"));
    }
};

QUORVEL_TEST(ShellInhaltTest)
#include "test_shell.moc"
