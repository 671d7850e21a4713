#pragma once

#include "farben.h"

#include <QIcon>
#include <QIconEngine>

class QPainter;

namespace quorvel {

// The kit's line icons, drawn rather than loaded, so that they are sharp at every size and take
// any colour of the palette.
enum class Symbol {
    schliessen, // an "x": remove, close
    kalender,
    links, // a chevron: back, the previous one
    rechts, // a chevron: on, the next one; a closed row that opens
    unten,  // a chevron pointing down: an open row
    auge,   // an open eye: show a password
    augeZu, // a crossed-out eye: the password is hidden
    lupe,   // a magnifier: search
    schloss, // a padlock: locked
    unterPfeil, // an arrow down and to the right: a part under the line above
    bild,   // a framed landscape: a picture
    klammer, // a paper clip: choose a file to attach
    dokument, // a sheet with a folded corner: a stored file
    hochladen, // an arrow up out of a tray: upload a file
    punkte, // three dots in a row: more actions
    stern,     // a filled five-pointed star: the main one of several
    liste,     // three lines with dots: choose from a list
    info,      // an "i" in a circle: more about a value
    uhr,       // a clock face: choose a time of day
};

// Draws `symbol` into `rechteck` (a square; the drawing keeps a 24-unit grid).
void zeichneSymbol(QPainter &p, Symbol symbol, const QRectF &rechteck, const QColor &farbe);

// The same as an icon for buttons.
QIcon symbolIcon(Symbol symbol, const QColor &farbe = farbe::c(farbe::textSekundaer));

// An icon drawn at whatever size it is asked for: a subclass paints, the pixmaps are made from
// that painting on a transparent ground.
class GemalteIconMaschine : public QIconEngine
{
public:
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;

protected:
    // The largest square centred in `rect`, where a drawing keeps its proportions.
    static QRectF mittigesQuadrat(const QRect &rect);
};

// The chevron of dropdowns, pointing down, into a box of 11 × 8 (or any box of that shape).
void zeichneAuswahlPfeil(QPainter &p, const QRectF &rechteck);

} // namespace quorvel
