/*
 * Checks how the signed-in user and the listed devices are read from the server's JSON, and what
 * the two models derive from it. For the user these are the rights questions, where a missing
 * list, an empty list and a filled list mean different things. For a device they are the times and
 * the texts made from them. Most cases are table rows, each run through the same short test.
 */
#include "core/formatfehler.h"
#include "features/auth/models/appuser.h"
#include "features/auth/models/geraet.h"
#include "support/fakeuhr.h"
#include "support/jsontest.h"
#include "support/testmain.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Lets the tests write a server answer as a plain literal.
JsonWert json(const char *text)
{
    return JsonWert::ausJson(QByteArray(text));
}

} // namespace

// Covers reading a user and the three questions about rights: may they do it, are they limited to
// reading, and does the server's list name the right.
class AppUserTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Reading is lenient about types: the id "7" becomes the number 7, and the number 3 in the
    // list becomes the text "3".
    void liestDenNutzer()
    {
        const AppUser user = AppUser::fromJson(
            json("{\"id\":\"7\",\"name\":\"Jana Körner\",\"email\":\"j@x.example\",\"role\":\"lager\",\"rechte\":[\"items.view\",3]}"));
        QCOMPARE(user.id, 7);
        QCOMPARE(user.name, QStringLiteral("Jana Körner"));
        QCOMPARE(user.role, QStringLiteral("lager"));
        QCOMPARE(user.rechte, (QStringList{QStringLiteral("items.view"), QStringLiteral("3")}));
    }

    // The id is the one field that cannot be missing. Name, role and rights may be absent, as the
    // next test shows.
    void ohneIdKeinNutzer()
    {
        QVERIFY_THROWS_EXCEPTION(FormatFehler, AppUser::fromJson(json("{\"name\":\"Jana\"}")));
    }

    // A value that is not a list counts as absent, not as empty. The difference is large: without
    // a list everything is allowed, with an empty one nothing is.
    void rechteOhneListeSindAbwesend()
    {
        const AppUser user = AppUser::fromJson(json("{\"id\":1,\"rechte\":\"alle\"}"));
        QVERIFY(!user.rechte);
        QCOMPARE(user.name, QString());
        QVERIFY(!user.role);
    }

    // serverKennt is true only where the list names the right itself; darf can also be true
    // without that.
    void rechte_data()
    {
        QTest::addColumn<JsonWert>("user");
        QTest::addColumn<QString>("recht");
        QTest::addColumn<bool>("darf");
        QTest::addColumn<bool>("nurLesen");
        QTest::addColumn<bool>("serverKennt");

        // Without a list even the role "lager" may delete projects, and the server is not taken to
        // know the right.
        QTest::newRow("ohne Liste alles") << json("{\"id\":1,\"role\":\"lager\"}") << "projects.delete" << true << false << false;
        QTest::newRow("ohne Liste kennt der Server nichts") << json("{\"id\":1}") << "venues.view" << true << false << false;
        // The admin role does not outweigh an empty list. A list without any right to write also
        // counts as read-only.
        QTest::newRow("leere Liste nichts, auch als admin")
            << json("{\"id\":1,\"role\":\"admin\",\"rechte\":[]}") << "projects.view" << false << true << false;
        QTest::newRow("admin mit nur .view: Gelistetes")
            << json("{\"id\":1,\"role\":\"admin\",\"rechte\":[\"projects.view\",\"items.view\"]}") << "projects.view"
            << true << true << true;
        QTest::newRow("admin mit nur .view: nichts sonst")
            << json("{\"id\":1,\"role\":\"admin\",\"rechte\":[\"projects.view\",\"items.view\"]}") << "projects.edit"
            << false << true << false;
        // One right that is not a .view right is enough to give an admin everything, even
        // users.manage, which the list does not name.
        QTest::newRow("admin mit einem Schreibrecht: alles")
            << json("{\"id\":1,\"role\":\"admin\",\"rechte\":[\"projects.view\",\"projects.edit\"]}") << "users.manage"
            << true << false << false;
        QTest::newRow("sonst genau die Liste")
            << json("{\"id\":1,\"role\":\"disposition\",\"rechte\":[\"projects.edit\"]}") << "projects.edit" << true
            << false << true;
        // For other roles no right implies another: projects.edit does not include projects.view.
        QTest::newRow("sonst nichts daneben")
            << json("{\"id\":1,\"role\":\"disposition\",\"rechte\":[\"projects.edit\"]}") << "projects.view" << false
            << false << false;
        QTest::newRow("genau geschrieben")
            << json("{\"id\":1,\"role\":\"disposition\",\"rechte\":[\"Projects.Edit\"]}") << "projects.edit" << false
            << false << false;
    }

    void rechte()
    {
        QFETCH(JsonWert, user);
        QFETCH(QString, recht);
        QFETCH(bool, darf);
        QFETCH(bool, nurLesen);
        QFETCH(bool, serverKennt);
        const AppUser u = AppUser::fromJson(user);
        QCOMPARE(u.darf(recht), darf);
        QCOMPARE(u.nurLesen(), nurLesen);
        QCOMPARE(u.serverKennt(recht), serverKennt);
    }
};

// Covers reading a device and the texts for its expiry and its last use.
class GeraetTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The two time formats differ in meaning: without a zone the value is local time, with a Z it
    // is UTC. A null expiry means the device does not expire.
    void liestDasGeraet()
    {
        const Geraet g = Geraet::fromJson(json("{\"id\":3,\"label\":\"MacBook Jana\",\"aktuell\":1,"
                                               "\"created_at\":\"2025-03-05 10:15:00\","
                                               "\"last_used_at\":\"2026-03-01T08:00:00Z\",\"expires_at\":null}"));
        QCOMPARE(g.id, 3);
        QCOMPARE(g.label, QStringLiteral("MacBook Jana"));
        QVERIFY(g.aktuell);
        QCOMPARE(*g.createdAt, QDateTime(QDate(2025, 3, 5), QTime(10, 15)));
        // Comparing two QDateTime values compares moments, so the kind of time has to be checked
        // separately.
        QCOMPARE(g.createdAt->timeSpec(), Qt::LocalTime);
        QCOMPARE(*g.lastUsedAt, QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC));
        QCOMPARE(g.lastUsedAt->timeSpec(), Qt::UTC);
        QVERIFY(!g.expiresAt);
        QCOMPARE(g.abText(), QStringLiteral("ohne Ablauf"));
    }

    void leeresLabelIstUnbekannt()
    {
        QCOMPARE(Geraet::fromJson(json("{\"id\":3,\"label\":\"\"}")).label, QStringLiteral("Unbekanntes Gerät"));
        QCOMPARE(Geraet::fromJson(json("{\"id\":3}")).label, QStringLiteral("Unbekanntes Gerät"));
    }

    void zeiten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("zeit");
        QTest::newRow("Tag") << "2025-03-05" << QDateTime(QDate(2025, 3, 5), QTime(0, 0));
        // 10:00 at an offset of +01:00 is 09:00 UTC.
        QTest::newRow("mit Versatz") << "2025-03-05T10:00:00+01:00" << QDateTime(QDate(2025, 3, 5), QTime(9, 0), Qt::UTC);
        QTest::newRow("mit Millisekunden") << "2025-03-05T10:00:00.250Z"
                                          << QDateTime(QDate(2025, 3, 5), QTime(10, 0, 0, 250), Qt::UTC);
        QTest::newRow("unlesbar") << "gestern" << QDateTime();
        QTest::newRow("leer") << "" << QDateTime();
    }

    void zeiten()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, zeit);
        const std::optional<QDateTime> gelesen = Geraet::zeit(JsonWert(text));
        // Text that cannot be read gives no value, which is turned into the invalid QDateTime that
        // the last two rows expect.
        QCOMPARE(gelesen.value_or(QDateTime()), zeit);
    }

    void abTextNenntDenTag()
    {
        Geraet g;
        g.expiresAt = QDateTime(QDate(2025, 3, 5), QTime(12, 0));
        QCOMPARE(g.abText(), QStringLiteral("05.03.2025"));
    }

    // Counts full spans of 24 hours, not calendar days: 23 hours give 0, "heute", although the
    // date has changed, and 47 hours give 1, "gestern". Above 30 days the date itself is shown.
    void wann_data()
    {
        QTest::addColumn<qint64>("stundenHer");
        QTest::addColumn<QString>("text");
        QTest::newRow("23 Stunden") << qint64(23) << "heute";
        QTest::newRow("in der Zukunft") << qint64(-30) << "heute";
        QTest::newRow("47 Stunden") << qint64(47) << "gestern";
        QTest::newRow("2 Tage") << qint64(48) << "vor 2 Tagen";
        QTest::newRow("30 Tage") << qint64(30 * 24) << "vor 30 Tagen";
        QTest::newRow("31 Tage") << qint64(31 * 24) << "30.01.2026";
    }

    void wann()
    {
        QFETCH(qint64, stundenHer);
        QFETCH(QString, text);
        // Now is fixed at 2 March 2026, 09:00 UTC, so 31 days earlier is 30 January. A negative
        // number of hours lies ahead of it.
        FakeUhr uhr(QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC));
        QCOMPARE(Geraet::wann(uhr.jetzt().addSecs(-stundenHer * 3600)), text);
        QCOMPARE(Geraet::wann(std::nullopt), QStringLiteral("nie"));
    }
};

QUORVEL_TEST(AppUserTest)
QUORVEL_TEST(GeraetTest)
#include "test_modelle.moc"
