#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QPointer>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace quorvel {

// What a click on the dimmed window beside an open dialog does.
enum class KlickDaneben {
    schliesst, // an ordinary dialog: the click closes it with Rejected
    bleibt,    // the dialog stays until it is answered
};

// Shows a dialog modal to its window and waits for its result (QDialog::Accepted, Rejected or
// a done() code) without a nested event loop, so that nothing blocks: tests find the open
// dialog by its object name and click its buttons. The caller owns the dialog and reads its
// fields after the wait; a dialog destroyed while open ends the wait with Abgebrochen.
// While the dialog is open, the window behind it is dimmed and takes no input; a click on it
// closes the dialog unless `klick` is `bleibt`.
QCoro::Task<int> zeigeDialog(QDialog *dialog, KlickDaneben klick = KlickDaneben::schliesst);

// Frees a dialog that a coroutine shows however the wait ends (the dialog may die with its
// window first):
//
//     auto *dialog = new Dialogfenster(titel, kontext->window());
//     DialogWeg weg{dialog};
//     const int ergebnis = co_await zeigeDialog(dialog);
struct DialogWeg
{
    QPointer<QDialog> dialog;
    ~DialogWeg()
    {
        if (dialog)
            dialog->deleteLater();
    }
};

// A dialog in the theme's look: a white sheet with its title, the content, and a row of
// actions at the bottom right. At least 480 wide. Escape closes it with Rejected.
class Dialogfenster : public QDialog
{
    Q_OBJECT
public:
    Dialogfenster(const QString &titel, QWidget *parent);

    QVBoxLayout *inhalt() const { return m_inhalt; }
    // Actions are added left to right; the row is aligned right.
    QHBoxLayout *knoepfe() const { return m_knoepfe; }

    void setzeTitel(const QString &titel);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QLabel *m_titel;
    QVBoxLayout *m_inhalt;
    QHBoxLayout *m_knoepfe;
};

} // namespace quorvel
