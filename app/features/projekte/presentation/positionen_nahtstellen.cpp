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

} // namespace quorvel::positionen_nahtstellen
