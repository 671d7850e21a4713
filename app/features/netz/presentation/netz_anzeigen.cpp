/*
 * Turns the text codes of levels and states into pill colours and words, and shows the sentences
 * about what partners see. Each mapping ends in a fallback, so an unknown code still gives a valid
 * result: red for levels, neutral for states. PartnerSaetze keeps the sentences it last showed and
 * rebuilds its labels when they change.
 */
#include "netz_anzeigen.h"

#include "core/ui/kinder.h"
#include "core/ui/schrift.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int satzAbstand = 6;

} // namespace

MarkenArt ampelArt(const QString &stufe)
{
    if (stufe == u"gruen")
        return MarkenArt::ok;
    if (stufe == u"gelb")
        return MarkenArt::warn;
    // An unknown or empty level ends up here too, so it is never displayed as free.
    return MarkenArt::fehler;
}

QString ampelWort(const QString &stufe)
{
    if (stufe == u"gruen")
        return QStringLiteral("grün");
    if (stufe == u"gelb")
        return QStringLiteral("gelb");
    return QStringLiteral("rot");
}

// ---------------------------------------------------------------- UebertragungsAnzeige

UebertragungsAnzeige::UebertragungsAnzeige(const UebertragungsMarke &marke, QWidget *parent)
    : StatusMarke(marke.text, artVon(marke.art), {}, parent)
{
    setObjectName(QStringLiteral("netz-uebertragung"));
}

void UebertragungsAnzeige::setze(const UebertragungsMarke &marke)
{
    // The qualified name is needed: this class's own setze hides the one of the base class.
    StatusMarke::setze(marke.text, artVon(marke.art));
}

// Shares the table of artVon and changes a single result: "info" becomes neutral, while "err"
// stays fehler.
MarkenArt netzAnfrageArt(const QString &farbe)
{
    const MarkenArt art = UebertragungsAnzeige::artVon(farbe);
    return art == MarkenArt::info ? MarkenArt::neutral : art;
}

MarkenArt UebertragungsAnzeige::artVon(const QString &art)
{
    if (art == u"ok")
        return MarkenArt::ok;
    if (art == u"warn")
        return MarkenArt::warn;
    if (art == u"err")
        return MarkenArt::fehler;
    if (art == u"info")
        return MarkenArt::info;
    return MarkenArt::neutral;
}

// ---------------------------------------------------------------- PartnerSaetze

PartnerSaetze::PartnerSaetze(const PartnerSicht &sicht, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("netz-partner-saetze"));
    m_spalte = new QVBoxLayout(this);
    m_spalte->setContentsMargins(0, 0, 0, 0);
    m_spalte->setSpacing(satzAbstand);
    setze(sicht);
}

void PartnerSaetze::setze(const PartnerSicht &sicht)
{
    if (sicht.saetze == m_saetze && m_spalte->count() == m_saetze.size())
        return;
    m_saetze = sicht.saetze;
    // Has to happen before the loop, which only appends; otherwise the old sentences would remain
    // above the new ones.
    leereLayout(m_spalte);
    for (const QString &satz : m_saetze)
        m_spalte->addWidget(absatz(satz, Schrift::text()));
    setVisible(!m_saetze.isEmpty());
}

} // namespace quorvel
