/*
 * Tests the changelog from the parsing of its JSON over the repository that fetches it to the
 * dialog that shows it. The model tests feed JSON straight into the types, the repository tests
 * ask a local fake server and move a fake clock by hand to reach the time limits, and the dialog
 * tests open the dialog over a window and find its parts by object name. One rule runs through
 * them: an answer that fails or cannot be used gives an empty list and not an error, and the
 * dialog then shows a hint in place of the releases.
 */
#include "features/update/data/changelogrepository.h"
#include "features/update/models/changelog.h"
#include "features/update/presentation/changelog_dialog.h"
#include "support/merkoeffner.h"
#include "support/testmain.h"
#include "updatetest.h"

#include <QAbstractButton>
#include <QLabel>

#include <memory>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Several edge cases share this answer: 1.6.0 has a point with blanks around it and an empty one,
// 1.5.0 has no title and a date without leading zeros. The tests below count on exactly these, for
// instance two points for 1.6.0 and no date line for 1.5.0.
const QByteArray kDreiFassungen = R"({"fassungen":[
  {"version":"1.6.0","titel":"Geräte und Absender","datum":"2026-03-05","punkte":["Geräteliste"," Antwort-Adresse ",""]},
  {"version":"1.5.0","titel":"","datum":"2026-3-5","punkte":["Schneller speichern"]},
  {"version":"1.4.0","titel":"Erste Fassung","datum":"2026-01-20","punkte":["Projekte"]}
]})";

JsonWert changelogJson(const char *text)
{
    return JsonWert::ausJson(QByteArray(text));
}

// The website hangs on the first request for the changelog and answers every later one.
void ersteHaengt(FakeServer &server)
{
    // The count is shared because the handler outlives this function and may be copied; every copy
    // has to see the same number.
    auto gefragt = std::make_shared<int>(0);
    server.route("GET", QStringLiteral("/api/changelog"), [gefragt](const FakeServer::Anfrage &) {
        return ++*gefragt == 1 ? FakeServer::Antwort::haengen() : FakeServer::Antwort::json(kDreiFassungen);
    });
}

// Once the website has the hanging request, asks the same repository again and waits for that
// answer: one manager reports the progress of its requests in order, so afterwards the hanging
// request's own reports (connected, head sent) have arrived and its limit runs on the FakeUhr.
void nachziehen(FakeServer &server, ChangelogRepository &repository)
{
    // Without this wait the second request could reach the server first, and then it would be the
    // one that hangs.
    server.warteAufAnfragen(1);
    QCOMPARE(warteAuf(repository.holen()).eintraege.size(), 3);
}

// A window of the app with the changelog dialog over it.
struct ChangelogUmgebung : UpdateUmgebung
{
    ChangelogUmgebung()
    {
        fenster.resize(900, 700);
        fenster.show();
        (void)QTest::qWaitForWindowExposed(&fenster);
    }

    QDialog *oeffneChangelog()
    {
        // The call ends only when the dialog is closed, so it is kept running in `lauf`; waiting
        // for it here would block the test.
        lauf.emplace(starte(changelog_dialog::zeigeChangelog(&fenster)));
        dialog = findeDialog(QStringLiteral("changelog-dialog"));
        return dialog;
    }

    void webseite(const QByteArray &json, int status = 200)
    {
        // Setting the route again replaces the answer. Tests call this before oeffneChangelog(),
        // so that the dialog's request finds it.
        server.route("GET", QStringLiteral("/api/changelog"), FakeServer::Antwort::json(json, status));
    }

    QWidget fenster;
    // Declared after `fenster` and so destroyed before it, while the window still exists.
    std::optional<Lauf<void>> lauf;
    QDialog *dialog = nullptr;
};

} // namespace

class ChangelogModellTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void eintraege_data()
    {
        QTest::addColumn<JsonWert>("json");
        QTest::addColumn<QStringList>("koepfe");
        QTest::newRow("Liste") << changelogJson(kDreiFassungen.constData())
                               << QStringList{QStringLiteral("1.6.0 – Geräte und Absender"), QStringLiteral("1.5.0"),
                                              QStringLiteral("1.4.0 – Erste Fassung")};
        // The keys come as b, a. Reading them sorted by key would put 1.0.0 first and fail this
        // row.
        QTest::newRow("Objekt") << changelogJson(R"({"fassungen":{"b":{"version":"2.0.0","punkte":["x"]},"a":{"version":"1.0.0","punkte":["y"]}}})")
                                << QStringList{QStringLiteral("2.0.0"), QStringLiteral("1.0.0")};
        QTest::newRow("ohne fassungen") << changelogJson(R"({"versionen":[]})") << QStringList{};
        QTest::newRow("ohne Version") << changelogJson(R"({"fassungen":[{"punkte":["x"]}]})") << QStringList{};
        // An empty text, a blank and a null all drop out, and a release left without points is
        // dropped as a whole.
        QTest::newRow("leere Punkte") << changelogJson(R"({"fassungen":[{"version":"1.0.0","punkte":[""," ",null]}]})")
                                      << QStringList{};
        // A text and a number between the entries are skipped one by one; the good entry after
        // them still counts.
        QTest::newRow("Fremdes") << changelogJson(R"({"fassungen":["1.0.0",3,{"version":"1.0.0","punkte":["x"]}]})")
                                 << QStringList{QStringLiteral("1.0.0")};
    }

    void eintraege()
    {
        QFETCH(JsonWert, json);
        QFETCH(QStringList, koepfe);
        const ChangelogListe liste = ChangelogListe::fromJson(json);
        QStringList gelesen;
        for (const ChangelogEintrag &e : liste.eintraege)
            gelesen << e.kopf();
        QCOMPARE(gelesen, koepfe);
        QCOMPARE(liste.leer(), koepfe.isEmpty());
        QCOMPARE(liste.neueste() != nullptr, !koepfe.isEmpty());
        // For an empty list the size minus one would be -1, hence the lower bound of 0. Three
        // heads give two older entries.
        QCOMPARE(liste.aeltere().size(), std::max<qsizetype>(0, koepfe.size() - 1));
    }

    void punkteGekuerzt()
    {
        const ChangelogListe liste = ChangelogListe::fromJson(changelogJson(kDreiFassungen.constData()));
        // " Antwort-Adresse " arrives trimmed and the empty third point is gone.
        QCOMPARE(liste.neueste()->punkte, (QStringList{QStringLiteral("Geräteliste"), QStringLiteral("Antwort-Adresse")}));
        // A number among the points is kept as its text, so 5 becomes "5".
        const ChangelogEintrag zahl = ChangelogEintrag::fromJson(changelogJson(R"({"version":"1.0.0","punkte":[5," a "]})"));
        QCOMPARE(zahl.punkte, (QStringList{QStringLiteral("5"), QStringLiteral("a")}));
    }

    void datum_data()
    {
        QTest::addColumn<QString>("datum");
        // An empty `lesbar` means that the date is not shown at all; the raw text is not a
        // fallback.
        QTest::addColumn<QString>("lesbar");
        QTest::newRow("Tag") << "2026-03-05" << "05.03.2026";
        QTest::newRow("ohne Nullen") << "2026-3-5" << "";
        QTest::newRow("mit Uhrzeit") << "2026-03-05T10:00:00" << "";
        // The shape is right but February has no 30th, so checking the pattern alone would not be
        // enough.
        QTest::newRow("kein Tag") << "2026-02-30" << "";
        QTest::newRow("deutsch") << "05.03.2026" << "";
        QTest::newRow("leer") << "" << "";
    }

    void datum()
    {
        QFETCH(QString, datum);
        QFETCH(QString, lesbar);
        ChangelogEintrag e;
        e.datum = datum;
        QCOMPARE(e.datumLesbar(), lesbar);
    }
};

class ChangelogRepositoryTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void liestVonDerWebseiteOhneToken()
    {
        UpdateUmgebung u;
        u.server.route("GET", QStringLiteral("/api/changelog"), FakeServer::Antwort::json(kDreiFassungen));
        const auto repository = u.container.read(changelogRepositoryProvider);
        QCOMPARE(warteAuf(repository->holen()).eintraege.size(), 3);
        const auto anfrage = u.server.letzteAnfrage();
        QCOMPARE(anfrage.pfad, QStringLiteral("/api/changelog"));
        QVERIFY(!anfrage.hatHeader("Authorization"));
        QCOMPARE(repository->neuigkeitenOhneSchema(), u.server.adresse().mid(8) + QStringLiteral("/neu"));
    }

    void fehlerGebenDieLeereListe_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("antwort");
        QTest::newRow("500") << 500 << QByteArray(R"({"error":"kaputt"})");
        QTest::newRow("keine JSON-Antwort") << 200 << QByteArray("<html>");
        // Well-formed JSON with a usable entry, but the outermost value is a list. It counts as
        // unusable just like the HTML answer.
        QTest::newRow("kein Objekt") << 200 << QByteArray(R"([{"version":"1.0.0","punkte":["x"]}])");
    }

    void fehlerGebenDieLeereListe()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, antwort);
        UpdateUmgebung u;
        u.server.route("GET", QStringLiteral("/api/changelog"), FakeServer::Antwort::daten(antwort, "application/json", status));
        QVERIFY(warteAuf(u.container.read(changelogRepositoryProvider)->holen()).leer());
    }

    void haengendeWebseiteNachSechsSekunden()
    {
        UpdateUmgebung u;
        ersteHaengt(u.server);
        const auto repository = u.container.read(changelogRepositoryProvider);
        auto lauf = starte(repository->holen());
        // Has to come before the clock moves: time that passes before the limit has started would
        // not count towards it, and the last millisecond below would not end the request.
        nachziehen(u.server, *repository);
        u.uhr.vorspulen(5999);
        // Lets a limit that ran out too early deliver its result first; without this the check
        // after it would pass even then.
        QCoreApplication::processEvents();
        QVERIFY(!lauf.fertig());
        u.uhr.vorspulen(1);
        QVERIFY(warteAuf(lauf).leer());
    }

    void kuerzereZeitgrenze()
    {
        UpdateUmgebung u;
        ersteHaengt(u.server);
        // Built by hand instead of read from the container, to set a limit of 500 ms. The fake
        // server's certificates have to be passed along, since the system does not know them and
        // the connection would fail.
        ChangelogRepository repository({.webseite = u.server.adresse(), .zeitgrenzeMs = 500,
                                        .zusaetzlicheCas = alsPem(u.server.caZertifikate())});
        auto lauf = starte(repository.holen());
        nachziehen(u.server, repository);
        u.uhr.vorspulen(499);
        QCoreApplication::processEvents();
        QVERIFY(!lauf.fertig());
        u.uhr.vorspulen(1);
        QVERIFY(warteAuf(lauf).leer());
    }

    void hoechstensEinmalJeLauf()
    {
        UpdateUmgebung u;
        u.server.route("GET", QStringLiteral("/api/changelog"), FakeServer::Antwort::fehler(503, QStringLiteral("x")));
        // The first read starts the load, so polling this both triggers it and waits for its end.
        const auto fertig = [&] { return !u.container.read(changelogProvider).isLoading(); };
        QVERIFY(warteBis(fertig));
        QVERIFY(u.container.read(changelogProvider).value().leer());
        // From here on a second request would succeed, so a retry would show twice: in the list,
        // which would no longer be empty, and in the count of requests.
        u.server.route("GET", QStringLiteral("/api/changelog"), FakeServer::Antwort::json(kDreiFassungen));
        u.uhr.vorspulen(60000); // no retry: an empty list is no failure
        QVERIFY(u.container.read(changelogProvider).value().leer());
        QCOMPARE(u.anfragenAn(QStringLiteral("/api/changelog")), 1);
    }
};

class ChangelogDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void zeigtDieNeuesteOffenUndDieAelterenZu()
    {
        ChangelogUmgebung u;
        u.webseite(kDreiFassungen);
        QVERIFY(u.oeffneChangelog());
        // The dialog is open before the answer has arrived, so its content has to be waited for.
        QVERIFY(warteBis([&] { return finde(QStringLiteral("changelog-neueste"), u.dialog) != nullptr; }));
        QCOMPARE(u.dialog->windowTitle(), QStringLiteral("Was ist neu"));
        QCOMPARE(finde<QLabel>(QStringLiteral("changelog-neueste"), u.dialog)->text(), QStringLiteral("1.6.0 – Geräte und Absender"));
        const QStringList texte = texteIn(u.dialog);
        QVERIFY(texte.contains(QStringLiteral("05.03.2026")));
        QVERIFY(texte.contains(QStringLiteral("Antwort-Adresse")));
        QVERIFY(texte.contains(QStringLiteral("Vorher")));
        // The older ones closed, with their date line only where the date reads.
        QVERIFY(!texte.contains(QStringLiteral("Schneller speichern")));
        // Older rows carry their version in the object name. The pointer is kept to search inside
        // this one row further down.
        auto *aeltere = finde(QStringLiteral("changelog-1.5.0"), u.dialog);
        QVERIFY(aeltere);
        QVERIFY(finde(QStringLiteral("changelog-1.4.0"), u.dialog));
        klicke(aeltere->findChild<QAbstractButton *>());
        QVERIFY(texteIn(u.dialog).contains(QStringLiteral("Schneller speichern")));
        // Looks only inside the row, because the dialog as a whole does contain this date, from
        // 1.6.0. The row's own date "2026-3-5" is unreadable and leaves no line.
        QVERIFY(!texteIn(aeltere).contains(QStringLiteral("05.03.2026")));
        QTest::qWait(50); // the dialog takes the height of the opened row
        speichereBild(u.dialog, QStringLiteral("changelog-dialog"));
    }

    void eineFassungOhneVorher()
    {
        ChangelogUmgebung u;
        u.webseite(R"({"fassungen":[{"version":"1.6.0","punkte":["Geräteliste"]}]})");
        QVERIFY(u.oeffneChangelog());
        QVERIFY(warteBis([&] { return finde(QStringLiteral("changelog-neueste"), u.dialog) != nullptr; }));
        QCOMPARE(finde<QLabel>(QStringLiteral("changelog-neueste"), u.dialog)->text(), QStringLiteral("1.6.0"));
        // With one release there is nothing older, so the heading above the older ones is missing
        // too.
        QVERIFY(!finde(QStringLiteral("changelog-vorher"), u.dialog));
    }

    void ohneFassungenDerHinweis()
    {
        // The order of these three matters. A failing check returns early, and locals are
        // destroyed in reverse: first the environment, then the guard takes the opener out of the
        // global, and only then the opener itself goes. The global thus does not point to a dead
        // object.
        MerkOeffner oeffner;
        plattform::setzeOeffner(&oeffner);
        auto weg = qScopeGuard([] { plattform::setzeOeffner(nullptr); });
        ChangelogUmgebung u;
        // The answer is a valid 200 without the expected key. It leads to the same hint as a
        // failed load.
        u.webseite(R"({"versionen":[]})");
        QVERIFY(u.oeffneChangelog());
        QVERIFY(warteBis([&] { return finde(QStringLiteral("changelog-hinweis"), u.dialog) != nullptr; }));
        // The sentence shows the address without its scheme, again cut by mid(8); the button below
        // opens the full one.
        QCOMPARE(finde<QLabel>(QStringLiteral("changelog-hinweis"), u.dialog)->text(),
                 QStringLiteral("Der Rückblick konnte nicht geladen werden. Er steht auch unter ") + u.server.adresse().mid(8)
                     + QStringLiteral("/neu."));
        klicke(finde(QStringLiteral("changelog-browser"), u.dialog));
        QVERIFY(warteBis([&] { return oeffner.geoeffnet.size() == 1; }));
        QCOMPARE(oeffner.geoeffnet.first().toString(), u.server.adresse() + QStringLiteral("/neu"));
        klicke(finde(QStringLiteral("changelog-schliessen"), u.dialog));
        // Closing the dialog is what lets the call from oeffneChangelog() finish.
        QVERIFY(warteBis([&] { return u.lauf->fertig(); }));
    }

    void hinweisDerProduktwebseite()
    {
        // Without options the repository points to the product's own website. No request is made
        // here; only the two spellings of the address are compared.
        ChangelogRepository repository;
        QCOMPARE(repository.neuigkeitenOhneSchema(), QStringLiteral("www.quorvel.app/neu"));
        QCOMPARE(repository.neuigkeiten(), QStringLiteral("https://www.quorvel.app/neu"));
    }
};

// The classes with Q_OBJECT are declared in this .cpp, so the moc file has to be included after
// them.
QUORVEL_TEST(ChangelogModellTest)
QUORVEL_TEST(ChangelogRepositoryTest)
QUORVEL_TEST(ChangelogDialogTest)
#include "test_changelog.moc"
