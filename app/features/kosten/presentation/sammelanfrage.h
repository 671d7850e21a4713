#pragma once

#include "core/providers/provider.h"
#include "features/projekte/models/position.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <functional>

class QWidget;

namespace quorvel {

// The batch request to the suppliers of a project's article lines, as the costs subsystem runs
// it: a dialog to tick lines, the question, the requests, the reload of the positions and the
// handling of the answers. Arguments: the calling screen, the provider access, the project id
// and all positions of the project as the positions table holds them.
using SammelanfrageAblauf
    = std::function<QCoro::Task<>(QWidget *kontext, ProviderContainer &container, qint64 projektId, QList<Position> positionen)>;

// Stand-in until the costs subsystem is built here: it holds no flow, so the request is not
// available and the positions card offers it disabled. That subsystem fills it.
extern const Provider<SammelanfrageAblauf> sammelanfrageProvider;

namespace sammelanfrage {

// Whether the batch request can be made.
bool verfuegbar(ProviderContainer &container);

// Runs the batch request; does nothing while it is not available.
QCoro::Task<> zeigeSammelanfrage(QWidget *kontext, ProviderContainer &container, qint64 projektId,
                                 QList<Position> positionen);

} // namespace sammelanfrage

} // namespace quorvel
