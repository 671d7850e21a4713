/*
 * Tests the card that lists candidates for a demand and either sends them requests or puts one of
 * them on the demand directly. Each test gives the fake server its answers, opens the card, ticks
 * candidates, answers the dialogs and then checks the card's state, the bodies sent and the paths
 * loaded again. The ticks are the state that links these steps: they decide button texts, question
 * texts and request bodies, and they must outlast reloads and rows being taken down. Routes have
 * to be set before the step that triggers their request, as the server answers with whatever is
 * registered at that moment.
 */
#include "core/ui/haken.h"
#include "core/ui/knopf.h"
#include "core/ui/rollseite.h"
#include "core/ui/zeilenstapel.h"
#include "features/personal/presentation/karten/kandidaten_karte.h"
#include "features/personal/presentation/personal_providers.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "personaltest.h"
#include "support/einmalroute.h"
#include "support/frage.h"
#include "support/schreibregel.h"
#include "support/testmain.h"
#include "support/tick.h"
#include "support/widgets.h"

#include <QDialog>
#include <QLabel>
#include <QScrollBar>
#include <QSet>

#include <memory>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

const QString kandidatenPfad = QStringLiteral("/api/v1/personal/9/kandidaten");
const QString anfragenPfad = QStringLiteral("/api/v1/personal/9/anfragen");

// One answer with three cases. Candidate 5 has nearly every note but can still be chosen, 6 has
// been asked already and is away, so cannot be, and 7 has no notes at all and a name with markup.
// `hat_zeiten` is false, which brings up the hint about missing working hours.
const char *kandidaten =
    "{'hat_zeiten':false,'kandidaten':["
    "{'id':5,'first_name':'Jana','last_name':'Berger','city':'Kassel','distance_km':12.3,'day_rate':350,"
    "'gewerk_passt':false,'ohne_zugang':true,'belegt':[{'number':'P-1051','name':'Messe'}],'trade_note':'nur Wochenende'},"
    "{'id':6,'first_name':'Tom','last_name':'Keller','gewerk_passt':true,'schon_gefragt':true,'abwesend':[{'x':1}]},"
    "{'id':7,'name':'<b>Eva</b>','gewerk_passt':true}]}";

struct KandidatenUmgebung : PersonalUmgebung
{
    // Ready means that the list was requested and either row 5 or the notice for an empty list is
    // there. An answer that leads to neither, such as a load error, makes this return false, so
    // such a test has to open the card itself.
    bool oeffne(const char *antwort = kandidaten)
    {
        server.route("GET", kandidatenPfad, Antwort::json(ausHochkomma(antwort)));
        if (!meldeAn())
            return false;
        karte = zeige<KandidatenKarte>([this] { return new KandidatenKarte(7, 9, nullptr, container); }, {760, 720});
        return warteBis([this] { return anfragenAn(kandidatenPfad) >= 1; })
               && (warteAuf(QStringLiteral("kandidat-5")) || warteAuf(QStringLiteral("kandidaten-leer")));
    }
    // Finds a box only while its row is built. In a long list a candidate far from the view gives
    // null here.
    Haken *haken(qint64 id) { return finde<Haken>(QStringLiteral("kandidat-haken-%1").arg(id), karte); }
    Knopf *anfragenKnopf() { return finde<Knopf>(QStringLiteral("kandidaten-anfragen"), karte); }
    Knopf *besetzenKnopf() { return finde<Knopf>(QStringLiteral("kandidaten-besetzen"), karte); }
    // The requests are walked in order and later ones overwrite earlier ones, so after a repeat
    // this is the body of the last try. It is empty if no POST went to the path.
    QByteArray letzterPost(const QString &pfad)
    {
        QByteArray body;
        for (const auto &a : server.anfragen()) {
            if (a.methode == "POST" && a.pfad == pfad)
                body = a.body;
        }
        return body;
    }
    // Watches what a write of the card must fetch again.
    void beobachteAlles()
    {
        abos.push_back(std::make_unique<Abo>(container.listen(bedarfDetailProvider(9), [](const auto &) {})));
        abos.push_back(std::make_unique<Abo>(container.listen(anfragenProvider(9), [](const auto &) {})));
        abos.push_back(std::make_unique<Abo>(container.listen(personalListProvider(7), [](const auto &) {})));
        abos.push_back(std::make_unique<Abo>(container.listen(positionenProvider(7), [](const auto &) {})));
    }
    // The first path is the card's own list; the other four belong to the providers watched above.
    // A write changes what all of them show.
    const QStringList neuGeladen{kandidatenPfad, anfragenPfad, QStringLiteral("/api/v1/personal/9"),
                                QStringLiteral("/api/v1/projekte/7/personal"), QStringLiteral("/api/v1/projekte/7/positionen")};

    KandidatenKarte *karte = nullptr;
    // Owns the subscriptions. As a member of the derived struct it is destroyed before the base's
    // members, so the subscriptions end while the container still exists.
    std::vector<std::unique_ptr<Abo>> abos;
};

// `n` freelancers with ids 1 … n, each with a city.
QByteArray vieleKandidaten(int n)
{
    QByteArray json = "{\"hat_zeiten\":true,\"kandidaten\":[";
    // The comma goes in front of every entry but the first, so n = 2 gives `{…},{…}` with none
    // left over at the end.
    for (int i = 1; i <= n; ++i)
        json += (i > 1 ? "," : "") + QByteArray("{\"id\":") + QByteArray::number(i) + ",\"first_name\":\"Person\",\"last_name\":\""
                + QByteArray::number(i) + "\",\"city\":\"Kassel\",\"gewerk_passt\":true}";
    return json + "]}";
}

Kandidat kandidat(const char *json)
{
    // Takes a single entry of the `kandidaten` array, not the whole answer.
    return Kandidat::fromJson(hochkommaJson(json));
}

} // namespace

// The tests go from display through selection to writes. The last two cover long lists and lost
// answers.
class KandidatenKarteTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zeigtKandidaten()
    {
        KandidatenUmgebung u;
        QVERIFY(u.oeffne());
        // The distance is rounded to whole kilometres, 12.3 to "12 km". The notes keep a fixed
        // order, with the free text last.
        QCOMPARE(finde<QLabel>(QStringLiteral("kandidat-merkmale-5"), u.karte)->text(),
                 "12 km · 350,00 €/Tag · Kassel · anderes Gewerk · ohne Portalzugang · auf P-1051 · nur Wochenende");
        QVERIFY(u.warteAuf(QStringLiteral("kandidaten-ohne-zeiten")));
        QVERIFY(!u.haken(6)->isEnabled());
        QVERIFY(u.haken(5)->isEnabled());
        QCOMPARE(u.haken(7)->text(), "<b>Eva</b>");
        // Without notes the label is not built at all, rather than left empty.
        QVERIFY(!finde(QStringLiteral("kandidat-merkmale-7"), u.karte));
        for (QLabel *l : u.karte->findChildren<QLabel *>())
            QCOMPARE(l->textFormat(), Qt::PlainText);
        // With nothing ticked there is nobody to write to, so both buttons start disabled.
        QVERIFY(!u.anfragenKnopf()->isEnabled());
        QVERIFY(!u.besetzenKnopf()->isEnabled());
        // Only for the picture, which is to show a ticked row; nothing is checked after it.
        klicke(u.haken(5));
        speichereBild(u.karte, QStringLiteral("kandidaten-karte"));
    }

    void merkmale_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("merkmale");
        QTest::newRow("keine") << QByteArray("{'id':1,'gewerk_passt':true}") << QStringList();
        // One entry in `abwesend` is enough, even an empty object. `belegt` gives one note per
        // project, so two entries become "auf P-1" and "auf P-2".
        QTest::newRow("gefragt und abwesend")
            << QByteArray("{'id':1,'gewerk_passt':true,'schon_gefragt':true,'abwesend':[{}],'belegt':[{'number':'P-1'},"
                          "{'number':'P-2'}]}")
            << QStringList({"schon angefragt", "abwesend gemeldet", "auf P-1", "auf P-2"});
        // A missing `gewerk_passt` counts as false and gives "anderes Gewerk". The 0.4 km round to
        // 0, but the note stays, since a distance was given.
        QTest::newRow("ohne Gewerkangabe") << QByteArray("{'id':1,'distance_km':0.4,'city':'Kassel'}")
                                           << QStringList({"0 km", "Kassel", "anderes Gewerk"});
    }
    void merkmale()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, merkmale);
        QCOMPARE(KandidatenKarte::_merkmale(kandidat(json.constData())), merkmale);
    }

    void leer_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::newRow("leere Liste") << QByteArray("{'kandidaten':[],'hat_zeiten':true}");
        // An array at the top level has no `kandidaten`, so the card treats it as nobody found,
        // even though it holds an entry with an id.
        QTest::newRow("Liste statt Objekt") << QByteArray("[{'id':5}]");
    }
    void leer()
    {
        QFETCH(QByteArray, antwort);
        KandidatenUmgebung u;
        QVERIFY(u.oeffne(antwort.constData()));
        QVERIFY(texteIn(u.karte).contains(QStringLiteral(
            "Niemand gefunden. Es ist kein aktiver Freelancer eingetragen – oder tragt jemanden ohne Portalzugang direkt am "
            "Bedarf ein.")));
        QVERIFY(!finde(QStringLiteral("kandidaten-anfragen"), u.karte));
    }

    void ladefehler()
    {
        KandidatenUmgebung u;
        // Here `kandidaten` exists but is an object instead of a list. Unlike the top-level array
        // in `leer`, this counts as a failed load, not as an empty result.
        u.server.route("GET", kandidatenPfad, Antwort::json(ausHochkomma("{'kandidaten':{'a':1}}")));
        QVERIFY(u.meldeAn());
        // Opened by hand because `oeffne` waits for row 5 or the empty notice, and neither appears
        // after a load error.
        u.karte = u.zeige<KandidatenKarte>([&] { return new KandidatenKarte(7, 9, nullptr, u.container); });
        QVERIFY(warteBis([&] { return texteIn(u.karte).contains(QStringLiteral("Die Kandidaten konnten nicht geladen werden.")); }));
    }

    void auswahlUndKnoepfe()
    {
        KandidatenUmgebung u;
        QVERIFY(u.oeffne());
        // Candidate 6 has been asked already and is disabled, so the click must leave the box
        // unticked.
        klicke(u.haken(6));
        QVERIFY(!u.haken(6)->an());
        klicke(u.haken(5));
        QCOMPARE(u.anfragenKnopf()->text(), "Anfragen verschicken");
        QVERIFY(u.anfragenKnopf()->isEnabled());
        QVERIFY(u.besetzenKnopf()->isEnabled());
        // With two ticked, the request button shows the number. Placing someone directly takes
        // exactly one person, so that button goes off.
        klicke(u.haken(7));
        QCOMPARE(u.anfragenKnopf()->text(), "2 Anfragen verschicken");
        QVERIFY(!u.besetzenKnopf()->isEnabled());

        // A tick keeps the ticks; one who leaves the list counts no more.
        u.server.route("GET", kandidatenPfad,
                       Antwort::json(ausHochkomma("{'hat_zeiten':true,'kandidaten':[{'id':5,'first_name':'Jana',"
                                                  "'last_name':'Berger','city':'Melsungen'}]}")));
        // The new answer leaves out 7. The ticked set shrinks from {5, 7} to {5}, so the button
        // loses its number and direct placing is possible again.
        u.container.invalidate(kandidatenProvider(9));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("kandidat-7"), u.karte) == nullptr; }));
        QVERIFY(u.haken(5)->an());
        QCOMPARE(u.anfragenKnopf()->text(), "Anfragen verschicken");
        QVERIFY(u.besetzenKnopf()->isEnabled());
    }

    void anfragenOhneZeiten()
    {
        KandidatenUmgebung u;
        u.server.route("GET", QStringLiteral("/api/v1/auth/absender"),
                       Antwort::json(R"({"wirksam":"anna@x.de","vorgabe":"ich","firma_adresse":"info@firma.example"})"));
        // Dropping the connection leaves open whether the server acted on the request. That is the
        // case in which the card asks whether to try again.
        u.server.route("POST", anfragenPfad, Antwort::abbrechen());
        QVERIFY(u.oeffne());
        // The choice of reply address appears once the sender's data has loaded. Waiting for it
        // matters because it adds `antwort_an` to the body checked below.
        QVERIFY(u.warteAuf(QStringLiteral("antwort-an")));
        u.beobachteAlles();
        klicke(u.haken(5));
        klicke(u.haken(7));
        klicke(u.anfragenKnopf());
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        QVERIFY(texteIn(frage).contains(QStringLiteral("Für diesen Bedarf sind keine Arbeitszeiten hinterlegt – in der Anfrage "
                                                       "stünden dann keine Zeiten. An Jana Berger, <b>Eva</b> trotzdem anfragen?")));
        QCOMPARE(finde<Knopf>(QStringLiteral("frage-bestaetigen"), frage)->text(), "Trotzdem anfragen");
        klicke(finde(QStringLiteral("frage-bestaetigen"), frage));
        QDialog *nochmal = findeDialog(QStringLiteral("nochmal-frage"), 10000);
        QVERIFY(nochmal);
        // The write is not over while the retry question is open. The boxes stay locked so that
        // the repeat goes to the same people as the first try.
        QVERIFY(u.karte->beschaeftigt());
        QVERIFY(!u.haken(5)->isEnabled());
        // The working answer has to be in place before the retry is clicked, or the repeat would
        // be dropped as well. Its three results cover mail sent, not available, and entered but
        // mail failed.
        u.server.route("POST", anfragenPfad,
                       Antwort::json(ausHochkomma("{'platz':{'id':9},'ergebnisse':[{'crew_id':5,'angefragt':true,"
                                                  "'mail_versendet':true},{'crew_id':42,'angefragt':false,"
                                                  "'grund':'nicht_verfuegbar'},{'crew_id':7,'angefragt':true,"
                                                  "'mail_fehler':'SMTP 550'}]}")));
        klicke(finde(QStringLiteral("nochmal-erneut"), nochmal));
        QDialog *ergebnis = findeDialog(QStringLiteral("anfrage-ergebnis"), 10000);
        QVERIFY(ergebnis);
        const QStringList texte = texteIn(ergebnis);
        QVERIFY(texte.contains(QStringLiteral("Ergebnis")));
        QVERIFY(texte.contains(QStringLiteral("Jana Berger: angefragt, E-Mail ist unterwegs")));
        // Id 42 is not among the candidates, so the result line has no name to show and falls back
        // to the number.
        QVERIFY(texte.contains(QStringLiteral("Freelancer #42: steht nicht zur Verfügung")));
        QVERIFY(texte.contains(QStringLiteral("<b>Eva</b>: eingetragen, aber die E-Mail ging nicht raus (SMTP 550)")));
        speichereBild(ergebnis, QStringLiteral("kandidaten-ergebnis"));

        // Qt itself may repeat a request whose connection dropped; every try carries the one key.
        const QList<QByteArray> schluessel = idempotenzSchluessel(u.server, anfragenPfad);
        // A lower bound, as the number of tries is not fixed. The set built from the keys must
        // have size 1, which lets a server recognise the tries as one and the same request.
        QVERIFY(schluessel.size() >= 2);
        QVERIFY(!schluessel.first().isEmpty());
        QCOMPARE(QSet<QByteArray>(schluessel.begin(), schluessel.end()).size(), 1);
        // `ohne_zeiten` goes along as the string "1" because the user confirmed asking without
        // working hours.
        QCOMPARE(u.letzterPost(anfragenPfad), R"({"crew_ids":[5,7],"ohne_zeiten":"1","antwort_an":"ich"})");
        QVERIFY(!u.karte->beschaeftigt());
        // After a completed write the ticks are cleared, so a second click cannot ask the same
        // people again.
        QVERIFY(!u.haken(5)->an());
        // The reloads start only after the answer, hence the wait. For the candidate list, the
        // first request came from opening the card and the second is the reload.
        for (const QString &pfad : u.neuGeladen)
            QVERIFY2(warteBis([&] { return u.anfragenAn(pfad) >= 2; }), qPrintable(pfad));
        klicke(finde(QStringLiteral("ergebnis-schliessen"), ergebnis));
        QVERIFY(warteBis([&] { return !findeDialog(QStringLiteral("anfrage-ergebnis"), 0); }));
    }

    void anfragenMitZeiten()
    {
        KandidatenUmgebung u;
        // An empty result list still opens the result dialog, which the end of this test relies
        // on.
        u.server.route("POST", anfragenPfad, Antwort::json(ausHochkomma("{'platz':{'id':9},'ergebnisse':[]}")));
        QVERIFY(u.oeffne("{'hat_zeiten':true,'kandidaten':[{'id':5,'first_name':'Jana','last_name':'Berger'}]}"));
        QVERIFY(!finde(QStringLiteral("kandidaten-ohne-zeiten"), u.karte));
        klicke(u.haken(5));
        klicke(u.anfragenKnopf());
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        // With working hours on file the question is the ordinary one, only announcing the mail.
        QVERIFY(texteIn(frage).contains(QStringLiteral("An Jana Berger geht jeweils eine Anfrage-E-Mail heraus.")));
        klicke(finde(QStringLiteral("frage-bestaetigen"), frage));
        QVERIFY(findeDialog(QStringLiteral("anfrage-ergebnis"), 10000));
        // Neither `ohne_zeiten` nor `antwort_an` is sent: the hours are there, and this test sets
        // no answer for the sender's data. Both are left out rather than sent empty.
        QCOMPARE(u.letzterPost(anfragenPfad), R"({"crew_ids":[5]})");
    }

    // The same steps run once with success and once with a refusal by the server, because the
    // ticks must behave differently in the two cases.
    void direktBesetzen_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("besetzt") << 200;
        QTest::newRow("abgelehnt") << 422;
    }
    void direktBesetzen()
    {
        QFETCH(int, status);
        KandidatenUmgebung u;
        const QString pfad = QStringLiteral("/api/v1/personal/9/besetzen");
        u.server.route("POST", pfad,
                       status == 200 ? Antwort::json(R"({"platz":{"id":9,"crew_id":5}})")
                                     : Antwort::fehler(422, QStringLiteral("validation"), {QStringLiteral("Schon besetzt.")}));
        QVERIFY(u.oeffne());
        klicke(u.haken(5));
        klicke(u.besetzenKnopf());
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        QVERIFY(texteIn(frage).contains(QStringLiteral("Ohne Anfrage besetzen?")));
        QVERIFY(texteIn(frage).contains(
            QStringLiteral("Jana Berger wird ohne Anfrage auf den Bedarf gesetzt. Es geht keine E-Mail heraus.")));
        klicke(finde(QStringLiteral("frage-bestaetigen"), frage));
        const QString erwartet = status == 200 ? QStringLiteral("Jana Berger ist eingeteilt.") : QStringLiteral("Schon besetzt.");
        QVERIFY(warteBis([&] { return u.meldung() == erwartet; }));
        QCOMPARE(u.letzterPost(pfad), R"({"crew_id":5})");
        // One entry that is empty: exactly one request went out, and it carried no key, unlike the
        // requests for sending mails.
        QCOMPARE(idempotenzSchluessel(u.server, pfad), QList<QByteArray>({QByteArray()}));
        QVERIFY(!u.karte->beschaeftigt());
        // Success clears the tick, which also turns the button off. After a refusal both stay as
        // they were, so the user can try again without choosing anew.
        QCOMPARE(u.haken(5)->an(), status != 200);
        QCOMPARE(u.besetzenKnopf()->isEnabled(), status != 200);
    }

    // Of a long list only the candidates near the view are built, the others as they scroll into
    // it; a tick with the same list builds no row, and a tick given far up is still there when the
    // user scrolls back.
    void langeListeBautBeimRollen()
    {
        KandidatenUmgebung u;
        u.server.route("GET", kandidatenPfad, Antwort::json(vieleKandidaten(300)));
        QVERIFY(u.meldeAn());
        // The card is created first so that it can be placed inside the scrolling page. `u.karte`
        // has to be set by hand afterwards, since `haken` and the button helpers search below it.
        auto *karte = new KandidatenKarte(7, 9, nullptr, u.container);
        auto *roll = u.zeige<RollSeite>([karte] { return new RollSeite(karte); }, {760, 720});
        u.karte = karte;
        QVERIFY(u.warteAuf(QStringLiteral("kandidat-1")));
        auto *stapel = karte->findChild<ZeilenStapel *>(QStringLiteral("kandidaten-zeilen"));
        QVERIFY(stapel);
        // The stack counts all 300 rows although only a few exist as widgets; the next check
        // limits those to fewer than 60.
        QCOMPARE(stapel->anzahl(), 300);
        QVERIFY2(stapel->gebauteZeilen().size() < 60, qPrintable(QString::number(stapel->gebauteZeilen().size())));
        QVERIFY(!finde(QStringLiteral("kandidat-300"), karte));
        klicke(u.haken(1));
        QVERIFY(u.haken(1)->an());

        // The first screen is painted, and the rows around the view that follow it are built,
        // before the tick: however fast that screen was painted.
        u.fenster->repaint();
        QCoreApplication::processEvents();
        const auto geladen = [&] { return !u.container.read(kandidatenProvider(9)).isLoading(); };
        // Both counters start here, after the first screen has settled. Rows still being built for
        // that screen would otherwise be blamed on the tick.
        const quint64 gebaut = ZeilenStapel::zaehlung().gebaut;
        NeueWidgets neu;
        QVERIFY(tickAbwarten(u.uhr, u.server, 25'000, {kandidatenPfad}, geladen));
        // The tick brings the same 300 candidates, so no row may be built again and no other
        // widget may be created either.
        QCOMPARE(ZeilenStapel::zaehlung().gebaut, gebaut);
        QVERIFY2(neu.anzahl() == 0, qPrintable(neu.namen()));

        u.fenster->setFocus();
        roll->verticalScrollBar()->setValue(roll->verticalScrollBar()->maximum());
        QVERIFY(u.warteAuf(QStringLiteral("kandidat-300")));
        QCOMPARE(finde<QLabel>(QStringLiteral("kandidat-merkmale-300"), karte)->text(), "Kassel");
        // Row 1 no longer exists as a widget, yet the button still counts its tick. The selection
        // must therefore be kept by candidate and not in the boxes.
        QVERIFY(!finde(QStringLiteral("kandidat-1"), karte));
        QCOMPARE(u.anfragenKnopf()->text(), "Anfragen verschicken");
        QVERIFY(u.anfragenKnopf()->isEnabled());
        roll->verticalScrollBar()->setValue(0);
        QVERIFY(u.warteAuf(QStringLiteral("kandidat-1")));
        // The row has been built anew and takes its tick from the kept selection. Row 2 is checked
        // as well, to show that the tick did not end up on a neighbour.
        QVERIFY(u.haken(1)->an());
        QVERIFY(!u.haken(2)->an());
    }

    // The one rule of writes: each freelancer gets one request mail, however the answer gets lost.
    void schreibregel_data() { schreibregel::tabelle(); }
    // The shared check drives the card through these callbacks: `druecke` performs a whole send,
    // `aendere` changes who is written to, and `bereit` tells when the card is no longer busy.
    void schreibregel()
    {
        KandidatenUmgebung u;
        EinmalRoute route(u.server, "POST", anfragenPfad, Antwort::json(ausHochkomma("{'platz':{'id':9},'ergebnisse':[]}")));
        QVERIFY(u.oeffne("{'hat_zeiten':true,'kandidaten':[{'id':5,'first_name':'Jana','last_name':'Berger'},"
                         "{'id':7,'first_name':'Eva','last_name':'Sommer'}]}"));
        schreibregel::pruefe({.route = route,
                              .server = u.server,
                              .zugang = u.sitzung.zugang,
                              .uhr = u.uhr,
                              .druecke =
                                  [&] {
                                      // Ticks 5 only if it is off. A plain click on a repeated
                                      // press would untick it when the selection was kept, and
                                      // nobody would be left to write to.
                                      if (!u.haken(5)->an())
                                          klicke(u.haken(5));
                                      klicke(u.anfragenKnopf());
                                      antworte(true);
                                  },
                              .aendere = [&] { klicke(u.haken(7)); },
                              .bereit = [&] { return !u.karte->beschaeftigt(); },
                              .meldung = [&] { return u.meldung(); }});
    }
};

QUORVEL_TEST(KandidatenKarteTest)
#include "test_kandidaten_karte.moc"
