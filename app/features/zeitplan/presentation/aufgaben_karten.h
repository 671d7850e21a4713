#pragma once

#include "core/providers/provider.h"
#include "core/ui/karte.h"
#include "features/zeitplan/models/aufgabe.h"

#include <memory>
#include <utility>

namespace quorvel {

class AufgabenEingabe;
class AufgabeZeile;
template<class T>
class AsyncView;
template<class T, class W, class K>
class GeschluesselteKinder;

// The card "Aufgaben" of a project's schedule: the open count beside the title, the form for
// a new task (editors only) and one row per task in the server's order. A reload updates the
// rows in place, so a row keeps its busy tick and the form what was typed.
class AufgabenKarte : public Karte
{
    Q_OBJECT
public:
    explicit AufgabenKarte(qint64 projektId, QWidget *parent = nullptr,
                           ProviderContainer &container = ProviderContainer::aktuell());
    ~AufgabenKarte() override;

    // The row of a task, by its key ("4" for task 4, "#2" for the third task without id).
    AufgabeZeile *zeile(const QString &schluessel) const;

private:
    QWidget *zeige(const AufgabenStand &stand, QWidget *bisher);

    using Eintrag = std::pair<QString, Aufgabe>;

    ProviderContainer &m_container;
    qint64 m_projektId;
    bool m_darf = false;
    AsyncView<AufgabenStand> *m_ansicht;
    AufgabenEingabe *m_eingabe = nullptr;
    QWidget *m_eingabeRahmen = nullptr;
    QWidget *m_leer = nullptr;
    std::unique_ptr<GeschluesselteKinder<Eintrag, AufgabeZeile, QString>> m_zeilen;
};

namespace aufgaben_karten {

// After a task write: the project's tasks and its detail, whose side column lists the next
// tasks.
void aufgabenNeuLaden(ProviderContainer &container, qint64 projektId);

} // namespace aufgaben_karten

} // namespace quorvel
