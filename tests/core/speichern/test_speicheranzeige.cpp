/*
 * Runs the save indicator, the leave dialog and the undo key against a real Warteschlange whose
 * jobs sleep on a FakeUhr or throw an ApiException instead of calling a server. A test hands jobs
 * to the queue, moves the clock by hand and compares the indicator's visible parts as one string.
 * The dialog tests start a coroutine, find the dialog it opened, press a key or button and then
 * collect the coroutine's answer. The fixtures build clock, container and widgets in that order
 * and tear them down in reverse, so no widget outlives the container it was given.
 */
#include "core/api/apiexception.h"
#include "core/speichern/rueckgaengig.h"
#include "core/speichern/offene_eingabe.h"
#include "core/speichern/speicheranzeige.h"
#include "core/speichern/verlassen_dialog.h"
#include "core/speichern/warteschlange.h"
#include "core/storage/storage_providers.h"
#include "support/fakeuhr.h"
#include "support/testmain.h"
#include "support/warte.h"
#include "support/widgets.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// A save that takes `ms` on the FakeUhr and then fails with `fehler`, when given.
QCoro::Task<> anzeigeSpeichern(qint64 ms, std::optional<ApiException> fehler)
{
    // With 0 ms nothing suspends, so the job has already succeeded or failed when melde returns.
    // Many tests compare right after melde and rely on this.
    if (ms > 0)
        co_await schlafe(ms);
    // Thrown inside a coroutine, the exception is kept in the task and rethrown to whoever awaits
    // it, so the queue meets it like a failed request.
    if (fehler)
        throw *fehler;
}

// The id is part of the key, so two jobs with the same id count as versions of one thing. The
// lambda holds copies of both values because the queue may run it again later; each run behaves
// the same.
AuftragPtr anzeigeAuftrag(qint64 id, qint64 ms, std::optional<ApiException> fehler = std::nullopt)
{
    return neuerAuftrag({QStringLiteral("position"), id}, [ms, fehler] { return anzeigeSpeichern(ms, fehler); });
}

// What the indicator shows: the visible texts in order, "(Kreis)" for the spinner and "(Symbol)"
// for the check or error mark.
QString sichtbar(QWidget *anzeige)
{
    // A part that finde does not return adds nothing, so an idle indicator gives an empty string.
    QStringList teile;
    if (finde(QStringLiteral("speicher-kreis"), anzeige))
        teile.append(QStringLiteral("(Kreis)"));
    if (finde(QStringLiteral("speicher-symbol"), anzeige))
        teile.append(QStringLiteral("(Symbol)"));
    // This list fixes the order, not the layout. A refused change reads "(Symbol)|Nicht
    // gespeichert · |Erneut versuchen|Verwerfen"; the " · " belongs to the text label and is there
    // only when links follow.
    for (const char *schluessel : {"speicher-text", "speicher-nochmal", "speicher-verwerfen"}) {
        if (auto *w = finde(QString::fromLatin1(schluessel), anzeige))
            teile.append(angezeigterText(w));
    }
    return teile.join(u'|');
}

} // namespace

// Each test function gets a fresh clock, queue and indicator, because QtTest calls init before and
// cleanup after every one.
class SpeicherAnzeigeTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeUhr> m_uhr;
    std::unique_ptr<ProviderContainer> m_container;
    std::unique_ptr<QWidget> m_fenster;
    // Owned by m_fenster as its Qt child: valid from init until cleanup resets the window, and not
    // to be deleted by hand.
    SpeicherAnzeige *m_anzeige = nullptr;

    Warteschlange &schlange() { return m_container->read(warteschlangeProvider.notifier()); }

private Q_SLOTS:
    void init()
    {
        m_uhr = std::make_unique<FakeUhr>();
        m_container = std::make_unique<ProviderContainer>();
        m_fenster = std::make_unique<QWidget>();
        auto *spalte = new QVBoxLayout(m_fenster.get());
        m_anzeige = new SpeicherAnzeige(m_fenster.get(), *m_container);
        spalte->addWidget(m_anzeige);
        m_fenster->resize(420, 60);
        // Qt counts a child as visible only when its window is shown too, so the window must be up
        // before a test looks at the indicator or clicks in it.
        m_fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_fenster.get()));
    }
    void cleanup()
    {
        // The window goes first and takes the indicator with it, since the indicator was given the
        // container by reference.
        m_fenster.reset();
        m_container.reset();
        m_uhr.reset();
    }

    void ruhigZeigtNichts() { QCOMPARE(sichtbar(m_anzeige), ""); }

    // While a page holds input it saves by itself and has not saved, the queue's "Gespeichert"
    // does not stand beside it; it comes back when the page has nothing unsaved.
    void gespeichertNichtNebenOffenerEingabe()
    {
        schlange().melde(anzeigeAuftrag(1, 0));
        QVERIFY(warteBis([&] { return sichtbar(m_anzeige) == u"(Symbol)|Gespeichert"; }));
        OffeneEingabe &eingabe = m_container->read(offeneEingabeProvider.notifier());
        // The address of this local stands for the page; the second call must pass the same
        // address to take back what the first one reported.
        const int seite = 0;
        eingabe.melde(&seite, true);
        QCOMPARE(sichtbar(m_anzeige), "");
        eingabe.melde(&seite, false);
        QCOMPARE(sichtbar(m_anzeige), "(Symbol)|Gespeichert");
    }

    void kreisErstNach300Millisekunden()
    {
        schlange().melde(anzeigeAuftrag(1, 1000));
        QCOMPARE(sichtbar(m_anzeige), "");
        // One millisecond short of the limit, so that the next single step shows the exact point
        // at which the spinner appears.
        m_uhr->vorspulen(299);
        QCOMPARE(sichtbar(m_anzeige), "");
        m_uhr->vorspulen(1);
        QCOMPARE(sichtbar(m_anzeige), "(Kreis)|Speichert …");
        schlange().melde(anzeigeAuftrag(2, 10)); // still saving: the spinner stays
        QCOMPARE(sichtbar(m_anzeige), "(Kreis)|Speichert …");
        // The first job ends at 1000 ms and the second then needs 10 more. 300 have passed, so 710
        // is just enough for both.
        m_uhr->vorspulen(710);
        QCOMPARE(sichtbar(m_anzeige), "(Symbol)|Gespeichert");
        speichereBild(m_anzeige, QStringLiteral("speicheranzeige-gespeichert"));

        // The next save waits 300 ms again.
        schlange().melde(anzeigeAuftrag(3, 500));
        m_uhr->vorspulen(200);
        // The new save has already removed the old "Gespeichert", although its own spinner is not
        // due yet.
        QCOMPARE(sichtbar(m_anzeige), "");
        m_uhr->vorspulen(100);
        QCOMPARE(sichtbar(m_anzeige), "(Kreis)|Speichert …");
        speichereBild(m_anzeige, QStringLiteral("speicheranzeige-speichert"));
    }

    void schnellesSpeichernOhneKreis()
    {
        schlange().melde(anzeigeAuftrag(1, 250));
        m_uhr->vorspulen(250);
        QCOMPARE(sichtbar(m_anzeige), "(Symbol)|Gespeichert");
        // The job was done at 250 ms. Going well past 300 shows that no late spinner appears and
        // that "Gespeichert" does not fade with time.
        m_uhr->vorspulen(1000);
        QCOMPARE(sichtbar(m_anzeige), "(Symbol)|Gespeichert");
    }

    void fehlerMitErneutVersuchen()
    {
        // A lost connection can heal, so only the retry link is offered; the reason is in the
        // tooltip.
        schlange().melde(anzeigeAuftrag(1, 0, ApiException(0, QStringLiteral("network_error"))));
        QCOMPARE(sichtbar(m_anzeige), "(Symbol)|Nicht gespeichert · |Erneut versuchen");
        QCOMPARE(m_anzeige->toolTip(), "Keine Verbindung zum Server möglich.");
        speichereBild(m_anzeige, QStringLiteral("speicheranzeige-fehler"));

        // "Erneut versuchen" sends at once: here the same failing job again.
        int versuche = 0;
        // This job has the key of the failed one and takes its place. It runs at once, with the
        // clock standing still, and its success clears the tooltip.
        schlange().melde(neuerAuftrag({QStringLiteral("position"), 1}, [&versuche] {
            ++versuche;
            return anzeigeSpeichern(0, std::nullopt);
        }));
        QCOMPARE(versuche, 1);
        QCOMPARE(sichtbar(m_anzeige), "(Symbol)|Gespeichert");
        QCOMPARE(m_anzeige->toolTip(), "");
    }

    void erneutVersuchenKlickt()
    {
        int versuche = 0;
        schlange().melde(neuerAuftrag({QStringLiteral("position"), 1}, [&versuche] {
            ++versuche;
            const ApiException fehler(0, QStringLiteral("network_error"));
            // The counter is raised before this choice, so run 1 fails and run 2 succeeds. The
            // clock does not move, which leaves the click as the only cause of run 2.
            return anzeigeSpeichern(0, versuche == 1 ? std::optional(fehler) : std::nullopt);
        }));
        QCOMPARE(versuche, 1);
        klicke(finde(QStringLiteral("speicher-nochmal"), m_anzeige));
        QCOMPARE(versuche, 2);
        QCOMPARE(sichtbar(m_anzeige), "(Symbol)|Gespeichert");
    }

    void abgelehntesVerwerfen()
    {
        // A refusal with 422 is final, so "Verwerfen" joins the retry link and the server's own
        // message becomes the tooltip.
        const ApiException ungueltig(422, QStringLiteral("validation"), {QStringLiteral("Menge ungültig.")});
        schlange().melde(anzeigeAuftrag(1, 0, ungueltig));
        QCOMPARE(sichtbar(m_anzeige), "(Symbol)|Nicht gespeichert · |Erneut versuchen|Verwerfen");
        QCOMPARE(m_anzeige->toolTip(), "Menge ungültig.");
        speichereBild(m_anzeige, QStringLiteral("speicheranzeige-abgelehnt"));
        klicke(finde(QStringLiteral("speicher-verwerfen"), m_anzeige));
        QCOMPARE(sichtbar(m_anzeige), "");
        QCOMPARE(schlange().anzahlOffen(), 0);
    }

    void nachServerwechselOhneLinks()
    {
        schlange().melde(anzeigeAuftrag(1, 0, ApiException(0, QStringLiteral("network_error"))));
        // The new session drops the failed job. With nothing left to retry or discard, the text
        // stands without links and without the " · ".
        m_container->read(sitzungProvider.notifier()).neu();
        QCOMPARE(sichtbar(m_anzeige), "(Symbol)|Nicht gespeichert");
        QCOMPARE(m_anzeige->toolTip(),
                 "1 Änderung wurde nicht gespeichert, weil ihr euch an einem anderen Server angemeldet habt.");
    }
};

// Covers two layers: zeigeVerlassenDialog only reports which answer was given, while
// darfGehenMitWarteschlange acts on the queue and returns whether the page may be left.
class VerlassenDialogTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeUhr> m_uhr;
    std::unique_ptr<ProviderContainer> m_container;
    std::unique_ptr<QWidget> m_seite;

    Warteschlange &schlange() { return m_container->read(warteschlangeProvider.notifier()); }

    // Read at each run of the first job, not when the job is made, so a test can flip it to let
    // the next retry succeed.
    bool m_kaputt = true;
    int m_versuche = 0;

    // Two jobs that wait: the first fails (and blocks the second) while m_kaputt holds.
    void zweiWarten()
    {
        schlange().melde(neuerAuftrag({QStringLiteral("position"), 1}, [this] {
            ++m_versuche;
            const ApiException fehler(0, QStringLiteral("network_error"));
            return anzeigeSpeichern(0, m_kaputt ? std::optional(fehler) : std::nullopt);
        }));
        schlange().melde(anzeigeAuftrag(2, 0)); // retries the first at once
        // The first job ran once on its own melde and once more when the second arrived. Tests
        // that use this helper count attempts from 2.
        QCOMPARE(schlange().anzahlOffen(), 2);
        QCOMPARE(m_versuche, 2);
    }

private Q_SLOTS:
    void init()
    {
        // QtTest uses one object for all functions of the class, so plain members keep their
        // values until they are reset here.
        m_kaputt = true;
        m_versuche = 0;
        m_uhr = std::make_unique<FakeUhr>();
        m_container = std::make_unique<ProviderContainer>();
        m_seite = std::make_unique<QWidget>();
        m_seite->resize(700, 500);
        m_seite->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_seite.get()));
    }
    void cleanup()
    {
        m_seite.reset();
        m_container.reset();
        m_uhr.reset();
    }

    void titelUndEscape_data()
    {
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<QString>("titel");
        QTest::newRow("eine") << 1 << "1 Änderung noch nicht gespeichert";
        QTest::newRow("zwei") << 2 << "2 Änderungen noch nicht gespeichert";
    }
    void titelUndEscape()
    {
        QFETCH(int, anzahl);
        QFETCH(QString, titel);
        // The coroutine runs until the dialog is open and then waits, which is why the dialog can
        // be looked up on the next line.
        auto lauf = starte(verlassen_dialog::zeigeVerlassenDialog(m_seite.get(), anzahl));
        QDialog *dialog = findeDialog(QStringLiteral("verlassen-dialog"));
        QVERIFY(dialog);
        QCOMPARE(finde<QLabel>(QStringLiteral("dialog-titel"), dialog)->text(), titel);
        QCOMPARE(finde<QLabel>(QStringLiteral("verlassen-text"), dialog)->text(),
                 "Die Änderungen stehen noch in der Warteschlange. «Erneut versuchen» schickt sie jetzt zum Server; "
                 "«Verwerfen» wirft sie weg.");
        QCOMPARE(finde<QAbstractButton>(QStringLiteral("verlassen-nochmal"), dialog)->text(), "Erneut versuchen");
        speichereBild(dialog, QStringLiteral("verlassen-dialog"));
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(warteAuf(lauf) == VerlassenAntwort::abbrechen);
    }

    void knoepfeAntworten_data()
    {
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<int>("antwort");
        // The answers travel as int, which QCOMPARE can print on a mismatch.
        QTest::newRow("Abbrechen") << "verlassen-abbrechen" << int(VerlassenAntwort::abbrechen);
        QTest::newRow("Verwerfen") << "verlassen-verwerfen" << int(VerlassenAntwort::verwerfen);
        QTest::newRow("Erneut versuchen") << "verlassen-nochmal" << int(VerlassenAntwort::nochmal);
    }
    void knoepfeAntworten()
    {
        QFETCH(QString, knopf);
        QFETCH(int, antwort);
        auto lauf = starte(verlassen_dialog::zeigeVerlassenDialog(m_seite.get(), 3));
        QDialog *dialog = findeDialog(QStringLiteral("verlassen-dialog"));
        QVERIFY(dialog);
        klicke(finde(knopf, dialog));
        QCOMPARE(int(warteAuf(lauf)), antwort);
    }

    void ohneWartendeDarfManSofortGehen()
    {
        auto lauf = starte(verlassen_dialog::darfGehenMitWarteschlange(m_seite.get(), *m_container));
        // With an empty queue the coroutine must have finished without ever waiting for a dialog.
        QVERIFY(lauf.fertig());
        QCOMPARE(warteAuf(lauf), true);
    }

    void escapeBleibt()
    {
        zweiWarten();
        auto lauf = starte(verlassen_dialog::darfGehenMitWarteschlange(m_seite.get(), *m_container));
        QDialog *dialog = findeDialog(QStringLiteral("verlassen-dialog"));
        QVERIFY(dialog);
        QCOMPARE(finde<QLabel>(QStringLiteral("dialog-titel"), dialog)->text(), "2 Änderungen noch nicht gespeichert");
        QTest::keyClick(dialog, Qt::Key_Escape);
        // False means the page stays. Escape neither drops the two jobs nor triggers another
        // attempt.
        QCOMPARE(warteAuf(lauf), false);
        QCOMPARE(schlange().anzahlOffen(), 2);
        QCOMPARE(m_versuche, 2);
    }

    void verwerfenGehtUndLeert()
    {
        zweiWarten();
        auto *anzeige = new SpeicherAnzeige(m_seite.get(), *m_container);
        anzeige->show();
        QCOMPARE(sichtbar(anzeige), "(Symbol)|Nicht gespeichert · |Erneut versuchen");
        auto lauf = starte(verlassen_dialog::darfGehenMitWarteschlange(m_seite.get(), *m_container));
        QDialog *dialog = findeDialog(QStringLiteral("verlassen-dialog"));
        QVERIFY(dialog);
        klicke(finde(QStringLiteral("verlassen-verwerfen"), dialog));
        QCOMPARE(warteAuf(lauf), true);
        QCOMPARE(schlange().anzahlOffen(), 0);
        QCOMPARE(sichtbar(anzeige), "");
        // Two minutes are longer than the longest retry wait of 60 seconds, so a retry left over
        // from the dropped jobs would raise m_versuche above 2.
        m_uhr->vorspulen(120000);
        QCOMPARE(m_versuche, 2);
    }

    void erneutVersuchenBleibtUndSchickt()
    {
        zweiWarten();
        auto lauf = starte(verlassen_dialog::darfGehenMitWarteschlange(m_seite.get(), *m_container));
        QDialog *dialog = findeDialog(QStringLiteral("verlassen-dialog"));
        QVERIFY(dialog);
        // Must be flipped before the click, which sends at once: attempt 3 succeeds, the second
        // job follows and the queue is empty. The answer is still false, so the user stays on the
        // page.
        m_kaputt = false;
        klicke(finde(QStringLiteral("verlassen-nochmal"), dialog));
        QCOMPARE(warteAuf(lauf), false);
        QCOMPARE(m_versuche, 3);
        QCOMPARE(schlange().anzahlOffen(), 0);
    }
};

// Needs no fixture: the locals are destroyed in reverse order, the frame before the container and
// the container before the clock.
class RueckgaengigTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void strgZNimmtDieNeuesteAenderungZurueck()
    {
        FakeUhr uhr;
        ProviderContainer container;
        QWidget rahmen;
        auto *spalte = new QVBoxLayout(&rahmen);
        auto *knopf = new QWidget(&rahmen);
        knopf->setFocusPolicy(Qt::StrongFocus);
        auto *feld = new QLineEdit(&rahmen);
        spalte->addWidget(knopf);
        spalte->addWidget(feld);
        speichern::bindeRueckgaengig(&rahmen, container);
        rahmen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rahmen));

        QStringList zurueck;
        auto &schlange = container.read(warteschlangeProvider.notifier());
        for (const char *was : {"Menge", "Preis"}) {
            const QString text = QString::fromLatin1(was);
            // Different keys keep the two changes apart, giving two undo steps. Each undo action
            // holds its own copy of the name and notes it in zurueck when it runs.
            schlange.melde(neuerAuftrag({text, 1}, [] { return anzeigeSpeichern(0, std::nullopt); }, [&zurueck, text] {
                zurueck.append(text);
                return anzeigeSpeichern(0, std::nullopt);
            }));
        }
        QCOMPARE(schlange.getan().size(), 2);

        knopf->setFocus();
        QTest::keyClick(knopf, Qt::Key_Z, Qt::ControlModifier);
        // The newest change goes back first. Its step leaves the history and the undo itself adds
        // none, so one remains.
        QCOMPARE(zurueck, QStringList({"Preis"}));
        QCOMPARE(schlange.getan().size(), 1);

        // A text field keeps Strg+Z for its own text.
        feld->setFocus();
        QTest::keyClick(feld, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(zurueck, QStringList({"Preis"}));

        knopf->setFocus();
        QTest::keyClick(knopf, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(knopf, Qt::Key_Z, Qt::ControlModifier); // nothing left: nothing happens
        QCOMPARE(zurueck, QStringList({"Preis", "Menge"}));
    }
};

// The classes with Q_OBJECT are defined in a .cpp, so the generated moc file has to be included
// after them.
QUORVEL_TEST(SpeicherAnzeigeTest)
QUORVEL_TEST(VerlassenDialogTest)
QUORVEL_TEST(RueckgaengigTest)
#include "test_speicheranzeige.moc"
