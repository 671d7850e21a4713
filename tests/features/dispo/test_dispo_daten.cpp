/*
 * Checks how dispatch answers become records and how the repository exchanges them with the
 * server. The first fixture feeds small JSON texts to the fromJson functions and looks at the
 * lenient cases: numbers as text, missing fields, values out of range and list entries that are no
 * objects. It also covers the grouping of recipients for mailing. The second fixture sends the
 * repository's calls to a fake server, with a new environment in each test.
 */
#include "features/dispo/data/disporepository.h"
#include "features/dispo/models/dispo.h"
#include "support/jsontest.h"
#include "support/repoumgebung.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// The name is the key again, so the expected texts stay short. The address is given with a space
// on either side, which lets versandGruppen check that reading trims it.
Beteiligter beteiligter(const char *art, const char *key, const char *funktion)
{
    return Beteiligter::fromJson(JsonWert::objekt({{"art", art}, {"key", key}, {"funktion", funktion},
                                                   {"name", key}, {"email", " a@b.de "}}));
}

// "group: name (function), …" of the mailing groups.
QStringList gruppenText(const std::vector<std::pair<QString, QList<Beteiligter>>> &gruppen)
{
    // Flattens the nested groups into one line per group, so a failed comparison prints readable
    // text. A member with the functions Licht and Ton reads c5(Licht, Ton), and one without any
    // reads e1().
    QStringList texte;
    for (const auto &[art, mitglieder] : gruppen) {
        QStringList namen;
        for (const Beteiligter &b : mitglieder)
            namen << b.name + u'(' + b.funktion + u')';
        texte << art + u':' + namen.join(u',');
    }
    return texte;
}

} // namespace

// The dispatch records read without a network.
class DispoModellTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The number of lanes is kept between 1 and 20: 0 and -2 become 1, and 25 becomes 20. A
    // missing field counts as one lane, and a number sent as text is still read.
    void spuren_data()
    {
        QTest::addColumn<QByteArray>("zeile");
        QTest::addColumn<int>("spuren");
        QTest::newRow("0") << QByteArray("{'spuren':0}") << 1;
        QTest::newRow("negativ") << QByteArray("{'spuren':-2}") << 1;
        QTest::newRow("25") << QByteArray("{'spuren':25}") << 20;
        QTest::newRow("fehlt") << QByteArray("{}") << 1;
        QTest::newRow("3 als Text") << QByteArray("{'spuren':'3'}") << 3;
    }
    void spuren()
    {
        QFETCH(QByteArray, zeile);
        QFETCH(int, spuren);
        QCOMPARE(DispoZeile::fromJson(hochkommaJson(zeile)).spuren, spuren);
    }

    // The short form is made from a date in full length; anything else, such as single-digit
    // months or an empty text, is passed through. The weekday is clamped to 0 to 6, not wrapped: 7
    // reads as Saturday and -1 as Sunday.
    void tag_data()
    {
        QTest::addColumn<QString>("datum");
        QTest::addColumn<int>("wt");
        QTest::addColumn<QString>("kurz");
        QTest::addColumn<QString>("wochentag");
        QTest::newRow("Samstag") << "2026-05-09" << 6 << "09.05." << "Sa";
        QTest::newRow("kurz bleibt") << "2026-5-9" << 0 << "2026-5-9" << "So";
        QTest::newRow("wt 7") << "2026-05-10" << 7 << "10.05." << "Sa";
        QTest::newRow("wt -1") << "" << -1 << "" << "So";
    }
    void tag()
    {
        QFETCH(QString, datum);
        QFETCH(int, wt);
        QFETCH(QString, kurz);
        QFETCH(QString, wochentag);
        const DispoTag t = DispoTag::fromJson(JsonWert::objekt({{"datum", datum}, {"wt", wt}}));
        QCOMPARE(t.kurz(), kurz);
        QCOMPARE(t.wochentagText(), wochentag);
    }

    // Empty means without rows; days alone do not count. A dispatch that is missing or is a list
    // instead of an object reads as an empty one and is no error.
    void leer_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<bool>("leer");
        QTest::addColumn<int>("tage");
        QTest::newRow("ohne dispo") << QByteArray("{'ok':1}") << true << 0;
        QTest::newRow("dispo keine Map") << QByteArray("{'dispo':[1]}") << true << 0;
        // The 3 is no object and is dropped, which leaves one day.
        QTest::newRow("Tage ohne Zeilen") << QByteArray("{'dispo':{'tage':[{'datum':'2026-05-09'},3]}}") << true << 1;
        QTest::newRow("extern") << QByteArray("{'dispo':{'extern':[{'name':'Tom'}]}}") << false << 0;
    }
    void leer()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(bool, leer);
        QFETCH(int, tage);
        const Dispo d = Dispo::fromJson(hochkommaJson(antwort));
        QCOMPARE(d.leer(), leer);
        QCOMPARE(d.tage.size(), tage);
    }

    // One answer mixes the lenient forms: the count arrives as text, the clash as 1 instead of
    // true, and a stray 'x' stands among the bars.
    void liestBloeckeUndZahlen()
    {
        const Dispo d = Dispo::fromJson(hochkommaJson(
            "{'dispo':{'zahlen':{'offen':'2'},'crew':[{'id':5,'name':'Jana','rolle':'Licht','link':'freelancer/5',"
            "'bloecke':[{'von':1,'bis':3,'art':'besetzt','titel':'Aufbau','zeit':'08–18','kollision':1,'spur':1,"
            "'link':'personal/9'},'x']}]}}"));
        QCOMPARE(d.offenZahl, 2);
        QCOMPARE(d.crew.size(), 1);
        const DispoZeile &z = d.crew.first();
        // The 'x' has been dropped without taking the valid bar next to it along.
        QCOMPARE(z.bloecke.size(), 1);
        const DispoBlock &b = z.bloecke.first();
        QCOMPARE(b.von, 1);
        QCOMPARE(b.bis, 3);
        QVERIFY(b.kollision);
        QCOMPARE(b.spur, 1);
        QCOMPARE(b.link, "personal/9");
        QCOMPARE(b.kuerzel(), "B");
    }

    void kuerzel_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("kuerzel");
        // The last pair is a kind without a letter of its own, which gets the fallback "·". A
        // blocked day has its own sign, a dash. Both signs lie outside ASCII, hence fromUtf8.
        for (const auto &[art, k] : std::initializer_list<std::pair<const char *, const char *>>{
                 {"besetzt", "B"}, {"angefragt", "A"}, {"offen", "O"}, {"abgesagt", "X"}, {"extern", "E"},
                 {"fremd", "F"}, {"gesperrt", "–"}, {"urlaub", "·"}})
            QTest::newRow(art) << QString::fromUtf8(art) << QString::fromUtf8(k);
    }
    void kuerzel()
    {
        QFETCH(QString, art);
        QFETCH(QString, kuerzel);
        DispoBlock b;
        b.art = art;
        QCOMPARE(b.kuerzel(), kuerzel);
    }

    // Entries of one kind with the same key are merged into one recipient, so nobody is listed
    // twice for having two functions.
    void versandGruppen()
    {
        // c5 comes twice with different functions, which are joined to "Licht, Ton". The second
        // entry of c6 has an empty function and adds nothing, not even a comma. The kind "presse"
        // belongs to no mailing group and is left out, while e1 stays although it has no function.
        const QList<Beteiligter> liste{beteiligter("crew", "c5", "Licht"),  beteiligter("hand", "h1", "Veranstalter"),
                                       beteiligter("crew", "c5", "Ton"),    beteiligter("crew", "c6", "Rigging"),
                                       beteiligter("crew", "c6", ""),       beteiligter("presse", "p1", "Presse"),
                                       beteiligter("extern", "e1", "")};
        QCOMPARE(gruppenText(dispo::versandGruppen(liste)),
                 QStringList({"crew:c5(Licht, Ton),c6(Rigging)", "hand:h1(Veranstalter)", "extern:e1()"}));
        QCOMPARE(liste.first().email, "a@b.de");
    }

    void versandErgebnis_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<int>("verschickt");
        QTest::addColumn<QStringList>("nicht");
        QTest::newRow("Text") << QByteArray("{'verschickt':'3'}") << 3 << QStringList();
        QTest::newRow("fehlt") << QByteArray("{}") << 0 << QStringList();
        // The list of failed recipients is read as text, so the number 5 becomes "5" instead of
        // being dropped.
        QTest::newRow("nicht zugestellt") << QByteArray("{'verschickt':1,'nicht_zugestellt':['Tom',5]}") << 1
                                          << QStringList({"Tom", "5"});
    }
    void versandErgebnis()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(int, verschickt);
        QFETCH(QStringList, nicht);
        const DispoVersandErgebnis e = DispoVersandErgebnis::fromJson(hochkommaJson(antwort));
        QCOMPARE(e.verschickt, verschickt);
        QCOMPARE(e.nichtZugestellt, nicht);
    }
};

// The repository's four calls against the fake server.
class DispoRepositoryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The three reading calls differ in their path's last part and in what comes back: a record,
    // the bytes of the document as sent, and a list from which the entry 'x' is dropped.
    void liestGitterBlattUndBeteiligte()
    {
        RepoUmgebung<DispoRepository> u;
        u.server.route("GET", "/api/v1/projekte/7/dispo",
                       Antwort::json(ausHochkomma("{'dispo':{'offen':[{'id':1,'name':'Rigging'}]}}")));
        u.server.route("GET", "/api/v1/projekte/7/dispo/blatt", Antwort::daten("%PDF-1.4", "application/pdf"));
        u.server.route("GET", "/api/v1/projekte/7/dispo/beteiligte",
                       Antwort::json(ausHochkomma("{'beteiligte':[{'art':'crew','key':'c5'},'x']}")));
        QCOMPARE(warteAuf(u.repo.dispo(7)).offen.first().name, "Rigging");
        QCOMPARE(warteAuf(u.repo.blatt(7)), "%PDF-1.4");
        QCOMPARE(warteAuf(u.repo.beteiligte(7)).size(), 1);
    }

    void senden_data()
    {
        // The column holds a plain QString, so the empty text stands in for a missing value and is
        // turned into nullopt when the call is made.
        QTest::addColumn<QString>("antwortAn"); // "": none
        QTest::addColumn<QByteArray>("body");
        // Without a reply address the field is left out of the body altogether; it is not sent as
        // null.
        QTest::newRow("ohne Antwort-an") << "" << QByteArray(R"({"empfaenger":["c5","h1"]})");
        QTest::newRow("ich") << "ich" << QByteArray(R"({"empfaenger":["c5","h1"],"antwort_an":"ich"})");
    }
    void senden()
    {
        QFETCH(QString, antwortAn);
        QFETCH(QByteArray, body);
        RepoUmgebung<DispoRepository> u;
        u.server.route("POST", "/api/v1/projekte/7/dispo/senden", Antwort::json(R"({"verschickt":2})"));
        const DispoVersandErgebnis e =
            warteAuf(u.repo.senden(7, {QStringLiteral("c5"), QStringLiteral("h1")}, QStringLiteral("k-1"),
                                   antwortAn.isEmpty() ? std::nullopt : std::optional(antwortAn)));
        QCOMPARE(e.verschickt, 2);
        QCOMPARE(u.server.letzteAnfrage().body, body);
        // The key is the caller's and travels in the header, so that the server can recognise a
        // repeated mailing.
        QCOMPARE(u.server.letzteAnfrage().header("Idempotency-Key"), "k-1");
    }
};

// The moc file follows both classes, as their Q_OBJECT declarations stand in this .cpp file.
QUORVEL_TEST(DispoModellTest)
QUORVEL_TEST(DispoRepositoryTest)
#include "test_dispo_daten.moc"
