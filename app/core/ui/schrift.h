#pragma once

#include "farben.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QLabel>

namespace quorvel {

// A text style: font and colour.
struct TextStil
{
    QFont schrift;
    QColor farbe;

    // Gives a label this font and colour.
    void wendeAn(QWidget *w) const;
};

// The shared text styles. Texts of the theme first, then the two for numbers in lists and
// tables, whose digits are all of one width so that columns of figures line up.
struct Schrift
{
    static TextStil text();          // body text, 14
    static TextStil klein();         // small body text and hints, 12.5, secondary colour
    static TextStil beschriftung();  // labels, 14 weight 500
    static TextStil titelMittel();   // medium titles, 14 weight 500
    static TextStil titel();         // small titles, 15 weight 600
    static TextStil titelGross();    // large titles (dialogs), 17 weight 600

    // Document and project numbers: 13, monospaced.
    static TextStil nummer(QColor farbe = farbe::c(farbe::textSekundaer));
    // Amounts and dates in table columns: 13, the interface font.
    static TextStil zahl();
};

// A wrapping label that keeps the heights it measured, by width, while its text and look stay:
// the layouts of a page ask a paragraph for its height many times in one pass, and a label
// measures its whole text anew each time.
class AbsatzLabel : public QLabel
{
public:
    using QLabel::QLabel;

    int heightForWidth(int breite) const override;

protected:
    bool event(QEvent *e) override;

private:
    struct Stand
    {
        QString text;
        QString schrift;
        QMargins raender;
        int rand = 0;
        int einzug = 0;
        Qt::Alignment ausrichtung;
        bool umbruch = false;
        bool operator==(const Stand &) const = default;
    };
    mutable Stand m_stand;
    mutable QHash<int, int> m_hoehen;
};

// A label for text that may come from outside (the server, the user): always plain text, never
// rich text.
QLabel *textLabel(const QString &text, const TextStil &stil, QWidget *parent = nullptr);

// A textLabel that wraps its lines (a paragraph) and carries the key `schluessel` when one is given.
QLabel *absatz(const QString &text, const TextStil &stil, const QString &schluessel = {}, QWidget *parent = nullptr);

} // namespace quorvel
