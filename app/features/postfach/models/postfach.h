#pragma once

#include <QtGlobal>

namespace quorvel {

// The sent mail of a project; for now only its count ("anzahl"), which the project page's tab
// shows.
struct Postfach
{
    qint64 anzahl = 0;
};

} // namespace quorvel
