#include "authtest.h"
#include "core/speichern/warteschlange.h"
#include "support/fakeuhr.h"
#include "support/testmain.h"

using namespace quorvel;
using namespace quorvel::test;

using Antwort = FakeServer::Antwort;

namespace {

QCoro::Task<> schickeWert(std::shared_ptr<ApiClient> client, qint64 id, QString wert)
{
    const JsonWert koerper = JsonWert::objekt({{"wert", wert}});
    co_await client->post(QStringLiteral("/positionen/") + QString::number(id), koerper);
}

// What reached "/positionen/…": "<id>=<wert> <token>" per request, in order.
QStringList positionenAmServer(const FakeServer &server)
{
    QStringList liste;
    for (const FakeServer::Anfrage &a : server.anfragen()) {
        if (a.pfad.startsWith(QStringLiteral("/api/v1/positionen/")))
            liste << a.pfad.section(u'/', -1) + u'=' + JsonWert::ausJson(a.body)["wert"].toText() + u' '
                         + QString::fromUtf8(a.header("Authorization")).section(u' ', -1);
    }
    return liste;
}

} // namespace

// The save queue and the sign-in of several users of one server on one machine: a change goes
// to the server only under the token of the user who made it.
class WarteschlangeKontoTest : public QObject
{
    Q_OBJECT

    struct Umgebung : AuthUmgebung
    {
        Umgebung()
        {
            guteRouten();
            // Each user signs in with a token of their own.
            server.route("POST", QStringLiteral("/api/v1/auth/login"), [](const FakeServer::Anfrage &a) {
                const QString email = a.json[QStringLiteral("email")].toString();
                const QByteArray name = email.section(u'@', 0, 0).toUtf8();
                const QByteArray id = email.startsWith(QStringLiteral("bert")) ? "2" : "3";
                return Antwort::json(R"({"token":")" + name + R"(-t0k","user":{"id":)" + id + R"(,"name":")" + name
                                     + R"("}})");
            });
            server.route("POST", QStringLiteral("/api/v1/positionen/{id}"), [this](const FakeServer::Anfrage &) {
                return antworten.isEmpty() ? Antwort::json("{}") : antworten.takeFirst();
            });
        }

        Warteschlange &schlange() { return container.read(warteschlangeProvider.notifier()); }
        SpeicherStand stand() { return container.read(warteschlangeProvider); }
        AuftragPtr position(qint64 id, const QString &wert, Auftrag::Aktion rueckgaengig = {})
        {
            auto client = zugang.client;
            return neuerAuftrag({QStringLiteral("position"), id},
                                [client, id, wert] { return schickeWert(client, id, wert); }, std::move(rueckgaengig));
        }
        void meldeAn(const QString &email)
        {
            warteAuf(controller().login(email, QStringLiteral("geheim"), server.adresse()));
            QCOMPARE(status(), AuthStatus::authenticated);
        }

        QList<Antwort> antworten;
    };

private Q_SLOTS:
    void dreiNutzerEinesServers()
    {
        FakeUhr uhr;
        Umgebung u;
        u.status();
        QVERIFY(warteBis([&] { return u.status() == AuthStatus::authenticated; })); // Jana, restored

        // Jana's change meets a server that no longer takes her token: her session ends, the
        // change waits for its retry.
        u.antworten = {Antwort::fehler(401, QStringLiteral("unauthenticated"))};
        u.schlange().melde(u.position(1, QStringLiteral("jana")));
        QVERIFY(warteBis([&] { return u.stand().lage == SpeicherLage::fehler; }));
        QCOMPARE(u.status(), AuthStatus::unauthenticated);

        // Bert signs in on the same machine: Jana's change is never sent with his token.
        u.meldeAn(QStringLiteral("bert@firma.example"));
        QCOMPARE(u.stand(), (SpeicherStand{SpeicherLage::fehler, 0,
                                           QStringLiteral("1 Änderung wurde nicht gespeichert, weil inzwischen ein "
                                                          "anderer Benutzer angemeldet ist."),
                                           true}));
        uhr.vorspulen(10 * 60000);
        QCOMPARE(positionenAmServer(u.server), QStringList{QStringLiteral("1=jana t0k")});

        // Bert's own change goes through and may be undone – by him.
        int rueckgaengig = 0;
        u.schlange().melde(u.position(2, QStringLiteral("bert"), [&rueckgaengig]() -> QCoro::Task<> {
            ++rueckgaengig;
            co_return;
        }));
        QVERIFY(warteBis([&] { return u.stand().lage == SpeicherLage::gespeichert; }));
        QCOMPARE(u.schlange().getan().size(), 1);

        // Carla signs in: Bert's history is gone, so her Strg+Z cannot undo his change.
        u.meldeAn(QStringLiteral("carla@firma.example"));
        QVERIFY(u.schlange().getan().isEmpty());
        u.schlange().nimmNeuestesZurueck();
        uhr.vorspulen(60000);
        QCOMPARE(rueckgaengig, 0);

        // A change of Carla's that meets the end of her session waits for her next sign-in.
        u.antworten = {Antwort::fehler(401, QStringLiteral("unauthenticated"))};
        u.schlange().melde(u.position(3, QStringLiteral("carla")));
        QVERIFY(warteBis([&] { return u.stand().lage == SpeicherLage::fehler; }));
        QCOMPARE(u.status(), AuthStatus::unauthenticated);
        u.meldeAn(QStringLiteral("carla@firma.example"));
        uhr.vorspulen(5000);
        QVERIFY(warteBis([&] { return u.stand().lage == SpeicherLage::gespeichert; }));
        QCOMPARE(positionenAmServer(u.server),
                 (QStringList{QStringLiteral("1=jana t0k"), QStringLiteral("2=bert bert-t0k"),
                              QStringLiteral("3=carla carla-t0k"), QStringLiteral("3=carla carla-t0k")}));
    }
};

QUORVEL_TEST(WarteschlangeKontoTest)
#include "test_warteschlange_konto.moc"
