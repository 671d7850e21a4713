/*
 * Holds one program-wide instance of each seam, created empty on first call; the returned
 * reference serves both to fill it and to use it.
 */
#include "positionen_nahtstellen.h"

namespace quorvel::positionen_nahtstellen {

EngpassMarke &engpassMarke()
{
    static EngpassMarke marke;
    return marke;
}

Sammelanfrage &sammelanfrage()
{
    static Sammelanfrage anfrage;
    return anfrage;
}

Vorschau &vorschau()
{
    static Vorschau lader;
    return lader;
}

NachtragsPositionen &nachtrag()
{
    static NachtragsPositionen positionen;
    return positionen;
}

} // namespace quorvel::positionen_nahtstellen
