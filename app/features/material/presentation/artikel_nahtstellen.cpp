/*
 * Defines the provider and two places that live for the run as function-local statics, handed out
 * by reference so that callers can fill them.
 */
#include "artikel_nahtstellen.h"

namespace quorvel {

const NotifierProvider<ArtikelStartReiter> artikelStartReiterProvider{QStringLiteral("artikelStartReiter")};

} // namespace quorvel

namespace quorvel::material::artikel_nahtstellen {

NetzKarte &netzKarte()
{
    static NetzKarte karte;
    return karte;
}

ProjektOeffnen &projektOeffnen()
{
    static ProjektOeffnen oeffnen;
    return oeffnen;
}

} // namespace quorvel::material::artikel_nahtstellen
