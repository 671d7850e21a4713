#pragma once

#include "core/ui/tabelle.h"
#include "core/ui/zeilenstapel.h"
#include "features/venues/models/venue.h"

#include <QList>

#include <functional>

// The table of the venue list: its columns and its rows, kept by the venue's id.
namespace quorvel::venues::venue_tabelle {

// "Name", "Anschrift", "Kontakte", "Projekte", "Dateien".
const QList<Spalte> &spalten();

// One row per venue (key "venue-zeile-<id>"): the name as a link with its badges, the address,
// the three counts; dimmed when deactivated. A click opens the venue with `oeffne`.
ZeilenStapel::Quelle zeilen(QList<Venue> venues, std::function<void(qint64)> oeffne);

} // namespace quorvel::venues::venue_tabelle
