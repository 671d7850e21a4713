/*
 * Checks the log view from its date texts up to the finished page. The first tests feed single
 * values or a fake server's answers to the format, model and repository code. The page tests go
 * through ProtokollTest, which routes a fake log, signs in a user and puts the page in a window.
 * They then change the selection, by click or through its notifier, and compare the texts shown
 * with the queries the server recorded. Page changes arrive asynchronously, so the tests wait for
 * a text or a number of queries before the next step.
 */
#include "core/format.h"
#include "core/parse.h"
#include "core/storage/sitzungzaehler.h"
#include "core/storage/storage_providers.h"
#include "core/ui/auswahlfeld.h"
#include "features/uebersicht/data/uebersichtrepository.h"
#include "features/uebersicht/models/protokoll.h"
#include "features/uebersicht/presentation/protokoll_inhalt.h"
#include "features/uebersicht/presentation/uebersicht_providers.h"
#include "support/jsontest.h"
#include "support/repoumgebung.h"
#include "support/seitentest.h"
#include "support/testmain.h"

#include <QLabel>
#include <QtTest>

#include <ctime>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// The local time zone of the process while it lives.
class ProtokollZone
{
public:
    // Both members are read before the body overwrites TZ. m_hatte is needed because qgetenv()
    // returns an empty array for an unset variable as well as for an empty one.
    explicit ProtokollZone(const char *zone) : m_vorher(qgetenv("TZ")), m_hatte(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        // The C library may keep the zone it has already worked out, so tzset() makes it read TZ
        // again, here and after the old value is restored.
        tzset();
    }
    ~ProtokollZone()
    {
        if (m_hatte)
            qputenv("TZ", m_vorher);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_vorher;
    bool m_hatte;
};

// Builds one page of the log as JSON, written with single quotes to keep the literals readable.
// The total is derived as 20 per page, so 5 pages give 100 entries, whatever number of rows is
// really sent.
QByteArray protokollSeite(qint64 page, qint64 pages, const char *rows = nullptr)
{
    // The second default row has no 'user_name' and an 'entity_id' of 0; lesen() expects its area
    // to read "settings" without a number.
    const QByteArray zeilen = rows ? QByteArray(rows)
                                   : QByteArray("{'created_at':'2025-03-07 14:05:09','user_name':'Lena Berg','entity':'project',"
                                                "'entity_id':12,'action':'update','details':'Status geändert','ip':'10.0.0.7'},"
                                                "{'created_at':'2025-03-07 14:05','entity':'settings','entity_id':0,"
                                                "'action':'update','details':'Nummernkreis','ip':'10.0.0.8'}");
    return ausHochkomma(("{'rows':[" + zeilen + "],'page':" + QByteArray::number(page) + ",'pages':"
                         + QByteArray::number(pages) + ",'total':" + QByteArray::number(pages * 20) + "}")
                            .constData());
}

struct ProtokollTest : SeitenTest
{
    // The route has to stand before the page is built, since building it starts the first query.
    // Returns false if the sign-in fails or the table does not appear.
    bool zeigeProtokoll()
    {
        // The handler runs for each request and reads verzoegerung then, so a test can slow down
        // later answers without a new route. A query without 'seite' counts as page 1, and there
        // are 5 pages throughout.
        server.route("GET", "/api/v1/protokoll", [this](const FakeServer::Anfrage &a) {
            const qint64 seite = a.query.hasQueryItem(QStringLiteral("seite")) ? a.query.queryItemValue(QStringLiteral("seite")).toLongLong() : 1;
            return Antwort::json(protokollSeite(seite, 5)).verzoegert(verzoegerung);
        });
        if (!sitzung.meldeAn(R"({"id":1,"role":"admin","rechte":["log.view"]})"))
            return false;
        inhalt = zeige<ProtokollInhalt>([this] { return new ProtokollInhalt(nullptr, container); });
        return warteAuf(QStringLiteral("protokoll-tabelle")) != nullptr;
    }
    // The query strings of the log requests in the order they arrived, other paths left out. The
    // first page without a filter appears as an empty string.
    QStringList abfragen() const
    {
        QStringList liste;
        for (const FakeServer::Anfrage &a : server.anfragen()) {
            if (a.pfad == u"/api/v1/protokoll")
                liste.append(a.abfrage());
        }
        return liste;
    }
    QString text(const char *schluessel) { return angezeigterText(finde(QString::fromLatin1(schluessel), fenster.get())); }

    ProtokollInhalt *inhalt = nullptr;
    int verzoegerung = 0;
};

} // namespace

class ProtokollTestFall : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zeitpunkt_data()
    {
        QTest::addColumn<QString>("gesendet");
        QTest::addColumn<QString>("gezeigt");
        // Without seconds the text does not fit the expected form and is passed through unchanged,
        // like "gestern" below.
        QTest::newRow("ohne Sekunden") << "2025-03-07 14:05" << "2025-03-07 14:05";
        QTest::newRow("ohne Zone") << "2025-03-07 14:05:09" << "07.03.2025 14:05:09";
        QTest::newRow("T ohne Zone") << "2025-03-07T14:05:09" << "07.03.2025 14:05:09";
        // Mended: a time with its zone is shown in local time (the Part dropped the zone).
        QTest::newRow("Z") << "2025-03-07T13:05:09Z" << "07.03.2025 14:05:09";
        // Berlin is two hours ahead of UTC in July, so 13:05 becomes 15:05; in the March rows it
        // is one hour, giving 14:05.
        QTest::newRow("Versatz") << "2025-07-07T13:05:09+00:00" << "07.07.2025 15:05:09";
        QTest::newRow("Bruchteil und Z") << "2025-03-07T13:05:09.250Z" << "07.03.2025 14:05:09";
        QTest::newRow("etwas anderes") << "gestern" << "gestern";
    }
    void zeitpunkt()
    {
        QFETCH(QString, gesendet);
        QFETCH(QString, gezeigt);
        // Must live until zeitpunktText() has run. The fixed zone keeps the expected texts
        // independent of the machine's own.
        const ProtokollZone zone("Europe/Berlin");
        Protokolleintrag e;
        e.createdAt = gesendet;
        QCOMPARE(e.zeitpunktText(), gezeigt);
    }

    void ortszeitOhneSekunden()
    {
        const ProtokollZone zone("Europe/Berlin");
        // Both forms name the same moment: 14:45 UTC plus two hours of summer time is 16:45. The
        // offset may also come without a colon. A time with no zone gives no value, as it cannot
        // be converted.
        QCOMPARE(format::ortszeit(QStringLiteral("2025-05-12T14:45:00Z")).value_or(QString()), "12.05.2025 16:45");
        QCOMPARE(format::ortszeit(QStringLiteral("2025-05-12T16:45:00+0200")).value_or(QString()), "12.05.2025 16:45");
        QVERIFY(!format::ortszeit(QStringLiteral("2025-05-12T16:45:00")));
    }

    void lesen()
    {
        const Protokollseite s = Protokollseite::fromJson(parse::asMap(hochkommaJson(protokollSeite(2, 5))));
        QCOMPARE(s.page, 2);
        QCOMPARE(s.pages, 5);
        QCOMPARE(s.total, 100);
        QCOMPARE(s.rows.at(0).bereichText(), "project #12");
        QCOMPARE(s.rows.at(1).bereichText(), "settings");
        // An empty object still yields page 1 of 1 and no rows, so the page text and the paging
        // have valid numbers to work with.
        const Protokollseite leer = Protokollseite::fromJson(JsonObjekt());
        QCOMPARE(leer.page, 1);
        QCOMPARE(leer.pages, 1);
        QVERIFY(leer.rows.isEmpty());
    }

    void abfragen_data()
    {
        QTest::addColumn<QString>("bereich");
        QTest::addColumn<qint64>("seite");
        QTest::addColumn<QString>("abfrage");
        // Defaults are left out of the query: page 1 sends no 'seite', and an empty area sends no
        // 'bereich'.
        QTest::newRow("Anfang") << QString() << qint64(1) << QString();
        QTest::newRow("Seite 3, Kunden") << "customer" << qint64(3) << "seite=3&bereich=customer";
        QTest::newRow("Dokumente") << "document" << qint64(1) << "bereich=document";
    }
    void abfragen()
    {
        QFETCH(QString, bereich);
        QFETCH(qint64, seite);
        QFETCH(QString, abfrage);
        RepoUmgebung<UebersichtRepository> u;
        // A list instead of the usual object must lead to a page without rows, not to a failure.
        u.server.route("GET", "/api/v1/protokoll", Antwort::json("[]"));
        const Protokollseite s = warteAuf(u.repo.protokoll(bereich, seite));
        QVERIFY(s.rows.isEmpty());
        QCOMPARE(u.server.letzteAnfrage().abfrage(), abfrage);
    }

    void blaetternUndFiltern()
    {
        ProtokollTest u;
        QVERIFY(u.zeigeProtokoll());
        QCOMPARE(u.text("protokoll-anzahl"), "100 Einträge");
        QCOMPARE(u.text("protokoll-seite"), "Seite 1 von 5");
        QVERIFY(!finde(QStringLiteral("protokoll-neuer"), u.fenster.get()));
        QVERIFY(finde(QStringLiteral("protokoll-aelter"), u.fenster.get()));
        QVERIFY(gezeigteTexte(u.inhalt).contains(QStringLiteral("project #12")));
        QVERIFY(gezeigteTexte(u.inhalt).contains(QStringLiteral("–")));
        klicke(finde(QStringLiteral("protokoll-aelter"), u.fenster.get()));
        // Page 2 has to be in place before the filter changes, or its query might not be counted
        // separately below.
        QVERIFY(warteBis([&] { return u.text("protokoll-seite") == u"Seite 2 von 5"; }));
        waehle(finde<AuswahlFeld>(QStringLiteral("protokoll-bereich"), u.fenster.get())->box(), QStringLiteral("Projekte"));
        QVERIFY(warteBis([&] { return u.abfragen().size() == 3; }));
        // A new filter returns to page 1.
        QCOMPARE(u.abfragen(), (QStringList{QString(), "seite=2", "bereich=project"}));
        // The next click counts on from the page shown, so the filtered page 1 must have arrived
        // first.
        QVERIFY(warteBis([&] { return u.text("protokoll-seite") == u"Seite 1 von 5"; }));
        klicke(finde(QStringLiteral("protokoll-aelter"), u.fenster.get()));
        QVERIFY(warteBis([&] { return u.text("protokoll-seite") == u"Seite 2 von 5"; }));
        klicke(finde(QStringLiteral("protokoll-aelter"), u.fenster.get()));
        // Five queries so far: the start, page 2, the project filter, and its pages 2 and 3.
        QVERIFY(warteBis([&] { return u.abfragen().size() == 5; }));
        QCOMPARE(u.abfragen().constLast(), "seite=3&bereich=project");
        waehle(finde<AuswahlFeld>(QStringLiteral("protokoll-bereich"), u.fenster.get())->box(), QStringLiteral("Dokumente"));
        QVERIFY(warteBis([&] { return u.abfragen().size() == 6; }));
        QCOMPARE(u.abfragen().constLast(), "bereich=document");
        speichereBild(u.inhalt, QStringLiteral("protokoll"));
    }

    void letzteSeiteUndZahlBleibt()
    {
        ProtokollTest u;
        QVERIFY(u.zeigeProtokoll());
        // Sets the selection directly, which spares four clicks to reach the last page.
        u.container.read(protokollWahlProvider.notifier()).setze({QString(), 5});
        QVERIFY(warteBis([&] { return u.text("protokoll-seite") == u"Seite 5 von 5"; }));
        QVERIFY(finde(QStringLiteral("protokoll-neuer"), u.fenster.get()));
        QVERIFY(!finde(QStringLiteral("protokoll-aelter"), u.fenster.get()));
        // While the next page loads, the count and the page stay.
        u.verzoegerung = 400;
        klicke(finde(QStringLiteral("protokoll-neuer"), u.fenster.get()));
        // 100 ms lie well within the 400 ms delay, so the checks below see the page while its
        // answer is still pending.
        QTest::qWait(100);
        QCOMPARE(u.text("protokoll-anzahl"), "100 Einträge");
        QCOMPARE(u.text("protokoll-seite"), "Seite 5 von 5");
        QVERIFY(warteBis([&] { return u.text("protokoll-seite") == u"Seite 4 von 5"; }));
    }

    void eineSeiteUndLeer()
    {
        ProtokollTest u;
        // Does the steps of zeigeProtokoll() by hand, because that would route five pages and this
        // test needs a single one, where the paging bar is absent.
        u.server.route("GET", "/api/v1/protokoll", Antwort::json(protokollSeite(1, 1)));
        QVERIFY(u.sitzung.meldeAn(R"({"id":1,"role":"admin","rechte":["log.view"]})"));
        u.inhalt = u.zeige<ProtokollInhalt>([&u] { return new ProtokollInhalt(nullptr, u.container); });
        QVERIFY(u.warteAuf(QStringLiteral("protokoll-tabelle")));
        QVERIFY(!finde(QStringLiteral("protokoll-blaettern"), u.fenster.get()));
        // A bare JSON string replaces the page. Invalidating the provider makes it query again,
        // and the unusable answer must end in the empty notice.
        u.server.route("GET", "/api/v1/protokoll", Antwort::json("\"kaputt\""));
        u.container.invalidate(protokollProvider);
        QVERIFY(u.warteAuf(QStringLiteral("protokoll-leer")));
        QCOMPARE(u.text("protokoll-leer"), "Keine Einträge.");
    }

    // The selection survives leaving the page and starts afresh with another session.
    void wahlBleibtUndSitzung()
    {
        ProtokollTest u;
        QVERIFY(u.zeigeProtokoll());
        u.container.read(protokollWahlProvider.notifier()).setze({QStringLiteral("user"), 3});
        QVERIFY(warteBis([&] { return u.text("protokoll-seite") == u"Seite 3 von 5"; }));
        // Drops the window but not the container, which holds the selection. The page built next
        // must therefore ask for page 3 of "user" straight away and show that area in its field.
        u.fenster.reset();
        QTest::qWait(50);
        u.inhalt = u.zeige<ProtokollInhalt>([&u] { return new ProtokollInhalt(nullptr, u.container); });
        QVERIFY(u.warteAuf(QStringLiteral("protokoll-tabelle")));
        QCOMPARE(u.abfragen().constLast(), "seite=3&bereich=user");
        QCOMPARE(finde<AuswahlFeld>(QStringLiteral("protokoll-bereich"), u.fenster.get())->wert(), "user");
        u.container.read(sitzungProvider.notifier()).neu();
        QVERIFY(warteBis([&] { return u.container.read(protokollWahlProvider) == ProtokollWahl{}; }));
    }
};

// Q_OBJECT sits in a .cpp file, so the generated .moc has to be included after the class.
QUORVEL_TEST(ProtokollTestFall)

#include "test_protokoll.moc"
