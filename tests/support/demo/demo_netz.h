#pragma once

#include "core/json/jsonwert.h"

#include <QString>

#include <optional>

namespace quorvel::test {

// QUORVEL_DEMO_NETZ=vorfuehrung makes the demo's network a demonstration,
// QUORVEL_DEMO_NETZ=nicht-beigetreten a firm that has not joined it.
bool demoNetzVorfuehrung();
bool demoNetzBeigetreten();

// An article's own release as the demo stores it: the release key (empty: as its category),
// the network day price as typed and the reserve.
struct DemoNetzFreigabe
{
    QString freigabe;
    QString preis;
    qint64 reserve = 0;
};

// The network block of a catalogue article as the full article and the save send it.
JsonWert demoNetzArtikel(const JsonObjekt &roh);

// Stores an article's release; the releases list and the article's block follow it.
void demoNetzSpeichere(qint64 id, DemoNetzFreigabe freigabe);

// The network request `id` as the request list shows it now (the cost page's supplier request
// that runs through the network carries it); none for an unknown id.
std::optional<JsonWert> demoNetzAnfrage(qint64 id);

} // namespace quorvel::test
