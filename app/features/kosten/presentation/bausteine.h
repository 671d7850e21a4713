#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace quorvel::kosten {

// How a row or card of the cost page tells the page whether it holds typed but unsaved input
// (the row is known by its address).
using Melde = std::function<void(const void *zeile, bool ungespeichert)>;

} // namespace quorvel::kosten

// The routines that the cost cards share beside the kit's.
namespace quorvel::kosten::bausteine {

// One receipt or offer file ("PDF oder Bild"); none when the user cancels.
QCoro::Task<std::optional<QString>> belegWaehlen();

} // namespace quorvel::kosten::bausteine
