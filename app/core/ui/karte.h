#pragma once

#include <QWidget>

class QVBoxLayout;
class QLabel;

namespace quorvel {

struct KartenParameter
{
    bool kompakt = false;
    QString titel = {};      // empty: no header
    QString untertitel = {}; // beside the title; without a title, above the content
    QWidget *aktion = nullptr; // at the right end of the header
    bool ohneInnenabstand = false;
    QWidget *kind = nullptr; // the content; more can go into inhalt()
};

// The white card of every page: an optional header (title, subtitle, action) over a rule, and
// the content. The card keeps 10 px free below itself, so that cards stack with a gap.
class Karte : public QWidget
{
    Q_OBJECT
public:
    explicit Karte(KartenParameter parameter, QWidget *parent = nullptr);

    // The layout of the content (holding `kind` when one was given).
    QVBoxLayout *inhalt() const { return m_inhalt; }

    // Changes the texts of a card that was made with a title (or, for the subtitle, with one).
    void setzeTitel(const QString &titel);
    void setzeUntertitel(const QString &untertitel);

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *) override;
    bool event(QEvent *e) override;

private:
    QRectF flaeche() const;

    class Titelzeile;
    class Rahmen;

    KartenParameter m_p;
    Titelzeile *m_titel = nullptr;
    QLabel *m_untertitelOben = nullptr;
    QVBoxLayout *m_inhalt = nullptr;
    Rahmen *m_rahmen = nullptr;
};

} // namespace quorvel
