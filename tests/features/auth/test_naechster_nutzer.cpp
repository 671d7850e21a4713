/*
 * Checks that the navigation state belongs to a person and not to the running app. One window
 * stays open while people sign out and in again through the controller. After each change the test
 * compares the navigation provider's state with the widgets that show it. The order matters: Jana
 * has to return first, as that proves her state was kept, before Bert's fresh start means
 * anything.
 */
#include "authtest.h"
#include "shell/kopfleiste.h"
#include "shell/projektleiste.h"
#include "shell/shell.h"
#include "navigation/navigationcontroller.h"
#include "features/projekte/models/projekt.h"
#include "support/testmain.h"

using namespace quorvel;
using namespace quorvel::test;

using Antwort = FakeServer::Antwort;

// Two people who share a machine and a server: the next one never sees the tabs and the history
// of the one before, while the same person who signs in again finds them as left.
class NaechsterNutzerTest : public QObject
{
    Q_OBJECT

    struct Umgebung : AuthBildschirm
    {
        // The login route answers by e-mail address: one that begins with "jana" gets id 7, any
        // other gets id 2. Jana's id has to match the restored session, or her return would look
        // like a new person.
        Umgebung()
        {
            guteRouten();
            server.route("POST", QStringLiteral("/api/v1/auth/login"), [](const FakeServer::Anfrage &a) {
                const QString email = a.json[QStringLiteral("email")].toString();
                const QByteArray id = email.startsWith(QStringLiteral("jana")) ? "7" : "2";
                return Antwort::json(R"({"token":"t-)" + id + R"(","user":{"id":)" + id + R"(,"name":"N)" + id
                                     + R"(","role":"admin"}})");
            });
        }

        NavigationsStand stand() { return container.read(navigationProvider); }
        // Turns the history into texts, so a failed comparison shows readable destinations.
        QStringList verlauf()
        {
            QStringList texte;
            for (const Ziel &z : stand().verlauf)
                texte << zielText(z);
            return texte;
        }
        QString titel() { return finde<Kopfleiste>(QStringLiteral("kopfleiste"), root.get())->titel(); }

        // Waits for the login page in between, so the sign-in does not start while the shell is
        // still up. False means that one of the two pages did not appear.
        bool meldeAbUndAn(const QString &email)
        {
            warteAuf(controller().logout());
            if (!zeigtSeite(QStringLiteral("login-hintergrund")))
                return false;
            warteAuf(controller().login(email, QStringLiteral("geheim"), server.adresse()));
            return zeigtSeite(QStringLiteral("shell"));
        }
    };

private Q_SLOTS:
    void derNaechsteBeginntBeiDerUebersicht()
    {
        Umgebung u;
        u.zeige();
        QVERIFY(u.zeigtSeite(QStringLiteral("shell"))); // Jana (7), restored
        auto &nav = u.container.read(navigationProvider.notifier());
        // Opening a project adds a tab as well as a history entry, while the customer page adds
        // only the entry.
        nav.oeffneProjekt(Projekt::fromJson(JsonWert::objekt({{"id", 5}, {"number", "P-5"}, {"name", "Gala"}})));
        nav.zeigeKunde(3);
        const QStringList verlauf{QStringLiteral("BereichZiel(Übersicht)"), QStringLiteral("ProjektZiel(5, positionen)"),
                                  QStringLiteral("KundeZiel(3)")};

        // Jana again: her page, her tab, her history.
        QVERIFY(u.meldeAbUndAn(QStringLiteral("jana@firma.example")));
        QCOMPARE(zielText(u.stand().aktuell), QStringLiteral("KundeZiel(3)"));
        QCOMPARE(u.verlauf(), verlauf);
        QVERIFY(finde(QStringLiteral("projektleiste-5"), u.root.get()));

        // Bert on the same server: a fresh start.
        QVERIFY(u.meldeAbUndAn(QStringLiteral("bert@firma.example")));
        QCOMPARE(zielText(u.stand().aktuell), QStringLiteral("BereichZiel(Übersicht)"));
        QCOMPARE(u.verlauf(), QStringList{QStringLiteral("BereichZiel(Übersicht)")});
        QVERIFY(u.stand().offene.isEmpty());
        // The list of recently opened items is held in a provider of its own, so it is checked
        // separately.
        QVERIFY(u.container.read(zuletztGeoeffnetProvider).isEmpty());
        QCOMPARE(u.titel(), QStringLiteral("Übersicht"));
        // The project bar must be gone from the window too, not just from the state.
        QVERIFY(!finde(QStringLiteral("projektleiste-5"), u.root.get()));
    }
};

QUORVEL_TEST(NaechsterNutzerTest)
#include "test_naechster_nutzer.moc"
