#pragma once

#include "support/seitenumgebung.h"

#include <QByteArray>

namespace quorvel::test {

inline const QByteArray venueNutzer = R"({"id":1,"name":"Vera","role":"buero","rechte":["venues.view","venues.edit"]})";
inline const QByteArray venueNurLesen = R"({"id":1,"name":"Vera","role":"buero","rechte":["venues.view"]})";

// A session signed in for the venue screens and providers; the clock stands still until the test
// moves it.
struct VenueUmgebung : SeitenUmgebung
{
    explicit VenueUmgebung(const QByteArray &nutzer = venueNutzer) { angemeldet = meldeAn(nutzer); }

    bool angemeldet = false;
};

} // namespace quorvel::test
