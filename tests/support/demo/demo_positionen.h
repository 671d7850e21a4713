#pragma once

#include "core/json/jsonwert.h"

namespace quorvel::test {

// The positions answer of a demo project, as GET "/projekte/{id}/positionen" sends it: sound,
// light and crew of a typical event with a kit and its parts, a service charged by the half
// day, goods for sale, an optional line and a note; the availability over the reservation
// lets one line run short and another use up exactly what is free. A project without positions
// gets an empty list.
JsonWert demoPositionen(const JsonObjekt &projekt);

// How many lines demoPositionen gives a project that has positions.
int demoPositionenAnzahl();

} // namespace quorvel::test
