#include "verwaltung_teile.h"

#include "core/ui/farben.h"
#include "core/ui/thema.h"

namespace quorvel::verwaltung_teile {

namespace {

constexpr qreal schriftGroesse = 11.5;
constexpr int innenH = 6;
constexpr int innenV = 1;
constexpr qreal radius = 8;

} // namespace

Marke::Marke(const QString &text, std::optional<QColor> grund, QWidget *parent)
    : FlaechenMarke(text,
                    {.schrift = thema::schrift(schriftGroesse),
                     .innenH = innenH,
                     .innenV = innenV,
                     .radius = radius,
                     .fuellung = grund.value_or(farbe::c(farbe::flaecheHoch)),
                     .textFarbe = farbe::c(farbe::textSekundaer)},
                    parent)
{
}

} // namespace quorvel::verwaltung_teile
