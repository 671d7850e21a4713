#pragma once

#include "features/projekte/models/position.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>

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

} // namespace positionen_nahtstellen

} // namespace quorvel
