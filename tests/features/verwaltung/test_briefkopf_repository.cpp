/*
 * Checks the letterhead calls of the repository and the providers above it against a fake HTTP
 * server, looking at both the decoded results and the requests that were sent. The repository
 * tests share one environment that is built anew for each test, while the provider tests build
 * their own inside the test body. A route has to be registered before the call that needs it, and
 * a later registration for the same method and path is expected to take over from the earlier one.
 * Answers are awaited, so the last recorded request belongs to the call just made.
 */
#include "features/verwaltung/data/verwaltung_repository.h"
#include "features/verwaltung/presentation/briefkopf_providers.h"
#include "support/jsontest.h"
#include "support/repoumgebung.h"
#include "support/seitenumgebung.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Written with single quotes, which ausHochkomma() turns into JSON. Sheet 1 is an object and sheet
// 2 is null, so a decoded letterhead must have bogen(1) but no bogen(2).
const char *const dreiJson =
    "{'briefkopf':{'id':3,'name':'Nordlicht','own_letterhead':1,'sig_aktiv':1,'sig_logo':0,'sig_art':'html',"
    "'sig_html':'<p>Hallo</p>','bogen':{'1':{'status':'fertig'},'2':null}}}";

} // namespace

// Qt Test calls init() before and cleanup() after each test slot, so routes and recorded requests
// never carry over from one test to the next.
class BriefkopfRepositoryTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<RepoUmgebung<VerwaltungRepository>> m_u;

    // Returns a copy of the latest request, so it must be read before the next call is made. A
    // copy kept in a variable stays as it was when more requests follow.
    FakeServer::Anfrage letzte() const { return m_u->server.letzteAnfrage(); }

private Q_SLOTS:
    // The two routes set here are defaults for letterhead 3. A test that needs another answer
    // registers the same path again, as bogenAlsMultipart() does.
    void init()
    {
        m_u = std::make_unique<RepoUmgebung<VerwaltungRepository>>();
        m_u->server.route("GET", "/api/v1/briefkoepfe/3", Antwort::json(ausHochkomma(dreiJson)));
        m_u->server.route("POST", "/api/v1/briefkoepfe/3/bearbeiten", Antwort::json(ausHochkomma(dreiJson)));
    }
    // Qt Test runs this after a failed check too, so the server and the repository are gone before
    // the next init().
    void cleanup() { m_u.reset(); }

    void liste()
    {
        // Three entries: an object with an id, the bare number 7 and an object without an id.
        m_u->server.route("GET", "/api/v1/briefkoepfe",
                          Antwort::json(ausHochkomma("{'briefkoepfe':[{'id':3,'name':'A'},7,{'name':'ohne'}]}")));
        const QList<Briefkopf> liste = warteAuf(m_u->repo.briefkoepfe());
        // An entry that is not an object is kept, not dropped: 7 becomes a letterhead with no id
        // and empty daten, so the size stays 3.
        QCOMPARE(liste.size(), 3);
        QCOMPARE(liste.at(0).id, std::optional<qint64>(3));
        QVERIFY(!liste.at(1).id);
        QVERIFY(liste.at(1).daten.isEmpty());
        // An answer without the list key must give an empty list, not an error.
        m_u->server.route("GET", "/api/v1/briefkoepfe", Antwort::json("{}"));
        QVERIFY(warteAuf(m_u->repo.briefkoepfe()).isEmpty());
    }

    void neuUndDetail()
    {
        // The template for a new letterhead has no id, and the whole number 14 must be readable as
        // the floating point height 14.0.
        m_u->server.route("GET", "/api/v1/briefkoepfe/neu", Antwort::json(ausHochkomma("{'briefkopf':{'logo_height':14}}")));
        const Briefkopf neu = warteAuf(m_u->repo.briefkopfNeu());
        QVERIFY(!neu.id);
        QCOMPARE(neu.logoHoehe(), 14.0);
        const Briefkopf drei = warteAuf(m_u->repo.briefkopfDetail(3));
        QCOMPARE(letzte().pfad, "/api/v1/briefkoepfe/3");
        QCOMPARE(drei.bogen(1)->status, "fertig");
        QVERIFY(!drei.bogen(2));
    }

    // Without an id the save goes to the collection path, and without files the body is JSON
    // instead of multipart.
    void neuOhneDateienAlsJson()
    {
        m_u->server.route("POST", "/api/v1/briefkoepfe", Antwort::json(ausHochkomma("{'briefkopf':{'id':9,'name':'Neu'}}")));
        BriefkopfFelder felder = BriefkopfFelder::aus(Briefkopf{});
        felder.setze(QStringLiteral("name"), QStringLiteral("Neu"));
        // The same fields are passed as the current and the earlier state, yet the body must still
        // hold the complete nutzlast().
        const Briefkopf b = warteAuf(m_u->repo.briefkopfSichern(std::nullopt, felder, felder, {}, std::nullopt));
        QCOMPARE(b.id, std::optional<qint64>(9));
        QCOMPARE(letzte().pfad, "/api/v1/briefkoepfe");
        QVERIFY(letzte().header("Content-Type").startsWith("application/json"));
        // Both sides are compared as JSON values, so the spacing of the sent text does not matter.
        QCOMPARE(JsonWert::ausJson(letzte().body), JsonWert(felder.nutzlast()));
        // A new letterhead is created once, also when pressed again after no answer.
        QCOMPARE(letzte().header("Idempotency-Key").size(), 36);
    }

    // As soon as a file goes along, the save switches to multipart, with each field as a part of
    // its own.
    void bogenAlsMultipart()
    {
        // The directory is deleted when this object goes out of scope, so it has to outlive the
        // awaited save that reads the file.
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath(QStringLiteral("Folgeseite Nord.pdf"));
        QFile datei(pfad);
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.write("%PDF-1.4 Bogen");
        // Closing flushes the buffered bytes to disk; otherwise the upload could read an
        // incomplete file.
        datei.close();

        const Briefkopf drei = warteAuf(m_u->repo.briefkopfDetail(3));
        // The loaded state is kept as the baseline and only city is changed in the copy, so the
        // save can tell changed fields from unchanged ones.
        const BriefkopfFelder vorher = BriefkopfFelder::aus(drei);
        BriefkopfFelder jetzt = vorher;
        jetzt.setze(QStringLiteral("city"), QStringLiteral("Kiel"));
        // Replaces the default answer with one that carries hints. Blank and null entries must
        // vanish and the rest be trimmed, so four entries become "a" and "b".
        m_u->server.route("POST", "/api/v1/briefkoepfe/3/bearbeiten",
                          Antwort::json(ausHochkomma("{'briefkopf':{'id':3},'sig_hinweise':['  ','a',null,' b ']}")));
        // The map key 2 selects the part name paper2. The last argument is empty, so no logo part
        // may appear.
        const Briefkopf b = warteAuf(m_u->repo.briefkopfSichern(3, jetzt, vorher, {{2, pfad}}, std::nullopt));
        QCOMPARE(b.hinweise, QStringList({"a", "b"}));
        const FakeServer::Anfrage a = letzte();
        QCOMPARE(a.pfad, "/api/v1/briefkoepfe/3/bearbeiten");
        QVERIFY(a.header("Content-Type").startsWith("multipart/form-data"));
        QCOMPARE(a.teileNamens(QStringLiteral("paper2")).size(), 1);
        // Only the last part of the path is sent as the file name, not the temporary directory.
        QCOMPARE(a.teileNamens(QStringLiteral("paper2")).at(0).dateiname, "Folgeseite Nord.pdf");
        QCOMPARE(a.teileNamens(QStringLiteral("paper2")).at(0).daten, "%PDF-1.4 Bogen");
        QVERIFY(a.teileNamens(QStringLiteral("logo")).isEmpty());
        QCOMPARE(a.teileNamens(QStringLiteral("city")).at(0).daten, "Kiel");
        QCOMPARE(a.teileNamens(QStringLiteral("own_letterhead")).at(0).daten, "1");
        QVERIFY(a.teileNamens(QStringLiteral("sig_html")).isEmpty()); // unchanged: not sent for cleaning again
        // Apart from sig_html, unchanged fields still go along: name was not touched and must be
        // present.
        QCOMPARE(a.teileNamens(QStringLiteral("name")).at(0).daten, "Nordlicht");
    }

    void bilderUndMuster()
    {
        m_u->server.route("GET", "/api/v1/briefkoepfe/3/logo", Antwort::daten("PNG", "image/png"));
        m_u->server.route("GET", "/api/v1/briefkoepfe/3/bogen/2", Antwort::daten("VORSCHAU", "image/png"));
        m_u->server.route("GET", "/api/v1/briefkoepfe/3/muster", Antwort::daten("%PDF", "application/pdf"));
        // Images arrive as raw bytes. The small logo is asked for without a query, the large one
        // with gross=1.
        QCOMPARE(warteAuf(m_u->repo.logo(3, false)), "PNG");
        QCOMPARE(letzte().rohPfad, "/api/v1/briefkoepfe/3/logo");
        QVERIFY(letzte().query.isEmpty());
        warteAuf(m_u->repo.logo(3, true));
        QCOMPARE(letzte().query.toString(), "gross=1");
        QCOMPARE(warteAuf(m_u->repo.bogenVorschau(3, 2)), "VORSCHAU");
        QCOMPARE(warteAuf(m_u->repo.muster(3)), "%PDF");
    }

    void entfernenUndLoeschen()
    {
        // Both removal calls answer with the full letterhead, which the repository decodes and
        // returns. Deleting answers with an empty object and gives nothing to compare, so only its
        // path is checked.
        m_u->server.route("POST", "/api/v1/briefkoepfe/3/bogen/1/weg", Antwort::json(ausHochkomma(dreiJson)));
        m_u->server.route("POST", "/api/v1/briefkoepfe/3/logo-weg", Antwort::json(ausHochkomma(dreiJson)));
        m_u->server.route("POST", "/api/v1/briefkoepfe/3/loeschen", Antwort::json("{}"));
        QCOMPARE(warteAuf(m_u->repo.bogenEntfernen(3, 1)).name(), "Nordlicht");
        QVERIFY(letzte().body.isEmpty());
        QCOMPARE(warteAuf(m_u->repo.logoEntfernen(3)).id, std::optional<qint64>(3));
        QCOMPARE(letzte().pfad, "/api/v1/briefkoepfe/3/logo-weg");
        warteAuf(m_u->repo.briefkopfLoeschen(3));
        QCOMPARE(letzte().pfad, "/api/v1/briefkoepfe/3/loeschen");
    }
};

// These tests read through the provider container, so results are kept per key and the number of
// requests matters.
class BriefkopfProviderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void logoFehltOhneFehler()
    {
        SeitenUmgebung u;
        QVERIFY(u.meldeAn(R"({"id":1,"role":"admin","rechte":["settings.manage"]})"));
        u.server.route("GET", "/api/v1/briefkoepfe/3/logo", Antwort::fehler(404, QStringLiteral("not_found")));
        // A 404 for the logo means that there is none: the provider must give an empty value
        // instead of an error.
        QVERIFY(!u.wert(briefkopfLogoProvider(LogoSchluessel{false, 3})).has_value());
        u.server.route("GET", "/api/v1/briefkoepfe/3/logo", Antwort::daten("PNG", "image/png"));
        // The flag in the key differs from the first read, so this is another provider entry and
        // the empty result kept above does not get in the way.
        QCOMPARE(*u.wert(briefkopfLogoProvider(LogoSchluessel{true, 3})), "PNG");
    }

    void neuerStandHoltNeu()
    {
        SeitenUmgebung u;
        QVERIFY(u.meldeAn(R"({"id":1,"role":"admin","rechte":["settings.manage"]})"));
        u.server.route("GET", "/api/v1/briefkoepfe/3/bogen/1", Antwort::daten("A", "image/png"));
        // The third number of the key is the stand. Reading {3, 1, 0} twice costs one request; {3,
        // 1, 1} is a new key, so it asks again and sees "B".
        QCOMPARE(*u.wert(briefkopfBogenProvider(BogenSchluessel{3, 1, 0})), "A");
        QCOMPARE(*u.wert(briefkopfBogenProvider(BogenSchluessel{3, 1, 0})), "A");
        QCOMPARE(u.anfragenAn(QStringLiteral("/api/v1/briefkoepfe/3/bogen/1")), 1);
        u.server.route("GET", "/api/v1/briefkoepfe/3/bogen/1", Antwort::daten("B", "image/png"));
        QCOMPARE(*u.wert(briefkopfBogenProvider(BogenSchluessel{3, 1, 1})), "B");
        QCOMPARE(u.anfragenAn(QStringLiteral("/api/v1/briefkoepfe/3/bogen/1")), 2);
        QVERIFY(u.server.letzteAnfrage().query.isEmpty()); // the stand is never sent
    }

    void signaturHinweise()
    {
        SeitenUmgebung u;
        QVERIFY(u.container.read(signaturHinweiseProvider).isEmpty());
        // Hints are stored per letterhead id, so entry 4 must survive every change to entry 3.
        u.container.read(signaturHinweiseProvider.notifier()).setze(3, {QStringLiteral("<script> entfernt")});
        u.container.read(signaturHinweiseProvider.notifier()).setze(4, {QStringLiteral("x")});
        QCOMPARE(u.container.read(signaturHinweiseProvider).value(3), QStringList({"<script> entfernt"}));
        // Setting an empty list removes the entry altogether instead of keeping an empty one,
        // which is why contains() is checked.
        u.container.read(signaturHinweiseProvider.notifier()).setze(3, {});
        QVERIFY(!u.container.read(signaturHinweiseProvider).contains(3));
        QVERIFY(u.container.read(signaturHinweiseProvider).contains(4));
    }
};

// Both classes use Q_OBJECT inside a .cpp file, so the code that moc generates has to be included
// at the end, after their definitions.
QUORVEL_TEST(BriefkopfRepositoryTest)
QUORVEL_TEST(BriefkopfProviderTest)
#include "test_briefkopf_repository.moc"
