/*
 * Checks ServerSpeicher, which holds the chosen server, the server the token belongs to and the
 * list of confirmed servers as separate keychain entries. A test plants raw entries in m_sb, calls
 * m_speicher and then looks at m_sb again to see what was stored. The chosen server is kept in
 * m_speicher after the first read, so its entry must be planted before that. The list of confirmed
 * servers is filled on first use from the other two entries. A separate small test covers the
 * session counter of sitzungProvider.
 */
#include "core/einstellungen.h"
#include "core/storage/storage_providers.h"
#include "support/testmain.h"
#include "support/warte.h"

using namespace quorvel;
using quorvel::test::fehlerVon;
using quorvel::test::warteAuf;

namespace {

const QString kStandard = einstellungen::standardServer;
const QString kServer = ServerSpeicher::serverEintrag;
const QString kTokenServer = ServerSpeicher::tokenServerEintrag;
const QString kBestaetigt = ServerSpeicher::bestaetigtEintrag;

// Writing keeps working, so an entry that is not written under this fault was held back by
// ServerSpeicher and not lost to the store.
SpeicherSchluesselbund::Stoerung nurLesen()
{
    SpeicherSchluesselbund::Stoerung s;
    s.lesen = true;
    return s;
}

SpeicherSchluesselbund::Stoerung nurSchreiben()
{
    SpeicherSchluesselbund::Stoerung s;
    s.schreiben = true;
    return s;
}

} // namespace

class ServerSpeicherTest : public QObject
{
    Q_OBJECT

    std::shared_ptr<SpeicherSchluesselbund> m_sb;
    std::unique_ptr<ServerSpeicher> m_speicher;

private Q_SLOTS:
    // Qt Test calls this before each test function and data row, so no cached address, read
    // counter or fault carries over.
    void init()
    {
        m_sb = std::make_shared<SpeicherSchluesselbund>();
        m_speicher = std::make_unique<ServerSpeicher>(m_sb);
    }

    void ohneEintraegeGiltDerStandardServer()
    {
        QCOMPARE(warteAuf(m_speicher->lesen()), kStandard);
        QCOMPARE(warteAuf(m_speicher->gewaehlt()), false);
        QCOMPARE(warteAuf(m_speicher->tokenServer()), kStandard);
        QVERIFY(warteAuf(m_speicher->tokenPasst(kStandard)));
        QCOMPARE(warteAuf(m_speicher->bestaetigte()), QStringList());
        // Not even the default server counts as confirmed on a fresh installation.
        QVERIFY(!warteAuf(m_speicher->bestaetigt(kStandard)));
        // The entry now exists, though empty: the first look stores its result even when there is
        // nothing to confirm.
        QCOMPARE(m_sb->wert(kBestaetigt), std::optional<QString>(QString()));
    }

    void erstesLesenSaetBestaetigteServer()
    {
        m_sb->setze(kServer, QStringLiteral("https://Firma.example.de/"));
        m_sb->setze(kTokenServer, einstellungen::alteAdresse);
        const QStringList erwartet{QStringLiteral("https://firma.example.de"), kStandard};
        QCOMPARE(warteAuf(m_speicher->bestaetigte()), erwartet);
        QCOMPARE(m_sb->wert(kBestaetigt), std::optional<QString>(erwartet.join(QLatin1Char('\n'))));
        QVERIFY(warteAuf(m_speicher->bestaetigt(QStringLiteral("FIRMA.example.de:443"))));
    }

    void gespeicherteListeWirdGelesenNichtNeuGesaet()
    {
        m_sb->setze(kServer, QStringLiteral("https://a.de"));
        m_sb->setze(kBestaetigt, QStringLiteral("https://b.de\nkaputt dies\nHTTPS://C.de:443"));
        QCOMPARE(warteAuf(m_speicher->bestaetigte()), (QStringList{QStringLiteral("https://b.de"), QStringLiteral("https://c.de")}));
        QVERIFY(!warteAuf(m_speicher->bestaetigt(QStringLiteral("https://a.de"))));
    }

    void lesenNormalisiertUndFolgtDemUmzug_data()
    {
        QTest::addColumn<QString>("gespeichert");
        QTest::addColumn<QString>("gelesen");
        QTest::newRow("kanonisch") << QStringLiteral("https://a.de:8443") << QStringLiteral("https://a.de:8443");
        QTest::newRow("andere schreibweise") << QStringLiteral("A.DE/api") << QStringLiteral("https://a.de");
        QTest::newRow("umgezogen") << QString(einstellungen::alteAdresse) << kStandard;
        QTest::newRow("unbrauchbar") << QStringLiteral("http://a.de") << kStandard;
    }

    void lesenNormalisiertUndFolgtDemUmzug()
    {
        QFETCH(QString, gespeichert);
        QFETCH(QString, gelesen);
        m_sb->setze(kServer, gespeichert);
        QCOMPARE(warteAuf(m_speicher->lesen()), gelesen);
        QVERIFY(warteAuf(m_speicher->gewaehlt()));
    }

    // The change to b.de comes after the first read and must stay unseen. The token entry is
    // planted before its own first read and is found. Four calls of lesen and three of tokenServer
    // cost one keychain access each.
    void lesenMerktSichDasErgebnis()
    {
        m_sb->setze(kServer, QStringLiteral("https://a.de"));
        QCOMPARE(warteAuf(m_speicher->lesen()), QStringLiteral("https://a.de"));
        m_sb->setze(kServer, QStringLiteral("https://b.de"));
        m_sb->setze(kTokenServer, QStringLiteral("https://a.de"));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(warteAuf(m_speicher->lesen()), QStringLiteral("https://a.de"));
            QCOMPARE(warteAuf(m_speicher->tokenServer()), QStringLiteral("https://a.de"));
        }
        QCOMPARE(m_sb->leseZugriffe(kServer), 1);
        QCOMPARE(m_sb->leseZugriffe(kTokenServer), 1);
    }

    void unlesbarerSchluesselbundFaelltZurueck()
    {
        m_sb->setze(kServer, QStringLiteral("https://a.de"));
        m_sb->setze(kTokenServer, QStringLiteral("https://a.de"));
        m_sb->stoere(nurLesen());
        QTest::ignoreMessage(QtWarningMsg, "Serveradresse nicht lesbar: Testschlüsselbund gestört beim Lesen");
        QCOMPARE(warteAuf(m_speicher->lesen()), kStandard);
        QCOMPARE(warteAuf(m_speicher->gewaehlt()), false);
        QTest::ignoreMessage(QtWarningMsg, "Token-Server nicht lesbar: Testschlüsselbund gestört beim Lesen");
        QCOMPARE(warteAuf(m_speicher->tokenServer()), QStringLiteral("-"));
        QTest::ignoreMessage(QtWarningMsg, "Bestätigte Server nicht lesbar: Testschlüsselbund gestört beim Lesen");
        QVERIFY(!warteAuf(m_speicher->bestaetigt(QStringLiteral("https://a.de"))));

        // The token's server is asked again once the keychain answers; the address stays cached.
        m_sb->behebeStoerung();
        QCOMPARE(warteAuf(m_speicher->tokenServer()), QStringLiteral("https://a.de"));
        QCOMPARE(warteAuf(m_speicher->lesen()), kStandard);
    }

    void unbrauchbarerTokenServerPasstZuKeinemServer()
    {
        m_sb->setze(kTokenServer, QStringLiteral("http://a.de"));
        QCOMPARE(warteAuf(m_speicher->tokenServer()), QStringLiteral("-"));
        QVERIFY(!warteAuf(m_speicher->tokenPasst(QStringLiteral("https://a.de"))));
        QVERIFY(!warteAuf(m_speicher->tokenPasst(kStandard)));
    }

    // setzen has to fill the confirmed list before it writes the new address. The other way round
    // the list would start with neu.de, and a server would count as confirmed merely because it
    // was chosen.
    void setzenSaetZuerstDenBisherigenServer()
    {
        m_sb->setze(kServer, QStringLiteral("https://alt.de"));
        warteAuf(m_speicher->setzen(QStringLiteral("Neu.de:443")));
        QCOMPARE(m_sb->wert(kServer), std::optional<QString>(QStringLiteral("https://neu.de")));
        QCOMPARE(warteAuf(m_speicher->lesen()), QStringLiteral("https://neu.de"));
        QCOMPARE(warteAuf(m_speicher->bestaetigte()), QStringList{QStringLiteral("https://alt.de")});
        QVERIFY(!warteAuf(m_speicher->bestaetigt(QStringLiteral("https://neu.de"))));
        QVERIFY(warteAuf(m_speicher->gewaehlt()));
    }

    void setzenLehntUnbrauchbareAdresseAb()
    {
        const auto fehler = fehlerVon<std::invalid_argument>(m_speicher->setzen(QStringLiteral("http://a.de")));
        QCOMPARE(QByteArray(fehler.what()), QByteArray("server"));
        QCOMPARE(m_sb->wert(kServer), std::optional<QString>());
    }

    void schreibfehlerErreichenDenAufrufer()
    {
        m_sb->stoere(nurSchreiben(), kServer);
        fehlerVon<SchluesselbundFehler>(m_speicher->setzen(QStringLiteral("a.de")));
        QCOMPARE(warteAuf(m_speicher->lesen()), kStandard);

        m_sb->stoere(nurSchreiben(), kTokenServer);
        fehlerVon<SchluesselbundFehler>(m_speicher->tokenGehoertZuAktuellem());
    }

    // Choosing another server leaves the token with the old one until tokenGehoertZuAktuellem
    // moves it. The early tokenServer call has already read the old entry, so the last check also
    // fails if a remembered value is not updated.
    void tokenGehoertZuAktuellem()
    {
        m_sb->setze(kTokenServer, QStringLiteral("https://alt.de"));
        QCOMPARE(warteAuf(m_speicher->tokenServer()), QStringLiteral("https://alt.de"));
        warteAuf(m_speicher->setzen(QStringLiteral("https://neu.de")));
        QVERIFY(!warteAuf(m_speicher->tokenPasst(QStringLiteral("https://neu.de"))));
        warteAuf(m_speicher->tokenGehoertZuAktuellem());
        QCOMPARE(m_sb->wert(kTokenServer), std::optional<QString>(QStringLiteral("https://neu.de")));
        QVERIFY(warteAuf(m_speicher->tokenPasst(QStringLiteral("https://neu.de"))));
    }

    void bestaetigen()
    {
        warteAuf(m_speicher->bestaetigen(QStringLiteral("Firma")));
        const QString firma = QStringLiteral("https://firma.") + einstellungen::produktDomain;
        QVERIFY(warteAuf(m_speicher->bestaetigt(firma + QStringLiteral("/"))));
        // A query with an unusable address answers no, whereas bestaetigen throws for one.
        QVERIFY(!warteAuf(m_speicher->bestaetigt(QStringLiteral("a b"))));
        warteAuf(m_speicher->bestaetigen(einstellungen::alteAdresse));
        QVERIFY(warteAuf(m_speicher->bestaetigt(kStandard)));
        QVERIFY(warteAuf(m_speicher->bestaetigt(einstellungen::alteAdresse)));
        QCOMPARE(m_sb->wert(kBestaetigt), std::optional<QString>(firma + QLatin1Char('\n') + kStandard));
        fehlerVon<std::invalid_argument>(m_speicher->bestaetigen(QStringLiteral("u@a.de")));
    }

    void bestaetigenOhneSchluesselbundGiltNurImSpeicher()
    {
        m_sb->stoere(nurLesen());
        QTest::ignoreMessage(QtWarningMsg, "Bestätigte Server nicht lesbar: Testschlüsselbund gestört beim Lesen");
        warteAuf(m_speicher->bestaetigen(QStringLiteral("https://a.de")));
        // A failed read of the list is not remembered: the next call tries again and warns again,
        // while the a.de kept in memory still answers.
        QTest::ignoreMessage(QtWarningMsg, "Bestätigte Server nicht lesbar: Testschlüsselbund gestört beim Lesen");
        QVERIFY(warteAuf(m_speicher->bestaetigt(QStringLiteral("https://a.de"))));
        // Writing would work here but must not happen, because the new list would replace a stored
        // one that could not be read.
        QCOMPARE(m_sb->wert(kBestaetigt), std::optional<QString>());

        // Once the keychain answers again, its own list counts.
        m_sb->behebeStoerung();
        QVERIFY(!warteAuf(m_speicher->bestaetigt(QStringLiteral("https://a.de"))));
    }

    // Two writes fail, each with its own warning: first the list set up on first use, then the
    // confirmation of a.de. Neither error reaches the caller, and a.de still counts as confirmed
    // afterwards.
    void schreibfehlerDerBestaetigtenWerdenNurProtokolliert()
    {
        m_sb->stoere(nurSchreiben(), kBestaetigt);
        QTest::ignoreMessage(QtWarningMsg, "Bestätigte Server nicht gespeichert: Testschlüsselbund gestört beim Schreiben");
        QCOMPARE(warteAuf(m_speicher->bestaetigte()), QStringList());
        QTest::ignoreMessage(QtWarningMsg, "Bestätigter Server nicht gespeichert: Testschlüsselbund gestört beim Schreiben");
        warteAuf(m_speicher->bestaetigen(QStringLiteral("a.de")));
        QVERIFY(warteAuf(m_speicher->bestaetigt(QStringLiteral("a.de"))));
    }
};

class SitzungZaehlerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // neu returns the count from before the increase, so two calls give 0 and 1. The listener sees
    // the present 0 at once, because of the last argument, and then 1 and 2.
    void neuZaehltHochUndMeldetEsDenBeobachtern()
    {
        ProviderContainer c;
        QList<int> gesehen;
        auto abo = c.listen(sitzungProvider, [&](int n) { gesehen << n; }, true);
        QCOMPARE(c.read(sitzungProvider.notifier()).neu(), 0);
        QCOMPARE(c.read(sitzungProvider.notifier()).neu(), 1);
        QCOMPARE(gesehen, (QList<int>{0, 1, 2}));
    }
};

QUORVEL_TEST(ServerSpeicherTest)
QUORVEL_TEST(SitzungZaehlerTest)
#include "test_serverspeicher.moc"
