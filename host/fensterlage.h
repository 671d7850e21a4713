#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace quorvel::host {

// Where the window may stand: pure rules, so that they can be tested without screens.

inline constexpr QSize mindestGroesse{1024, 640};
inline constexpr QSize hoechstGroesse{100000, 100000};
// The frame of a first start, or less where the main area is smaller.
inline constexpr QSize standardGroesse{1280, 800};
// The top strip of a restored frame must lie this much on one screen, so that the user can
// still grab the window there; otherwise the frame is centred on the main area.
inline constexpr int streifenHoehe = 60;
inline constexpr int streifenMindestBreite = 100;
inline constexpr int streifenMindestHoehe = 30;

// The available areas of the screens (screen less panels and docks) in the order of
// QGuiApplication::screens(), and the primary screen's when there is one.
struct Bildschirme
{
    QList<QRect> flaechen;
    std::optional<QRect> primaer;
};

// The area that frames are centred on: the first screen's, else the primary screen's, else
// the window's own frame.
QRect hauptflaeche(const Bildschirme &bildschirme, const QRect &fensterRahmen);

// A saved size shrunk to the main area, but never below the minimum size.
QSize pruefeGroesse(const QSize &groesse, const QRect &hauptflaeche);

// A saved frame made fit to show: its size as pruefeGroesse gives it, at its saved origin when
// its top strip lies at least 100 × 30 on one of `sichtbar`, else centred on the main area.
QRect pruefeRahmen(const QRect &rahmen, const QRect &hauptflaeche, const QList<QRect> &sichtbar);

// The frame of a first start: at most 1280 × 800, centred on the main area, not raised to the
// minimum size.
QRect standardRahmen(const QRect &hauptflaeche);

// `groesse` centred on `flaeche`.
QRect zentriert(const QSize &groesse, const QRect &flaeche);

// The stored text of a frame, "{{x, y}, {w, h}}" in screen coordinates with the origin at the
// top left, and back. A text that is no frame reads as the empty frame at the origin.
QString rahmenAlsText(const QRect &rahmen);
QRect rahmenAusText(const QString &text);

} // namespace quorvel::host
