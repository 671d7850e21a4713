/*
 * Tests the rules behind the update check that need neither server nor window. They cover how
 * version texts are read and ordered, which stage follows from the app's own version and the
 * server's answer, and from which addresses a download may be opened. Most tests are tables: each
 * row names its case, and the function of the same name checks it. An empty text in a column of
 * expected results stands for "no value".
 */
#include "features/update/data/aktualisierer.h"
#include "features/update/models/appversion.h"
#include "features/update/models/updatestand.h"
#include "support/testmain.h"

#include <QSet>

using namespace quorvel;

namespace {

AppVersion v(const char *text)
{
    // For texts known to be readable: value() throws on an empty optional, so a typing error in a
    // test ends it instead of comparing nothing.
    return AppVersion::lesen(QString::fromUtf8(text)).value();
}

} // namespace

class AppVersionTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ordnung_data()
    {
        QTest::addColumn<QString>("aelter");
        QTest::addColumn<QString>("neuer");
        // This departs from semantic versioning, where the build has no say in the order. Here a
        // version with a build is newer than the same one without.
        QTest::newRow("Build zählt") << "1.2.3" << "1.2.3+1";
        QTest::newRow("höherer Build") << "1.2.3+4" << "1.2.3+5";
        QTest::newRow("Vorabversion vor der Version") << "1.2.3-beta" << "1.2.3";
        // Compared part by part: alpha equals alpha, then the number 1 comes before the word beta.
        QTest::newRow("Zahl vor Wort") << "1.2.3-alpha.1" << "1.2.3-alpha.beta";
        // As text "10" would come before "2"; parts made of digits are compared as numbers.
        QTest::newRow("Zahlen als Zahlen") << "1.2.3-rc.2" << "1.2.3-rc.10";
        QTest::newRow("kürzer ist älter") << "1.2.3-rc" << "1.2.3-rc.1";
        QTest::newRow("Wörter nach Zeichen") << "1.2.3-alpha" << "1.2.3-beta";
        QTest::newRow("Patch") << "1.2.3" << "1.2.4";
        QTest::newRow("Minor vor Patch") << "1.2.9" << "1.3.0";
        QTest::newRow("Minor numerisch") << "1.9.0" << "1.10.0";
        // The major number decides first, so even an alpha of 2.0.0 is newer than 1.99.99.
        QTest::newRow("Major") << "1.99.99" << "2.0.0-alpha";
    }

    void ordnung()
    {
        QFETCH(QString, aelter);
        QFETCH(QString, neuer);
        const AppVersion a = AppVersion::lesen(aelter).value();
        const AppVersion b = AppVersion::lesen(neuer).value();
        QVERIFY(a < b);
        // Asked in both directions, because an order that calls both smaller would pass the first
        // check and break sorting.
        QVERIFY(!(b < a));
        QVERIFY(a.compareTo(b) < 0);
        QVERIFY(b.compareTo(a) > 0);
        QVERIFY(a != b);
    }

    void gleichheitUndStreuwert()
    {
        QCOMPARE(v("1.2.3+4"), v("1.2.3+4"));
        QVERIFY(v("1.2.3+4") != v("1.2.3+5"));
        QCOMPARE(v("v1.2.3"), v("1.2.3"));
        QSet<AppVersion> menge{v("1.2.3+4"), v("1.2.3+4"), v("1.2.3+5"), v("1.2.3-rc.1")};
        // Four go in, two of them equal, so three remain. The builds +4 and +5 stay apart.
        QCOMPARE(menge.size(), 3);
        // Equal versions need equal hashes, or a QSet could keep both. The spelling with "v" and
        // blanks must leave no trace in the value.
        QCOMPARE(qHash(v("1.2.3+4")), qHash(v(" v1.2.3+4 ")));
    }

    void lesen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("gelesen"); // toString(), "" for none
        QTest::addColumn<QString>("kurz");
        QTest::newRow("schlicht") << "1.2.3" << "1.2.3" << "1.2.3";
        QTest::newRow("v und Leerzeichen") << " v1.2.3 " << "1.2.3" << "1.2.3";
        // The short form drops the build but keeps the pre-release part.
        QTest::newRow("alles") << "1.4.0-rc.2+57" << "1.4.0-rc.2+57" << "1.4.0-rc.2";
        // Build 0 is the same as no build and is not written out again.
        QTest::newRow("Build 0") << "1.4.0+0" << "1.4.0" << "1.4.0";
        QTest::newRow("zwei Zahlen") << "2.0" << "" << "";
        QTest::newRow("vier Zahlen") << "2.0.0.1" << "" << "";
        QTest::newRow("einsamer Strich") << "2.0.0-" << "" << "";
        QTest::newRow("V groß") << "V1.2.3" << "" << "";
        QTest::newRow("Text davor") << "Version 1.2.3" << "" << "";
        QTest::newRow("Build mit Buchstaben") << "1.2.3+57a" << "" << "";
        // Twenty nines exceed the largest 64-bit number, which is about 1.8 times 10 to the 19th.
        // The text is refused and not wrapped round to some other version.
        QTest::newRow("zu groß für 64 Bit") << "99999999999999999999.0.0" << "" << "";
        QTest::newRow("leer") << "" << "" << "";
    }

    void lesen()
    {
        QFETCH(QString, text);
        QFETCH(QString, gelesen);
        QFETCH(QString, kurz);
        const std::optional<AppVersion> version = AppVersion::lesen(text);
        // QString() compares equal to "", so the rows for unreadable texts need no branch of their
        // own.
        QCOMPARE(version ? version->toString() : QString(), gelesen);
        QCOMPARE(version ? version->kurz() : QString(), kurz);
    }

    void ausPaket_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("gelesen");
        QTest::newRow("mit Build") << "1.4.0" << "57" << "1.4.0+57";
        QTest::newRow("Build mit Leerzeichen") << "1.4.0" << " 57 " << "1.4.0+57";
        // Here a bad build is dropped and the version stays, while lesen() refuses "1.2.3+57a" as
        // a whole. A bad version, as in the last row, still gives nothing.
        QTest::newRow("Build mit Buchstaben") << "1.4.0" << "57a" << "1.4.0";
        QTest::newRow("ohne Build") << "1.4.0" << "" << "1.4.0";
        QTest::newRow("unlesbare Version") << "1.4" << "57" << "";
    }

    void ausPaket()
    {
        QFETCH(QString, version);
        QFETCH(QString, build);
        QFETCH(QString, gelesen);
        const std::optional<AppVersion> paket = AppVersion::ausPaket(version, build);
        QCOMPARE(paket ? paket->toString() : QString(), gelesen);
    }
};

class UpdateStandTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void stufe_data()
    {
        QTest::addColumn<QString>("eigene");
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<int>("stufe");
        const QByteArray beide = R"({"mindestens":"2.1.0","aktuell":"2.2.0"})";
        // 2.0.1 is below both numbers. The minimum is looked at first, so the result is "required"
        // and not "available".
        QTest::newRow("nötig, obwohl es Neueres gibt") << "2.0.1" << beide << int(UpdateStufe::noetig);
        QTest::newRow("verfügbar") << "2.1.0" << beide << int(UpdateStufe::verfuegbar);
        QTest::newRow("aktuell") << "2.2.0" << beide << int(UpdateStufe::aktuell);
        QTest::newRow("neuer als aktuell") << "2.3.0" << beide << int(UpdateStufe::aktuell);
        // Without a current version, meeting the minimum is enough to count as up to date.
        QTest::newRow("nur mindestens") << "2.1.0" << QByteArray(R"({"mindestens":"2.1.0"})") << int(UpdateStufe::aktuell);
        QTest::newRow("keine von beiden") << "2.0.1" << QByteArray(R"({"hinweis":"x"})") << int(UpdateStufe::unbekannt);
        // "3" and "neu" are not readable as versions and count as missing, so this row ends like
        // the one before it.
        QTest::newRow("unlesbare Versionen") << "2.0.1" << QByteArray(R"({"mindestens":"3","aktuell":"neu"})")
                                             << int(UpdateStufe::unbekannt);
        QTest::newRow("eigene unbekannt") << "" << beide << int(UpdateStufe::unbekannt);
        // Only the build differs, and 3 is below 4: the build can make an update required.
        QTest::newRow("Build unter mindestens") << "2.1.0+3" << QByteArray(R"({"mindestens":"2.1.0+4"})")
                                                << int(UpdateStufe::noetig);
    }

    void stufe()
    {
        QFETCH(QString, eigene);
        QFETCH(QByteArray, antwort);
        QFETCH(int, stufe);
        UpdateStand stand;
        // An empty text gives an empty optional, which is how the row without an own version gets
        // its unknown stage.
        stand.eigene = AppVersion::lesen(eigene);
        stand.info = VersionsInfo::fromJson(JsonWert::ausJson(antwort));
        QCOMPARE(int(stand.stufe()), stufe);
    }

    void anfangsstandIstUnbekannt()
    {
        const UpdateStand stand;
        QCOMPARE(stand.stufe(), UpdateStufe::unbekannt);
        QVERIFY(!stand.info.aktuell && !stand.info.mindestens && !stand.info.demo);
        QVERIFY(stand.download.isEmpty());
    }

    void liestDieAntwort()
    {
        // Mixes forms the reader has to cope with: blanks and a "v" around the version, a null for
        // the minimum, which then stays empty, and a text for `demo`, which is read as true.
        const VersionsInfo info = VersionsInfo::fromJson(JsonWert::ausJson(
            "{\"aktuell\":\" v2.2.0 \",\"mindestens\":null,\"hinweis\":\"Bitte bis Freitag.\",\"downloads\":{"
            "\"macos\":\"https://d.quorvel.app/q.dmg\",\"linux\":\"https://d.quorvel.app/q.tar.gz\","
            "\"windows\":\"https://d.quorvel.app/q.exe\"},\"demo\":\"ja\"}"));
        QCOMPARE(info.aktuell->toString(), QStringLiteral("2.2.0"));
        QVERIFY(!info.mindestens);
        QCOMPARE(info.hinweis, QStringLiteral("Bitte bis Freitag."));
        QCOMPARE(info.downloadMacos, QStringLiteral("https://d.quorvel.app/q.dmg"));
        QCOMPARE(info.downloadWindows, QStringLiteral("https://d.quorvel.app/q.exe"));
        QVERIFY(info.demo);
        // The download of the system this client runs on, never another system's installer.
        QCOMPARE(info.download(), QStringLiteral("https://d.quorvel.app/q.tar.gz"));
        QVERIFY(VersionsInfo::fromJson(JsonWert::ausJson("{\"downloads\":{\"macos\":\"https://d.quorvel.app/q.dmg\"}}"))
                    .download()
                    .isEmpty());
        // A text where an object belongs is treated as if there were no downloads.
        QVERIFY(VersionsInfo::fromJson(JsonWert::ausJson("{\"downloads\":\"x\"}")).download().isEmpty());
    }
};

class DownloadRegelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void erlaubt_data()
    {
        QTest::addColumn<QString>("adresse");
        QTest::addColumn<bool>("erlaubt");
        QTest::newRow("Produktdomain") << "https://quorvel.app/quorvel.tar.gz" << true;
        QTest::newRow("unter der Produktdomain") << "https://download.quorvel.app/q.tar.gz" << true;
        QTest::newRow("Herstellerdomain") << "https://quorvel.de/q" << true;
        QTest::newRow("tief darunter") << "https://a.b.quorvel.de/q?x=1" << true;
        // Host names do not depend on case, so the comparison must not either.
        QTest::newRow("groß geschrieben") << "https://Download.Quorvel.App/q" << true;
        // The port is free; only scheme, user part and host decide.
        QTest::newRow("mit Port") << "https://download.quorvel.app:8443/q" << true;
        QTest::newRow("http") << "http://download.quorvel.app/q" << false;
        QTest::newRow("Benutzer") << "https://user@download.quorvel.app/q" << false;
        QTest::newRow("Benutzer und Passwort") << "https://u:p@quorvel.app/q" << false;
        // The user is empty but the "@" is there. A test for an empty user name alone would miss
        // this.
        QTest::newRow("leerer Benutzer") << "https://@quorvel.app/q" << false;
        // A domain below the allowed one needs a dot before it; the same ending is not enough.
        QTest::newRow("endet nur so") << "https://evilquorvel.app/q" << false;
        // The allowed name stands at the front here, but the end of the host decides where the
        // address leads.
        QTest::newRow("andere Domain dahinter") << "https://quorvel.app.evil.example/q" << false;
        // The name appears only in the path, so searching the whole address for it would be wrong.
        QTest::newRow("fremde Domain") << "https://example.com/quorvel.app" << false;
        QTest::newRow("ftp") << "ftp://quorvel.app/q" << false;
        // Without a scheme the text is only a relative path and has no host to check.
        QTest::newRow("keine Adresse") << "quorvel.app/q" << false;
        QTest::newRow("leer") << "" << false;
        QTest::newRow("kaputt") << "https://quorvel app/q" << false;
    }

    void erlaubt()
    {
        QFETCH(QString, adresse);
        QFETCH(bool, erlaubt);
        QCOMPARE(aktualisierer::downloadErlaubt(adresse), erlaubt);
    }
};

QUORVEL_TEST(AppVersionTest)
QUORVEL_TEST(UpdateStandTest)
QUORVEL_TEST(DownloadRegelTest)
#include "test_versionen.moc"
