/*
 * Checks two things: how a view turns an asynchronous value into a loading state, an error or
 * content, and how a write coroutine's failure ends up in a message bar. The view is driven
 * directly with `setzeWert` or through a provider with `beobachte`; the writes run through
 * `aktion::mitFehleranzeige`. The coroutines wait on `schlafe`, so the tests that use them declare
 * a `FakeUhr` first, start the work, move the clock with `vorspulen` and only then look at the
 * result.
 */
#include "core/api/apiexception.h"
#include "core/providers/provider.h"
#include "core/ui/aktion.h"
#include "core/ui/asyncview.h"
#include "core/ui/knopf.h"
#include "core/ui/meldungsleiste.h"
#include "support/fakeuhr.h"
#include "support/testmain.h"
#include "support/warte.h"
#include "support/widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Returns an `exception_ptr` because `AsyncValue` and `scheitertMit` take the error in that form.
// Tests that need the shown text build an equal `ApiException` and ask it for `displayMessage()`.
std::exception_ptr apiFehler()
{
    return std::make_exception_ptr(ApiException(422, QStringLiteral("validation_failed"), {QStringLiteral("Der Name fehlt.")}));
}

// A view of texts whose content is a line edit, so that a kept content shows by its typed text.
struct TextAnsicht
{
    // Counts only newly made line edits; a refill of the existing one leaves it unchanged.
    int gebaut = 0;
    int nochmal = 0;
    // Both lambdas capture `this`, so a `TextAnsicht` has to stay where it was made: a copy's view
    // would still count in the old object. The counters stand before the view so that they are
    // initialised first.
    AsyncView<QString> ansicht{[this](const QString &wert, QWidget *bisher) {
                                   // The cast holds because this builder returns nothing but a
                                   // `QLineEdit`; `bisher` is null as long as there is no content
                                   // to reuse.
                                   auto *feld = static_cast<QLineEdit *>(bisher);
                                   if (!feld) {
                                       feld = new QLineEdit;
                                       feld->setObjectName(QStringLiteral("inhalt"));
                                       ++gebaut;
                                   }
                                   // The value goes into the placeholder, not the text, so a
                                   // refill cannot overwrite what a test typed.
                                   feld->setPlaceholderText(wert);
                                   return feld;
                               },
                               QStringLiteral("Das Projekt konnte nicht geladen werden."), [this] { ++nochmal; }};
};

// Used as a yes or no answer: a null result means that no such widget was found under `wurzel`.
QWidget *sichtbar(const QString &name, QWidget *wurzel)
{
    return finde(name, wurzel);
}

} // namespace

// Each private slot is a test case of its own, except that a slot ending in `_data` supplies the
// rows for the slot of the same name without the suffix.
class AsyncViewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void spinnerNurVorDemErstenWert()
    {
        TextAnsicht t;
        t.ansicht.show();
        QCOMPARE(t.ansicht.zeigt(), AsyncViewBasis::Zeigt::laden);
        QVERIFY(sichtbar(QStringLiteral("ladekreis"), &t.ansicht));

        // The first value replaces the spinner by building the content; the pointer to the line
        // edit is kept to prove later that the same widget is still in place.
        t.ansicht.setzeWert(AsyncValue<QString>::data(QStringLiteral("A")));
        QCOMPARE(t.ansicht.zeigt(), AsyncViewBasis::Zeigt::daten);
        auto *feld = finde<QLineEdit>(QStringLiteral("inhalt"), &t.ansicht);
        QVERIFY(feld);
        feld->setText(QStringLiteral("getippt"));

        // Reloading, then a reload that fails: the data stays, without spinner or error.
        t.ansicht.setzeWert(AsyncValue<QString>::data(QStringLiteral("A")).reloading());
        QCOMPARE(t.ansicht.zeigt(), AsyncViewBasis::Zeigt::daten);
        QVERIFY(!sichtbar(QStringLiteral("ladekreis"), &t.ansicht));
        // This value carries both "B" and an error. The view has to take over "B" and keep the
        // error to itself, which the placeholder check below confirms.
        t.ansicht.setzeWert(AsyncValue<QString>::data(QStringLiteral("B")).withError(apiFehler()));
        QCOMPARE(t.ansicht.zeigt(), AsyncViewBasis::Zeigt::daten);
        QVERIFY(!sichtbar(QStringLiteral("ladefehler"), &t.ansicht));

        // The same content, updated in place.
        QCOMPARE(finde<QLineEdit>(QStringLiteral("inhalt"), &t.ansicht), feld);
        QCOMPARE(feld->text(), QStringLiteral("getippt"));
        QCOMPARE(feld->placeholderText(), QStringLiteral("B"));
        QCOMPARE(t.gebaut, 1);
    }

    void fehlerOhneWert_data()
    {
        QTest::addColumn<bool>("api");
        QTest::newRow("ApiException") << true;
        QTest::newRow("anderer Fehler") << false;
    }
    // Without a value there is nothing to keep, so the error itself is shown. An `ApiException`
    // supplies its own text; for another exception the view falls back to the text given to its
    // constructor, and "kaputt" must not appear.
    void fehlerOhneWert()
    {
        QFETCH(bool, api);
        TextAnsicht t;
        t.ansicht.show();
        const auto fehler = api ? apiFehler() : std::make_exception_ptr(std::runtime_error("kaputt"));
        t.ansicht.setzeWert(AsyncValue<QString>::error(fehler));
        QCOMPARE(t.ansicht.zeigt(), AsyncViewBasis::Zeigt::fehler);
        auto *text = finde<QLabel>(QStringLiteral("ladefehler"), &t.ansicht);
        QVERIFY(text);
        const QString erwartet = api ? ApiException(422, QStringLiteral("validation_failed"), {QStringLiteral("Der Name fehlt.")}).displayMessage()
                                     : QStringLiteral("Das Projekt konnte nicht geladen werden.");
        QCOMPARE(text->text(), erwartet);
        // Plain text keeps a message with angle brackets or ampersands from being interpreted as
        // rich text.
        QCOMPARE(text->textFormat(), Qt::PlainText);
        auto *knopf = finde<Knopf>(QStringLiteral("erneut-versuchen"), &t.ansicht);
        QVERIFY(knopf);
        QCOMPARE(knopf->text(), QStringLiteral("Erneut versuchen"));
        klicke(knopf);
        QCOMPARE(t.nochmal, 1);
    }

    void ohneNochmalKeinKnopf()
    {
        // The third constructor argument, the retry callback, is left out here; the error is still
        // shown, but without the button.
        AsyncView<int> ansicht([](const int &, QWidget *bisher) { return bisher ? bisher : new QLabel; },
                               QStringLiteral("Fehler"));
        ansicht.show();
        ansicht.setzeWert(AsyncValue<int>::error(apiFehler()));
        QVERIFY(!finde(QStringLiteral("erneut-versuchen"), &ansicht));
    }

    void nullWertZaehltAlsKeinWert()
    {
        // The empty optional arrives as data, yet the view treats it as no value. In turn:
        // `nullopt` gives `laden`, `nullopt` with an error gives `fehler`, and 3 gives `daten`.
        AsyncView<std::optional<int>> ansicht([](const std::optional<int> &, QWidget *bisher) { return bisher ? bisher : new QLabel; },
                                              QStringLiteral("Fehler"));
        ansicht.show();
        ansicht.setzeWert(AsyncValue<std::optional<int>>::data(std::nullopt));
        QCOMPARE(ansicht.zeigt(), AsyncViewBasis::Zeigt::laden);
        ansicht.setzeWert(AsyncValue<std::optional<int>>::data(std::nullopt).withError(apiFehler()));
        QCOMPARE(ansicht.zeigt(), AsyncViewBasis::Zeigt::fehler);
        ansicht.setzeWert(AsyncValue<std::optional<int>>::data(3));
        QCOMPARE(ansicht.zeigt(), AsyncViewBasis::Zeigt::daten);
    }

    void beobachtetEinenProvider()
    {
        // Locals are destroyed in reverse order, so the view goes before the container it follows,
        // and the clock goes last.
        FakeUhr uhr;
        ProviderContainer container;
        static int versuche = 0;
        // The static outlives a single run of the test, so it is set back here; otherwise a second
        // run would start above 0 and its first attempt would not fail.
        versuche = 0;
        // The first attempt raises `versuche` to 1 and throws after 100 ms; the second raises it
        // to 2 and returns "geladen". With `retry` off, the second attempt comes from the
        // `invalidate` below and not from the provider itself. The lambda needs no capture because
        // `versuche` is static.
        static const FutureProvider<QString> textProvider("kit-text", [](Ref) -> QCoro::Task<QString> {
            co_await schlafe(100);
            if (++versuche == 1)
                throw ApiException(0, QStringLiteral("network_error"));
            co_return QStringLiteral("geladen");
        }, {.retry = false});
        TextAnsicht t;
        t.ansicht.beobachte(textProvider, container);
        t.ansicht.show();
        QCOMPARE(t.ansicht.zeigt(), AsyncViewBasis::Zeigt::laden);
        uhr.vorspulen(100);
        QCOMPARE(t.ansicht.zeigt(), AsyncViewBasis::Zeigt::fehler);
        QCOMPARE(finde<QLabel>(QStringLiteral("ladefehler"), &t.ansicht)->text(),
                 ApiException(0, QStringLiteral("network_error")).displayMessage());
        // The failed load left no value behind, so the next answer has to lead from the error to
        // freshly built content.
        container.invalidate(textProvider);
        uhr.vorspulen(100);
        QCOMPARE(t.ansicht.zeigt(), AsyncViewBasis::Zeigt::daten);
        QCOMPARE(finde<QLineEdit>(QStringLiteral("inhalt"), &t.ansicht)->placeholderText(), QStringLiteral("geladen"));
    }

    // Following a provider, a reload that brings the value already shown calls nothing: the
    // content is neither rebuilt nor refilled. A new answer is shown; `setzeWert` always builds.
    void gleicheAntwortBautNichts()
    {
        FakeUhr uhr;
        ProviderContainer container;
        static QString antwort;
        antwort = QStringLiteral("A");
        static const FutureProvider<QString> antwortProvider("kit-antwort", [](Ref) -> QCoro::Task<QString> {
            co_await schlafe(10);
            // The second load must return an equal "A". Had the static been moved from, its text
            // could differ and would count as a new answer.
            QString kopie = antwort; // QCoro moves out of what co_return names
            co_return kopie;
        });
        int gerufen = 0;
        // `gerufen` counts builder calls, refills included, unlike `gebaut` above, which counts
        // new widgets.
        AsyncView<QString> ansicht([&gerufen](const QString &wert, QWidget *bisher) {
            ++gerufen;
            auto *l = bisher ? static_cast<QLabel *>(bisher) : new QLabel;
            l->setText(wert);
            return l;
        }, QStringLiteral("Fehler"));
        ansicht.beobachte(antwortProvider, container);
        ansicht.show();
        uhr.vorspulen(10);
        QCOMPARE(gerufen, 1);

        container.invalidate(antwortProvider);
        uhr.vorspulen(10);
        QCOMPARE(gerufen, 1);

        antwort = QStringLiteral("B");
        container.invalidate(antwortProvider);
        QCOMPARE(gerufen, 1); // loading anew shows what is there
        uhr.vorspulen(10);
        QCOMPARE(gerufen, 2);
        QCOMPARE(static_cast<QLabel *>(ansicht.inhalt())->text(), QStringLiteral("B"));

        // The container still holds "B", which is already on show, yet the count goes from 2 to 3:
        // the comparison with the shown value applies to a followed provider, not to a direct
        // call.
        ansicht.setzeWert(container.read(antwortProvider));
        QCOMPARE(gerufen, 3);
    }

    // Content built anew under the focused control: the focus goes to the control with the same
    // key in the new content, never to a control outside the view.
    void fokusBleibtBeimNeubau()
    {
        QWidget fenster;
        auto *spalte = new QVBoxLayout(&fenster);
        // `davor` and `danach` surround the view in the tab order. They are where Qt could move
        // the focus once the focused button disappears, so a lost focus would show up in the final
        // check.
        auto *davor = new QLineEdit;
        davor->setObjectName(QStringLiteral("davor"));
        spalte->addWidget(davor);
        int bau = 0;
        // Ignores the previous content on purpose and returns a new tree on each call. The object
        // names stay the same across builds and serve as the keys by which the focus is carried
        // over.
        auto *ansicht = new AsyncView<int>([&bau](const int &, QWidget *) {
            ++bau;
            auto *w = new QWidget;
            auto *l = new QVBoxLayout(w);
            auto *feld = new QLineEdit;
            feld->setObjectName(QStringLiteral("feld"));
            l->addWidget(feld);
            auto *knopf = new Knopf({.text = QStringLiteral("Anlegen"), .onPressed = [] {}});
            knopf->setObjectName(QStringLiteral("anlegen"));
            l->addWidget(knopf);
            return w;
        }, QStringLiteral("Fehler"));
        spalte->addWidget(ansicht);
        auto *danach = new QLineEdit;
        danach->setObjectName(QStringLiteral("danach"));
        spalte->addWidget(danach);
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
        // `QApplication::focusWidget()` reports a widget only while one of the application's
        // windows is active, so exposure and activation come before `setFocus`.
        fenster.activateWindow();
        ansicht->setzeWert(AsyncValue<int>::data(1));
        auto *knopf = finde(QStringLiteral("anlegen"), ansicht);
        knopf->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), knopf);

        ansicht->setzeWert(AsyncValue<int>::data(2));
        QCOMPARE(bau, 2);
        QWidget *neu = finde(QStringLiteral("anlegen"), ansicht);
        QVERIFY(neu != knopf);
        QCOMPARE(QApplication::focusWidget(), neu);
    }
};

namespace {

using SchreibFenster = TestFenster;

// A missing bar and a bar without text both give an empty string, so an empty result means that no
// message is on show.
QString gezeigt()
{
    auto *leiste = finde<Meldungsleiste>(QStringLiteral("meldungsleiste"));
    return leiste ? leiste->text() : QString();
}

QCoro::Task<int> liefert(int wert)
{
    co_await schlafe(10);
    co_return wert;
}

// Succeeds with an empty result, which must stay distinguishable from a failure.
QCoro::Task<std::optional<int>> liefertNichts()
{
    co_await schlafe(10);
    co_return std::nullopt;
}

QCoro::Task<> gelingt()
{
    co_await schlafe(10);
}

// Takes the pointer by value: the coroutine frame then holds its own copy, which is still valid
// when the body resumes after the wait.
QCoro::Task<> scheitertMit(std::exception_ptr fehler)
{
    co_await schlafe(10);
    std::rethrow_exception(fehler);
}

QCoro::Task<> wirdAbgebrochen()
{
    co_await schlafe(10);
    throw Abgebrochen{};
}

} // namespace

// A task with a result comes back as an optional of that result, empty on failure; a task without
// one comes back as a bool. Cancellation is neither: it passes through as an exception and shows
// no message.
class FehleranzeigeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void erfolgMitUndOhneErgebnis()
    {
        FakeUhr uhr;
        SchreibFenster f;
        // The three tasks wait side by side, so a single step of 10 ms lets all of them finish.
        auto mitWert = starte(aktion::mitFehleranzeige(f.knopf, liefert(7)));
        auto leer = starte(aktion::mitFehleranzeige(f.knopf, liefertNichts()));
        auto ohne = starte(aktion::mitFehleranzeige(f.knopf, gelingt()));
        uhr.vorspulen(10);
        QCOMPARE(warteAuf(mitWert), std::optional<int>(7));
        // A write that succeeds with an empty result is no failure.
        const auto nichts = warteAuf(leer);
        // The result is an optional within an optional: the outer one says that the write
        // succeeded, the inner one is the empty result itself.
        QVERIFY(nichts.has_value());
        QVERIFY(!nichts->has_value());
        QCOMPARE(warteAuf(ohne), true);
        QVERIFY(gezeigt().isEmpty());
    }

    void apiFehlerZeigtSeineMeldung()
    {
        FakeUhr uhr;
        SchreibFenster f;
        auto lauf = starte(aktion::mitFehleranzeige(f.knopf, scheitertMit(apiFehler())));
        uhr.vorspulen(10);
        QCOMPARE(warteAuf(lauf), false);
        QCOMPARE(gezeigt(), ApiException(422, QStringLiteral("validation_failed"), {QStringLiteral("Der Name fehlt.")}).displayMessage());
    }

    void unerwarteterFehlerWirdProtokolliert()
    {
        FakeUhr uhr;
        SchreibFenster f;
        auto lauf = starte(aktion::mitFehleranzeige(f.knopf, liefertNachFehler()));
        // Has to be registered before the warning is logged. Qt Test also fails the test if the
        // announced message never comes, so this line checks the logging as well.
        QTest::ignoreMessage(QtWarningMsg, "Unerwarteter Fehler bei einer Schreibaktion: Index falsch");
        uhr.vorspulen(10);
        QCOMPARE(warteAuf(lauf), std::optional<int>());
        QCOMPARE(gezeigt(), QStringLiteral("Unerwarteter Fehler. Die Änderung wurde nicht gespeichert."));
        // The message stands for 4000 ms: after 3999 it is still there, and one more millisecond
        // clears it.
        uhr.vorspulen(3999);
        QCOMPARE(gezeigt(), QStringLiteral("Unerwarteter Fehler. Die Änderung wurde nicht gespeichert."));
        uhr.vorspulen(1);
        QVERIFY(gezeigt().isEmpty());
    }

    void meldungAuchWennDerKontextWegIst()
    {
        FakeUhr uhr;
        SchreibFenster f;
        auto lauf = starte(aktion::mitFehleranzeige(f.knopf, scheitertMit(apiFehler())));
        // The button goes while the coroutine is still waiting, so the failure arrives when its
        // context no longer exists. The message has to find its way to the window regardless.
        delete f.knopf;
        uhr.vorspulen(10);
        QCOMPARE(warteAuf(lauf), false);
        QVERIFY(!gezeigt().isEmpty());
    }

    void abgebrochenGehtDurch()
    {
        FakeUhr uhr;
        SchreibFenster f;
        auto lauf = starte(aktion::mitFehleranzeige(f.knopf, wirdAbgebrochen()));
        uhr.vorspulen(10);
        // Waits for the end only, instead of using `warteAuf`, because the stored exception is
        // examined separately below.
        QVERIFY(warteBis([&] { return lauf.fertig(); }));
        // The test runner reports a coroutine that ended with Abgebrochen as "Aufgabe abgebrochen".
        QVERIFY(lauf.fehler());
        try {
            std::rethrow_exception(lauf.fehler());
        } catch (const std::runtime_error &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Aufgabe abgebrochen"));
        }
        QVERIFY(gezeigt().isEmpty());
    }

private:
    // Returns an `int` so that the failure shows as an empty optional rather than as `false`.
    // `std::out_of_range` stands for an error that is no `ApiException`.
    static QCoro::Task<int> liefertNachFehler()
    {
        co_await schlafe(10);
        throw std::out_of_range("Index falsch");
        co_return 0;
    }
};

// The include of the moc file has to follow the classes: they carry `Q_OBJECT` but are defined in
// a source file, so their generated code is compiled here.
QUORVEL_TEST(AsyncViewTest)
QUORVEL_TEST(FehleranzeigeTest)
#include "test_asyncview.moc"
