#pragma once

#include "core/async/uhr.h"

#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace quorvel {

class TextKnopf;

// One snack-bar message.
struct Nachricht
{
    QString text = {};
    qint64 dauerMs = 4000; // 0: stays until it is closed, replaced or its action is used
    QString aktionText = {};
    std::function<void()> aktion = {};
    bool fehler = false; // the red form of a failure
};

// The snack bar of a window: one message at a time, floating at the bottom of the window, the
// others waiting in turn. A message is dismissed after its time (on the current Uhr), by its
// action, or when the strip is emptied. A message that stays gives way to the next one that
// arrives, so that nothing waits behind it for ever.
class Meldungsleiste : public QWidget
{
    Q_OBJECT
public:
    // The strip of the window in which `kontext` lies (for a dialog, of the window behind it),
    // made on first use.
    static Meldungsleiste *von(QWidget *kontext);

    void zeige(Nachricht nachricht);
    // Removes the message shown and every waiting one.
    void leere();

    // The text shown, or empty.
    QString text() const;
    int wartend() const { return int(m_warteschlange.size()); }

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void paintEvent(QPaintEvent *) override;

private:
    explicit Meldungsleiste(QWidget *fenster);

    void zeigeNaechste();
    void schliesse();
    void platziere();

    std::optional<Nachricht> m_aktuell;
    std::deque<Nachricht> m_warteschlange;
    std::unique_ptr<Wecker> m_wecker;
    QLabel *m_text;
    TextKnopf *m_aktion;
    TextKnopf *m_schliessen;
};

} // namespace quorvel
