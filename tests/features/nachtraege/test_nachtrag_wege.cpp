/*
 * Checks how calls on the write paths of change order 5 become HTTP requests and how the answers
 * come back as results or exceptions. A test typically registers an answer with route(), calls a
 * method of NachtragWege, waits for it with warteAuf or fehlerVon, and then looks at both the
 * result and the request the fake server recorded. The route has to stand before the call that
 * needs it. Request bodies are compared byte for byte, so key order and left-out keys are part of
 * what is checked.
 */
#include "core/api/apiexception.h"
#include "features/nachtraege/data/nachtrag_repository.h"
#include "features/nachtraege/data/nachtrag_wege.h"
#include "features/nachtraege/presentation/nachtrag_providers.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "support/apitest.h"
#include "support/fakeserver.h"
#include "support/jsontest.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QtTest>

// QTest keeps the values of a data column in a QVariant, which needs the struct as a metatype. The
// macro must stand outside any namespace, hence the qualified name.
Q_DECLARE_METATYPE(quorvel::EinfuegeAngaben)

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// The members are built in the order they are declared: the access needs the server, and the
// repository needs the client of the access. Reordering them would hand over objects that do not
// exist yet. The 5 is the change order id that returns in the paths below.
struct WegeUmgebung
{
    FakeServer server;
    ApiZugang zugang{server};
    NachtragWege wege{std::make_shared<NachtragRepository>(zugang.client), 5};
};

} // namespace

// The positions writes of change order 5 against the fake server.
class NachtragWegeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void einfuegen_data()
    {
        QTest::addColumn<EinfuegeAngaben>("angaben");
        QTest::addColumn<QByteArray>("koerper");
        // Phase and option are set but missing from the body. The days lose their outer blanks and
        // keep the decimal comma: " 1,5 " is sent as "1,5".
        QTest::newRow("Artikel mit Tagen, Platz, Phase und Option werden übergangen")
            << EinfuegeAngaben{.artikelId = 30, .istOption = true, .menge = 2, .phaseId = 4, .tage = QStringLiteral(" 1,5 ")}
            << QByteArray(R"({"art":"material","item_id":30,"quantity":2,"charge_days":"1,5"})");
        // Days of blanks only are left out instead of being sent as an empty string. The quantity
        // of 1 comes from the default, as the row sets none.
        QTest::newRow("leere Tage") << EinfuegeAngaben{.artikelId = 30, .tage = QStringLiteral("  ")}
                                    << QByteArray(R"({"art":"material","item_id":30,"quantity":1})");
        QTest::newRow("Überschrift") << EinfuegeAngaben{.art = QStringLiteral("group"), .name = QStringLiteral("Neu")}
                                     << QByteArray(R"({"art":"group","name":"Neu"})");
        QTest::newRow("Freitext") << EinfuegeAngaben{.art = QStringLiteral("text"), .name = QStringLiteral("Freitext")}
                                  << QByteArray(R"({"art":"text","name":"Freitext"})");
        // Quantity 3 and days 2 are set here, but a heading sends its kind and name alone.
        QTest::newRow("Überschrift Bühne an einer markierten Zeile")
            << EinfuegeAngaben{.art = QStringLiteral("group"), .menge = 3, .name = QStringLiteral("Bühne"), .tage = QStringLiteral("2")}
            << QByteArray(R"({"art":"group","name":"Bühne"})");
    }

    void einfuegen()
    {
        QFETCH(EinfuegeAngaben, angaben);
        QFETCH(QByteArray, koerper);
        WegeUmgebung u;
        u.server.route("POST", "/api/v1/nachtraege/5/position",
                       Antwort::json(ausHochkomma("{'meldung':'Mehrstunden eingefügt.','position':{'id':9}}")));
        // The 12 passed as the first argument appears in none of the expected bodies.
        const EinfuegeErgebnis e = warteAuf(u.wege.einfuegen(12, angaben));
        QCOMPARE(u.server.letzteAnfrage().body, koerper);
        QCOMPARE(e.meldung(), "Mehrstunden eingefügt.");
        // 36 characters is the length of a UUID written with hyphens and without braces: 32 hex
        // digits and 4 hyphens.
        QCOMPARE(u.server.letzteAnfrage().header("Idempotency-Key").size(), 36);
        // The answer names position 9, yet the result leaves the position empty, so callers must
        // not count on it after an insert.
        QVERIFY(!e.position);
        QVERIFY(e.zubehoer.isEmpty());
        QCOMPARE(e.zumietung, 0);
    }

    void ohneMeldungSagtDerEditorSeinEigenes()
    {
        WegeUmgebung u;
        // An empty message counts like a missing one, and the result supplies its own text.
        u.server.route("POST", "/api/v1/nachtraege/5/position", Antwort::json(ausHochkomma("{'meldung':''}")));
        QCOMPARE(warteAuf(u.wege.einfuegen(std::nullopt, EinfuegeAngaben{.artikelId = 9})).meldung(), "Position eingefügt");
        // Registering the same path again replaces the answer. An array still counts as a
        // successful insert, whereas speichern refuses it.
        u.server.route("POST", "/api/v1/nachtraege/5/position", Antwort::json("[1,2]"));
        QCOMPARE(warteAuf(u.wege.einfuegen(std::nullopt, EinfuegeAngaben{.artikelId = 9})).meldung(), "Position eingefügt");
    }

    void speichernNachZeilenregel()
    {
        WegeUmgebung u;
        // The count arrives as a string here and must still be read as the number 2.
        u.server.route("POST", "/api/v1/nachtraege/5/positionen", Antwort::json(ausHochkomma("{'gespeichert':'2'}")));
        // Covers the rules for a line's keys: charge_days becomes days, discount_percent becomes
        // discount, is_option and _stand are dropped, and a null unit is sent as null, not left
        // out.
        const JsonObjekt zeile = hochkommaJson("{'name':'Kara','charge_days':'1,5','discount_percent':'10','is_option':true,"
                                               "'_stand':'abc','unit':null}")
                                     .toMap();
        const SpeicherErgebnis ok = warteAuf(u.wege.speichern({{12, zeile}}));
        QCOMPARE(ok.gespeichert, 2);
        QCOMPARE(u.server.letzteAnfrage().body,
                 QByteArray(R"({"line":{"12":{"name":"Kara","unit":null,"days":"1,5","discount":"10"}}})"));
        // An empty map still sends a request, with an empty line object.
        warteAuf(u.wege.speichern({}));
        QCOMPARE(u.server.letzteAnfrage().body, QByteArray(R"({"line":{}})"));
    }

    void antwortOhneObjekt()
    {
        WegeUmgebung u;
        // A save whose answer is no object is not known to be stored: it fails, to be checked and
        // tried again.
        u.server.route("POST", "/api/v1/nachtraege/5/positionen", Antwort::json("[1,2]"));
        // The status stays 200 because the request itself succeeded; the failure arises when the
        // answer is read.
        const ApiException e = fehlerVon<ApiException>(u.wege.speichern({{3, JsonObjekt{{"quantity", 2}}}}));
        QCOMPARE(e.statusCode(), 200);
        QCOMPARE(e.displayMessage(), "Der Server hat das Speichern nicht lesbar bestätigt.");
        // Recalculating the factors is more lenient: an array is accepted and the standard text is
        // shown.
        u.server.route("POST", "/api/v1/nachtraege/5/faktoren", Antwort::json("[]"));
        QCOMPARE(warteAuf(u.wege.faktorenNeu()).meldung, QStringLiteral("Tage und Faktor sind neu gesetzt."));
    }

    void fehlerKommenUnveraendert()
    {
        WegeUmgebung u;
        u.server.route("POST", "/api/v1/nachtraege/5/position/9/weg",
                       Antwort::fehler(404, QStringLiteral("not_found"), {QStringLiteral("Die Position gibt es nicht mehr.")}));
        const ApiException e = fehlerVon<ApiException>(u.wege.positionLoeschen(9));
        QCOMPARE(e.statusCode(), 404);
        QCOMPARE(e.error(), "not_found");
        QCOMPARE(e.messages(), QStringList{"Die Position gibt es nicht mehr."});
        // Deleting carries no idempotency key, unlike inserting above.
        for (const FakeServer::Anfrage &a : u.server.anfragen())
            QVERIFY(!a.hatHeader("Idempotency-Key"));
    }

    void speichernMitProblemen()
    {
        WegeUmgebung u;
        u.server.route("POST", "/api/v1/nachtraege/5/positionen", Antwort::json(ausHochkomma("{'gespeichert':2}")));
        // The map key is the line id and becomes a string key in the body: 3 turns into "3".
        const QMap<qint64, JsonObjekt> zeilen{{3, JsonWert::objekt({{"quantity", 2}}).toMap()}};
        const SpeicherErgebnis ok = warteAuf(u.wege.speichern(zeilen));
        QCOMPARE(ok.gespeichert, 2);
        QVERIFY(ok.konflikte.isEmpty());
        QCOMPARE(u.server.letzteAnfrage().body, QByteArray(R"({"line":{"3":{"quantity":2}}})"));

        // The answer is a success by HTTP but lists problems, so speichern turns it into a 422
        // validation error. The problems become the messages, joined by line breaks for display,
        // and the original answer stays readable through data().
        u.server.route("POST", "/api/v1/nachtraege/5/positionen",
                       Antwort::json(ausHochkomma("{'gespeichert':0,'probleme':['Menge fehlt','Preis fehlt']}")));
        const ApiException e = fehlerVon<ApiException>(u.wege.speichern(zeilen));
        QCOMPARE(e.statusCode(), 422);
        QCOMPARE(e.error(), "validation");
        QCOMPARE(e.messages(), QStringList({"Menge fehlt", "Preis fehlt"}));
        QCOMPARE(e.displayMessage(), "Menge fehlt\nPreis fehlt");
        QCOMPARE(e.data()["gespeichert"], JsonWert(0));
    }

    void uebrigeWege()
    {
        WegeUmgebung u;
        // Inserting accessories ends with 0 and sends nothing, which is why no route is needed.
        QCOMPARE(warteAuf(u.wege.zubehoerEinfuegen(30, 2, 9, 4, {1, 2})), 0);
        QVERIFY(u.server.anfragen().isEmpty());

        // An empty object gives the standard text and a count of 0; a message from the server, as
        // in the next answer, takes its place.
        u.server.route("POST", "/api/v1/nachtraege/5/faktoren", Antwort::json("{}"));
        const FaktorenErgebnis f = warteAuf(u.wege.faktorenNeu());
        QCOMPARE(f.meldung, QStringLiteral("Tage und Faktor sind neu gesetzt."));
        QCOMPARE(f.geaendert, 0);
        u.server.route("POST", "/api/v1/nachtraege/5/faktoren", Antwort::json(ausHochkomma("{'meldung':'3 Zeilen neu.'}")));
        QCOMPARE(warteAuf(u.wege.faktorenNeu()).meldung, QStringLiteral("3 Zeilen neu."));

        // Deleting must cope with an answer without a body, and sends none itself.
        u.server.route("POST", "/api/v1/nachtraege/5/position/9/weg", Antwort::leer());
        warteAuf(u.wege.positionLoeschen(9));
        QCOMPARE(u.server.letzteAnfrage().pfad, "/api/v1/nachtraege/5/position/9/weg");
        QCOMPARE(u.server.letzteAnfrage().body, QByteArray());

        u.server.route("GET", "/api/v1/nachtraege/5/vorschau/rechnung", Antwort::daten("%PDF-1.4 r", "application/pdf"));
        QCOMPARE(warteAuf(u.wege.vorschau(QStringLiteral("rechnung"))), QByteArray("%PDF-1.4 r"));

        // The error code must reach the caller unchanged; the direction travels in the body, not
        // in the path.
        u.server.route("POST", "/api/v1/nachtraege/5/position/9/schieben", Antwort::fehler(422, QStringLiteral("am_rand")));
        QCOMPARE(fehlerVon<ApiException>(u.wege.positionSchieben(9, QStringLiteral("hoch"))).error(), "am_rand");
        QCOMPARE(u.server.letzteAnfrage().body, QByteArray(R"({"richtung":"hoch"})"));
    }

    void ueberDenProvider()
    {
        WegeUmgebung u;
        ProviderContainer container;
        // The overrides go in before the read, so that the provider is built on the test's access.
        u.zugang.ueberschreibe(container);
        const auto wege = container.read(positionenWegeProvider(PositionenQuelle{42, 5}));
        // The provider hands out a general type, so the cast shows which implementation was
        // chosen. The second number of the source, 5, becomes the change order id.
        const auto *nachtrag = dynamic_cast<NachtragWege *>(wege.get());
        QVERIFY(nachtrag);
        QCOMPARE(nachtrag->nachtragId(), 5);
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included after
// it.
QUORVEL_TEST(NachtragWegeTest)
#include "test_nachtrag_wege.moc"
