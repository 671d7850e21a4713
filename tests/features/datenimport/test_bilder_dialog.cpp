/*
 * Tests the dialog that fetches a run's images in portions, and that the token it sends leaves no
 * trace. BilderUmgebung queues server answers in a shared script, opens the dialog over a page and
 * reads its labels, bar and buttons. The dialog asks again after an answer until none are open, a
 * call fails or progress stops; with the queue empty the next request hangs, which holds the
 * dialog in a state that can be checked. Answers therefore have to be queued before the request
 * that should get them.
 */
#include "core/providers/provider.h"
#include "core/ui/knopf.h"
#include "features/datenimport/presentation/import_inhalt.h"
#include "support/apitest.h"
#include "support/fakeserver.h"
#include "support/testmain.h"
#include "support/warte.h"
#include "support/widgets.h"
#include "support/zugang.h"

#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

const QString kBilderPfad = QStringLiteral("/api/v1/import/laeufe/3/bilder");

// The answers the server gives to the portions in turn; after the last one it hangs.
struct BilderSkript
{
    // Taken from the front, one per request. koerper grows with every request, also one that then
    // hangs, so its size is the number of requests.
    QList<Antwort> antworten;
    QList<QByteArray> koerper;
};

// A page in a window, the import's providers over a fake server, and the dialog opened over
// the page as the import page opens it.
struct BilderUmgebung
{
    BilderUmgebung() : zugang(server), skript(std::make_shared<BilderSkript>())
    {
        zugang.ueberschreibe(container);
        // The route holds its own share of the script, because the server is destroyed after the
        // skript member and may still call the handler.
        server.route("POST", kBilderPfad, [s = skript](const FakeServer::Anfrage &a) {
            s->koerper.append(a.body);
            return s->antworten.isEmpty() ? Antwort::haengen() : s->antworten.takeFirst();
        });
        fenster.resize(900, 800);
        seite = new QWidget(&fenster);
        seite->resize(fenster.size());
        fenster.show();
        (void)QTest::qWaitForWindowExposed(&fenster);
    }

    void antworte(std::initializer_list<QByteArray> json)
    {
        for (const QByteArray &j : json)
            skript->antworten.append(Antwort::json(j));
    }

    QDialog *oeffne(qint64 offen, std::optional<QString> token)
    {
        // The 3 has to match the run in kBilderPfad, or the scripted route is never asked.
        lauf.emplace(starte(import_inhalt::zeigeBilderDialog(seite, 3, offen, std::move(token))));
        dialog = findeDialog(QStringLiteral("bilder-dialog"));
        return dialog;
    }

    // This and the progress read the label or bar without a null check, so the dialog must be
    // open.
    QString stand() const { return finde<QLabel>(QStringLiteral("bilder-stand"), dialog)->text(); }
    int fortschritt() const { return finde<QProgressBar>(QStringLiteral("bilder-fortschritt"), dialog)->value(); }
    // Gives null while the field is not shown; the tests use that, here and for the start button,
    // as the sign that it is hidden.
    QLineEdit *tokenFeld() const { return finde<QLineEdit>(QStringLiteral("bilder-token"), dialog); }
    QWidget *starten() const { return finde(QStringLiteral("bilder-starten"), dialog); }
    QAbstractButton *schliessen() const { return finde<QAbstractButton>(QStringLiteral("bilder-schliessen"), dialog); }
    QStringList fehlerZeilen() const
    {
        auto *liste = finde<QLabel>(QStringLiteral("bilder-fehler"), dialog);
        // No label means no errors. Splitting an empty text would instead give one empty line and
        // a count of 1.
        return liste ? liste->text().split(u'\n') : QStringList();
    }
    int anfragen() const { return int(skript->koerper.size()); }

    // Members are destroyed from the bottom up: the run first, then the window with page and
    // dialog, and only then the providers and the server they talk to.
    FakeServer server;
    ApiZugang zugang;
    ProviderContainer container;
    std::shared_ptr<BilderSkript> skript;
    QWidget fenster;
    QWidget *seite = nullptr;
    QPointer<QDialog> dialog;
    std::optional<Lauf<void>> lauf;
};

// Notes when a widget is drawn for the first time.
class Zeichenzeuge : public QObject
{
public:
    // Atomic because the server's handler reads it while the event filter sets it.
    std::atomic<bool> gezeichnet = false;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            gezeichnet = true;
        // False passes the event on, so watching does not keep the dialog from being drawn.
        return false;
    }
};

// Both ends are included: 16 to 23 gives 8 entries, and a range with bis below von gives an empty
// list.
QByteArray fehlerListe(int von, int bis)
{
    QStringList namen;
    for (int i = von; i <= bis; ++i)
        namen.append(QStringLiteral("\"Artikel %1: kein Bild\"").arg(i));
    return "[" + namen.join(u',').toUtf8() + "]";
}

} // namespace

class BilderDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Opened with 10 open images and a token: loading starts without a click, and each answer
    // shows its counts until the next one comes.
    void mitTokenLaedtOhneKlick_data()
    {
        // The bar runs to 1000, from the share done: 6 of 10 open gives 400, 6 of 12 open gives
        // 500. An answer without gesamt keeps the known total, and one without offen counts as
        // nothing left.
        QTest::addColumn<QList<QByteArray>>("antworten");
        QTest::addColumn<QString>("stand");
        QTest::addColumn<int>("fortschritt");
        QTest::addColumn<bool>("fertig");

        QTest::newRow("vor der ersten antwort")
            << QList<QByteArray>{} << "0 von 10 Bildern erledigt – Bilder werden geladen …" << 0 << false;
        QTest::newRow("erste portion ohne meldung")
            << QList<QByteArray>{R"({"offen":6,"gesamt":10})"} << "4 von 10 Bildern erledigt" << 400 << false;
        QTest::newRow("mit meldung") << QList<QByteArray>{R"({"geladen":4,"offen":6,"gesamt":12,"meldung":"Portion 1"})"}
                                     << "6 von 12 Bildern erledigt – Portion 1" << 500 << false;
        QTest::newRow("ohne gesamt bleibt es bei 10")
            << QList<QByteArray>{R"({"offen":7})"} << "3 von 10 Bildern erledigt" << 300 << false;
        QTest::newRow("fertig") << QList<QByteArray>{R"({"offen":6,"gesamt":10})",
                                                     R"({"offen":0,"gesamt":10,"meldung":"Alle Bilder geladen."})"}
                                << "10 von 10 Bildern erledigt – Alle Bilder geladen." << 1000 << true;
        QTest::newRow("ohne offen ist fertig")
            << QList<QByteArray>{R"({"gesamt":10})"} << "10 von 10 Bildern erledigt" << 1000 << true;
    }

    // The loop starts only once the dialog stands on the screen: made but not yet shown, it
    // asks nothing; the first call comes after its first drawing, without a click.
    void ersteAnfrageNachDemZeichnen()
    {
        BilderUmgebung u;
        // -1 means not asked yet, 0 asked before the first drawing, 1 asked after it. Only the
        // first request sets it.
        auto gezeichnetBeimAbruf = std::make_shared<std::atomic<int>>(-1);
        Zeichenzeuge zeuge;
        // Run 4 has its own route, so the scripted answers for run 3 play no part.
        u.server.route("POST", QStringLiteral("/api/v1/import/laeufe/4/bilder"),
                       [&zeuge, gezeichnetBeimAbruf](const FakeServer::Anfrage &) {
                           if (*gezeichnetBeimAbruf < 0)
                               *gezeichnetBeimAbruf = zeuge.gezeichnet ? 1 : 0;
                           return Antwort::json(R"({"offen":0,"gesamt":10})");
                       });
        auto *dialog = new BilderDialog(4, 10, QStringLiteral("tok"), u.seite);
        dialog->installEventFilter(&zeuge);
        // Long enough for a request sent too early to reach the server and change the -1.
        QTest::qWait(150);
        QCOMPARE(int(*gezeichnetBeimAbruf), -1);

        dialog->open();
        QVERIFY(warteBis([&] { return *gezeichnetBeimAbruf >= 0; }));
        QCOMPARE(int(*gezeichnetBeimAbruf), 1);
        // The dialog was made directly and not by oeffne, so the helpers have to be told which one
        // to search.
        u.dialog = dialog;
        QVERIFY(warteBis([&] { return u.schliessen()->text() == QStringLiteral("Schliessen"); }));
        dialog->removeEventFilter(&zeuge);
        delete dialog;
    }

    void mitTokenLaedtOhneKlick()
    {
        QFETCH(QList<QByteArray>, antworten);
        QFETCH(QString, stand);
        QFETCH(int, fortschritt);
        QFETCH(bool, fertig);

        BilderUmgebung u;
        for (const QByteArray &j : antworten)
            u.skript->antworten.append(Antwort::json(j));
        QVERIFY(u.oeffne(10, QStringLiteral("tok")));
        if (fertig) {
            QVERIFY(warteBis([&] { return u.schliessen()->text() == QStringLiteral("Schliessen"); }));
            // Lets requests still under way arrive before counting; otherwise one sent after the
            // last answer could be missed.
            u.zugang.nachziehen(u.server);
            QCOMPARE(u.anfragen(), antworten.size());
        } else {
            // The answers so far are in, the next call waits.
            QVERIFY(warteBis([&] { return u.anfragen() == antworten.size() + 1; }));
            QVERIFY(warteBis([&] { return u.stand() == stand; }));
            QCOMPARE(u.schliessen()->text(), QStringLiteral("Später"));
        }
        QCOMPARE(u.stand(), stand);
        QCOMPARE(u.fortschritt(), fortschritt);
        QCOMPARE(u.skript->koerper.first(), QByteArray(R"({"token":"tok"})"));
        // With a token given, the field and the start button stay hidden.
        QVERIFY(!u.tokenFeld());
        QVERIFY(!u.starten());
        // The text follows the newest total too: the row that reports 12 in its answer expects 12
        // although the dialog was opened with 10.
        QCOMPARE(finde<QLabel>(QStringLiteral("bilder-text"), u.dialog)->text(),
                 (antworten.size() == 1 && stand.contains(QLatin1String("von 12")) ? QStringLiteral("12") : QStringLiteral("10"))
                     + QStringLiteral(" Artikel haben in Rentman ein Bild. Quorvel lädt sie in kleinen Portionen nach, "
                                      "damit Rentman nicht bremst."));
        QCOMPARE(u.zugang.abgemeldet, 0);
    }

    void zwanzigFehlerUndDerRestGezaehlt()
    {
        BilderUmgebung u;
        // 15 and 8 errors make 23. The dialog lists 20 and sums up the other 3 in a last line,
        // hence 21 lines.
        u.antworte({R"({"offen":5,"gesamt":30,"fehler":)" + fehlerListe(1, 15) + "}",
                    R"({"offen":0,"gesamt":30,"fehler":)" + fehlerListe(16, 23) + "}"});
        QVERIFY(u.oeffne(30, QStringLiteral("tok")));
        QVERIFY(warteBis([&] { return u.schliessen()->text() == QStringLiteral("Schliessen"); }));
        const QStringList zeilen = u.fehlerZeilen();
        QCOMPARE(zeilen.size(), 21);
        QCOMPARE(zeilen.first(), QStringLiteral("\u26A0\uFE0E Artikel 1: kein Bild"));
        QCOMPARE(zeilen.at(19), QStringLiteral("\u26A0\uFE0E Artikel 20: kein Bild"));
        QCOMPARE(zeilen.last(), QStringLiteral("… und 3 weitere"));
        QTest::qWait(20); // the dialog follows its content's height
        speichereBild(u.dialog, QStringLiteral("import-bilder-fertig"));
    }

    void falscherTokenUndDannDerRichtige()
    {
        BilderUmgebung u;
        u.antworte({R"({"offen":6,"gesamt":10,"fehler":["Box A: 404","Box B: 404"],"meldung":"Weiter"})"});
        u.skript->antworten.append(Antwort::fehler(401, QStringLiteral("unauthorized")));
        QVERIFY(u.oeffne(10, QStringLiteral("alt")));
        QVERIFY(warteBis([&] { return u.starten() != nullptr; }));
        // The refused call changes only the message: the count from the portion before it stays,
        // and so do its two errors.
        QCOMPARE(u.stand(), QStringLiteral("4 von 10 Bildern erledigt – Bitte erneut anmelden."));
        QCOMPARE(u.tokenFeld()->text(), QStringLiteral("alt"));
        QVERIFY(u.tokenFeld()->isEnabled());
        QCOMPARE(u.tokenFeld()->echoMode(), QLineEdit::Password);
        QCOMPARE(u.tokenFeld()->displayText(), QStringLiteral("•••"));
        QVERIFY(u.starten()->isEnabled());
        QCOMPARE(u.fehlerZeilen().size(), 2);
        QCOMPARE(u.schliessen()->text(), QStringLiteral("Später"));
        QTest::qWait(20);
        speichereBild(u.dialog, QStringLiteral("import-bilder-fehler"));

        // The corrected token goes on from where it was, with Return in the field.
        u.antworte({R"({"offen":0,"gesamt":10,"fehler":["Box C: 404"]})"});
        u.tokenFeld()->selectAll();
        u.tokenFeld()->setFocus();
        // The blanks around the token are cut before sending, as the body checked below shows. The
        // selection above makes the typing replace the old token.
        tippe(u.tokenFeld(), QStringLiteral(" neu "));
        QTest::keyClick(u.tokenFeld(), Qt::Key_Return);
        QVERIFY(warteBis([&] { return u.schliessen()->text() == QStringLiteral("Schliessen"); }));
        QCOMPARE(u.skript->koerper.last(), QByteArray(R"({"token":"neu"})"));
        // The portion that worked, the refused call and the one with the new token; nothing is
        // repeated from the start.
        QCOMPARE(u.anfragen(), 3);
        QCOMPARE(u.stand(), QStringLiteral("10 von 10 Bildern erledigt"));
        // Errors are collected across the restart, in the order they came.
        QCOMPARE(u.fehlerZeilen(), QStringList({QStringLiteral("\u26A0\uFE0E Box A: 404"), QStringLiteral("\u26A0\uFE0E Box B: 404"),
                                               QStringLiteral("\u26A0\uFE0E Box C: 404")}));
        QVERIFY(!u.tokenFeld());
        QVERIFY(!u.starten());
    }

    void ohneTokenWartetDerDialog()
    {
        BilderUmgebung u;
        QVERIFY(u.oeffne(10, std::nullopt));
        QVERIFY(warteBis([&] { return u.tokenFeld() && u.tokenFeld()->hasFocus(); }));
        QCOMPARE(u.tokenFeld()->text(), QString());
        QCOMPARE(u.stand(), QStringLiteral("0 von 10 Bildern erledigt"));
        QCOMPARE(u.fortschritt(), 0);
        QVERIFY(u.starten()->isEnabled());
        // Every stop of the Tab key is named for screen readers.
        QCOMPARE(stummeStopps(u.dialog).join(u';'), QString());
        QCOMPARE(u.tokenFeld()->accessibleName(), QStringLiteral("Rentman-API-Token"));
        speichereBild(u.dialog, QStringLiteral("import-bilder-wartet"));

        // Empty or blank starts nothing, with the button or with Return.
        klicke(u.starten());
        tippe(u.tokenFeld(), QStringLiteral("   "));
        klicke(u.starten());
        QTest::keyClick(u.tokenFeld(), Qt::Key_Return);
        // Gives any request started by mistake time to arrive, so that the count of 0 means
        // something.
        u.zugang.nachziehen(u.server);
        QCOMPARE(u.anfragen(), 0);

        // The delay leaves time to see the disabled controls before the answer comes.
        u.skript->antworten.append(Antwort::json(R"({"offen":4,"gesamt":10})").verzoegert(200));
        // The three blanks typed earlier are still in the field; the token is sent without them.
        tippe(u.tokenFeld(), QStringLiteral("tok"));
        klicke(u.starten());
        QVERIFY(warteBis([&] { return u.anfragen() == 1; }));
        QCOMPARE(u.skript->koerper.first(), QByteArray(R"({"token":"tok"})"));
        // While it loads, the field and the button are disabled and a second start does nothing.
        QVERIFY(!u.tokenFeld()->isEnabled());
        QVERIFY(!u.starten()->isEnabled());
        QCOMPARE(u.stand(), QStringLiteral("0 von 10 Bildern erledigt – Bilder werden geladen …"));
        QVERIFY(warteBis([&] { return u.stand() == QStringLiteral("6 von 10 Bildern erledigt"); }));
        QVERIFY(warteBis([&] { return u.anfragen() == 2; }));
    }

    // Closing while a call runs: the dialog goes at once, the answer is dropped and nothing
    // more is asked. A click beside it does not close it.
    void schliessenWaehrendEinerAnfrage_data()
    {
        // Three ways close the dialog itself; the last destroys the page below it, so the dialog
        // may be gone at once.
        QTest::addColumn<QString>("wie");
        QTest::newRow("Später") << "später";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("Fenster schliessen") << "schliessen";
        QTest::newRow("Seite weg") << "zerstört";
    }

    void schliessenWaehrendEinerAnfrage()
    {
        QFETCH(QString, wie);
        BilderUmgebung u;
        u.skript->antworten.append(Antwort::json(R"({"offen":6,"gesamt":10})").verzoegert(300));
        // Ready for a second request that must not come. If the loop went on after closing, it
        // would take this answer and the count would be 2.
        u.antworte({R"({"offen":0,"gesamt":10})"});
        QVERIFY(u.oeffne(10, QStringLiteral("tok")));
        QVERIFY(warteBis([&] { return u.anfragen() == 1; }));

        klicke(finde(QStringLiteral("abdunkelung"), &u.fenster));
        QVERIFY(u.dialog->isVisible());

        // A guarded pointer, because the dialog can be deleted by the step below or later with the
        // dropped answer; it turns null then.
        const QPointer<QDialog> dialog = u.dialog;
        if (wie == QLatin1String("später"))
            klicke(u.schliessen());
        else if (wie == QLatin1String("escape"))
            QTest::keyClick(dialog, Qt::Key_Escape);
        else if (wie == QLatin1String("schliessen"))
            dialog->close();
        else
            delete u.seite;
        QVERIFY(!dialog || !dialog->isVisible());
        // The coroutine that opened the dialog has to end as well, without waiting for the delayed
        // answer.
        QVERIFY(warteBis([&] { return u.lauf->fertig(); }));
        // The answer arrives and is dropped; the closed dialog goes with it.
        QVERIFY(warteBis([&] { return !dialog; }, 3000));
        QTest::qWait(100);
        u.zugang.nachziehen(u.server);
        QCOMPARE(u.anfragen(), 1);
    }

    // A server that keeps answering the same number open (images it cannot fetch) is not asked
    // again and again: after two answers without progress the loop stops as after a failure.
    void ohneFortschrittEndetDieSchleife()
    {
        BilderUmgebung u;
        // Far more answers than needed, so the stop comes from the dialog and not from an empty
        // queue.
        for (int i = 0; i < 20; ++i)
            u.antworte({R"({"offen":5,"gesamt":10,"fehler":["Box: kein Bild"],"meldung":"5 Bilder fehlen noch"})"});
        QVERIFY(u.oeffne(10, QStringLiteral("tok")));
        QVERIFY(warteBis([&] { return u.starten() != nullptr; }));
        u.zugang.nachziehen(u.server);
        // The first answer is progress, from 10 open to 5; the second and third repeat the 5 and
        // end the loop. Each brings one error, hence three lines below.
        QCOMPARE(u.anfragen(), 3);
        QCOMPARE(u.stand(), QStringLiteral("5 von 10 Bildern erledigt – 5 Bilder fehlen noch"));
        QCOMPARE(u.fehlerZeilen().size(), 3);
        QCOMPARE(u.tokenFeld()->text(), QStringLiteral("tok"));
        QVERIFY(u.starten()->isEnabled());
        QCOMPARE(u.schliessen()->text(), QStringLiteral("Später"));
    }
};

// The Rentman token is typed or handed over and sent in the body of the call: it reaches no
// log line, no setting, no keychain entry and no file.
class BilderTokenTest : public QObject
{
    Q_OBJECT

    static QStringList &protokoll()
    {
        // Static because Qt's message handler is a plain function pointer and cannot carry an
        // object with it.
        static QStringList zeilen;
        return zeilen;
    }

    static void schreibeMit(QtMsgType, const QMessageLogContext &, const QString &text) { protokoll().append(text); }

private Q_SLOTS:
    void tokenBleibtImFeld()
    {
        const QString token = QStringLiteral("rentman-geheim-4711");
        QTemporaryDir heim;
        QVERIFY(heim.isValid());
        // These decide where settings, data, caches and temporary files go. They point into the
        // temporary folder before the dialog is made, so whatever it writes can be searched
        // afterwards.
        const QByteArrayList variablen{"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                                       "TMPDIR"};
        QHash<QByteArray, QByteArray> vorher;
        for (const QByteArray &v : variablen) {
            vorher.insert(v, qgetenv(v));
            const QString ordner = heim.filePath(QString::fromLatin1(v));
            QDir().mkpath(ordner);
            qputenv(v, ordner.toUtf8());
        }
        protokoll().clear();
        // Keeps the earlier handler to put it back later; until then messages go to the list.
        const QtMessageHandler alt = qInstallMessageHandler(&BilderTokenTest::schreibeMit);
        {
            // The inner block destroys window and dialog while messages are still collected, so
            // what is logged on closing is searched too.
            BilderUmgebung u;
            // Covers three outcomes with the same token: a portion that works, a refusal, and a
            // server error after a second start by click.
            u.antworte({R"({"offen":6,"gesamt":10,"meldung":"Portion 1"})"});
            u.skript->antworten.append(Antwort::fehler(401, QStringLiteral("unauthorized")));
            u.skript->antworten.append(Antwort::fehler(500, QStringLiteral("server_error"), {QStringLiteral("Kaputt")}));
            QVERIFY(u.oeffne(10, token));
            QVERIFY(warteBis([&] { return u.starten() != nullptr; }));
            klicke(u.starten());
            QVERIFY(warteBis([&] { return u.anfragen() == 3 && u.starten() && u.starten()->isEnabled(); }));
            // Shows that the token really was sent again, without which the searches below would
            // prove little.
            QCOMPARE(u.skript->koerper.last(), "{\"token\":\"" + token.toUtf8() + "\"}");
            for (const QString &wert : u.zugang.schluesselbund->alleWerte())
                QVERIFY(!wert.contains(token));
            klicke(u.schliessen());
            QVERIFY(warteBis([&] { return u.lauf->fertig(); }));
        }
        // Put back before the list is searched, so that output from the checks is not added to it
        // meanwhile.
        qInstallMessageHandler(alt);
        for (const QByteArray &v : variablen)
            qputenv(v, vorher.value(v));

        for (const QString &zeile : protokoll())
            QVERIFY2(!zeile.contains(token), qPrintable(zeile));
        QVERIFY(!QSettings().allKeys().contains(token));
        // Hidden files and subfolders are included, since settings and caches often lie in such
        // places.
        QDirIterator dateien(heim.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (dateien.hasNext()) {
            QFile datei(dateien.next());
            QVERIFY(datei.open(QIODevice::ReadOnly));
            QVERIFY2(!datei.readAll().contains(token.toUtf8()), qPrintable(datei.fileName()));
        }
    }
};

QUORVEL_TEST(BilderDialogTest)
QUORVEL_TEST(BilderTokenTest)
#include "test_bilder_dialog.moc"
