#pragma once

#include "core/ui/aufklapper.h"
#include "features/projekte/presentation/projekt_waehler.h"

#include <QList>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace quorvel {

class KleinFeld;

// The panel of the project picker, laid over the window under the button: the search field
// and, once an answer has come, the groups of hits (at most 320 high, scrolling beyond) or the
// text that nothing is there.
class ProjektWaehlerPanel : public AufklapperFlaeche
{
    Q_OBJECT
public:
    ProjektWaehlerPanel(std::function<void(qint64)> onWaehlen, QWidget *fenster);

    KleinFeld *suchfeld() const { return m_suche; }

    // `gruppen` absent: no answer since the panel opened, only the field shows.
    void zeige(const std::optional<QList<projekt_waehler::Gruppe>> &gruppen, const QString &query);
    // Highlights row `zeile` (counted over all groups), −1 for none.
    void markiere(int zeile);
    void platziere(const projekt_waehler::Platz &platz);

    // The entries shown, in order.
    QList<AufklapperEintrag *> eintraege() const { return m_eintraege; }
    // The headings and the empty-state text shown (for tests and screen readers alike).
    QStringList texte() const;

private:
    void leere();

    std::function<void(qint64)> m_onWaehlen;
    KleinFeld *m_suche;
    QWidget *m_abstand;
    QScrollArea *m_bereich;
    QVBoxLayout *m_gruppen;
    QLabel *m_nichts;
    QList<AufklapperEintrag *> m_eintraege;
    int m_hoechstens = 0;
};

} // namespace quorvel
