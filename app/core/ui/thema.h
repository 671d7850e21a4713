#pragma once

#include <QFont>
#include <QPalette>
#include <QString>

class QStyle;

// The look that every screen shares: the palette of farben.h as a QPalette, the interface font,
// the style sheet of Qt's own controls (inputs, menus, tooltips, scroll bars) and a style for
// the little that a style sheet cannot draw. The kit's own controls (Knopf, Karte, …) paint
// themselves from the same palette and the sizes below.
namespace quorvel::thema {

// Corner radii.
inline constexpr int radius = 6; // buttons, inputs, chips, tooltips
inline constexpr int radiusKarte = 8; // cards, message boxes, snack bars, menus
inline constexpr int radiusDialog = 12;

// Inputs stand as high as the buttons beside them: a 24 px line, 7 above and below. The kit's
// inputs set their height themselves (a style sheet's min-height would undo fixed heights).
inline constexpr int eingabeHoehe = 38;
// The halo around a focused input.
inline constexpr int haloBreite = 3;

// The interface font at `px` logical pixels (fractions allowed) and a CSS weight (400, 500, 600);
// 500 looks as 400 in this font and asks for 400 (see thema.cpp).
QFont schrift(qreal px, int gewicht = 400);

struct Thema
{
    QPalette palette;
    QFont schrift;
    QString stilblatt;
};

// The theme of the whole application.
Thema quorvelThema();

// Installs the theme on the running QApplication; once, at start (further calls do nothing).
void installiere();

} // namespace quorvel::thema
