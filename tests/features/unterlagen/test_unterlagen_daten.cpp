/*
 * Checks how a project's documents and photos are read from JSON, and which HTTP requests the
 * repository sends for them. UnterlagenModelleTest needs no server: JSON text goes through
 * fromJson, and the resulting fields are compared, along with two text helpers of the cards.
 * UnterlagenRepositoryTest runs the repository against a FakeServer: a test sets up the answers,
 * awaits a call, then compares the result or the recorded request. The answers have to be set
 * before the call, and letzteAnfrage has to be read before the next request takes its place.
 */
#include "core/api/apiexception.h"
#include "core/formatfehler.h"
#include "core/parse.h"
#include "features/unterlagen/data/unterlagen_repository.h"
#include "features/unterlagen/models/unterlagen.h"
#include "features/unterlagen/presentation/unterlagen_karten.h"
#include "support/fakeserver.h"
#include "support/fakeuhr.h"
#include "support/jsontest.h"
#include "support/repoumgebung.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::unterlagen;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// A valid state with no entries. It sets darf_bearbeiten to true, the opposite of the parser's
// default, so a test can tell that the answer was really read.
const QByteArray leererStand = ausHochkomma("{'darf_bearbeiten':true,'unterlagen':[],'fotos':[]}");

// Writes a small file and returns its path. QTemporaryDir deletes its folder when it is destroyed,
// so ordner has to outlive the upload that reads the file.
QString datei(QTemporaryDir &ordner, const QString &name, const QByteArray &inhalt = "x")
{
    const QString pfad = ordner.filePath(name);
    QFile f(pfad);
    // The path is returned even if the file can't be opened. The QFile is closed when the function
    // ends, so the content is on disk before the caller uses the path.
    if (f.open(QIODevice::WriteOnly))
        f.write(inhalt);
    return pfad;
}

} // namespace

// Reading the state of a project's documents and photos.
class UnterlagenModelleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void standMitVorgaben()
    {
        // Each entry carries only its id, so the checks below show what every other field falls
        // back to. A missing kind becomes "sonstiges", while a missing note stays unset instead of
        // becoming an empty string.
        const UnterlagenStand s = UnterlagenStand::fromJson(hochkommaJson("{'unterlagen':[{'id':1}],'fotos':[{'id':2}]}"));
        QVERIFY(!s.darfBearbeiten);
        QCOMPARE(s.maxUpload, QString());
        QVERIFY(s.arten.isEmpty());
        QVERIFY(!s.uploadLink);
        QVERIFY(s.meldungen.isEmpty());
        const Unterlage &u = s.unterlagen.at(0);
        QCOMPARE(u.kind, "sonstiges");
        QCOMPARE(u.title, QString());
        QVERIFY(!u.note);
        QVERIFY(!u.crewVisible);
        const Foto &f = s.fotos.at(0);
        QCOMPARE(f.width, 0);
        QVERIFY(!f.hatVorschau);
        QVERIFY(!f.origFormat);
        QCOMPARE(f.wer(), "unbekannt");
    }

    void artenNurAusObjekten()
    {
        // List entries that aren't objects are skipped without an error. Of the four entries in
        // arten, the string and the number drop out and two remain. The object without text is
        // kept, with an empty text.
        const UnterlagenStand s = UnterlagenStand::fromJson(
            hochkommaJson("{'arten':[{'wert':'anfahrt','text':'Anfahrt'},'bauplan',3,{'wert':'dispo'}],"
                    "'meldungen':[{'typ':'ok','text':'Gespeichert.'},'x']}"));
        QCOMPARE(s.arten.size(), 2);
        QCOMPARE(s.arten.at(0).wert, "anfahrt");
        QCOMPARE(s.arten.at(0).text, "Anfahrt");
        QCOMPARE(s.arten.at(1).text, QString());
        QCOMPARE(s.meldungen.size(), 1);
        QCOMPARE(s.meldungen.at(0).text, "Gespeichert.");
    }

    void ohneIdScheitertDasGanze_data()
    {
        QTest::addColumn<QByteArray>("json");
        // The first entry is valid and the second has no id. One bad entry makes the whole parse
        // throw; it is not dropped from the list as the non-objects in arten are.
        QTest::newRow("Unterlage") << QByteArray("{'unterlagen':[{'id':1},{'title':'ohne'}]}");
        QTest::newRow("Foto") << QByteArray("{'fotos':[{'file_name':'a.jpg'}]}");
    }
    void ohneIdScheitertDasGanze()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(FormatFehler, UnterlagenStand::fromJson(hochkommaJson(json)));
    }

    void wer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("wer");
        // Both names are given, and the uploader wins over the crew name.
        QTest::newRow("hochgeladen") << QByteArray("{'id':1,'uploader_name':'Lena Berg','crew_name':'Mira'}") << "Lena Berg";
        // An empty uploader name counts as missing, so the crew name is used with its outer spaces
        // cut off. If only spaces remain, as in the next row, the result is "unbekannt".
        QTest::newRow("leer, Crew") << QByteArray("{'id':1,'uploader_name':'','crew_name':'  Mira Vogt '}") << "Mira Vogt";
        QTest::newRow("leer, Leerzeichen") << QByteArray("{'id':1,'uploader_name':'','crew_name':'  '}") << "unbekannt";
    }
    void wer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, wer);
        QCOMPARE(Foto::fromJson(parse::asMap(hochkommaJson(json))).wer(), wer);
    }

    void kurzDatum_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("datum");
        QTest::newRow("mit Zeit") << "2024-03-07T10:15" << "07.03.24";
        QTest::newRow("Datum") << "2024-03-07" << "07.03.24";
        // This text has 8 characters where a full date has 10. It gives the dash and is not read
        // as the 7th of March.
        QTest::newRow("zu kurz") << "2024-3-7" << "–";
        QTest::newRow("leer") << "" << "–";
    }
    void kurzDatum()
    {
        QFETCH(QString, text);
        QFETCH(QString, datum);
        // The empty row is passed as nullopt, because the function takes an optional. The row
        // therefore covers a missing date, not an empty string.
        QCOMPARE(unterlagen_karten::kurzDatum(text.isEmpty() ? std::nullopt : std::optional<QString>(text)), datum);
    }

    void name_data()
    {
        QTest::addColumn<QString>("pfad");
        QTest::newRow("Windows") << "C:\\Users\\x\\plan.pdf";
        QTest::newRow("Unix") << "/tmp/plan.pdf";
        // Both kinds of separator occur in one path, so the name has to start after the last one
        // of either kind. Cutting only at slashes would leave "b\plan.pdf".
        QTest::newRow("gemischt") << "C:\\a/b\\plan.pdf";
        QTest::newRow("nur Name") << "plan.pdf";
    }
    void name()
    {
        QFETCH(QString, pfad);
        QCOMPARE(unterlagen_karten::_name(pfad), "plan.pdf");
    }
};

// The ten calls against the fake server.
class UnterlagenRepositoryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ladenUndBytes()
    {
        RepoUmgebung<UnterlagenRepository> u;
        u.server.route("GET", "/api/v1/projekte/1043/unterlagen", Antwort::json(leererStand));
        u.server.route("GET", "/api/v1/projekte/1043/unterlagen/9/datei", Antwort::daten("%PDF", "application/pdf"));
        u.server.route("GET", "/api/v1/projekte/1043/fotos/12", Antwort::daten("JPG", "image/jpeg"));
        QVERIFY(warteAuf(u.repo.laden(1043)).darfBearbeiten);
        QCOMPARE(warteAuf(u.repo.datei(1043, 9)), "%PDF");
        QCOMPARE(warteAuf(u.repo.foto(1043, 12)), "JPG");
        // Without the flag the query is empty. This has to be checked before the second foto call,
        // which asks for the same path with gross=1 and is answered by the same route.
        QCOMPARE(u.server.letzteAnfrage().abfrage(), QString());
        QCOMPARE(warteAuf(u.repo.foto(1043, 12, true)), "JPG");
        QCOMPARE(u.server.letzteAnfrage().abfrage(), "gross=1");
    }

    void schreibwege()
    {
        RepoUmgebung<UnterlagenRepository> u;
        QStringList wege;
        // Answers every request of this test and notes it as method, path and body. mid(7) cuts
        // off "/api/v1", so "/api/v1/projekte/7/fotos/link" is noted as "/projekte/7/fotos/link".
        u.server.sonst([&wege](const FakeServer::Anfrage &a) {
            wege << QString::fromLatin1(a.methode) + u' ' + a.pfad.mid(7) + u' ' + QString::fromUtf8(a.body);
            return Antwort::json(leererStand);
        });
        // Note comes before title in the arguments, but title before note in the body. With the
        // crew flag false, the key crew_visible is left out instead of being sent as 0.
        warteAuf(u.repo.aendern(7, 9, QStringLiteral("bauplan"), false, QStringLiteral("n"), QStringLiteral("T")));
        // An empty title and note are still sent as empty strings; they are not left out.
        warteAuf(u.repo.aendern(7, 9, QStringLiteral("bauplan"), true, QString(), QString()));
        warteAuf(u.repo.loeschen(7, 9));
        warteAuf(u.repo.fotoLoeschen(7, 12));
        warteAuf(u.repo.alleFotosLoeschen(7));
        warteAuf(u.repo.neuerLink(7));
        // The comparison covers the order of the calls and of the keys. The last four calls have
        // no body, so their entries end with the space that the handler puts before it.
        QCOMPARE(wege, (QStringList{"POST /projekte/7/unterlagen/9 {\"kind\":\"bauplan\",\"title\":\"T\",\"note\":\"n\"}",
                                    "POST /projekte/7/unterlagen/9 {\"kind\":\"bauplan\",\"title\":\"\",\"note\":\"\","
                                    "\"crew_visible\":\"1\"}",
                                    "POST /projekte/7/unterlagen/9/weg ", "POST /projekte/7/fotos/12/weg ",
                                    "POST /projekte/7/fotos/alle-weg ", "POST /projekte/7/fotos/link "}));
        for (const FakeServer::Anfrage &a : u.server.anfragen())
            QVERIFY(!a.hatHeader("Idempotency-Key"));
    }

    void hochladen_data()
    {
        QTest::addColumn<bool>("crew");
        QTest::addColumn<QStringList>("teile");
        // teileKurz gives text parts as name=value and file parts as name@filename. The lists are
        // compared in order, so the file has to come last. An empty note is still sent as a part.
        QTest::newRow("intern") << false << QStringList{"kind=dispo", "title=Dispo", "note=", "datei@Dispo Freitag.xlsx"};
        QTest::newRow("Crew") << true
                              << QStringList{"kind=dispo", "title=Dispo", "note=", "crew_visible=1", "datei@Dispo Freitag.xlsx"};
    }
    void hochladen()
    {
        QFETCH(bool, crew);
        QFETCH(QStringList, teile);
        QTemporaryDir ordner;
        RepoUmgebung<UnterlagenRepository> u;
        u.server.route("POST", "/api/v1/projekte/7/unterlagen", Antwort::json(leererStand));
        warteAuf(u.repo.hochladen(7, QStringLiteral("dispo"), crew, QString(), datei(ordner, QStringLiteral("Dispo Freitag.xlsx")),
                                  QStringLiteral("Dispo")));
        QCOMPARE(u.server.letzteAnfrage().teileKurz(), teile);
    }

    void fotosHochladenInDerGewaehltenFolge()
    {
        QTemporaryDir ordner;
        RepoUmgebung<UnterlagenRepository> u;
        u.server.route("POST", "/api/v1/projekte/7/fotos", Antwort::json(leererStand));
        // The names are in neither rising nor falling order, so sorting them before the upload
        // would change the list and fail the test.
        const QStringList pfade{datei(ordner, QStringLiteral("d.jpg")), datei(ordner, QStringLiteral("a.jpg")),
                                datei(ordner, QStringLiteral("c.heic")), datei(ordner, QStringLiteral("b.png"))};
        warteAuf(u.repo.fotosHochladen(7, QStringLiteral("Aufbau"), pfade, true));
        // All files go into one request under the repeated part name fotos[]. rights_ok is sent
        // only when the last argument is true, as the second upload shows.
        QCOMPARE(u.server.letzteAnfrage().teileKurz(),
                 (QStringList{"note=Aufbau", "rights_ok=1", "fotos[]@d.jpg", "fotos[]@a.jpg", "fotos[]@c.heic", "fotos[]@b.png"}));
        warteAuf(u.repo.fotosHochladen(7, QString(), pfade.mid(0, 1), false));
        QCOMPARE(u.server.letzteAnfrage().teileKurz(), (QStringList{"note=", "fotos[]@d.jpg"}));
    }

    // The photo upload waits 600 s for the answer, not the client's usual limit.
    void fotosWarten600Sekunden()
    {
        FakeUhr uhr;
        QTemporaryDir ordner;
        FakeServer server;
        server.route("POST", "/api/v1/projekte/7/fotos", Antwort::haengen());
        ApiZugang zugang(server);
        UnterlagenRepository repo(zugang.client);
        auto lauf = starte(repo.fotosHochladen(7, QString(), {datei(ordner, QStringLiteral("a.jpg"))}, false));
        // The clock may only be moved once the request has reached the server. Otherwise the time
        // could pass before the wait for the answer has begun.
        server.warteAufAnfragen(1);
        zugang.nachziehen(server);
        // 599999 ms is one millisecond short of the limit, and the step after it makes exactly
        // 600000 ms, or 600 s. Checking both sides catches a limit that is too short as well as
        // one that is too long.
        uhr.vorspulen(599999);
        QVERIFY(!lauf.fertig());
        uhr.vorspulen(1);
        QVERIFY(warteBis([&] { return lauf.fertig(); }));
        QVERIFY(lauf.fehler());
        try {
            // Throwing the stored exception again gives access to its type. Running out of time
            // has to arrive as an ApiException with the same "network_error" that callers handle.
            std::rethrow_exception(lauf.fehler());
        } catch (const ApiException &e) {
            QCOMPARE(e.error(), "network_error");
        }
    }

    void fehlerKommtUnveraendert()
    {
        RepoUmgebung<UnterlagenRepository> u;
        u.server.route("POST", "/api/v1/projekte/7/fotos/link",
                       Antwort::fehler(422, QStringLiteral("validation"), {"Nicht erlaubt."}));
        const ApiException e = fehlerVon<ApiException>(u.repo.neuerLink(7));
        QCOMPARE(e.messages(), QStringList{"Nicht erlaubt."});
        // One recorded request means that the refused call was not repeated.
        QCOMPARE(u.server.anfragen().size(), 1);
    }
};

// Both classes use Q_OBJECT in a source file instead of a header, so the .moc file named after
// this source has to be included below them.
QUORVEL_TEST(UnterlagenModelleTest)
QUORVEL_TEST(UnterlagenRepositoryTest)

#include "test_unterlagen_daten.moc"
