#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/dispo/models/dispo.h"

#include <QRect>
#include <QWidget>

#include <optional>
#include <utility>

class QHBoxLayout;
class QVBoxLayout;

namespace quorvel {

class DispoBalken;

// The dispatch grid: the name column on the left, the days to its right (scrolling sideways),
// the groups "Noch zu besetzen", "Freelancer" and "Externe Personen am Projekt" with their rows
// and bars, and the legend below. A click on a name or a bar leads to the demand, the freelancer
// or the other project.
class DispoGitter : public QWidget
{
    Q_OBJECT
public:
    static constexpr int namensBreite = 220;
    static constexpr int tagBreite = 84;
    static constexpr int kopfHoehe = 46;
    static constexpr int gruppenHoehe = 26;
    static constexpr int spurHoehe = 36;
    static constexpr int balkenHoehe = 32;
    static constexpr int legendenAbstand = 12;

    DispoGitter(qint64 projektId, QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

    // Builds the grid anew unless it shows this grid already.
    void zeige(const Dispo &dispo);

    static int zeilenHoehe(int spuren) { return spuren * spurHoehe + 4; }
    // Where a bar sits in its row's box.
    static QRect balkenPlatz(const DispoBlock &block);
    // The link a click on a bar follows; empty: the bar is not clickable.
    static QString _ziel(const QString &gruppe, const DispoZeile &zeile, const DispoBlock &block, bool darfBearbeiten);
    // The kind and id of a link ("freelancer/5"), or nothing when it is not two parts with a number.
    static std::optional<std::pair<QString, qint64>> linkTeile(const QString &link);

    // Follows a link: a demand of this project, a freelancer, another project.
    void _folge(const QString &link);

    QList<DispoBalken *> balken() const;

private:
    QCoro::Task<> oeffneProjekt(qint64 projektId);
    void baue();
    void fuegeGruppeHinzu(const QString &gruppe, const QString &label, const QList<DispoZeile> &zeilen);

    ProviderContainer &m_container;
    qint64 m_projektId;
    std::optional<Dispo> m_dispo;
    bool m_darfBearbeiten = false;
    QVBoxLayout *m_namen;
    QVBoxLayout *m_tagesPlatz;
    QVBoxLayout *m_tage = nullptr;
    QWidget *m_tagesFlaeche = nullptr;
    TaskScope m_scope{QStringLiteral("Dispo-Verweis gescheitert")};
};

// The legend of the bar kinds under the grid.
class DispoLegende final : public QWidget
{
    Q_OBJECT
public:
    explicit DispoLegende(QWidget *parent = nullptr);
};

} // namespace quorvel
