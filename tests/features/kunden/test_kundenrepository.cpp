/*
 * Runs KundenRepository against a fake HTTP server and checks both directions: the request that
 * goes out (method, path, query, headers, body) and the model built from the reply. A fresh
 * RepoUmgebung with the usual routes stands ready before a test starts; a test that needs another
 * answer registers its own route before it calls the repository. The calls are asynchronous:
 * warteAuf waits for the value, fehlerVon for the expected exception, and only afterwards is
 * letzteAnfrage worth reading.
 */
#include "core/api/apiexception.h"
#include "core/formatfehler.h"
#include "features/kunden/data/kundenrepository.h"
#include "features/kunden/models/kundefelder.h"
#include "support/repoumgebung.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// One customer record that serves as the reply to the read route and to the writing routes, so
// tests recognise the parsed result by id 5, the company name and the single contact.
const QByteArray detailJson = R"({"kunde":{"id":5,"company":"Stadtwerke Lindenau"},"kontakte":[{"id":9,"last_name":"Berger"}]})";

} // namespace

class KundenRepositoryTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<RepoUmgebung<KundenRepository>> m_u;

private Q_SLOTS:
    // QtTest calls this before every test function and every data row, so a route replaced in one
    // test is back to its usual answer in the next.
    void init()
    {
        m_u = std::make_unique<RepoUmgebung<KundenRepository>>();
        m_u->server.route("GET", "/api/v1/kunden", Antwort::json(R"({"kunden":[{"id":1}],"gesamt":1})"));
        m_u->server.route("GET", "/api/v1/kunden/5", Antwort::json(detailJson));
        m_u->server.route("POST", "/api/v1/kunden", Antwort::json(detailJson));
        m_u->server.route("POST", "/api/v1/kunden/5/bearbeiten", Antwort::json(detailJson));
        m_u->server.route("POST", "/api/v1/kunden/5/kontakt", Antwort::json(detailJson));
        m_u->server.route("POST", "/api/v1/kunden/5/kontakt/9/weg", Antwort::json(detailJson));
    }
    // Frees the environment after each row. Otherwise init would build the new one while the old
    // one was still alive, because the assignment destroys the old object last.
    void cleanup() { m_u.reset(); }

    void liste_data()
    {
        QTest::addColumn<qint64>("seite");
        QTest::addColumn<bool>("stillgelegte");
        QTest::addColumn<QString>("suche");
        QTest::addColumn<bool>("lieferanten");
        QTest::addColumn<QStringList>("query");
        // Default values are not sent: page 1 without search, retired customers or suppliers
        // leaves the query empty.
        QTest::newRow("erste Seite") << qint64(1) << false << QString() << false << QStringList();
        QTest::newRow("alles") << qint64(2) << true << "abc" << true << QStringList({"q=abc", "inaktiv=1", "seite=2", "lieferant=1"});
        // The search text contains an ampersand, which must stay part of the value and not start a
        // new parameter. The expected text has plain blanks, so the comparison works on the
        // decoded query.
        QTest::newRow("Sonderzeichen") << qint64(1) << false << "Licht & Ton" << false << QStringList({"q=Licht & Ton"});
        QTest::newRow("Seite 12") << qint64(12) << false << QString() << false << QStringList({"seite=12"});
    }
    void liste()
    {
        QFETCH(qint64, seite);
        QFETCH(bool, stillgelegte);
        QFETCH(QString, suche);
        QFETCH(bool, lieferanten);
        QFETCH(QStringList, query);
        const KundenSeite s = warteAuf(m_u->repo.liste(seite, stillgelegte, suche, lieferanten));
        const FakeServer::Anfrage a = m_u->server.letzteAnfrage();
        QCOMPARE(a.methode, "GET");
        QCOMPARE(a.pfad, "/api/v1/kunden");
        // Compares the whole query as one string, so order matters too: row "alles" expects
        // "q=abc&inaktiv=1&seite=2&lieferant=1".
        QCOMPARE(a.abfrage(), query.join(u'&'));
        QCOMPARE(s.kunden.size(), 1);
    }

    void listeOhneKunden()
    {
        // A reply without any of the known keys still counts as a valid, empty first page: 0
        // customers in total, page 1 of 1.
        m_u->server.route("GET", "/api/v1/kunden", Antwort::json(R"({"etwas":"anderes"})"));
        const KundenSeite s = warteAuf(m_u->repo.liste(1, false, {}));
        QVERIFY(s.kunden.isEmpty());
        QCOMPARE(s.gesamt, 0);
        QCOMPARE(s.seite, 1);
        QCOMPARE(s.seiten, 1);
    }

    void listeMitKaputtemEintragScheitert()
    {
        // One entry without an id makes the whole list fail; the good entry with id 1 is not
        // returned on its own. The message names the field and the value found, which is null for
        // a missing key.
        m_u->server.route("GET", "/api/v1/kunden", Antwort::json(R"({"kunden":[{"id":1},{"company":"ohne Id"}]})"));
        const FormatFehler f = fehlerVon<FormatFehler>(m_u->repo.liste(1, false, {}));
        QCOMPARE(f.text, "Feld \"id\" fehlt oder ist keine Zahl: null");
    }

    void fehlerKommenDurch()
    {
        // A refusal by the server has to reach the caller as ApiException with the HTTP status and
        // the error code unchanged.
        m_u->server.route("GET", "/api/v1/kunden/5", Antwort::fehler(403, QStringLiteral("forbidden")));
        const ApiException e = fehlerVon<ApiException>(m_u->repo.detail(5));
        QCOMPARE(e.statusCode(), 403);
        QCOMPARE(e.error(), "forbidden");
    }

    void detail()
    {
        const KundeDetail d = warteAuf(m_u->repo.detail(5));
        QCOMPARE(m_u->server.letzteAnfrage().pfad, "/api/v1/kunden/5");
        QCOMPARE(d.kunde.firma(), "Stadtwerke Lindenau");
        // The record has only a last_name, so the name is that part alone, without a stray blank
        // in front.
        QCOMPARE(d.kontakte.at(0).name, "Berger");
    }

    void briefkopfOptionen()
    {
        // Two of the five entries survive. Id 3 has an empty name and gets the label "Briefkopf";
        // id 5 is taken as it is. The entry without an id, the one with an empty id and the bare
        // string are skipped without an error, unlike a broken entry in the customer list. Numeric
        // ids come out as text.
        m_u->server.route("GET", "/api/v1/kunden/optionen",
                        Antwort::json(R"({"briefkoepfe":[{"id":3,"name":""},{"name":"X"},{"id":"","name":"Y"},"Z",{"id":5,"name":"Nord"}],"steuerarten":[1]})"));
        const QList<BriefkopfWahl> optionen = warteAuf(m_u->repo.briefkopfOptionen());
        QCOMPARE(optionen, QList<BriefkopfWahl>({{QStringLiteral("3"), QStringLiteral("Briefkopf")},
                                                    {QStringLiteral("5"), QStringLiteral("Nord")}}));
        m_u->server.route("GET", "/api/v1/kunden/optionen", Antwort::json(R"({})"));
        QVERIFY(warteAuf(m_u->repo.briefkopfOptionen()).isEmpty());
    }

    void anlegenMitSchluessel()
    {
        KundeFelder felder = KundeFelder::neu(true);
        felder.setze(u"company", QStringLiteral("Licht & Ton Verleih Krämer"));
        const KundeDetail d = warteAuf(m_u->repo.anlegen(felder.nutzlast(), QStringLiteral("schluessel-1")));
        const FakeServer::Anfrage a = m_u->server.letzteAnfrage();
        QCOMPARE(a.methode, "POST");
        QCOMPARE(a.pfad, "/api/v1/kunden");
        // The key travels as a header and not in the form body, whose pairs are counted below.
        QCOMPARE(a.header("Idempotency-Key"), "schluessel-1");
        const QStringList paare = a.koerperWerte();
        QCOMPARE(paare.size(), 23);
        QCOMPARE(paare.constFirst(), "company=Licht & Ton Verleih Krämer");
        // mid(20) takes the last three of the 23 pairs, the flags. is_private is sent as an
        // explicit 0 here because it has a value, namely false.
        QCOMPARE(paare.mid(20), QStringList({"is_active=1", "is_supplier=1", "is_private=0"}));
        QCOMPARE(d.kunde.id, 5);
    }

    void speichernOhneSchluessel()
    {
        KundeFelder felder = KundeFelder::neu(false);
        felder.aktiv = false;
        felder.privat = std::nullopt;
        warteAuf(m_u->repo.speichern(5, felder.nutzlast()));
        const FakeServer::Anfrage a = m_u->server.letzteAnfrage();
        QCOMPARE(a.pfad, "/api/v1/kunden/5/bearbeiten");
        QVERIFY(!a.hatHeader("Idempotency-Key"));
        // Three pairs fewer than the 23 when creating: this customer is inactive, no supplier and
        // has no value for private, and none of the three flags is sent.
        QCOMPARE(a.koerperWerte().size(), 20);
    }

    void loeschen_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<bool>("geloescht");
        QTest::addColumn<bool>("stillgelegt");
        QTest::addColumn<qint64>("projekte");
        // An empty object is a valid answer and reads as nothing deleted, nothing retired and no
        // projects.
        QTest::newRow("leer") << QByteArray("{}") << false << false << qint64(0);
        QTest::newRow("gelöscht") << QByteArray(R"({"geloescht":true})") << true << false << qint64(0);
        // Flags may arrive as 0 and 1 as well as true.
        QTest::newRow("stillgelegt") << QByteArray(R"({"geloescht":0,"stillgelegt":1,"projekte":3})") << false << true << qint64(3);
    }
    void loeschen()
    {
        QFETCH(QByteArray, antwort);
        m_u->server.route("POST", "/api/v1/kunden/5/loeschen", Antwort::json(antwort));
        const KundeLoeschung l = warteAuf(m_u->repo.loeschen(5));
        const FakeServer::Anfrage a = m_u->server.letzteAnfrage();
        QCOMPARE(a.methode, "POST");
        QVERIFY(a.body.isEmpty());
        QVERIFY(!a.hatHeader("Idempotency-Key"));
        // QTEST compares with the column of that name in the current row, so these three columns
        // need no QFETCH.
        QTEST(l.geloescht, "geloescht");
        QTEST(l.stillgelegt, "stillgelegt");
        QTEST(l.projekte, "projekte");
    }

    void kontaktAnlegen_data()
    {
        QTest::addColumn<bool>("haupt");
        QTest::addColumn<QStringList>("koerper");
        // Empty contact fields are still sent as empty pairs. is_primary behaves differently: it
        // is added for a main contact and left out otherwise, never sent as 0.
        const QStringList texte{"first_name=", "last_name=Berger", "position=Technik", "email=", "phone=0228 123", "mobile="};
        QTest::newRow("ohne Hauptkontakt") << false << texte;
        QTest::newRow("Hauptkontakt") << true << texte + QStringList{"is_primary=1"};
    }
    void kontaktAnlegen()
    {
        QFETCH(bool, haupt);
        QFETCH(QStringList, koerper);
        // The empty braces are first name, e-mail and mobile. Six texts in a row share one type,
        // so the compiler can't notice a swap; the ordered body comparison below does.
        const KundeDetail d = warteAuf(m_u->repo.kontaktAnlegen(5, {}, QStringLiteral("Berger"), QStringLiteral("Technik"), {},
                                                             QStringLiteral("0228 123"), {}, haupt));
        const FakeServer::Anfrage a = m_u->server.letzteAnfrage();
        QCOMPARE(a.pfad, "/api/v1/kunden/5/kontakt");
        QCOMPARE(a.koerperWerte(), koerper);
        QCOMPARE(d.kontakte.size(), 1);
    }

    void kontaktLoeschen()
    {
        // Deleting a contact is a POST without a body, and the reply is read as a full customer
        // record, just as after saving.
        const KundeDetail d = warteAuf(m_u->repo.kontaktLoeschen(5, 9));
        const FakeServer::Anfrage a = m_u->server.letzteAnfrage();
        QCOMPARE(a.methode, "POST");
        QCOMPARE(a.pfad, "/api/v1/kunden/5/kontakt/9/weg");
        QVERIFY(a.body.isEmpty());
        QCOMPARE(d.kunde.id, 5);
    }
};
QUORVEL_TEST(KundenRepositoryTest)

#include "test_kundenrepository.moc"
