#pragma once

#include "features/venues/models/projekt_venuen.h"

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "core/ui/kinder.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace quorvel {
class Haken;
class Karte;
class Knopf;
} // namespace quorvel

namespace quorvel::venues {

class NurLesenHinweis;
class VenueBlock;
class VenueZuordnungKarte;
struct ZuordnungWahl;

// The tab "Venues" of a project: the venues assigned to it with their actions, and at which of
// them customs, mails and the schedule's entries take place. It changes the project's venues
// only through the server, one change at a time, and loads them and the project again after
// every successful change.
class ProjektVenuesInhalt : public QWidget
{
    Q_OBJECT
public:
    // `veranstaltungsort`: the project's location text as the project has it.
    ProjektVenuesInhalt(qint64 projektId, std::optional<QString> veranstaltungsort, QWidget *parent = nullptr,
                        ProviderContainer &container = ProviderContainer::aktuell());
    ~ProjektVenuesInhalt() override;

    bool beschaeftigt() const { return m_beschaeftigt; }

private:
    QWidget *baue();
    void zeige();
    void setzeBeschaeftigt(bool beschaeftigt);
    void neuLaden();
    bool ersetzenFlag() const;

    using Aenderung = std::function<QCoro::Task<ProjektVenuen>()>;
    QCoro::Task<> _tu(Aenderung aenderung, QString erfolg);
    QCoro::Task<> _aufnehmen();
    QCoro::Task<> _neuAnlegen();
    QCoro::Task<> _entfernen(qint64 pv);
    void waehle(const ZuordnungWahl &wahl);
    void tu(Aenderung aenderung, QString erfolg = {});

    ProviderContainer &m_container;
    qint64 m_projektId;
    QString m_ort; // untrimmed, "" when absent
    std::optional<ProjektVenuen> m_stand;
    bool m_beschaeftigt = false;
    bool m_ersetzen = false;
    bool m_darfAendern = false;
    bool m_darfVenuesAendern = false;
    bool m_darfVenuesSehen = false;

    QWidget *m_inhalt = nullptr;
    Karte *m_venuesKarte = nullptr;
    QLabel *m_leer = nullptr;
    QLabel *m_ortHinweis = nullptr;
    std::unique_ptr<GeschluesselteKinder<ProjektVenue, VenueBlock, qint64>> m_bloecke;
    QLabel *m_ersteHinweis = nullptr;
    Haken *m_ersetzenHaken = nullptr;
    QWidget *m_knopfZeile = nullptr;
    Knopf *m_aufnehmen = nullptr;
    Knopf *m_neu = nullptr;
    NurLesenHinweis *m_nurLesen = nullptr;
    VenueZuordnungKarte *m_wo = nullptr;
    TaskScope m_scope{QStringLiteral("Venues im Projekt")};
};

} // namespace quorvel::venues
