/*
 * Defines three badge variants, each no more than a set of font, padding, corner radius and
 * colours handed to the FlaechenMarke base. The measures stand in one group of constants per
 * variant; the colours follow a MarkenArt, an optional colour from the caller or a status word.
 */
#include "flaechenmarken.h"

#include "farben.h"
#include "thema.h"

namespace quorvel {

namespace {

constexpr qreal kleineSchrift = 11;
constexpr int kleinesGewicht = 500;
constexpr int kleinInnenH = 6;
constexpr int kleinInnenV = 1;
constexpr qreal kleinRadius = 4;

constexpr qreal listenSchrift = 11.5;
constexpr int listenInnenH = 6;
constexpr int listenInnenV = 1;
constexpr qreal listenRadius = 8;

constexpr qreal artSchrift = 12;
constexpr int artInnenH = 7;
constexpr int artInnenV = 2;
constexpr qreal artRadius = 8;

} // namespace

// Ground and text colour come from the same markenFarben entry, so they change as a pair.
KleineMarke::KleineMarke(const QString &text, MarkenArt art, QWidget *parent)
    : FlaechenMarke(text,
                    {.schrift = thema::schrift(kleineSchrift, kleinesGewicht),
                     .innenH = kleinInnenH,
                     .innenV = kleinInnenV,
                     .radius = kleinRadius,
                     .fuellung = farbe::c(markenFarben(art).hintergrund),
                     .textFarbe = farbe::c(markenFarben(art).text)},
                    parent),
      m_art(art)
{
}

// Only the ground can be chosen; the text keeps farbe::textSekundaer, so a colour passed in has to
// contrast with it.
ListenMarke::ListenMarke(const QString &text, std::optional<QColor> grund, QWidget *parent)
    : FlaechenMarke(text,
                    {.schrift = thema::schrift(listenSchrift),
                     .innenH = listenInnenH,
                     .innenV = listenInnenV,
                     .radius = listenRadius,
                     .fuellung = grund.value_or(farbe::c(farbe::flaecheHoch)),
                     .textFarbe = farbe::c(farbe::textSekundaer)},
                    parent)
{
}

QColor ArtMarke::fuellungFuer(const QString &art)
{
    // The comparison is exact and case-sensitive: "warn" gives the tertiary ground, while "Warn"
    // or an unknown word falls through to the neutral one at the end.
    if (art == u"ok")
        return farbe::c(farbe::sekundaerContainer);
    if (art == u"warn")
        return farbe::c(farbe::tertiaerContainer);
    if (art == u"err")
        return farbe::c(farbe::fehlerContainer);
    return farbe::c(farbe::flaecheHoch);
}

// fuellungFuer runs before the base and m_art are initialised, so it may depend on its argument
// only.
ArtMarke::ArtMarke(const QString &text, const QString &art, QWidget *parent)
    : FlaechenMarke(text,
                    {.schrift = thema::schrift(artSchrift),
                     .innenH = artInnenH,
                     .innenV = artInnenV,
                     .radius = artRadius,
                     .fuellung = fuellungFuer(art),
                     .textFarbe = farbe::c(farbe::text)},
                    parent),
      m_art(art)
{
}

} // namespace quorvel
