#pragma once

#include "features/projekte/data/projektwege.h"
#include "features/projekte/models/position.h"
#include "features/projekte/presentation/projekt_providers.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace quorvel {

class ProviderContainer;

// What the positions editor offers of features above it: each fills its place when the program
// starts, so that the editor does not include them; an empty place leaves the piece out.
namespace positionen_nahtstellen {

// The mark after the shortage of a project line with missing own stock (the partner network
// offers to search the missing pieces).
using EngpassMarke =
    std::function<QWidget *(qint64 projektId, qint64 positionId, const QString &artikelName, qint64 fehlt)>;
EngpassMarke &engpassMarke();

// The batch request to suppliers for the project's lines.
using Sammelanfrage = std::function<QCoro::Task<>(QWidget *kontext, ProviderContainer &container, qint64 projektId,
                                                  QList<Position> positionen)>;
Sammelanfrage &sammelanfrage();

// The preview of a document kind made from a project's positions, which the documents feature
// loads: the loader for one project, what it goes through watched on `ref`.
using Vorschau = std::function<ProjektWege::VorschauLader(Ref &ref, qint64 projektId)>;
Vorschau &vorschau();

// A change order's positions, which the change-order feature keeps. Only that feature opens the
// editor for a change order, and it fills this place when the program starts.
struct NachtragsPositionen
{
    // The positions to watch.
    std::function<PositionenLesen(qint64 nachtragId)> positionen;
    // Its writes, what they go through watched on `ref`.
    std::function<std::shared_ptr<PositionenWege>(Ref &ref, qint64 nachtragId)> wege;
    // After a change: the positions, the change order and the project's change orders.
    std::function<void(ProviderContainer &container, qint64 projektId, qint64 nachtragId)> neuLaden;
};
NachtragsPositionen &nachtrag();

} // namespace positionen_nahtstellen

} // namespace quorvel
