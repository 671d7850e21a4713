#pragma once

#include "schrift.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QMargins>
#include <QPointer>
#include <QScrollArea>

class QHBoxLayout;
class QLabel;
class QSpacerItem;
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

// The frame of a Dialogfenster: the sheet's inner margins, the title's style, the gap below the
// title and the gap above the row of actions. Every dialog has the standard one; a dialog whose
// look asks for another sets it once (setzeRahmen).
struct DialogRahmen
{
    QMargins rand{24, 24, 24, 24};
    TextStil titel = Schrift::titelGross();
    int unterTitel = 16;
    int ueberKnoepfen = 24;
};

// A dialog in the theme's look: a white sheet with its title, the content, and a row of
// actions at the bottom right, 8 apart. At least 480 wide. Escape closes it with Rejected.
class Dialogfenster : public QDialog
{
    Q_OBJECT
public:
    Dialogfenster(const QString &titel, QWidget *parent);

    QVBoxLayout *inhalt() const { return m_inhalt; }
    // Actions are added left to right; the row is aligned right.
    QHBoxLayout *knoepfe() const { return m_knoepfe; }

    void setzeTitel(const QString &titel);
    void setzeRahmen(const DialogRahmen &rahmen);

    // A column for the content inside a DialogRollbereich (no margins, no spacing); the dialog
    // then takes the width of that area and follows its height.
    QVBoxLayout *rollInhalt(int breite, int maxHoehe);

    // Whether the dialog is still shown; its work asks after every wait before it shows a result.
    bool offen() const { return isVisible(); }

    // Held by work of the dialog that must run to its end although the dialog was closed
    // meanwhile (a write the server should still get): zeigeUndEntsorge frees the dialog only
    // once the last of them is gone.
    class Arbeit
    {
    public:
        explicit Arbeit(Dialogfenster *dialog);
        ~Arbeit();
        Arbeit(const Arbeit &) = delete;
        Arbeit &operator=(const Arbeit &) = delete;

    private:
        QPointer<Dialogfenster> m_dialog;
    };

    // Shows the dialog (zeigeDialog) and frees it once it is closed and its work has ended.
    static QCoro::Task<int> zeigeUndEntsorge(Dialogfenster *dialog, KlickDaneben klick = KlickDaneben::schliesst);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void entsorgeWennFrei();

    QVBoxLayout *m_haupt;
    QLabel *m_titel;
    QVBoxLayout *m_inhalt;
    QSpacerItem *m_ueberKnoepfen;
    QHBoxLayout *m_knoepfe;
    int m_arbeiten = 0;
    bool m_entsorgen = false;
};

// The content of a dialog that scrolls once it is taller than `maxHoehe`: `breite` wide and as
// high as the content up to that bound. Put into a Dialogfenster, the dialog follows the
// content's height as it changes.
class DialogRollbereich final : public QScrollArea
{
    Q_OBJECT
public:
    DialogRollbereich(QWidget *inhalt, int breite, int maxHoehe, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    int m_breite;
    int m_maxHoehe;
};

} // namespace quorvel
