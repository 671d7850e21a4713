#pragma once

#include <QWidget>

#include <functional>

class QLabel;

namespace quorvel {

class TextKnopf;

// The pager under a paged list: "zurück", "Seite n von m", "weiter", centred, 14 px below the
// list. With one page or none it is hidden and takes no room.
class Blaetterleiste : public QWidget
{
    Q_OBJECT
public:
    // `seite` counts from 1; `onSeite` is called with the page to show.
    Blaetterleiste(int seite, int seiten, std::function<void(int)> onSeite, QWidget *parent = nullptr);

    void setze(int seite, int seiten);
    // Hides a button that leads nowhere (on the first or the last page) rather than disabling it.
    void setzeNurMoegliche(bool nurMoegliche);
    QString text() const;
    TextKnopf *zurueck() const { return m_zurueck; }
    TextKnopf *weiter() const { return m_weiter; }

private:
    int m_seite = 1;
    int m_seiten = 1;
    bool m_nurMoegliche = false;
    std::function<void(int)> m_onSeite;
    TextKnopf *m_zurueck;
    TextKnopf *m_weiter;
    QLabel *m_text;
};

} // namespace quorvel
