#pragma once

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <QtTest>

namespace quorvel::test {

class FakeServer;

// The visible widget with this object name below `wurzel`, or among all top-level widgets when
// `wurzel` is null (dialogs). nullptr when there is none.
template<class W = QWidget>
W *finde(const QString &schluessel, QWidget *wurzel = nullptr)
{
    if (wurzel) {
        if (wurzel->objectName() == schluessel)
            return qobject_cast<W *>(wurzel);
        for (W *w : wurzel->findChildren<W *>(schluessel)) {
            if (w->isVisibleTo(wurzel))
                return w;
        }
        return nullptr;
    }
    for (QWidget *oben : QApplication::topLevelWidgets()) {
        if (!oben->isVisible())
            continue;
        if (W *w = finde<W>(schluessel, oben))
            return w;
    }
    return nullptr;
}

// A shown window with one widget in it that acts (the context of messages and dialogs).
struct TestFenster
{
    TestFenster()
    {
        fenster.resize(700, 500);
        knopf = new QWidget(&fenster);
        fenster.show();
        (void)QTest::qWaitForWindowExposed(&fenster);
    }
    QWidget fenster;
    QWidget *knopf;
};

// The open dialog with this object name, after the event loop had the chance to show it.
QDialog *findeDialog(const QString &schluessel, int ms = 2000);

// Types text into the focused widget (or `ziel`), umlauts included (QTest::keyClicks cannot).
void tippe(QWidget *ziel, const QString &text);

// Clicks a button (or any widget) in its middle.
void klicke(QWidget *w);

// The text that a label, a button, a link or a one-line text shows; empty for other widgets.
QString angezeigterText(const QWidget *w);

// The texts of the labels and buttons below `wurzel` that are shown, in the order they were made.
QStringList texteIn(QWidget *wurzel);

// The entries of a choice, in their order.
QStringList eintraege(const QComboBox *box);

// The texts a widget and its children show, in the order they were made: table cells and every
// widget with a text property (labels, buttons, badges), shown or not.
QStringList gezeigteTexte(QWidget *w);

// Renders a widget to <build>/test-bilder/<name>.png for a look by eye; returns the path.
QString speichereBild(QWidget *w, const QString &name);

// Picks a day in the calendar that a date field (or its box) opens.
void waehleTag(QWidget *feld, QDate tag);

// Chooses the entry with this text in a dropdown, as a user does.
void waehle(QComboBox *box, const QString &text);

// The widgets made since this was made, for the rule that a refresh which brings nothing new
// makes no widget:
//
//     NeueWidgets neu;
//     tick();
//     QVERIFY2(neu.anzahl() == 0, qPrintable(neu.namen()));
class NeueWidgets
{
public:
    NeueWidgets();
    // Those still alive.
    int anzahl() const;
    // Their classes and keys, for the failure message.
    QString namen() const;

private:
    QList<QWidget *> neue() const;
    QHash<QWidget *, QPointer<QWidget>> m_vorher;
};

// Waits until `ms` pass in which no widget is made (at most a few seconds): rows that come into
// view a moment after an answer are built before a test counts what a tick makes. A fixed wait
// is too short on a busy machine.
void warteAufRuhe(int ms = 60);

// Whether a spinner turns anywhere in `w`.
bool dreht(QWidget *w);

// Until a page shows what it loaded: three looks in a row, 15 ms apart, without a spinner in
// `fenster` or another shown window and without a new request to `server`. False when that did
// not come within `ms`.
bool warteBisRuhig(const FakeServer &server, QWidget *fenster, int ms = 15000);

} // namespace quorvel::test
