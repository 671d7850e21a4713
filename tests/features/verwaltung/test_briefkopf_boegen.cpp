/*
 * Drives the letterhead form against a fake server and checks the card for the PDF sheets: texts
 * and preview per server status, choosing and dropping a file, the repeated re-read while a sheet
 * converts, and removal. A test builds its own BriefkopfUmgebung, sets its routes, opens
 * letterhead 3 or a new one and acts through clicks and typed text. Two kinds of time are in play:
 * `u.uhr.vorspulen` moves the clock that the re-read follows, while `qWait`, `warteBis` and
 * delayed answers take real time. A route must be replaced before the clock moves to the tick that
 * should fetch it.
 */
#include "briefkopftest.h"

#include "features/verwaltung/presentation/bogen_karte.h"
#include "features/verwaltung/presentation/briefkopf_bilder.h"
#include "support/testmain.h"

#include <QBuffer>
#include <QImage>
#include <QPointer>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Written without "/api/v1": `bogenGets` puts the prefix in front itself, while calls to
// `server.route` have to add it by hand.
const QString bogenDetail = QStringLiteral("/briefkoepfe/3");
// Expected for a sheet that is still converting and not flagged as late; `zustaende` also expects
// it for the status "in_arbeit" and for an entry without a status.
const QString bogenWarteSatz =
    QStringLiteral("Wird umgerechnet. Das dauert meist weniger als eine Minute; die Anzeige aktualisiert sich von selbst.");

// One entry of the "bogen" object. `vorschau` is false by default, so a "fertig" sheet shows no
// preview unless the caller asks for one.
JsonObjekt bogenJson(const char *status, const char *name = "Seite.pdf", bool vorschau = false)
{
    return JsonObjekt{{QStringLiteral("status"), QString::fromUtf8(status)},
                      {QStringLiteral("name"), QString::fromUtf8(name)},
                      {QStringLiteral("vorschau"), vorschau}};
}

// Letterhead 3 with these sheets under "bogen".
JsonObjekt mitBogenListe(const JsonObjekt &boegen)
{
    // The "bogen" object is replaced as a whole, not merged: a sheet left out here counts as not
    // stored. `zustaende` passes only "1" and therefore expects the empty row for sheet 2.
    return abgewandelt(briefkopfObjekt(), {{QStringLiteral("bogen"), boegen}});
}

// Sheet 1 converted, sheet 2 still converting.
JsonObjekt bogenZweiWartet()
{
    // Only sheet 2 keeps the re-read running here, so once it is removed the card has to stop
    // reading as well.
    return mitBogenListe({{QStringLiteral("1"), bogenJson("fertig", "Seite 1.pdf", true)}, {QStringLiteral("2"), bogenJson("wartet", "Folge.pdf")}});
}

// A small page with a blue band at the top, as the server's preview.
QByteArray bogenPng()
{
    // 210 by 297 has the proportions of an A4 page. A QImage built from a size starts with
    // undefined pixels, so the fill has to come before the band is drawn.
    QImage bild(210, 297, QImage::Format_RGB32);
    bild.fill(Qt::white);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 210; ++x)
            bild.setPixel(x, y, qRgb(0x1F, 0x6F, 0xEB));
    }
    QByteArray png;
    QBuffer puffer(&png);
    // The buffer writes straight into `png` and must be open before the save. The format is named
    // because a device, unlike a file name, has no ending to derive it from.
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "PNG");
    return png;
}

// Counts requests, whatever the answer was. The path must match exactly, so fetching the preview
// under "/briefkoepfe/3/bogen/1" does not add to the count for `bogenDetail`.
int bogenGets(const FakeServer &server, const QString &pfad)
{
    int n = 0;
    for (const FakeServer::Anfrage &a : server.anfragen())
        n += a.methode == "GET" && a.pfad == QStringLiteral("/api/v1") + pfad ? 1 : 0;
    return n;
}

// Looked up anew on each call, so no test keeps a row pointer across a re-read that may rebuild
// the card.
QWidget *bogenZeile(BriefkopfUmgebung &u, int nummer)
{
    return finde(QStringLiteral("bogen-%1").arg(nummer), u.fenster.get());
}

// The texts that the row of sheet `nummer` shows.
QStringList bogenTexte(BriefkopfUmgebung &u, int nummer)
{
    // For a stored sheet the order is title, file name, status sentence, button labels.
    // `nachlesen` relies on it with `.at(2)` for the sentence and `langsamUndFehler` with
    // `.value(1)` for the name. A missing row gives an empty list, so a comparison fails instead
    // of crashing.
    QWidget *z = bogenZeile(u, nummer);
    return z ? texteIn(z) : QStringList();
}

// Tells only whether the preview widget is there, not whether an image has loaded into it; for
// that `nachlesen` asks `hatBild()`.
bool hatBogenVorschau(BriefkopfUmgebung &u, int nummer)
{
    QWidget *z = bogenZeile(u, nummer);
    return z && finde(QStringLiteral("bogen-bild"), z);
}

// The tests dereference the result at once, so call it only while a form that shows the sheet card
// is open.
BogenKarte *bogenKarteIn(BriefkopfUmgebung &u)
{
    return finde<BogenKarte>(QStringLiteral("karte-bogen"), u.fenster.get());
}

} // namespace

class BriefkopfBoegenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // `erwartet` leaves out the title "Seite 1", which the test puts in front. The JSON is written
    // with single quotes and goes through `ausHochkomma` before it is parsed. `liestNach`
    // separates the states that may still change from the final ones.
    void zustaende_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("erwartet");
        QTest::addColumn<bool>("vorschau");
        QTest::addColumn<bool>("liestNach");
        QTest::newRow("in Arbeit wartet") << QByteArray("{'status':'in_arbeit','name':'A.pdf'}")
                                          << QStringList{"A.pdf", bogenWarteSatz, "PDF ersetzen …", "Bogen entfernen"} << false << true;
        // A missing status counts as still converting: the same texts as the row above, and the
        // re-read runs.
        QTest::newRow("ohne Status") << QByteArray("{'name':'A.pdf'}") << QStringList{"A.pdf", bogenWarteSatz, "PDF ersetzen …", "Bogen entfernen"}
                                     << false << true;
        // The late flag swaps the waiting sentence for one that names the minutes, 7 here, but the
        // re-read goes on because the sheet may still finish.
        QTest::newRow("spät")
            << QByteArray("{'status':'wartet','name':'A.pdf','spaet':true,'minuten':7}")
            << QStringList{"A.pdf",
                           "Die Umrechnung dauert länger als üblich (seit 7 Minuten). Ändert sich nichts, bitte dem Betreiber des "
                           "Servers melden.",
                           "PDF ersetzen …", "Bogen entfernen"}
            << false << true;
        // A failure is final: the server's hint follows the fixed sentence, and the card stops
        // reading.
        QTest::newRow("fehler") << QByteArray("{'status':'fehler','name':'A.pdf','hinweis':'Verschlüsselt.'}")
                                << QStringList{"A.pdf", "Das hat nicht geklappt. Verschlüsselt.", "PDF ersetzen …", "Bogen entfernen"}
                                << false << false;
        QTest::newRow("fertig ohne Vorschau") << QByteArray("{'status':'fertig','name':'A.pdf','vorschau':false}")
                                              << QStringList{"A.pdf", "Fertig umgerechnet.", "PDF ersetzen …", "Bogen entfernen"}
                                              << false << false;
        QTest::newRow("fertig mit Vorschau") << QByteArray("{'status':'fertig','name':'A.pdf','vorschau':true}")
                                             << QStringList{"A.pdf", "Fertig umgerechnet.", "PDF ersetzen …", "Bogen entfernen"}
                                             << true << false;
    }

    void zustaende()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, erwartet);
        QFETCH(bool, vorschau);
        QFETCH(bool, liestNach);
        BriefkopfUmgebung u;
        // These bytes are no image. The row with a preview still expects the preview widget, so
        // its presence depends on the server's "vorschau" and not on a picture that decodes.
        u.server.route("GET", "/api/v1/briefkoepfe/3/bogen/1", Antwort::daten("kein Bild", "image/png"));
        QVERIFY(u.oeffne(mitBogenListe({{QStringLiteral("1"), JsonWert::ausJson(ausHochkomma(json.constData()))}})));
        QCOMPARE(bogenTexte(u, 1), QStringList{"Seite 1"} + erwartet);
        QCOMPARE(hatBogenVorschau(u, 1), vorschau);
        QCOMPARE(bogenKarteIn(u)->liestRegelmaessigNach(), liestNach);
        QCOMPARE(bogenTexte(u, 2), (QStringList{"Folgeseiten (darf leer bleiben)", "PDF wählen …"}));
    }

    void neuerBriefkopf()
    {
        BriefkopfUmgebung u;
        // Taking out "id" turns the object into a letterhead that is not stored yet, which is why
        // the file text below speaks of «Anlegen».
        BriefkopfFormular *form = u.oeffne(abgewandelt(briefkopfObjekt(), {{QStringLiteral("bogen"), JsonObjekt{}}}, {"id"}));
        QVERIFY(form);
        QCOMPARE(bogenTexte(u, 1), (QStringList{"Seite 1", "PDF wählen …"}));
        QCOMPARE(bogenTexte(u, 2), (QStringList{"Folgeseiten (darf leer bleiben)", "PDF wählen …"}));
        QVERIFY(!hatBogenVorschau(u, 1));
        QVERIFY(!u.sichtbar(QStringLiteral("bogen-1-entfernen")));
        u.waehleDatei(QStringLiteral("Bogen.pdf"));
        klicke(finde(QStringLiteral("bogen-1-waehlen"), u.fenster.get()));
        // The choice reaches the form only after the event loop has run, so it is awaited and not
        // compared directly after the click.
        QVERIFY(warteBis([form] { return form->gewaehlteBoegen().contains(1); }));
        QCOMPARE(finde<QLabel>(QStringLiteral("bogen-1-datei"), u.fenster.get())->text(),
                 "Bogen.pdf – geht mit «Anlegen» hinaus; die Vorschau erscheint danach.");
        QTest::qWait(100);
        speichereBild(finde(QStringLiteral("karte-bogen"), u.fenster.get()), QStringLiteral("briefkopf-bogen-neu"));
        klicke(finde(QStringLiteral("bogen-1-verwerfen"), u.fenster.get()));
        QVERIFY(form->gewaehlteBoegen().isEmpty());
        QVERIFY(!u.sichtbar(QStringLiteral("bogen-1-datei")));
        // Starts as true so that the last check passes only if `darfGehen` itself sets it to
        // false: a file chosen and then dropped leaves nothing to ask about.
        bool gefragt = true;
        QVERIFY(u.darfGehen(true, &gefragt));
        QVERIFY(!gefragt);
    }

    // A waiting sheet is read again every 5 s; typed text and chosen files stay. The timer stops
    // once no sheet waits, whether it finished or failed.
    void nachlesen_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<bool>("vorschau");
        QTest::newRow("fertig") << QByteArray("fertig") << true;
        QTest::newRow("fehler") << QByteArray("fehler") << false;
    }

    void nachlesen()
    {
        QFETCH(QByteArray, status);
        QFETCH(bool, vorschau);
        BriefkopfUmgebung u;
        const JsonObjekt wartet = mitBogenListe({{QStringLiteral("1"), bogenJson("wartet", "Seite 1.pdf")}});
        BriefkopfFormular *form = u.oeffne(wartet);
        QVERIFY(form);
        QVERIFY(bogenKarteIn(u)->liestRegelmaessigNach());
        u.tippeIn(QStringLiteral("iban"), QStringLiteral("DE99"));
        u.waehleDatei(QStringLiteral("Folge.pdf"));
        klicke(finde(QStringLiteral("bogen-2-waehlen"), u.fenster.get()));
        QVERIFY(warteBis([form] { return form->gewaehlteBoegen().contains(2); }));
        // Taken after opening, so the counts below cover only the reads that the clock sets off.
        const int start = bogenGets(u.server, bogenDetail);
        // One millisecond short of the interval must send nothing; the single millisecond below
        // completes 5000 and must send exactly one read. The short real wait gives a request sent
        // too early time to reach the server.
        u.uhr.vorspulen(4999);
        QTest::qWait(50);
        QCOMPARE(bogenGets(u.server, bogenDetail), start);
        u.uhr.vorspulen(1);
        QVERIFY(warteBis([&] { return bogenGets(u.server, bogenDetail) == start + 1; }));
        // The unchanged answer shows nothing new: the client has taken it once a later request
        // came back, and only then does the next tick read again.
        u.sitzung.zugang.nachziehen(u.server);
        QCOMPARE(bogenTexte(u, 1).at(2), bogenWarteSatz);
        QTest::qWait(100);
        speichereBild(finde(QStringLiteral("karte-bogen"), u.fenster.get()), QStringLiteral("briefkopf-bogen-wartet"));

        // Both routes have to stand before the clock moves: the tick reads the letterhead, and a
        // "vorschau" of true in that answer makes the card fetch the image.
        u.server.route("GET", "/api/v1/briefkoepfe/3/bogen/1", Antwort::daten(bogenPng(), "image/png"));
        u.server.route("GET", "/api/v1" + bogenDetail,
                       briefkopfAntwort(mitBogenListe({{QStringLiteral("1"), bogenJson(status.constData(), "Seite 1.pdf", vorschau)}})));
        // Read after the unchanged answer was taken, so the step of one below belongs to the
        // answer with the new status.
        const int standVorher = bogenKarteIn(u)->stand();
        u.uhr.vorspulen(5000);
        QVERIFY(warteBis([&] { return !bogenKarteIn(u)->liestRegelmaessigNach(); }));
        // One read at 5000 ms and one at 10000 ms of the test clock.
        QCOMPARE(bogenGets(u.server, bogenDetail), start + 2);
        QCOMPARE(bogenKarteIn(u)->stand(), standVorher + 1);
        QCOMPARE(hatBogenVorschau(u, 1), vorschau);
        QCOMPARE(u.text(QStringLiteral("iban")), "DE99");
        // The form keeps the full path of the chosen file, not just its name.
        QCOMPARE(form->gewaehlteBoegen().value(2), u.ordner.filePath(QStringLiteral("Folge.pdf")));
        // The preview arrives before the clock moves past its time limit.
        if (vorschau)
            QVERIFY(warteBis([&] { return finde<BriefkopfBild>(QStringLiteral("bogen-bild"), bogenZeile(u, 1))->hatBild(); }));
        // Four more intervals pass on the clock. With the timer stopped the count has to stay at
        // `start + 2`; a timer still running would raise it.
        u.uhr.vorspulen(20000);
        QTest::qWait(100);
        QCOMPARE(bogenGets(u.server, bogenDetail), start + 2);
        if (vorschau) {
            QVERIFY(finde<BriefkopfBild>(QStringLiteral("bogen-bild"), bogenZeile(u, 1))->hatBild());
            speichereBild(finde(QStringLiteral("karte-bogen"), u.fenster.get()), QStringLiteral("briefkopf-bogen-fertig"));
        }
    }

    // A slow answer: ticks meanwhile send nothing; a failure shows nothing and the next tick
    // tries again.
    void langsamUndFehler()
    {
        BriefkopfUmgebung u;
        const JsonObjekt wartet = mitBogenListe({{QStringLiteral("1"), bogenJson("wartet", "Seite 1.pdf")}});
        QVERIFY(u.oeffne(wartet));
        // The status stays "wartet", so the new file name is the only sign that the slow answer
        // was taken, and the timer keeps running for the part with the failure.
        const JsonObjekt umbenannt = mitBogenListe({{QStringLiteral("1"), bogenJson("wartet", "Seite 1 neu.pdf")}});
        u.server.route("GET", "/api/v1" + bogenDetail, briefkopfAntwort(umbenannt).verzoegert(600));
        const int start = bogenGets(u.server, bogenDetail);
        u.uhr.vorspulen(5000);
        QVERIFY(warteBis([&] { return bogenGets(u.server, bogenDetail) == start + 1; }));
        // Two more ticks fall due while the first answer is still held back by its 600 ms of real
        // time. Both must be skipped, or reads would pile up on a slow server.
        u.uhr.vorspulen(5000);
        u.uhr.vorspulen(5000);
        QTest::qWait(100);
        QCOMPARE(bogenGets(u.server, bogenDetail), start + 1);
        // The slow answer is shown before the clock reaches its time limit.
        QVERIFY(warteBis([&] { return bogenTexte(u, 1).value(1) == QStringLiteral("Seite 1 neu.pdf"); }));

        u.server.route("GET", "/api/v1" + bogenDetail, Antwort::fehler(500, QStringLiteral("server_error"), {"Kaputt."}));
        u.uhr.vorspulen(5000);
        QVERIFY(warteBis([&] { return bogenGets(u.server, bogenDetail) == start + 2; }));
        u.sitzung.zugang.nachziehen(u.server); // the failure is taken, silently
        QCOMPARE(u.meldung(), "");
        QVERIFY(bogenKarteIn(u)->liestRegelmaessigNach());
        u.uhr.vorspulen(5000);
        QVERIFY(warteBis([&] { return bogenGets(u.server, bogenDetail) == start + 3; }));
    }

    // Once the form is gone no tick reads again, and an answer still on its way is dropped.
    void geschlossen()
    {
        BriefkopfUmgebung u;
        const JsonObjekt wartet = mitBogenListe({{QStringLiteral("1"), bogenJson("wartet", "Seite 1.pdf")}});
        QVERIFY(u.oeffne(wartet));
        // The 300 ms delay keeps the answer on its way when the window goes; the 500 ms wait below
        // then lets it arrive with no form left to take it.
        u.server.route("GET", "/api/v1" + bogenDetail, briefkopfAntwort(mitBogenListe({{QStringLiteral("1"), bogenJson("fertig")}})).verzoegert(300));
        const int start = bogenGets(u.server, bogenDetail);
        u.uhr.vorspulen(5000);
        QVERIFY(warteBis([&] { return bogenGets(u.server, bogenDetail) == start + 1; }));
        u.fenster.reset();
        QTest::qWait(500);
        // Six intervals: a timer that had outlived the form would read again and raise the count.
        u.uhr.vorspulen(30000);
        QTest::qWait(100);
        QCOMPARE(bogenGets(u.server, bogenDetail), start + 1);
    }

    void entfernen()
    {
        BriefkopfUmgebung u;
        const JsonObjekt beide = mitBogenListe(
            {{QStringLiteral("1"), bogenJson("fertig", "Seite 1.pdf", true)}, {QStringLiteral("2"), bogenJson("fertig", "Folge.pdf", true)}});
        // The answer to the removal carries the letterhead as it now stands, with sheet 1 alone,
        // and the card shows that state without a tick of the clock.
        u.server.route("POST", "/api/v1/briefkoepfe/3/bogen/2/weg",
                       briefkopfAntwort(mitBogenListe({{QStringLiteral("1"), bogenJson("fertig", "Seite 1.pdf", true)}})));
        QVERIFY(u.oeffne(beide, {1200, 1000}));
        // Opening fetches the preview of sheet 1 once; the check for 2 further down builds on this
        // first fetch.
        QVERIFY(warteBis([&] { return bogenGets(u.server, QStringLiteral("/briefkoepfe/3/bogen/1")) == 1; }));
        QTest::qWait(100);
        speichereBild(finde(QStringLiteral("karte-bogen"), u.fenster.get()), QStringLiteral("briefkopf-bogen-beide"));
        klicke(finde(QStringLiteral("bogen-2-entfernen"), u.fenster.get()));
        // `beantworte(true)` confirms the dialog and returns its title and its question joined by
        // "|".
        QCOMPARE(u.beantworte(true), "Bogen entfernen|Folgeseiten: Bogen entfernen?");
        QVERIFY(warteBis([&u] { return u.meldung() == QStringLiteral("Bogen entfernt."); }));
        QCOMPARE(u.anfragenAn(QStringLiteral("/briefkoepfe/3/bogen/2/weg")), 1);
        QCOMPARE(bogenTexte(u, 2), (QStringList{"Folgeseiten (darf leer bleiben)", "PDF wählen …"}));
        QVERIFY(!u.sichtbar(QStringLiteral("bogen-2-entfernen")));
        // Sheet 1's preview is fetched anew.
        QVERIFY(warteBis([&] { return bogenGets(u.server, QStringLiteral("/briefkoepfe/3/bogen/1")) == 2; }));
        QVERIFY(hatBogenVorschau(u, 1));
        QTest::qWait(200);
        speichereBild(u.fenster.get(), QStringLiteral("briefkopf-bogen-entfernt"));
    }

    void entfernenScheitert()
    {
        BriefkopfUmgebung u;
        u.server.route("POST", "/api/v1/briefkoepfe/3/bogen/1/weg", Antwort::fehler(500, QStringLiteral("server_error"), {"Kaputt."}));
        QVERIFY(u.oeffne(briefkopfObjekt()));
        // A failed removal must not count as a new state, so `stand` has to be the same
        // afterwards.
        const int stand = bogenKarteIn(u)->stand();
        klicke(finde(QStringLiteral("bogen-1-entfernen"), u.fenster.get()));
        QCOMPARE(u.beantworte(true), "Bogen entfernen|Seite 1: Bogen entfernen?");
        QVERIFY(warteBis([&u] { return u.meldung().contains(QStringLiteral("Kaputt.")); }));
        QCOMPARE(bogenKarteIn(u)->stand(), stand);
        // `gehalten` counts from zero: index 0 is sheet 1 and index 1 is sheet 2. The sheet is
        // still held, and both its buttons must work again for another try.
        QVERIFY(bogenKarteIn(u)->gehalten().at(0).has_value());
        QVERIFY(finde(QStringLiteral("bogen-1-entfernen"), u.fenster.get())->isEnabled());
        QVERIFY(finde(QStringLiteral("bogen-1-waehlen"), u.fenster.get())->isEnabled());
    }

    // A re-read that left before a removal came back carries the removed sheet: it is dropped,
    // so the sheet does not come back.
    void keinAlterStandNachDemEntfernen()
    {
        BriefkopfUmgebung u;
        u.server.route("POST", "/api/v1/briefkoepfe/3/bogen/2/weg",
                       briefkopfAntwort(mitBogenListe({{QStringLiteral("1"), bogenJson("fertig", "Seite 1.pdf", true)}})));
        QVERIFY(u.oeffne(bogenZweiWartet()));
        // With 800 ms of delay the re-read leaves first but comes back after the undelayed answer
        // to the removal. That overtaking is the case under test, so the delay has to stay well
        // above the time the clicks need.
        u.server.route("GET", "/api/v1" + bogenDetail, briefkopfAntwort(bogenZweiWartet()).verzoegert(800));
        const int start = bogenGets(u.server, bogenDetail);
        u.uhr.vorspulen(5000);
        QVERIFY(warteBis([&] { return bogenGets(u.server, bogenDetail) == start + 1; }));
        klicke(finde(QStringLiteral("bogen-2-entfernen"), u.fenster.get()));
        u.beantworte(true);
        QVERIFY(warteBis([&u] { return u.meldung() == QStringLiteral("Bogen entfernt."); }));
        QVERIFY(!bogenKarteIn(u)->gehalten().at(1));
        // Longer than the 800 ms, so the outdated answer has arrived by the time the same check is
        // made again.
        QTest::qWait(1000);
        QVERIFY(!bogenKarteIn(u)->gehalten().at(1));
        QVERIFY(!u.sichtbar(QStringLiteral("bogen-2-text")));
        QVERIFY(!bogenKarteIn(u)->liestRegelmaessigNach());
    }

    // After a save with a file for sheet 1 the form opens again from the server's letterhead:
    // its waiting sheet, the re-read running, no chosen file.
    void nachDemSpeichern()
    {
        BriefkopfUmgebung u;
        const JsonObjekt gespeichert = mitBogenListe({{QStringLiteral("1"), bogenJson("wartet", "Bogen.pdf")}});
        u.server.route("POST", "/api/v1/briefkoepfe/3/bearbeiten", briefkopfAntwort(gespeichert));
        BriefkopfFormular *form = u.oeffne(briefkopfObjekt());
        QVERIFY(form);
        u.waehleDatei(QStringLiteral("Bogen.pdf"));
        klicke(finde(QStringLiteral("bogen-1-waehlen"), u.fenster.get()));
        QVERIFY(warteBis([form] { return form->gewaehlteBoegen().contains(1); }));
        // Set before saving, because the form that opens afterwards loads the letterhead from this
        // route.
        u.server.route("GET", "/api/v1" + bogenDetail, briefkopfAntwort(gespeichert));
        // A QPointer turns null when its object is destroyed, so a new form that happens to get
        // the old one's address is not taken for the old one.
        const QPointer<BriefkopfFormular> alt(form);
        u.speichern();
        BriefkopfFormular *neu = nullptr;
        QVERIFY(warteBis([&] { return (neu = u.warteAuf<BriefkopfFormular>(QStringLiteral("briefkopf-3"))) && neu != alt; }));
        QVERIFY(neu->gewaehlteBoegen().isEmpty());
        QCOMPARE(bogenTexte(u, 1), (QStringList{"Seite 1", "Bogen.pdf", bogenWarteSatz, "PDF ersetzen …", "Bogen entfernen"}));
        QVERIFY(bogenKarteIn(u)->liestRegelmaessigNach());
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, after the class.
QUORVEL_TEST(BriefkopfBoegenTest)
#include "test_briefkopf_boegen.moc"
