#pragma once

#include <QWidget>

class QScrollBar;

namespace quorvel {

// Sideways scrolling for content that needs a minimum width: while the place is at least that
// wide (less `rand` on both sides), the content takes the place; below it, the content keeps
// the minimum width and a scroll bar under it moves it. Vertical wheel turns pass on to the
// enclosing page.
class QuerRoller : public QWidget
{
    Q_OBJECT
public:
    // `fuellen`: the content fills the height given (a page body); otherwise the roller is as
    // high as its content (a table in a card).
    QuerRoller(QWidget *inhalt, int mindestBreite, int rand, bool fuellen, QWidget *parent = nullptr);

    QWidget *inhalt() const { return m_inhalt; }
    QScrollBar *leiste() const { return m_leiste; }
    int mindestBreite() const { return m_mindest; }
    void setzeMindestBreite(int breite);
    // Whether the place is narrower than the minimum, so that the content scrolls sideways.
    bool rolltQuer() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return !m_fuellen; }
    int heightForWidth(int breite) const override;

protected:
    void resizeEvent(QResizeEvent *) override;
    void wheelEvent(QWheelEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    int inhaltsHoehe(int breite) const;
    void ordne();

    QWidget *m_fenster;
    QWidget *m_inhalt;
    QScrollBar *m_leiste;
    int m_mindest;
    int m_rand;
    bool m_fuellen;
};

} // namespace quorvel
