/*
 * Pins down how typed server addresses become one canonical form, https plus lower-case host and a
 * port only if it is not 443, and which inputs are refused. A data table drives normalisiereServer
 * row by row. The other tests cover the helpers that take such addresses apart, recognise the
 * product's domain or replace the old address, and the last one ties the built-in addresses to the
 * same canonical form.
 */
#include "core/einstellungen.h"
#include "core/server_adresse.h"
#include "support/testmain.h"

using namespace quorvel;

class ServerAdresseTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void normalisiereServer_data()
    {
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<QString>("ergebnis"); // empty: not acceptable

        const QString domain = einstellungen::produktDomain;
        QTest::newRow("firmenname") << QStringLiteral("Firma") << QStringLiteral("https://firma.") + domain;
        QTest::newRow("firmenname mit pfad") << QStringLiteral("firma/api/v1") << QStringLiteral("https://firma.") + domain;
        QTest::newRow("leerraum aussen") << QStringLiteral("  firma.de \n") << QStringLiteral("https://firma.de");
        QTest::newRow("gross mit pfad und query") << QStringLiteral("HTTPS://Host.EXAMPLE.de:443/api/v1?x=1")
                                                 << QStringLiteral("https://host.example.de");
        QTest::newRow("host mit pfad") << QStringLiteral("Host.Example.de/api/v1?x=1#f") << QStringLiteral("https://host.example.de");
        QTest::newRow("port 8443 bleibt") << QStringLiteral("https://a.de:8443") << QStringLiteral("https://a.de:8443");
        QTest::newRow("testrechner mit port") << QStringLiteral("testbox:8443") << QStringLiteral("https://testbox:8443");
        QTest::newRow("port 443 faellt weg") << QStringLiteral("a.de:443") << QStringLiteral("https://a.de");
        QTest::newRow("ip-adresse") << QStringLiteral("192.168.1.20") << QStringLiteral("https://192.168.1.20");
        QTest::newRow("localhost mit port") << QStringLiteral("https://localhost:4711") << QStringLiteral("https://localhost:4711");
        QTest::newRow("bindestrich innen") << QStringLiteral("mein-server.de") << QStringLiteral("https://mein-server.de");
        QTest::newRow("firmenname mit query") << QStringLiteral("firma?x=1") << QStringLiteral("https://firma.") + domain;
        QTest::newRow("firmenname mit anker") << QStringLiteral("firma#anker") << QStringLiteral("https://firma.") + domain;
        QTest::newRow("firmenname mit port und query") << QStringLiteral("firma:8443?x") << QStringLiteral("https://firma:8443");
        QTest::newRow("at in der query") << QStringLiteral("a.de?mail=x@y.de") << QStringLiteral("https://a.de");
        QTest::newRow("at in der query mit schema") << QStringLiteral("https://a.de?mail=x@y.de") << QStringLiteral("https://a.de");
        QTest::newRow("at im anker") << QStringLiteral("a.de#x@y") << QStringLiteral("https://a.de");

        QTest::newRow("http") << QStringLiteral("http://a.de") << QString();
        QTest::newRow("anderes schema") << QStringLiteral("ftp://a.de") << QString();
        QTest::newRow("unterstrich") << QStringLiteral("a_b.de") << QString();
        QTest::newRow("bindestrich vorn") << QStringLiteral("-a.de") << QString();
        QTest::newRow("bindestrich hinten") << QStringLiteral("a-.de") << QString();
        QTest::newRow("benutzer") << QStringLiteral("u@a.de") << QString();
        QTest::newRow("benutzer mit schema") << QStringLiteral("https://u:p@a.de") << QString();
        QTest::newRow("benutzer vor query") << QStringLiteral("u@a.de?x=1") << QString();
        // This row and the next lie just outside the valid ports 1 to 65535.
        QTest::newRow("port 0") << QStringLiteral("a.de:0") << QString();
        QTest::newRow("port 65536") << QStringLiteral("a.de:65536") << QString();
        QTest::newRow("leerzeichen") << QStringLiteral("a b") << QString();
        QTest::newRow("leer") << QString() << QString();
        QTest::newRow("nur leerraum") << QStringLiteral("   ") << QString();
        QTest::newRow("ipv6") << QStringLiteral("https://[::1]:8443") << QString();
        QTest::newRow("doppelter punkt") << QStringLiteral("a..de") << QString();
    }

    // Called once per row of the _data function. The quorvel:: is needed in these tests because
    // the slots carry the names of the functions they test and would be found first.
    void normalisiereServer()
    {
        QFETCH(QString, eingabe);
        QFETCH(QString, ergebnis);
        const auto normal = quorvel::normalisiereServer(eingabe);
        // On a wrong acceptance the message shows the address that came back; on a wrong refusal
        // the placeholder, which no row expects, appears in the comparison.
        if (ergebnis.isEmpty())
            QVERIFY2(!normal, qPrintable(normal.value_or(QString())));
        else
            QCOMPARE(normal.value_or(QStringLiteral("<nicht annehmbar>")), ergebnis);
    }

    // The host comes out in lower case and without its port. Text without a scheme has no host and
    // gives an empty string, while an address with a space in the host comes back unchanged.
    void serverName()
    {
        QCOMPARE(quorvel::serverName(QStringLiteral("https://Firma.Example.de:8443")), QStringLiteral("firma.example.de"));
        QCOMPARE(quorvel::serverName(QStringLiteral("firma.example.de")), QString());
        QCOMPARE(quorvel::serverName(QStringLiteral("https://a b")), QStringLiteral("https://a b"));
    }

    void serverOhneSchema()
    {
        QCOMPARE(quorvel::serverOhneSchema(QStringLiteral("https://firma.de:8443")), QStringLiteral("firma.de:8443"));
        QCOMPARE(quorvel::serverOhneSchema(QStringLiteral("HTTPS://firma.de")), QStringLiteral("HTTPS://firma.de"));
        QCOMPARE(quorvel::serverOhneSchema(QStringLiteral("firma.de")), QStringLiteral("firma.de"));
    }

    void istQuorvelAdresse()
    {
        const QString domain = einstellungen::produktDomain;
        QVERIFY(quorvel::istQuorvelAdresse(QStringLiteral("https://") + domain));
        QVERIFY(quorvel::istQuorvelAdresse(QStringLiteral("https://firma.") + domain));
        QVERIFY(quorvel::istQuorvelAdresse(QStringLiteral("https://FIRMA.") + domain.toUpper() + QStringLiteral(":8443")));
        // Without the dot before the domain this is a different host that merely ends in the same
        // letters; a plain suffix comparison would accept it.
        QVERIFY(!quorvel::istQuorvelAdresse(QStringLiteral("https://firma") + domain));
        QVERIFY(!quorvel::istQuorvelAdresse(QStringLiteral("https://firma.example.de")));
        QVERIFY(!quorvel::istQuorvelAdresse(QStringLiteral("firma.") + domain)); // no scheme: no host
    }

    // The old address becomes the standard server, another one passes through, and no address
    // stays none.
    void umgezogen()
    {
        QCOMPARE(quorvel::umgezogen(QString(einstellungen::alteAdresse)), std::optional<QString>(einstellungen::standardServer));
        QCOMPARE(quorvel::umgezogen(QStringLiteral("https://a.de")), std::optional<QString>(QStringLiteral("https://a.de")));
        QCOMPARE(quorvel::umgezogen(std::nullopt), std::optional<QString>());
    }

    // Normalising must leave these constants as they are. Otherwise a normalised address would
    // never equal them, and comparisons with the standard server or the old address would fail.
    void festeAdressenSindKanonisch()
    {
        QCOMPARE(quorvel::normalisiereServer(einstellungen::standardServer), std::optional<QString>(einstellungen::standardServer));
        QCOMPARE(quorvel::normalisiereServer(einstellungen::alteAdresse), std::optional<QString>(einstellungen::alteAdresse));
        QVERIFY(quorvel::istQuorvelAdresse(einstellungen::standardServer));
    }
};

QUORVEL_TEST(ServerAdresseTest)
#include "test_server_adresse.moc"
