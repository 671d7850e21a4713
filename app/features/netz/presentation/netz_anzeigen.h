#pragma once

#include "core/ui/marke.h"
#include "features/material/models/netz_freigaben.h"

#include <QWidget>

class QVBoxLayout;

namespace quorvel {

// The colours of a traffic-light level: "gruen" ok, "gelb" warn, anything else fehler.
MarkenArt ampelArt(const QString &stufe);

// The word of a traffic-light level: "grün", "gelb", or "rot" for anything else.
QString ampelWort(const QString &stufe);

// The colours of a network request's state or availability: "ok", "warn", "err"; anything
// else, "info" too, neutral.
MarkenArt netzAnfrageArt(const QString &farbe);

// The transfer state of an article as a pill coloured by its "art".
class UebertragungsAnzeige : public StatusMarke
{
    Q_OBJECT
public:
    explicit UebertragungsAnzeige(const UebertragungsMarke &marke, QWidget *parent = nullptr);

    void setze(const UebertragungsMarke &marke);

    // "ok" ok, "warn" warn, "err" fehler, "info" info, anything else neutral.
    static MarkenArt artVon(const QString &art);
};

// What partners see, one sentence a line, 6 px apart; hidden without sentences.
class PartnerSaetze : public QWidget
{
    Q_OBJECT
public:
    explicit PartnerSaetze(const PartnerSicht &sicht, QWidget *parent = nullptr);

    void setze(const PartnerSicht &sicht);
    QStringList saetze() const { return m_saetze; }

private:
    QVBoxLayout *m_spalte;
    QStringList m_saetze;
};

} // namespace quorvel
