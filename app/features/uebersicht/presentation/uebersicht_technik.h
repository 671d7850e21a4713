#pragma once

#include "core/providers/provider.h"
#include "features/uebersicht/models/uebersicht.h"
#include "features/uebersicht/presentation/uebersicht_bausteine.h"
#include "features/uebersicht/presentation/uebersicht_wege.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace quorvel::uebersicht {

class Abschnitt;
class Balken;

// One entry of the equipment card: the name (one line, cut with "…") with a short figure at
// the right in its colour, and optionally a bar or a serial number below. Opens the article.
class TechnikEintrag : public Eintrag
{
    Q_OBJECT
public:
    struct Parameter
    {
        QString name = {};
        QString rechts = {};
        std::optional<QColor> rechtsFarbe = {}; // none: the text colour
        std::function<void()> onKlick = {};
        QWidget *unten = nullptr;
    };
    explicit TechnikEintrag(Parameter parameter, QWidget *parent = nullptr);

    const QString &name() const { return m_name; }
    const QString &rechts() const { return m_rechts; }
    QColor rechtsFarbe() const { return m_rechtsFarbe; }

private:
    QString m_name;
    QString m_rechts;
    QColor m_rechtsFarbe;
};

// "Knappe Technik": the scarce articles with their bars, then, where there are any, the units
// in maintenance, the articles below their minimum stock and the inspections due, each below a
// divider; the last two lead to the equipment list with the matching hint.
class KnappeTechnik : public QWidget
{
    Q_OBJECT
public:
    explicit KnappeTechnik(ProviderContainer &container, QWidget *parent = nullptr);

    void zeige(const Uebersicht &uebersicht);

    Abschnitt *abschnitt() const { return m_abschnitt; }
    // The shown content below the heading.
    QWidget *inhalt() const { return m_inhalt; }

    // Right colour of a scarce article and of its bar.
    static QColor knappFarbe(const KnapperArtikel &artikel);
    static QColor balkenFarbe(const KnapperArtikel &artikel);

private:
    QWidget *baueInhalt(const Uebersicht &u);

    Wege m_wege;
    std::optional<Uebersicht> m_gezeigt;
    Abschnitt *m_abschnitt;
    QVBoxLayout *m_kasten;
    QWidget *m_inhalt = nullptr;
};

} // namespace quorvel::uebersicht
