#pragma once

#include "core/providers/provider.h"
#include "features/uebersicht/models/uebersicht.h"
#include "features/uebersicht/presentation/uebersicht_wege.h"

#include <QColor>
#include <QWidget>

#include <optional>

class QBoxLayout;

namespace quorvel::uebersicht {

class Kachel;

// The five key figures under the greeting. Wide: "Projekte in Arbeit", "Technik frei" and
// "Bedarfe besetzt" in the widths 5 : 4 : 3, below them "Als Nächstes" and "Zumietungen ohne
// Antwort" in 7 : 5, the tiles of a row equally high; narrow: one below the other. A tile keeps
// its place across refreshes; its content is built anew only when what it shows changed.
class Kacheln : public QWidget
{
    Q_OBJECT
public:
    enum class Art { projekte, technik, bedarfe, termine, zumietungen };

    explicit Kacheln(ProviderContainer &container, QWidget *parent = nullptr);

    void zeige(const Uebersicht &uebersicht);
    void setzeBreit(bool breit);
    bool breit() const { return m_breit; }

    Kachel *kachel(Art art) const;

    // The colours of the two rings: green, amber or red by their thresholds.
    static QColor technikFarbe(qint64 prozent);
    static QColor bedarfeFarbe(qint64 prozent);

private:
    QWidget *projekteInhalt(const Uebersicht &u);
    QWidget *technikInhalt(const Uebersicht &u);
    QWidget *bedarfeInhalt(const Uebersicht &u);
    QWidget *termineInhalt(const Uebersicht &u);
    QWidget *zumietungenInhalt(const Uebersicht &u);

    std::optional<Uebersicht> m_gezeigt;
    Kachel *m_kacheln[5] = {};
    QBoxLayout *m_reihe1;
    QBoxLayout *m_reihe2;
    bool m_breit = false;
    Wege m_wege;
};

} // namespace quorvel::uebersicht
