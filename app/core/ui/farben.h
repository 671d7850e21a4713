#pragma once

#include <QColor>

// The one palette of the client (ARGB). Every control takes its colours from here, so that
// blue always means the primary action, link, focus or selection; green done; amber waiting;
// red errors and destructive actions; greys text, rules and surfaces; dark navy the snack bars,
// tooltips and the dimmed background behind dialogs.
namespace quorvel::farbe {

// The colour scheme.
inline constexpr QRgb primaer = 0xFF2D6CDF;
inline constexpr QRgb aufPrimaer = 0xFFFFFFFF;
inline constexpr QRgb primaerContainer = 0xFFE8F0FE;
inline constexpr QRgb aufPrimaerContainer = 0xFF1F52B0;
inline constexpr QRgb sekundaer = 0xFF1A8A52;
inline constexpr QRgb aufSekundaer = 0xFFFFFFFF;
inline constexpr QRgb sekundaerContainer = 0xFFE6F5ED;
inline constexpr QRgb aufSekundaerContainer = 0xFF167A48;
inline constexpr QRgb tertiaer = 0xFFA26A00;
inline constexpr QRgb aufTertiaer = 0xFFFFFFFF;
inline constexpr QRgb tertiaerContainer = 0xFFFDF3DD;
inline constexpr QRgb aufTertiaerContainer = 0xFF8A5A00;
inline constexpr QRgb fehler = 0xFFC0392B;
inline constexpr QRgb aufFehler = 0xFFFFFFFF;
inline constexpr QRgb fehlerContainer = 0xFFFDECEB;
inline constexpr QRgb aufFehlerContainer = 0xFFB23427;
inline constexpr QRgb flaeche = 0xFFFFFFFF;
inline constexpr QRgb text = 0xFF1C2430;             // on surface: body text
inline constexpr QRgb flaecheNiedrig = 0xFFFAFBFD;   // surface container low
inline constexpr QRgb flaecheContainer = 0xFFF4F6F9; // surface container
inline constexpr QRgb flaecheHoch = 0xFFEDF0F5;      // surface container high and highest
inline constexpr QRgb textSekundaer = 0xFF5D6B7D;    // on surface variant, outline, hints
inline constexpr QRgb rand = 0xFFDFE4EC;             // outline variant: borders
inline constexpr QRgb schatten = 0xFF141E2D;
inline constexpr QRgb abdunkelung = 0x521B2534; // scrim behind dialogs
inline constexpr QRgb dunkel = 0xFF1B2534;      // inverse surface: snack bars, tooltips
inline constexpr QRgb aufDunkel = 0xFFFFFFFF;
inline constexpr QRgb inversPrimaer = 0xFF9CC0FF;

// Further colours of the shared controls.
inline constexpr QRgb seite = 0xFFF4F6F9;          // page background
inline constexpr QRgb trennlinie = 0xFFEDF0F5;     // dividers, rules in cards
inline constexpr QRgb hoverKnopf = 0xFFF5F7FA;     // buttons, chips
inline constexpr QRgb hoverZeile = 0xFFF7F9FC;     // rows, entries
inline constexpr QRgb kopf = 0xFFFAFBFD;           // table headers
inline constexpr QRgb eingabeRand = 0xFF8794A6;    // input borders
inline constexpr QRgb gefahrRand = 0xFFF0C4BF;     // outlined destructive button
inline constexpr QRgb randOk = 0xFFBFE3D0;
inline constexpr QRgb randWarn = 0xFFF0DCAE;
inline constexpr QRgb randFehler = 0xFFF3C8C4;
inline constexpr QRgb randInfo = 0xFFC6D9F8;
inline constexpr QRgb fokusHalo = 0x212D6CDF;    // the primary blue at 13 %, around a focused input
// Around a focused painted control, which has no border of its own to show the focus: the
// primary blue at 60 %, and on a dark ground a lighter blue at 80 %.
inline constexpr QRgb fokusHaloStark = 0x992D6CDF;
inline constexpr QRgb fokusHaloDunkel = 0xCC4A86F0;
inline constexpr QRgb feldRandRuhig = 0xFFCDD5E1; // inline number and unit cells at rest
inline constexpr QRgb auswahlPfeil = 0xFF6B7280;  // the chevron of dropdowns

// The frame of the signed-in window: the dark sidebar, the top bar, the strip of project tabs.
inline constexpr QRgb seitenleiste = 0xFF1B2534;
inline constexpr QRgb seitenleisteText = 0xFFA9B6C8;
inline constexpr QRgb seitenleisteTextEingerueckt = 0xFF93A1B6;
inline constexpr QRgb seitenleisteUeberschrift = 0xFF8593A8;
inline constexpr QRgb seitenleisteFuss = 0xFF8F9CB0;
inline constexpr QRgb seitenleisteLinie = 0x12FFFFFF; // white at 7 %
inline constexpr QRgb seitenleisteHover = 0x0FFFFFFF; // white at 6 %
inline constexpr QRgb pfeilAus = 0xFFC3CBD6;          // a history arrow that cannot move
inline constexpr QRgb projektleiste = 0xFFF1F4F9;
inline constexpr QRgb projektKarte = 0xFFE6EBF3;
inline constexpr QRgb projektKarteHover = 0xFFEEF2F8;
inline constexpr QRgb schliessenHover = 0x14000000; // black at 8 %

// Shadows.
inline constexpr QRgb schattenKarteNah = 0x0F141E2D;
inline constexpr QRgb schattenKarteFern = 0x0D141E2D;
inline constexpr QRgb schattenAufklapper = 0x2E0F1928;
inline constexpr QRgb schattenDialog = 0x4D0A1423;
inline constexpr QRgb schattenLeisteNah = 0x24141E2D; // snack bars
inline constexpr QRgb schattenLeisteFern = 0x1A141E2D;

// The logo mark.
inline constexpr QRgb zeichenGrund = 0xFF101114;
inline constexpr QRgb zeichenRing = 0xFFFAFAFA;
inline constexpr QRgb zeichenPunkt = 0xFF2454FF;

inline QColor c(QRgb argb)
{
    return QColor::fromRgba(argb);
}

} // namespace quorvel::farbe
