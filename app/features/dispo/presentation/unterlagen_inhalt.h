#pragma once

#include "core/providers/provider.h"
#include "features/projekte/models/projekt.h"

#include "core/async/taskscope.h"
#include "core/json/jsonwert.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace quorvel {

class Beschreibungsliste;
class DispoKarte;
class Knopf;
class PersonenKarte;

// The address of the project's place of work: street and "PLZ Ort" joined by ", ", else the
// place's name ("location"); empty when there is none.
QString einsatzAdresse(const JsonObjekt &projekt);
// The directions page of the map service to that address; none without an address.
std::optional<QString> routeUrl(const JsonObjekt &projekt);

// "Einsatzort" of the dispatch tab (key "EinsatzortKarte"): the place of work of the project with
// its address and, when there is one, "Route öffnen" ("einsatzort-route").
class EinsatzortKarte final : public QWidget
{
    Q_OBJECT
public:
    explicit EinsatzortKarte(QWidget *parent = nullptr);
    void zeige(const Projekt &projekt);

private:
    QCoro::Task<> _route(QString url);

    Beschreibungsliste *m_werte;
    Knopf *m_route;
    QWidget *m_ohneRoute;
    std::optional<QString> m_url;
    TaskScope m_scope{QStringLiteral("Route nicht geöffnet")};
};

// The project tab "Unterlagen/Dispo": the dispatch card, the venues of the sheet, the persons at
// the project, the crew documents, the place of work and the photos. The venues, documents and
// photos are slots that take no room until their cards are there. It follows the project's
// detail, so the persons card gets every newer contact list and the place of work every change.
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
    EinsatzortKarte *einsatzortKarte() const { return m_einsatzort; }

private:
    DispoKarte *m_dispo;
    PersonenKarte *m_personen;
    EinsatzortKarte *m_einsatzort;
};

} // namespace quorvel
