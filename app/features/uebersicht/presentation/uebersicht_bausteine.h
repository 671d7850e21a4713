#pragma once

#include "core/ui/klickflaeche.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QLabel;
class QPainter;
class QPainterPath;
class QVBoxLayout;

namespace quorvel::uebersicht {

class Marke;

// A tile of the dashboard: a box with a thin border and round corners, the title in small grey
// capitals over the content. With an action the whole tile is clickable: it takes the focus,
// shows the pressed highlight inside its outline and reads as a link named by its title.
class Kachel : public Klickflaeche
{
    Q_OBJECT
public:
    Kachel(const QString &titel, std::function<void()> onKlick = {}, QWidget *parent = nullptr);

    const QString &titel() const { return m_titel; }
    // Replaces the content (the old one is deleted).
    void setzeInhalt(QWidget *inhalt);
    QWidget *inhalt() const { return m_inhalt; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    bool event(QEvent *e) override;

private:
    QString m_titel;
    QVBoxLayout *m_spalte;
    QWidget *m_inhalt = nullptr;
    bool m_gedrueckt = false;
};

// The small grey capitals of a tile's title and of the headings in the equipment card.
QLabel *kapitaelchen(const QString &text);

// A big figure with its label on one line: the number at 34 px bold, two spaces, the label in
// the small body style.
class GrosseZahl : public QWidget
{
    Q_OBJECT
public:
    GrosseZahl(qint64 zahl, const QString &label, QWidget *parent = nullptr);

    qint64 zahl() const { return m_zahl; }
    const QString &label() const { return m_label; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    qint64 m_zahl;
    QString m_label;
};

// The footer of a tile, 10 px below the content: a prefix in amber, semi-bold, directly
// followed by the text, both in the small body style.
class Fuss : public QWidget
{
    Q_OBJECT
public:
    explicit Fuss(const QString &text, const QString &praefix = {}, QWidget *parent = nullptr);

    const QString &praefix() const { return m_praefix; }
    // The footer as it reads: prefix and text.
    QString text() const { return m_praefix + m_text; }

private:
    QString m_praefix;
    QString m_text;
};

// Paints a ring: the track as a full circle, then the value as an arc from the top clockwise,
// both 9 px wide with round ends, on a circle whose radius is half the shorter side less 6.
struct RingMaler
{
    qint64 wert = 0; // percent
    QColor farbe;
    QColor spur;

    void male(QPainter &p, const QSizeF &groesse) const;
    // The share of the circle the arc covers, 0..1.
    double anteil() const;

    friend bool operator==(const RingMaler &, const RingMaler &) = default;
};

// A percentage as a ring of 104 × 104 px with the number in its middle ("78" at 26 px bold and
// "%" at 13 px). Repaints only when value or colour change.
class Ring : public QWidget
{
    Q_OBJECT
public:
    Ring(qint64 wert, const QColor &farbe, QWidget *parent = nullptr);

    void setze(qint64 wert, const QColor &farbe);
    const RingMaler &maler() const { return m_maler; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    RingMaler m_maler;
};

// The sparkline of counts: a line through the points with the area below it fading from the
// colour at 22 % to clear. Point i lies at x = i / (n − 1) of the width (0 for one count) and
// y = height × (58 − count / top × 48) / 64, top being the greatest count, at least 1: at 64 px
// the top lies 10 px below the upper edge and 0 lies 6 px above the lower edge. Repaints only
// when the colour or the counts change.
class Kurve : public QWidget
{
    Q_OBJECT
public:
    explicit Kurve(QWidget *parent = nullptr);

    void setze(const QList<qint64> &werte, const QColor &farbe);
    const QList<qint64> &werte() const { return m_werte; }
    QColor farbe() const { return m_farbe; }

    static QList<QPointF> punkte(const QList<qint64> &werte, const QSizeF &groesse);
    // The line from the first point through all others.
    static QPainterPath linie(const QList<qint64> &werte, const QSizeF &groesse);
    // The line closed over the lower right and the lower left corner.
    static QPainterPath flaeche(const QList<qint64> &werte, const QSizeF &groesse);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QList<qint64> m_werte;
    QColor m_farbe;
};

// A clickable entry of a tile or a card: read as a link, with the hand cursor and the hover
// ground of rows.
class Eintrag : public Klickflaeche
{
    Q_OBJECT
public:
    explicit Eintrag(std::function<void()> onKlick, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;
};

// One clickable row of a tile's list: a date pair in a 96 px column (upper line semi-bold,
// lower small), title over subtitle, and a badge on its accent (muted without one). Read as a
// link named by its title and subtitle.
class ListenEintrag : public Eintrag
{
    Q_OBJECT
public:
    struct Parameter
    {
        std::optional<std::pair<QString, QString>> datum = {};
        QString titel = {};
        QString untertitel = {};
        QString marke = {};
        std::optional<QColor> akzent = {};
        std::function<void()> onKlick = {};
    };
    explicit ListenEintrag(Parameter parameter, QWidget *parent = nullptr);

    const Parameter &parameter() const { return m_p; }
    Marke *marke() const { return m_marke; }

private:
    Parameter m_p;
    Marke *m_marke;
};

// The empty state of a tile: the text in the small body style.
QLabel *leer(const QString &text, const QString &schluessel);

// "heute", "morgen" or "in <n> Tagen" from heute to datum (ISO dates, a time after them ignored,
// counted in whole days); "" when either cannot be read.
QString abstandText(const QString &heute, const QString &datum);
// "05.03." of an ISO date; "" when it cannot be read.
QString tagMonatText(const QString &iso);
// The two-letter weekday of an ISO date ("Di"); "Mo" when it cannot be read.
QString wochentagKurz(const QString &iso);

} // namespace quorvel::uebersicht
