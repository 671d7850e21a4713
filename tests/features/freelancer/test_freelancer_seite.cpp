#include "navigation/navigationcontroller.h"
#include "core/ui/absatz.h"
#include "core/ui/marke.h"
#include "core/ui/meldungsleiste.h"
#include "core/ui/zweispalten.h"
#include "features/freelancer/presentation/freelancer_screen.h"
#include "freelancertest.h"
#include "support/merkoeffner.h"
#include "support/jsontest.h"
#include "support/testmain.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

const char *const maxJson =
    "{'freelancer':{'id':12,'first_name':'Max','last_name':'Muster','status':'%s','company':'Muster Licht GmbH',"
    "'email':'max@muster.de','phone':'0170 1234567','street':'Hafenstr. 4','zip':'20457','city':'Hamburg',"
    "'birthdate':'1990-05-15','licence':'B,BE','vehicles':'sprinter','created_at':'2026-02-27 10:12:00',"
    "'notes':'%s','hat_passwort':false,"
    "'gewerke':[{'trade_id':1,'name':'Licht','day_rate':450}],"
    "'skills':%s,"
    "'abwesenheiten':[{'id':3,'date_from':'2026-03-09','date_to':'2026-03-13','reason':'urlaub','source':'freelancer'}]}}";

QByteArray freelancer(const char *status = "aktiv", const char *notiz = "Fährt gern nachts.",
                      const char *skills = "[{'skill_id':1,'name':'EVS','level':4}]")
{
    return ausHochkomma(QString::asprintf(maxJson, status, notiz, skills).toUtf8().constData());
}

struct FreelancerSeitenUmgebung : FreelancerUmgebung
{
    FreelancerSeitenUmgebung() { plattform::setzeOeffner(&oeffner); }
    ~FreelancerSeitenUmgebung() { plattform::setzeOeffner(nullptr); }

    bool oeffne(const QByteArray &antwort, const QByteArray &rechte = alleRechte, int breite = 1100)
    {
        server.route("GET", "/api/v1/freelancer/12", Antwort::json(antwort));
        if (!meldeAn(rechte))
            return false;
        seite = zeige<FreelancerScreen>([this] { return new FreelancerScreen(12, nullptr, container); }, {breite, 720});
        return warteAuf(QStringLiteral("freelancer-spalten")) != nullptr;
    }

    bool karte(const char *schluessel) { return finde(QString::fromLatin1(schluessel), fenster.get()) != nullptr; }
    QString meldung() { return Meldungsleiste::von(seite)->text(); }

    MerkOeffner oeffner;
    FreelancerScreen *seite = nullptr;
};

} // namespace

class FreelancerSeiteTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zeigtKopfUndKarten()
    {
        FreelancerSeitenUmgebung u;
        QVERIFY(u.oeffne(freelancer()));
        QCOMPARE(finde<QLabel>(QStringLiteral("freelancer-name"), u.fenster.get())->text(), "Max Muster");
        for (const char *karte : {"karte-gewerke", "karte-einstufung", "karte-notiz", "karte-kontakt", "karte-abwesend",
                                  "karte-zugang", "portal-ansehen", "freelancer-bearbeiten"})
            QVERIFY2(u.karte(karte), karte);
        QVERIFY(!u.karte("freelancer-wartet"));
        QVERIFY(texteIn(u.fenster.get()).contains("Licht · 450 €"));
        QVERIFY(texteIn(u.fenster.get()).contains("15.05.1990 (35 Jahre)"));
        // The page fits: no scroll bar once it has settled.
        auto *leiste = u.seite->findChild<QScrollArea *>()->verticalScrollBar();
        QVERIFY(warteBis([leiste] { return !leiste->isVisible(); }, 1000));
        speichereBild(u.fenster.get(), QStringLiteral("freelancer-seite"));
    }

    void wartetHinweis()
    {
        FreelancerSeitenUmgebung u;
        QVERIFY(u.oeffne(freelancer("wartet")));
        auto *hinweis = u.warteAuf(QStringLiteral("freelancer-wartet"))->findChild<Absatz *>();
        QCOMPARE(hinweis->text(), "Hat sich selbst registriert am 27.02.2026 und wartet auf eure Freigabe. Bis dahin "
                                  "kommt er nicht ins Portal.");
    }

    void ohneEinstufungUndLeereNotiz()
    {
        FreelancerSeitenUmgebung u;
        QVERIFY(u.oeffne(freelancer("aktiv", "  ", "[]")));
        QVERIFY(!u.karte("karte-einstufung"));
        QVERIFY(!u.karte("karte-notiz"));
        QVERIFY(u.karte("karte-gewerke"));
    }

    void ohneRechte_data()
    {
        QTest::addColumn<QByteArray>("rechte");
        QTest::addColumn<bool>("portal");
        QTest::addColumn<bool>("bearbeiten");
        QTest::newRow("nur ansehen") << QByteArray(R"(["crew.view"])") << false << false;
        QTest::newRow("ohne Benutzerrecht") << QByteArray(R"(["crew.view","crew.edit"])") << false << true;
        QTest::newRow("ohne crew.edit") << QByteArray(R"(["crew.view","users.manage"])") << true << false;
    }
    void ohneRechte()
    {
        QFETCH(QByteArray, rechte);
        QFETCH(bool, portal);
        QFETCH(bool, bearbeiten);
        FreelancerSeitenUmgebung u;
        QVERIFY(u.oeffne(freelancer(), rechte));
        QCOMPARE(u.karte("portal-ansehen"), portal);
        QCOMPARE(u.karte("freelancer-bearbeiten"), bearbeiten);
        QCOMPARE(u.karte("karte-zugang"), bearbeiten);
        QVERIFY(u.karte("karte-kontakt"));
    }

    void zweiSpaltenAb900()
    {
        FreelancerSeitenUmgebung u;
        QVERIFY(u.oeffne(freelancer()));
        auto *spalten = finde<ZweiSpalten>(QStringLiteral("freelancer-spalten"), u.fenster.get());
        const int rand = u.fenster->width() - spalten->width();
        for (const int breite : {900, 899}) {
            u.fenster->resize(breite + rand, 720);
            QVERIFY(warteBis([&] { return spalten->width() == breite; }, 2000));
            QTest::qWait(20); // stacked, the page may grow a scroll bar and narrow a little more
            const bool neben = breite >= 900;
            QCOMPARE(spalten->nebeneinander(), neben);
            QCOMPARE(spalten->rechts()->width(), neben ? 520 : spalten->width());
            QCOMPARE(spalten->rechts()->y() == 0, neben);
        }
    }

    void portalAnsehen_data()
    {
        QTest::addColumn<QByteArray>("antwort"); // empty: the error below
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("oeffnet");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("geoeffnet") << ausHochkomma("{'url':'https://portal.example/ansicht/12'}") << 200 << "" << true << "";
        QTest::newRow("Browser will nicht") << ausHochkomma("{'url':'https://portal.example/ansicht/12'}") << 200 << "" << false
                                            << "Der Browser liess sich nicht öffnen.";
        QTest::newRow("ftp") << ausHochkomma("{'url':'ftp://portal.example/x'}") << 200 << "" << true
                             << "Der Server hat keine Adresse geliefert.";
        QTest::newRow("alter Server") << QByteArray() << 404 << "unknown_route" << true
                                      << "Dieser Server kann das noch nicht – «Portal ansehen» gibt es dort nur im Browser.";
        QTest::newRow("nicht gefunden") << QByteArray() << 404 << "not_found" << true << "Nicht gefunden.";
        QTest::newRow("Serverfehler") << QByteArray() << 500 << "kaputt" << true << "Freelancer gibt es nicht mehr.";
    }
    void portalAnsehen()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(bool, oeffnet);
        QFETCH(QString, meldung);
        FreelancerSeitenUmgebung u;
        u.oeffner.antwort = oeffnet;
        u.server.route("POST", "/api/v1/freelancer/12/ansicht",
                       antwort.isEmpty() ? Antwort::fehler(status, code, {QStringLiteral("Freelancer gibt es nicht mehr.")})
                                         : Antwort::json(antwort));
        QVERIFY(u.oeffne(freelancer()));
        klicke(u.warteAuf(QStringLiteral("portal-ansehen")));
        u.server.warteAufAnfragen(3);
        const auto anfrage = u.server.letzteAnfrage();
        QCOMPARE(anfrage.pfad, "/api/v1/freelancer/12/ansicht");
        QVERIFY(anfrage.body.isEmpty());
        if (meldung.isEmpty()) {
            QVERIFY(warteBis([&] { return !u.oeffner.geoeffnet.isEmpty(); }, 2000));
            QCOMPARE(u.oeffner.geoeffnet, QList<QUrl>{QUrl(QStringLiteral("https://portal.example/ansicht/12"))});
        } else {
            QVERIFY(warteBis([&] { return u.meldung() == meldung; }, 2000));
        }
    }

    void brotkrumeUndBearbeiten()
    {
        FreelancerSeitenUmgebung u;
        QVERIFY(u.oeffne(freelancer()));
        klicke(u.warteAuf(QStringLiteral("freelancer-bearbeiten")));
        QCOMPARE(zielText(u.container.read(navigationProvider).aktuell), zielText(FreelancerFormZiel{12}));
        klicke(u.warteAuf(QStringLiteral("brotkrumen-bereich")));
        QVERIFY(warteBis([&] {
            return zielText(u.container.read(navigationProvider).aktuell) == zielText(BereichZiel{Bereich::freelancer});
        }, 2000));
    }

    void ladefehlerMitWiederholung()
    {
        FreelancerSeitenUmgebung u;
        QVERIFY(u.meldeAn());
        u.server.route("GET", "/api/v1/freelancer/12", Antwort::fehler(500, QStringLiteral("server_error")));
        u.zeige<FreelancerScreen>([&u] { return new FreelancerScreen(12, nullptr, u.container); });
        QVERIFY(u.warteAuf(QStringLiteral("erneut-versuchen")));
        u.server.route("GET", "/api/v1/freelancer/12", Antwort::json(freelancer()));
        klicke(u.warteAuf(QStringLiteral("erneut-versuchen")));
        QVERIFY(u.warteAuf(QStringLiteral("karte-kontakt")));
    }

    // After a write the page reads the freelancer again and shows him in place.
    void neuLadenZeigtInPlatz()
    {
        FreelancerSeitenUmgebung u;
        QVERIFY(u.oeffne(freelancer()));
        auto *status = u.warteAuf<StatusMarke>(QStringLiteral("freelancer-status"));
        QCOMPARE(status->text(), "Aktiv");
        u.server.route("GET", "/api/v1/freelancer/12", Antwort::json(freelancer("gesperrt")));
        freelancer_screen::freelancerNeuLaden(u.container, 12);
        QVERIFY(warteBis([&] { return status->text() == QStringLiteral("Gesperrt"); }));
        QCOMPARE(u.warteAuf<StatusMarke>(QStringLiteral("freelancer-status")), status);
    }
};

QUORVEL_TEST(FreelancerSeiteTest)
#include "test_freelancer_seite.moc"
