/*
 * Opens the page of freelancer 12 against a fake server and checks its texts, badges, buttons and
 * layout. A test builds its own FreelancerSeitenUmgebung, loads the page with an answer that
 * maxMuster makes from a base record plus overrides, and finds widgets by their key. The clock and
 * the browser opener are set before oeffne(), so that the page already sees them when it is built.
 * Slots ending in _data supply the rows for the slot of the same name.
 */
#include "core/ui/absatz.h"
#include "core/ui/marke.h"
#include "core/ui/zweispalten.h"
#include "freelancertest.h"
#include "navigation/navigationcontroller.h"
#include "support/testmain.h"
#include "support/zeitzone.h"

#include <QLabel>
#include <QScrollArea>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// The badges below `wurzel` as "text/kind".
QStringList markenIn(QWidget *wurzel)
{
    QStringList marken;
    for (StatusMarke *m : wurzel->findChildren<StatusMarke *>()) {
        // isVisibleTo asks whether the badge would show once `wurzel` shows, so badges the page
        // has hidden are left out although findChildren still returns them.
        if (m->isVisibleTo(wurzel))
            marken << m->text() + u'/' + QString::number(int(m->art()));
    }
    return marken;
}

QString art(MarkenArt a)
{
    return QString::number(int(a));
}

} // namespace

// Qt Test runs the slots on one object, but the class has no fields and each environment is local,
// so tests share no page or server.
class FreelancerSeiteTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zeigtKopfUndKarten()
    {
        FreelancerSeitenUmgebung u;
        QVERIFY(u.oeffne(maxMuster("{'licence':'B,BE','vehicles':'pkw,lkw','licence_note':'Stapler','vat_id':'DE123'}")));
        QCOMPARE(finde<QLabel>(QStringLiteral("freelancer-name"), u.fenster.get())->text(), "Max Muster");
        for (const char *karte : {"karte-gewerke", "karte-einstufung", "karte-notiz", "karte-kontakt", "karte-abwesend",
                                  "karte-zugang", "portal-ansehen", "freelancer-bearbeiten"})
            QVERIFY2(u.karte(karte), karte);
        QVERIFY(!u.karte("freelancer-wartet"));
        const QStringList kontakt = u.texteDer("karte-kontakt");
        // contains() compares whole list entries, so each text must be one complete label:
        // 'pkw,lkw' has to arrive as "Fahrzeug: PKW, LKW", the address as one label with a line
        // break.
        for (const char *text : {"Firma", "Muster Licht GmbH", "max@muster.de", "Hafenstr. 4\n20457 Hamburg", "DE123",
                                 "Fahren", "B, BE", "Fahrzeug: PKW, LKW", "Stapler", "26.02.2026"})
            QVERIFY2(kontakt.contains(QString::fromUtf8(text)), text);
        // The whole page, also what lies below the window; then a narrow one in one column.
        QTest::qWait(30);
        speichereBild(u.seite->findChild<QScrollArea *>()->widget(), QStringLiteral("freelancer-seite"));
        u.fenster->resize(620, 720);
        QVERIFY(warteBis([&] { return !finde<ZweiSpalten>(QStringLiteral("freelancer-spalten"), u.fenster.get())->nebeneinander(); }));
        QTest::qWait(30);
        speichereBild(u.seite->findChild<QScrollArea *>()->widget(), QStringLiteral("freelancer-seite-schmal"));
    }

    void wartetHinweis()
    {
        FreelancerSeitenUmgebung u;
        QVERIFY(u.oeffne(maxMuster("{'status':'wartet'}")));
        auto *hinweis = u.warteAuf(QStringLiteral("freelancer-wartet"))->findChild<Absatz *>();
        QCOMPARE(hinweis->text(), "Hat sich selbst registriert am 27.02.2026 und wartet auf eure Freigabe. Bis dahin "
                                  "kommt er nicht ins Portal.");
    }

    void ohneEinstufungUndLeereNotiz()
    {
        FreelancerSeitenUmgebung u;
        // A note of two blanks counts as no note, so its card goes away instead of standing empty.
        // The trades card is expected all the same.
        QVERIFY(u.oeffne(maxMuster("{'notes':'  ','skills':[]}")));
        QVERIFY(!u.karte("karte-einstufung"));
        QVERIFY(!u.karte("karte-notiz"));
        QVERIFY(u.karte("karte-gewerke"));
    }

    // What the freelancer or the server wrote stands as plain text.
    void notizIstText()
    {
        FreelancerSeitenUmgebung u;
        QVERIFY(u.oeffne(maxMuster("{'notes':'<b>x</b>','company':'<i>GmbH</i>'}")));
        QVERIFY(u.texteDer("karte-notiz").contains(QStringLiteral("<b>x</b>")));
        // A QLabel starts with Qt::AutoText, which would render the markup in the company name.
        // The loop covers every label in the window, so one created without PlainText fails here
        // too.
        for (QLabel *label : u.fenster->findChildren<QLabel *>())
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    void gewerke_data()
    {
        QTest::addColumn<QByteArray>("gewerke");
        QTest::addColumn<QStringList>("texte");
        QTest::addColumn<QStringList>("marken");
        QTest::newRow("keine") << QByteArray("[]")
                               << QStringList({"Noch keine Gewerke eingetragen.",
                                               "Die trägt der Freelancer selbst im Portal ein, sobald er seinen Zugang "
                                               "benutzt hat."})
                               << QStringList();
        QTest::newRow("ohne Satz") << QByteArray("[{'trade_id':1,'name':'Licht','note':'nur Pult'}]")
                                   << QStringList({"Licht", "nur Pult"}) << QStringList({"kein Satz/" + art(MarkenArt::warn)});
        // The amount gets two decimals and German separators, 1450.5 becoming "1.450,50 €";
        // rate_by 'buero' reads as "von euch", followed by the date from rate_at.
        QTest::newRow("vom Büro") << QByteArray("[{'trade_id':1,'name':'Licht','day_rate':1450.5,'rate_by':'buero',"
                                                "'rate_at':'2024-03-02'}]")
                                  << QStringList({"Licht", "1.450,50 €", " / Tag", "von euch, 02.03.2024"}) << QStringList();
        // The rate may also come as text: '400' gives "400,00 €". Without rate_at the source
        // stands alone, with no comma and date.
        QTest::newRow("von ihm") << QByteArray("[{'trade_id':1,'name':'Ton','day_rate':'400','rate_by':'portal'}]")
                                 << QStringList({"Ton", "400,00 €", " / Tag", "von ihm"}) << QStringList();
        QTest::newRow("ohne id") << QByteArray("[{'name':'Video','day_rate':300}]")
                                 << QStringList({"Video", "300,00 €", " / Tag"}) << QStringList();
    }
    void gewerke()
    {
        QFETCH(QByteArray, gewerke);
        QFETCH(QStringList, texte);
        QFETCH(QStringList, marken);
        FreelancerSeitenUmgebung u;
        // The joined QByteArray is a temporary that lives until the end of the full expression, so
        // the pointer from constData() holds while maxMuster reads it.
        QVERIFY(u.oeffne(maxMuster(("{'gewerke':" + gewerke + "}").constData())));
        QCOMPARE(u.texteDer("karte-gewerke"), texte);
        QCOMPARE(markenIn(finde(QStringLiteral("karte-gewerke"), u.fenster.get())), marken);
    }

    void einstufung()
    {
        FreelancerSeitenUmgebung u;
        // The level picks text and kind of the badge: 1 warns, 3 and 4 are ok. The second skill
        // has no level and reads as "Solide"; level 7 has no name, so its badge stays with an
        // empty text and the kind ok.
        QVERIFY(u.oeffne(maxMuster("{'skills':[{'skill_id':1,'name':'EVS','level':1,'note':'lernt noch'},"
                                   "{'skill_id':2,'name':'Englisch'},{'skill_id':3,'name':'Stapler','level':3},"
                                   "{'skill_id':4,'name':'Rigging','level':4},{'skill_id':5,'name':'Alt','level':7}]}")));
        QWidget *karte = finde(QStringLiteral("karte-einstufung"), u.fenster.get());
        QCOMPARE(markenIn(karte), QStringList({"Grundkenntnisse/" + art(MarkenArt::warn), "Solide/" + art(MarkenArt::neutral),
                                               "Sehr gut/" + art(MarkenArt::ok), "Spezialist/" + art(MarkenArt::ok),
                                               "/" + art(MarkenArt::ok)}));
        const QStringList texte = texteIn(karte);
        QVERIFY(texte.contains(QStringLiteral("lernt noch")));
        QCOMPARE(texte.last(), "Der Freelancer sieht diese Bewertung nicht.");
    }

    void alterAmTag_data()
    {
        // The record's birthdate is 15.05.1990. In 2024 the difference of the years is 34, and one
        // is taken off until the birthday has come.
        QTest::addColumn<QDate>("heute");
        QTest::addColumn<QString>("alter");
        QTest::newRow("Tag davor") << QDate(2024, 5, 14) << " (33 Jahre)";
        QTest::newRow("Geburtstag") << QDate(2024, 5, 15) << " (34 Jahre)";
        // Day 30 is past day 15, but the month is not reached yet; a check of the day alone would
        // give 34 here.
        QTest::newRow("Monat davor") << QDate(2024, 4, 30) << " (33 Jahre)";
    }
    void alterAmTag()
    {
        QFETCH(QDate, heute);
        QFETCH(QString, alter);
        FreelancerSeitenUmgebung u;
        // Noon UTC has the same calendar date in zones less than twelve hours away, so the
        // machine's own zone hardly matters. The clock is set first because oeffne() builds the
        // card.
        u.uhr.stelleAuf(QDateTime(heute, QTime(12, 0), Qt::UTC));
        QVERIFY(u.oeffne());
        const QStringList kontakt = u.texteDer("karte-kontakt");
        QVERIFY(kontakt.contains(QStringLiteral("15.05.1990")));
        QVERIFY2(kontakt.contains(alter), qPrintable(kontakt.join(u'|')));
    }

    // The age counts by the local date: late on the day before the birthday in UTC it is the
    // birthday in Berlin, early on the birthday in UTC it is still the day before in New York.
    void alterAmOrtstag_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("jetzt");
        QTest::addColumn<QString>("alter");
        // Berlin is two hours ahead in May, so 23:30 UTC on the 14th is 01:30 on the 15th and the
        // 34th birthday has begun.
        QTest::newRow("Berlin, 23:30 UTC") << QByteArray("Europe/Berlin")
                                           << QDateTime(QDate(2024, 5, 14), QTime(23, 30), Qt::UTC) << " (34 Jahre)";
        // New York is four hours behind in May, so 03:30 UTC on the 15th is 23:30 on the 14th and
        // the age is still 33.
        QTest::newRow("New York, 03:30 UTC") << QByteArray("America/New_York")
                                             << QDateTime(QDate(2024, 5, 15), QTime(3, 30), Qt::UTC) << " (33 Jahre)";
    }
    void alterAmOrtstag()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, jetzt);
        QFETCH(QString, alter);
        const Zeitzone ort(zone.constData());
        FreelancerSeitenUmgebung u;
        u.uhr.stelleAuf(jetzt);
        QVERIFY(u.oeffne());
        const QStringList kontakt = u.texteDer("karte-kontakt");
        QVERIFY2(kontakt.contains(alter), qPrintable(kontakt.join(u'|')));
    }

    void kontaktOhneAnmeldungUndFahren()
    {
        FreelancerSeitenUmgebung u;
        // These overrides take lines away: empty company, city and phone, licence X, vehicles null
        // and a birthdate that is no date. An empty last_login_at keeps its line and reads "noch
        // nie".
        QVERIFY(u.oeffne(maxMuster("{'last_login_at':'','licence':'X','vehicles':null,'company':'','city':'',"
                                   "'phone':'','birthdate':'unbekannt'}")));
        const QStringList kontakt = u.texteDer("karte-kontakt");
        QCOMPARE(kontakt, QStringList({"E-Mail", "max@muster.de", "Letzte Anmeldung", "noch nie"}));
    }

    void ohneRechte_data()
    {
        QTest::addColumn<QByteArray>("rechte");
        QTest::addColumn<bool>("portal");
        QTest::addColumn<bool>("bearbeiten");
        // The rights are real JSON in a raw string and not in single quotes like the records.
        // users.manage brings the portal button, crew.edit the edit button.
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
        QVERIFY(u.oeffne(maxMuster(), rechte));
        QCOMPARE(u.karte("portal-ansehen"), portal);
        QCOMPARE(u.karte("freelancer-bearbeiten"), bearbeiten);
        // The access card and the buttons to enter or delete an absence hang on crew.edit as well;
        // contact card and existing entry stay readable without it.
        QCOMPARE(u.karte("karte-zugang"), bearbeiten);
        QCOMPARE(u.karte("abwesend-eintragen"), bearbeiten);
        QCOMPARE(u.karte("abwesend-loeschen-3"), bearbeiten);
        QVERIFY(u.karte("karte-kontakt"));
        QVERIFY(u.karte("abwesend-3"));
    }

    void zweiSpaltenAb900()
    {
        FreelancerSeitenUmgebung u;
        QVERIFY(u.oeffne());
        auto *spalten = finde<ZweiSpalten>(QStringLiteral("freelancer-spalten"), u.fenster.get());
        // The threshold applies to the columns, not to the window. If they are 60 narrower than
        // the window, it is resized to 960 and then 959 to give them exactly 900 and 899.
        const int rand = u.fenster->width() - spalten->width();
        for (const int breite : {900, 899}) {
            u.fenster->resize(breite + rand, 720);
            QVERIFY(warteBis([&] { return spalten->width() == breite; }, 2000));
            QTest::qWait(20); // stacked, the page may grow a scroll bar and narrow a little more
            const bool neben = breite >= 900;
            QCOMPARE(spalten->nebeneinander(), neben);
            // Side by side the right column is 520 wide. Stacked it fills the present width, which
            // may be less than 899 because of a scroll bar.
            QCOMPARE(spalten->rechts()->width(), neben ? 520 : spalten->width());
            QCOMPARE(spalten->rechts()->y() == 0, neben);
        }
    }

    void portalAnsehen_data()
    {
        QTest::addColumn<QByteArray>("antwort"); // empty: the error below
        // Status and code count only for rows with an empty answer; the 200 beside a JSON answer
        // is not used.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("oeffnet");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("geoeffnet") << ausHochkomma("{'url':'https://portal.example/ansicht/12'}") << 200 << "" << true << "";
        QTest::newRow("Browser will nicht") << ausHochkomma("{'url':'https://portal.example/ansicht/12'}") << 200 << "" << false
                                            << "Der Browser liess sich nicht öffnen.";
        // An address that is not a web address is handled as if none had come, although the opener
        // would accept it.
        QTest::newRow("ftp") << ausHochkomma("{'url':'ftp://portal.example/x'}") << 200 << "" << true
                             << "Der Server hat keine Adresse geliefert.";
        // This row and the next both answer 404, and only the code tells them apart: unknown_route
        // means the server lacks the function.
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
        QVERIFY(u.oeffne());
        klicke(u.warteAuf(QStringLiteral("portal-ansehen")));
        QVERIFY(warteBis([&] { return u.server.anfragenNach(QStringLiteral("/api/v1/freelancer/12/ansicht")).size() == 1; }));
        const auto anfrage = u.server.letzteAnfrage(QStringLiteral("/api/v1/freelancer/12/ansicht"));
        QCOMPARE(anfrage.methode, "POST");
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
        QVERIFY(u.oeffne());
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
        // oeffne() is for a page that loads. Here login, route and page are set up one by one, so
        // that the first reading can fail.
        QVERIFY(u.meldeAn());
        u.server.route("GET", "/api/v1/freelancer/12", Antwort::fehler(500, QStringLiteral("server_error")));
        u.zeige<FreelancerScreen>([&u] { return new FreelancerScreen(12, nullptr, u.container); });
        QVERIFY(u.warteAuf(QStringLiteral("erneut-versuchen")));
        // The good answer has to replace the failing one before the click, since the click starts
        // the new reading.
        u.server.route("GET", "/api/v1/freelancer/12", Antwort::json(maxMuster()));
        klicke(u.warteAuf(QStringLiteral("erneut-versuchen")));
        QVERIFY(u.warteAuf(QStringLiteral("karte-kontakt")));
    }

    // After a write the page reads the freelancer again and shows him in the same cards.
    void neuLadenZeigtInPlatz()
    {
        FreelancerSeitenUmgebung u;
        QVERIFY(u.oeffne());
        // The pointers are taken before the reload and compared with what is found after it, so a
        // page rebuilt with equal texts would fail.
        auto *status = u.warteAuf<StatusMarke>(QStringLiteral("freelancer-status"));
        auto *kontakt = u.warteAuf(QStringLiteral("karte-kontakt"));
        QCOMPARE(status->text(), "Aktiv");
        u.server.route("GET", "/api/v1/freelancer/12", Antwort::json(maxMuster("{'status':'gesperrt','skills':[]}")));
        freelancer_screen::freelancerNeuLaden(u.container, 12);
        QVERIFY(warteBis([&] { return status->text() == QStringLiteral("Gesperrt"); }));
        QCOMPARE(u.warteAuf<StatusMarke>(QStringLiteral("freelancer-status")), status);
        QCOMPARE(u.warteAuf(QStringLiteral("karte-kontakt")), kontakt);
        QVERIFY(!u.karte("karte-einstufung"));
    }
};

QUORVEL_TEST(FreelancerSeiteTest)
#include "test_freelancer_seite.moc"
