#pragma once

#include "core/api/apiexception.h"
#include "core/json/jsonwert.h"

#include <QString>

namespace quorvel::positionen_antwort {

// The answers of the positions routes must be the objects the server sends. A proxy's page or
// nothing at all with a 2xx is neither a list (read as an empty one, it would take every line
// off the page) nor a save (read as one, a change would count as stored that the server may
// never have seen).
inline const QString listeUnlesbar = QStringLiteral("Der Server hat keine lesbare Liste der Positionen geschickt.");
inline const QString speichernUnlesbar = QStringLiteral("Der Server hat das Speichern nicht lesbar bestätigt.");

// The failure for such an answer: status 200 for the 2xx that came, the code "unknown_error" and
// `meldung` as the text shown.
ApiException unlesbar(const QString &meldung, const JsonWert &antwort = {});

// The answer as the object it must be; fails with `meldung` otherwise.
JsonObjekt objekt(const JsonWert &antwort, const QString &meldung);

} // namespace quorvel::positionen_antwort
