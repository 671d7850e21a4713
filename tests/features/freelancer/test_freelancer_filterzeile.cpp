/*
 * Checks the filter row above the freelancer list: when a typed search is applied, what the trade
 * and status boxes offer, how the row wraps, and that the filter outlives the page. A change in
 * the row goes into freelancerFilterProvider and from there into a new list request, so the tests
 * look at the provider's state, at the requests the fake server received, or at both. Time for the
 * search is moved by hand through uhr, while short real waits give an unwanted request the chance
 * to show up.
 */
#include "features/freelancer/presentation/freelancer_filterzeile.h"
#include "features/freelancer/presentation/freelancer_inhalt.h"
#include "features/freelancer/presentation/freelancer_providers.h"
#include "freelancertest.h"
#include "support/jsontest.h"
#include "support/testmain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QUrlQuery>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// The trades cover the odd cases gewerkWahl looks for: an empty name and an id sent as text. The
// row of id 12 is what oeffne waits for.
const char *const filterAntwort =
    "{'freelancer':[{'id':12,'first_name':'Max','last_name':'Muster','status':'aktiv'}],"
    "'gewerke':[{'id':1,'name':'Licht'},{'id':2,'name':''},{'id':'4','name':'Rigging'}]}";

struct FilterUmgebung : FreelancerUmgebung
{
    FilterUmgebung() { server.route("GET", "/api/v1/freelancer", Antwort::json(ausHochkomma(filterAntwort))); }

    // The area page (anew, as when the user comes back), once it shows its first answer.
    bool oeffne(int breite = 1100)
    {
        // Signs in on the first call only, so a test can open the page again in the same session.
        // A failed sign-in leaves the flag false.
        if (!angemeldet && !(angemeldet = meldeAn()))
            return false;
        zeige<FreelancerInhalt>([this] { return new FreelancerInhalt(nullptr, container); }, {breite, 600});
        return warteAuf(QStringLiteral("freelancer-zeile-12")) != nullptr;
    }

    bool angemeldet = false;

    QLineEdit *suche() { return finde<QLineEdit>(QStringLiteral("freelancer-suche"), fenster.get()); }
    QComboBox *gewerk() { return finde<QComboBox>(QStringLiteral("freelancer-gewerk"), fenster.get()); }
    QComboBox *status() { return finde<QComboBox>(QStringLiteral("freelancer-status"), fenster.get()); }

    // The list requests so far, each as its decoded query.
    QStringList listen()
    {
        QStringList abfragen;
        for (const auto &a : server.anfragen()) {
            if (a.methode == "GET" && a.pfad == QStringLiteral("/api/v1/freelancer"))
                abfragen << a.query.toString(QUrl::FullyDecoded);
        }
        return abfragen;
    }

    void tippeSuche(const QString &text)
    {
        suche()->setFocus();
        tippe(suche(), text);
    }
};

} // namespace

class FreelancerFilterzeileTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The search filters by the trimmed text once the keys rest for 350 ms; a text that trims to
    // the same filter asks nothing; an emptied field asks without "q".
    void sucheGetrimmt()
    {
        FilterUmgebung u;
        QVERIFY(u.oeffne());
        u.tippeSuche(QStringLiteral(" Licht "));
        // One millisecond short of the 350: the list must still hold just the first request, whose
        // query is empty. The single millisecond that follows makes it due.
        u.uhr.vorspulen(349);
        QTest::qWait(30);
        QCOMPARE(u.listen(), QStringList({""}));
        u.uhr.vorspulen(1);
        QVERIFY(warteBis([&] { return u.listen().size() == 2; }));
        QCOMPARE(u.listen().at(1), "q=Licht");
        QCOMPARE(u.suche()->text(), " Licht ");

        // The field now holds " Licht" with two spaces behind it, which trims to the same "Licht",
        // so the count stays at 2.
        u.tippeSuche(QStringLiteral(" "));
        u.uhr.vorspulen(350);
        QTest::qWait(50);
        QCOMPARE(u.listen().size(), 2);

        u.suche()->selectAll();
        QTest::keyClick(u.suche(), Qt::Key_Delete);
        u.uhr.vorspulen(350);
        QVERIFY(warteBis([&] { return u.listen().size() == 3; }));
        QCOMPARE(u.listen().at(2), "");
    }

    // A search typed less than 350 ms before the area is left is not applied.
    void verlassenVorDemAblauf()
    {
        FilterUmgebung u;
        QVERIFY(u.oeffne());
        u.tippeSuche(QStringLiteral("Max"));
        u.uhr.vorspulen(200);
        // Destroying the window must take the waiting search with it. The clock then stands at 200
        // + 500 = 700 ms, well past the 350, and the container still lives, so the filter can be
        // read and must be empty.
        u.fenster.reset();
        u.uhr.vorspulen(500);
        QTest::qWait(50);
        QCOMPARE(u.listen(), QStringList({""}));
        QCOMPARE(u.container.read(freelancerFilterProvider).suche, "");
    }

    // Offered trades by "id" (also as text), a nameless one as "–"; before the first answer only
    // "alle", and a chosen trade that no answer offers as "Gewerk #<id>".
    void gewerkWahl()
    {
        FilterUmgebung u;
        QVERIFY(u.oeffne());
        QCOMPARE(eintraege(u.gewerk()), QStringList({"alle", "Licht", "–", "Rigging"}));
        QCOMPARE(eintraege(u.status()),
                 QStringList({"alle", "Eingeladen", "Wartet auf Freigabe", "Aktiv", "Gesperrt"}));

        waehle(u.gewerk(), QStringLiteral("Rigging"));
        // The id came as the text '4' and arrives in the filter as the number 4; "alle" clears it
        // to no value.
        QCOMPARE(u.container.read(freelancerFilterProvider).gewerk, 4);
        waehle(u.gewerk(), QStringLiteral("alle"));
        QVERIFY(!u.container.read(freelancerFilterProvider).gewerk);
    }

    void vorDerErstenAntwort()
    {
        FilterUmgebung u;
        // Replaces the constructor's route with one that never answers. For that reason oeffne is
        // not used here: it would wait for a row that cannot come.
        u.server.route("GET", "/api/v1/freelancer", Antwort::haengen());
        QVERIFY(u.meldeAn());
        // The trade is chosen before the page exists, so the box has to show an id for which it
        // has no name yet.
        u.container.read(freelancerFilterProvider.notifier()).setze(FreelancerFilter{.gewerk = 9});
        u.zeige<FreelancerInhalt>([&u] { return new FreelancerInhalt(nullptr, u.container); });
        QVERIFY(u.warteAuf(QStringLiteral("freelancer-gewerk")));
        QCOMPARE(eintraege(u.gewerk()), QStringList({"alle", "Gewerk #9"}));
        QCOMPARE(u.gewerk()->currentText(), "Gewerk #9");
        u.container.read(freelancerFilterProvider.notifier()).setze(FreelancerFilter{});
        QVERIFY(warteBis([&] { return eintraege(u.gewerk()) == QStringList({"alle"}); }));
    }

    void einOderZweiZeilen_data()
    {
        QTest::addColumn<int>("breite");
        QTest::addColumn<bool>("einzeilig");
        // 700 is the smallest width with one line, so the two rows sit on either side of the
        // limit.
        QTest::newRow("700") << 700 << true;
        QTest::newRow("699") << 699 << false;
    }
    void einOderZweiZeilen()
    {
        QFETCH(int, breite);
        QFETCH(bool, einzeilig);
        FilterUmgebung u;
        QVERIFY(u.oeffne(breite));
        auto *zeile = u.fenster->findChild<freelancer_inhalt::Filterzeile *>();
        // Makes sure the row really has the width under test, otherwise the limit would be checked
        // at another value.
        QCOMPARE(zeile->width(), breite);
        // All three positions are mapped into the row, which makes them comparable whatever parent
        // a field has.
        const int sucheY = u.suche()->mapTo(zeile, QPoint()).y();
        const int gewerkY = u.gewerk()->mapTo(zeile, QPoint()).y();
        const int statusY = u.status()->mapTo(zeile, QPoint()).y();
        QCOMPARE(gewerkY, statusY);
        QCOMPARE(sucheY == gewerkY, einzeilig);
        // At 3 : 2 twice the search width equals three times the trade width, as with 300 and 200:
        // 600 against 600. Less than 40 apart passes, so 290 and 200 do (580 against 600), but
        // three equal fields would not.
        if (einzeilig) // 3 : 2 : 2
            QVERIFY(qAbs(u.suche()->width() * 2 - u.gewerk()->width() * 3) < 40);
        else
            QVERIFY(qAbs(u.gewerk()->width() - u.status()->width()) <= 1);
    }

    // Back in the area, search, status and trade are as they were left.
    void bleibtBeimZurueckkommen()
    {
        FilterUmgebung u;
        QVERIFY(u.oeffne());
        u.tippeSuche(QStringLiteral("Max"));
        u.uhr.vorspulen(350);
        // Each change waits for its own request before the next one, so the fourth query is sure
        // to hold all three filters.
        QVERIFY(warteBis([&] { return u.listen().size() == 2; }));
        waehle(u.status(), QStringLiteral("Aktiv"));
        QVERIFY(warteBis([&] { return u.listen().size() == 3; }));
        waehle(u.gewerk(), QStringLiteral("Licht"));
        QVERIFY(warteBis([&] { return u.listen().size() == 4; }));
        QCOMPARE(u.listen().at(3), "q=Max&status=aktiv&gewerk=1");

        // Only the window goes; the container with the filter stays, and the new page must fill
        // its fields from it.
        u.fenster.reset();
        QVERIFY(u.oeffne());
        QCOMPARE(u.suche()->text(), "Max");
        QCOMPARE(u.status()->currentText(), "Aktiv");
        QCOMPARE(u.gewerk()->currentText(), "Licht");
    }
};

// The .moc file is included below because a class with Q_OBJECT is defined in this .cpp, and it
// has to come after the class.
QUORVEL_TEST(FreelancerFilterzeileTest)
#include "test_freelancer_filterzeile.moc"
