/*
 * Checks how JSON answers about network releases become model values, and how repository and
 * provider fetch them from a fake server. The model tests parse literal JSON through lies() and
 * compare fields, with data rows for defaults and odd types. The last two tests build a
 * NetzUmgebung, log in, route answers on its server and then read through its container, so the
 * login and the route have to come before the first read.
 */
#include "netztest.h"

#include "core/api/apiexception.h"
#include "core/formatfehler.h"
#include "core/json/jsonwert.h"
#include "features/netz/data/netz_freigaben_repository.h"
#include "features/netz/presentation/netz_anzeigen.h"
#include "features/netz/presentation/netz_freigaben_providers.h"
#include "support/testmain.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

JsonWert lies(const QByteArray &json)
{
    return JsonWert::ausJson(json);
}

// Flattens the choices to "key=text" in iteration order, so one comparison covers keys, texts and
// order: {"aus":"Aus","x":5} gives "aus=Aus", "x=5".
QStringList alsListe(const NetzWahlen &wahlen)
{
    QStringList liste;
    for (const auto &[schluessel, text] : wahlen)
        liste << schluessel + u'=' + text;
    return liste;
}

} // namespace

class NetzModelleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wahlen_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("erwartet");
        // Expected when the key is missing, the object is empty or a list stands in its place. A
        // filled object replaces the default whole: nothing of "partner" or "alle" is merged into
        // the last row.
        const QStringList vorgabe{"aus=Nicht im Netz", "partner=Nur für Partner", "alle=Für alle im Netz"};
        QTest::newRow("fehlt") << QByteArray(R"({"id":1})") << vorgabe;
        QTest::newRow("leer") << QByteArray(R"({"id":1,"wahlen":{}})") << vorgabe;
        QTest::newRow("keine Tabelle") << QByteArray(R"({"id":1,"wahlen":["aus"]})") << vorgabe;
        QTest::newRow("eigene, Zahl als Text") << QByteArray(R"({"id":1,"wahlen":{"aus":"Aus","x":5}})")
                                                << QStringList{"aus=Aus", "x=5"};
    }

    void wahlen()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, erwartet);
        QCOMPARE(alsListe(NetzArtikel::fromJson(lies(json)).wahlen), erwartet);
        QCOMPARE(alsListe(FreigabenUebersicht::fromJson(lies(json)).wahlen), erwartet);
    }

    void zeileMitVorgaben()
    {
        const FreigabenUebersicht u = FreigabenUebersicht::fromJson(
            lies(R"({"zeilen":[{"id":4,"name":" Pult ","heute":"gelb"},{"id":5},"kein Objekt"],"seiten":3})"));
        // Three entries give two rows: the bare string is skipped, while the object with only an
        // id is kept and filled with defaults.
        QCOMPARE(u.zeilen.size(), 2);
        QCOMPARE(u.zeilen.at(0).name, " Pult "); // never trimmed
        QCOMPARE(u.zeilen.at(0).wirksam, "aus");
        QCOMPARE(u.zeilen.at(0).heute, "gelb");
        QVERIFY(!u.zeilen.at(0).heuteFrei);
        QCOMPARE(u.zeilen.at(1).heute, "");
        QVERIFY(!u.zeilen.at(1).heuteFrei);
        QCOMPARE(u.zeilen.at(1).stand.art, "info");
        // The answer sends only "seiten", so the page falls back to 1 and the total to 0.
        QCOMPARE(u.seite, 1);
        QCOMPARE(u.seiten, 3);
        QCOMPARE(u.gesamt, 0);
    }

    void zeileOhneIdLaesstDieSeiteScheitern()
    {
        // An id has no default, unlike the other fields: one row without it fails the whole page,
        // although the row before it is valid.
        QVERIFY_THROWS_EXCEPTION(FormatFehler, FreigabenUebersicht::fromJson(lies(R"({"zeilen":[{"id":4},{"name":"x"}]})")));
        QVERIFY_THROWS_EXCEPTION(FormatFehler, NetzArtikel::fromJson(lies(R"({"name":"x"})")));
    }

    void heuteNurAusEinemObjekt_data()
    {
        QTest::addColumn<QByteArray>("heute");
        QTest::addColumn<bool>("da");
        QTest::newRow("Objekt") << QByteArray(R"({"stufe":"gelb","frei":2})") << true;
        QTest::newRow("Text") << QByteArray(R"("gruen")") << false;
        // The object inside the list is not unwrapped; "heute" counts here only when it is an
        // object itself.
        QTest::newRow("Liste") << QByteArray(R"([{"stufe":"gelb"}])") << false;
    }

    void heuteNurAusEinemObjekt()
    {
        QFETCH(QByteArray, heute);
        QFETCH(bool, da);
        // The value is spliced in as raw JSON, which is why the text row carries its own quotes.
        const NetzArtikel n = NetzArtikel::fromJson(lies(R"({"id":3,"heute":)" + heute + '}'));
        QCOMPARE(n.heute.has_value(), da);
        if (da) {
            QCOMPARE(n.heute->stufe, "gelb");
            QCOMPARE(n.heute->frei, 2);
        }
    }

    void netzArtikelGanz()
    {
        const NetzArtikel n = NetzArtikel::fromJson(lies(
            R"({"id":"12","freigabe":"partner","reserve":"2","bestand":6,"wochen":[{"kw":"12","von":"2026-03-16","bis":"2026-03-22","frei":3},1],)"
            R"("partner":{"gesamt":2,"saetze":["a",7]},"uebertragung":{"art":"err","text":"Fehler"},"darf_manage":1,"meldung":""})"));
        // Numbers sent as text are read as numbers ("12" gives 12), and below a 7 among the texts
        // becomes "7".
        QCOMPARE(n.id, 12);
        QCOMPARE(n.kategorieWahl, "aus");
        // "freigabe":"partner" does not carry over into wirksam, which keeps its own default.
        QCOMPARE(n.wirksam, "aus");
        QCOMPARE(n.reserve, 2);
        // The bare 1 is skipped, and the week without a level gets "rot" even though 3 are free.
        QCOMPARE(n.wochen.size(), 1);
        QCOMPARE(n.wochen.at(0).stufe, "rot");
        QCOMPARE(n.partner.saetze, QStringList({"a", "7"}));
        QCOMPARE(n.uebertragung.art, "err");
        QVERIFY(n.darfManage);
        // An empty message text is read as no message.
        QVERIFY(!n.meldung);
    }

    void uebertragungsFarben_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("art");
        QTest::newRow("ohne art") << QByteArray(R"({"text":"neu"})") << int(MarkenArt::info);
        QTest::newRow("ok") << QByteArray(R"({"art":"ok"})") << int(MarkenArt::ok);
        QTest::newRow("warn") << QByteArray(R"({"art":"warn"})") << int(MarkenArt::warn);
        QTest::newRow("err") << QByteArray(R"({"art":"err"})") << int(MarkenArt::fehler);
        // An unknown kind turns neutral, whereas a missing one counts as info.
        QTest::newRow("xyz") << QByteArray(R"({"art":"xyz"})") << int(MarkenArt::neutral);
    }

    void uebertragungsFarben()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, art);
        UebertragungsAnzeige anzeige(UebertragungsMarke::fromJson(lies(json)));
        QCOMPARE(int(anzeige.art()), art);
    }

    void repositoryAnfragen()
    {
        NetzUmgebung u;
        QVERIFY(u.meldeAn());
        u.server.route("GET", "/api/v1/netz/freigaben", Antwort::json(freigabenJson({})));
        u.server.route("POST", "/api/v1/netz/freigaben/uebertragen", Antwort::json(R"({"meldung":"Läuft."})"));
        u.server.leereLog();
        const auto repository = u.container.read(netzFreigabenRepositoryProvider);

        QVERIFY(warteAuf(repository->uebersicht(1)).has_value());
        // Page 1 is requested without a query; page 3 below adds "seite=3".
        QCOMPARE(u.server.letzteAnfrage().abfrage(), "");
        (void)warteAuf(repository->uebersicht(3));
        QCOMPARE(u.server.letzteAnfrage().abfrage(), "seite=3");

        QCOMPARE(warteAuf(repository->uebertragen()), "Läuft.");
        QCOMPARE(u.server.letzteAnfrage().methode, "POST");
        QVERIFY(u.server.letzteAnfrage().body.isEmpty());
        QVERIFY(!u.server.letzteAnfrage().hatHeader("Idempotency-Key"));

        // Routing the path again replaces the earlier answer. A 404 yields an empty result, while
        // the 500 below surfaces as an ApiException.
        u.server.route("GET", "/api/v1/netz/freigaben", Antwort::fehler(404, QStringLiteral("not_found")));
        QVERIFY(!warteAuf(repository->uebersicht(1)).has_value());
        u.server.route("GET", "/api/v1/netz/freigaben", Antwort::fehler(500, QStringLiteral("kaputt"), {"Datenbank weg"}));
        QCOMPARE(fehlerVon<ApiException>(repository->uebersicht(1)).statusCode(), 500);
    }

    void providerJeSeite()
    {
        NetzUmgebung u;
        QVERIFY(u.meldeAn());
        // Echoes the requested page into the answer, so seite == 2 below proves that the
        // provider's argument reached the request.
        u.server.route("GET", "/api/v1/netz/freigaben", [](const FakeServer::Anfrage &a) {
            const QByteArray seite = a.query.queryItemValue(QStringLiteral("seite")).toUtf8();
            return Antwort::json(freigabenJson({}, ",\"seite\":" + (seite.isEmpty() ? QByteArray("1") : seite), 0));
        });
        Abo abo = u.container.listen(netzFreigabenProvider(2), [](const auto &) {});
        QVERIFY(warteBis([&] { return u.container.read(netzFreigabenProvider(2)).hasValue(); }));
        QCOMPARE(u.container.read(netzFreigabenProvider(2)).value()->seite, 2);
    }
};

// The .moc include is needed because the Q_OBJECT class is defined in this source file and not in
// a header.
QUORVEL_TEST(NetzModelleTest)
#include "test_netz_modelle.moc"
