#pragma once

#include "core/providers/provider.h"
#include "features/projekte/models/projekt.h"

#include <QString>
#include <QWidget>

namespace quorvel {

class DispoKarte;
class PersonenKarte;

// The project tab "Unterlagen/Dispo": the dispatch card, then the persons at the project. It
// follows the project's detail, so the persons card gets every newer contact list.
class UnterlagenInhalt : public QWidget
{
    Q_OBJECT
public:
    explicit UnterlagenInhalt(const ProjektDetail &detail, QWidget *parent = nullptr,
                              ProviderContainer &container = ProviderContainer::aktuell());

    // "Dispo-" + number + "-" + name + ".pdf".
    static QString blattName(const Projekt &projekt);

    DispoKarte *dispoKarte() const { return m_dispo; }
    PersonenKarte *personenKarte() const { return m_personen; }

private:
    DispoKarte *m_dispo;
    PersonenKarte *m_personen;
};

} // namespace quorvel
