#include "positionentest.h"

#include "core/ui/marke.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/projekte/presentation/positionen_zeilenarten.h"
#include "support/logmitschnitt.h"
#include "support/testmain.h"

#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;
using namespace quorvel::positionen_inhalt;

using Stoerung = PositionenServer::Stoerung;

namespace {

bool konfliktGezeigt(const EditorUmgebung &u, qint64 id)
{
    return finde(QStringLiteral("konflikt-%1").arg(id), u.fenster.get()) != nullptr;
}

// The saves of one line that reached the server, by the line's quantity sent.
QStringList mengenVon(const PositionenServer &server, qint64 id)
{
    QStringList mengen;
    for (const JsonWert &speicherung : server.speicherungen()) {
        const JsonWert satz = speicherung["positionen"][QString::number(id)];
        if (!satz.isNull())
            mengen.append(satz["quantity"].alsJson());
    }
    return mengen;
}

} // namespace

// What becomes of a line's saves when answers come late, get lost or are no answers, and when
// someone else changed the line: every edit is stored once or the user is told.
class PositionenSpeichernTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A second edit of a line waits while the first one is under way; once the first is stored,
    // the second goes out with the stamp the server gave the line, not with the one it was typed
    // on: the user's own save is no change by someone else.
    void zweiteSpeicherungTraegtDenNeuenStand()
    {
        EditorUmgebung u;
        u.zeige();
        QVERIFY(u.zweiteAenderungHinterDerErsten());
        QCOMPARE(u.schlange().anzahlOffen(), 2);

        QVERIFY(u.warteAufSpeicherungen(2));
        QCOMPARE(u.positionen.speicherungen().at(1)["positionen"]["2"]["_stand"].toText(), "s1");
        QVERIFY(u.state().konflikte().isEmpty());
        QVERIFY(!konfliktGezeigt(u, 2));
        QCOMPARE((*u.positionen.zeile(2))["quantity"].alsJson(), "6");
        QVERIFY(!u.state().zeile(2)->ungespeichert);
        QCOMPARE(u.speicherStand().lage, SpeicherLage::gespeichert);
    }

    // The server stored the line, but its answer did not come back as one: the client finds its
    // line on the server and counts the save as done, without a conflict with itself and
    // without storing it twice; the next edit goes out with the new stamp.
    void verloreneAntwortIstKeinKonflikt_data()
    {
        QTest::addColumn<int>("stoerung");
        QTest::newRow("Verbindung abgerissen") << int(Stoerung::abbrechenNachher);
        QTest::newRow("502 nach dem Speichern") << int(Stoerung::fehler502Nachher);
        QTest::newRow("HTML nach dem Speichern") << int(Stoerung::htmlNachher);
    }
    void verloreneAntwortIstKeinKonflikt()
    {
        QFETCH(int, stoerung);
        EditorUmgebung u;
        u.zeige();
        u.positionen.stoerungen = {Stoerung(stoerung)};
        u.tippeIn(QStringLiteral("menge"), 2, QStringLiteral("5"));
        u.uhr.vorspulen(500);
        QVERIFY(warteBis([&] { return u.positionen.speicherungenVon.value(2) == 1; }));
        QVERIFY(warteBis([&] { return u.speicherStand().lage != SpeicherLage::speichert; }));
        u.uhr.vorspulen(5000); // a retry would go out now
        QVERIFY(warteBis([&] { return u.schlange().anzahlOffen() == 0; }));
        QVERIFY(u.warteAufDaten());

        QVERIFY(u.state().konflikte().isEmpty());
        QVERIFY(!konfliktGezeigt(u, 2));
        QCOMPARE(u.positionen.speicherungenVon.value(2), 1);
        QCOMPARE(u.speicherStand().lage, SpeicherLage::gespeichert);
        QVERIFY(!u.state().zeile(2)->ungespeichert);

        u.tippeIn(QStringLiteral("menge"), 2, QStringLiteral("6"));
        u.uhr.vorspulen(500);
        QVERIFY(warteBis([&] { return u.positionen.speicherungenVon.value(2) == 2; }));
        QVERIFY(warteBis([&] { return u.schlange().anzahlOffen() == 0; }));
        QVERIFY(u.state().konflikte().isEmpty());
        QCOMPARE((*u.positionen.zeile(2))["quantity"].alsJson(), "6");
    }

    // The save of a line fails while the line's next edit waits behind it, and the user edits the
    // line once more before the retry: either with the editor still open, or just before the
    // session ends (the editor closes, the user signs in again). The server ends with the last
    // edit; the edit in between is not sent after it.
    void letzteEingabeBleibtNachFehlschlag_data()
    {
        QTest::addColumn<int>("stoerung");
        QTest::addColumn<bool>("neuAnmelden");
        QTest::newRow("502") << int(Stoerung::fehler502Vorher) << false;
        QTest::newRow("401, neu angemeldet") << int(Stoerung::abgemeldet) << true;
    }
    void letzteEingabeBleibtNachFehlschlag()
    {
        QFETCH(int, stoerung);
        QFETCH(bool, neuAnmelden);
        EditorUmgebung u;
        u.server.route("POST", QStringLiteral("/api/v1/auth/login"),
                       FakeServer::Antwort::json(R"({"token":"t0k","user":{"id":1,"name":"Jana","role":"admin"}})"));
        u.server.route("GET", QStringLiteral("/api/v1/version"),
                       FakeServer::Antwort::json(R"({"aktuell":"1.0.0","mindestens":"1.0.0"})"));
        u.zeige();
        u.positionen.stoerungen = {Stoerung(stoerung)};
        QVERIFY(u.zweiteAenderungHinterDerErsten());
        QCOMPARE(u.schlange().anzahlOffen(), 2);
        u.tippeIn(QStringLiteral("menge"), 2, QStringLiteral("7"));
        QVERIFY(warteBis([&] { return u.speicherStand().lage == SpeicherLage::fehler; }));

        if (neuAnmelden) {
            QVERIFY(warteBis([&] { return u.container.read(authControllerProvider).status != AuthStatus::authenticated; }));
            u.fenster.reset();
            warteAuf(u.container.read(authControllerProvider.notifier())
                         .login(QStringLiteral("jana@firma.example"), QStringLiteral("geheim"), u.server.adresse()));
            QCOMPARE(u.container.read(authControllerProvider).status, AuthStatus::authenticated);
        } else {
            u.feld(QStringLiteral("einheit"), 2)->setFocus();
        }
        QVERIFY(warteBis([&] { return u.schlange().anzahlOffen() == 0; }));
        u.uhr.vorspulen(10 * 60000);
        QVERIFY(warteBis([&] { return u.schlange().anzahlOffen() == 0; }));

        QCOMPARE(mengenVon(u.positionen, 2), QStringList({"5", "7"}));
        QCOMPARE((*u.positionen.zeile(2))["quantity"].alsJson(), "7");
        QCOMPARE(u.speicherStand().lage, SpeicherLage::gespeichert);
    }

    // A save takes several requests. Someone else signs in while the second edit of a line looks
    // up the stamp of the first: it does not go out under the other sign-in, and the switch's
    // message counts it.
    void andereAnmeldungMittenImSpeichern()
    {
        EditorUmgebung u;
        u.zeige();
        QVERIFY(u.zweiteAenderungHinterDerErsten());
        const int abrufe = u.positionen.positionenAbrufe();
        u.positionen.ladeVerzoegerung = 500;
        // The first save's answer, the editor's reload and the second save's look-up.
        QVERIFY(warteBis([&] { return u.positionen.positionenAbrufe() == abrufe + 2; }));
        const std::optional<Konto> jana = u.container.read(kontoProvider);
        QVERIFY(jana);
        u.container.read(kontoProvider.notifier()).setze(Konto{jana->server, 2});

        QVERIFY(warteBis([&] { return u.schlange().anzahlOffen() == 0; }));
        QCOMPARE(u.speicherStand().meldung,
                 std::optional<QString>("1 Änderung wurde nicht gespeichert, weil inzwischen ein anderer Benutzer angemeldet ist."));
        u.uhr.vorspulen(10 * 60000);
        QCOMPARE(mengenVon(u.positionen, 2), QStringList({"5"}));
    }

    // The editor went (the page was closed) while a save of a line that someone else had changed
    // was under way: the refusal that comes afterwards is a failed save like any other, with the
    // line's sentence, until the user tries again or lets it go.
    void abgelehntNachDemEndeDesEditors()
    {
        EditorUmgebung u;
        u.zeige();
        u.positionen.aendereFremd(2, QStringLiteral("unit"), JsonWert("Kiste"));
        u.positionen.verzoegerung = 300;
        u.tippeIn(QStringLiteral("menge"), 2, QStringLiteral("5"));
        u.uhr.vorspulen(500);
        QVERIFY(warteBis([&] { return u.positionen.speicherungen().size() == 1; }));
        u.fenster.reset();

        QVERIFY(warteBis([&] { return u.speicherStand().lage == SpeicherLage::fehler; }));
        QCOMPARE(u.speicherStand(), (SpeicherStand{SpeicherLage::fehler, 1,
                                                   QStringLiteral("«Mischpult» wurde inzwischen von jemand anderem geändert."),
                                                   true}));
        QCOMPARE(u.schlange().anzahlOffen(), 1);
        u.uhr.vorspulen(10 * 60000);
        QCOMPARE(u.positionen.speicherungen().size(), 1);
        u.schlange().verwirfGescheiterte();
        QCOMPARE(u.schlange().anzahlOffen(), 0);
        QCOMPARE((*u.positionen.zeile(2))["quantity"].alsJson(), "1");
    }

    // Two lines in conflict; one click on a conflict button hides that conflict line, the focus
    // moves and the same row is drawn again on the way: nothing breaks.
    void zweiKonflikteEinKlick_data()
    {
        QTest::addColumn<QString>("knopf");
        QTest::newRow("Meine Fassung speichern") << QStringLiteral("konflikt-meine-fassung-2");
        QTest::newRow("Neu laden") << QStringLiteral("konflikt-neu-laden-2");
    }
    void zweiKonflikteEinKlick()
    {
        QFETCH(QString, knopf);
        EditorUmgebung u;
        u.zeige();
        u.positionen.aendereFremd(2, QStringLiteral("unit"), JsonWert("Kiste"));
        u.positionen.aendereFremd(3, QStringLiteral("unit"), JsonWert("Koffer"));
        u.tippeIn(QStringLiteral("menge"), 2, QStringLiteral("5"));
        u.tippeIn(QStringLiteral("menge"), 3, QStringLiteral("6"));
        u.feld(QStringLiteral("name"), 5)->setFocus();
        QVERIFY(warteBis([&] { return konfliktGezeigt(u, 2) && konfliktGezeigt(u, 3); }));
        QVERIFY(u.warteAufDaten());

        LogMitschnitt log;
        QWidget *k = finde(knopf, u.fenster.get());
        QVERIFY(k);
        k->setFocus(Qt::TabFocusReason);
        klicke(k);
        QCoreApplication::processEvents();
        QVERIFY(warteBis([&] { return !konfliktGezeigt(u, 2); }));
        QVERIFY(u.warteAufDaten());
        for (const QString &zeile : log.zeilen())
            QVERIFY2(!zeile.contains(u"null receiver"), qPrintable(zeile));
        QVERIFY(u.tabelle()->huelle(2));
        QVERIFY(u.tabelle()->huelle(3));
    }

    // A 2xx whose body is no answer of a save (a proxy's page, nothing at all) is no save: the
    // line keeps its bar, the indicator shows the failure and the queue tries again.
    void unlesbareAntwortIstKeineSpeicherung_data()
    {
        QTest::addColumn<int>("stoerung");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("HTML mit 200") << int(Stoerung::htmlVorher) << "Die Antwort des Servers liess sich nicht lesen (HTTP 200).";
        QTest::newRow("204 ohne Inhalt") << int(Stoerung::leerVorher) << "Der Server hat das Speichern nicht lesbar bestätigt.";
    }
    void unlesbareAntwortIstKeineSpeicherung()
    {
        QFETCH(int, stoerung);
        QFETCH(QString, meldung);
        EditorUmgebung u;
        u.zeige();
        u.positionen.stoerungen = {Stoerung(stoerung)};
        u.tippeIn(QStringLiteral("menge"), 2, QStringLiteral("5"));
        u.uhr.vorspulen(500);
        QVERIFY(warteBis([&] { return u.speicherStand().lage == SpeicherLage::fehler; }));
        QCOMPARE(u.speicherStand().meldung, std::optional<QString>(meldung));
        QVERIFY(!u.speicherStand().endgueltig);
        QVERIFY(u.state().zeile(2)->ungespeichert);
        QVERIFY(u.tabelle()->huelle(2)->rahmen()->zeigtBalken());
        QCOMPARE(u.positionen.speicherungenVon.value(2), 0);

        u.uhr.vorspulen(5000);
        QVERIFY(warteBis([&] { return u.speicherStand().lage == SpeicherLage::gespeichert; }));
        QVERIFY(u.warteAufDaten());
        QCOMPARE(u.positionen.speicherungenVon.value(2), 1);
        QVERIFY(!u.state().zeile(2)->ungespeichert);
    }

    // A poll answered with a proxy's page keeps the lines and what is being typed, says that the
    // list could not be read, and the typed line is saved when its time comes.
    void unlesbareListeBehaeltDieZeilen()
    {
        EditorUmgebung u;
        u.zeige();
        u.tippeIn(QStringLiteral("menge"), 2, QStringLiteral("5"));
        u.positionen.ladeHtml = true;
        QVERIFY(u.neuLaden());
        QVERIFY(u.state().zeilen().contains(2));
        QCOMPARE(u.liste()->leerText(), QString());
        QCOMPARE(u.feld(QStringLiteral("menge"), 2)->text(), "5");
        QCOMPARE(u.feld(QStringLiteral("name"), 3)->text(), "Funkstrecke");
        auto *fehler = finde<Meldung>(QStringLiteral("positionen-ladefehler"), u.fenster.get());
        QVERIFY(fehler && fehler->isVisible());
        QCOMPARE(fehler->text(), "Die Positionen liessen sich nicht neu laden. Die Antwort des Servers liess sich nicht "
                                 "lesen (HTTP 200).");
        speichereBild(u.fenster.get(), QStringLiteral("positionen-ladefehler"));

        u.positionen.ladeHtml = false;
        u.uhr.vorspulen(500);
        QVERIFY(u.warteAufSpeicherungen(1));
        QCOMPARE(mengenVon(u.positionen, 2), QStringList({"5"}));
        QVERIFY(warteBis([&] { return !fehler->isVisible(); }));
    }

    // "Neu laden" takes the other change: what was typed into the line since, and what of the
    // line still waits in the queue, is not sent afterwards.
    void neuLadenSchicktNichtsNach_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::newRow("Klick nach dem Tippen") << QStringLiteral("klick");
        QTest::newRow("Zeitgeber läuft") << QStringLiteral("zeitgeber");
        QTest::newRow("wartender Auftrag") << QStringLiteral("wartend");
    }
    void neuLadenSchicktNichtsNach()
    {
        QFETCH(QString, fall);
        EditorUmgebung u;
        u.zeige();
        u.positionen.aendereFremd(2, QStringLiteral("quantity"), JsonWert(4));
        if (fall == u"wartend") {
            // The line's second save waits behind another line's save that hangs.
            u.positionen.verzoegerung = 300;
            u.tippeIn(QStringLiteral("menge"), 2, QStringLiteral("7"));
            u.uhr.vorspulen(500);
            QVERIFY(warteBis([&] { return u.positionen.speicherungen().size() == 1; }));
            u.positionen.haengen = true;
            u.tippeIn(QStringLiteral("menge"), 3, QStringLiteral("9"));
            u.tippeIn(QStringLiteral("menge"), 2, QStringLiteral("8"));
            u.feld(QStringLiteral("name"), 5)->setFocus();
            QVERIFY(warteBis([&] { return konfliktGezeigt(u, 2); }));
            QCOMPARE(u.schlange().anzahlOffen(), 2);
        } else {
            u.tippeIn(QStringLiteral("menge"), 2, QStringLiteral("7"));
            u.uhr.vorspulen(500);
            QVERIFY(warteBis([&] { return konfliktGezeigt(u, 2); }));
            QVERIFY(u.warteAufDaten());
            u.tippeIn(QStringLiteral("menge"), 2, QStringLiteral("8"));
        }

        if (fall == u"zeitgeber")
            u.state().konfliktNeuLaden();
        else
            klicke(finde(QStringLiteral("konflikt-neu-laden-2"), u.fenster.get()));
        if (fall == u"wartend") {
            QCOMPARE(u.schlange().anzahlOffen(), 1);
            // The other line's save hangs at the server; once the client has reported it, its
            // limit runs out and it is tried again.
            QVERIFY(warteBis([&] { return u.positionen.speicherungen().size() == 2; }));
            u.positionen.haengen = false;
            u.sitzung.zugang.nachziehen(u.server);
            u.uhr.vorspulen(15000);
            QVERIFY(warteBis([&] { return u.speicherStand().lage == SpeicherLage::fehler; }));
            u.uhr.vorspulen(5000);
            QVERIFY(warteBis([&] { return u.positionen.speicherungenVon.value(3) == 1; }));
        }
        u.uhr.vorspulen(500);
        QVERIFY(warteBis([&] { return u.schlange().anzahlOffen() == 0; }));
        QVERIFY(u.warteAufDaten());
        u.uhr.vorspulen(10 * 60000);
        QVERIFY(u.warteAufDaten());

        QCOMPARE(mengenVon(u.positionen, 2), QStringList({"7"}));
        QCOMPARE((*u.positionen.zeile(2))["quantity"].alsJson(), "4");
        QCOMPARE(u.feld(QStringLiteral("menge"), 2)->text(), "4");
        QVERIFY(!u.state().zeile(2)->ungespeichert);
        QVERIFY(!konfliktGezeigt(u, 2));
    }
};

QUORVEL_TEST(PositionenSpeichernTest)
#include "test_positionen_speichern.moc"
