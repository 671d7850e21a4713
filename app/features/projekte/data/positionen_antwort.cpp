/*
 * Turns a positions answer into its JSON object, or throws an ApiException that carries the answer
 * along with the message.
 */
#include "positionen_antwort.h"

namespace quorvel::positionen_antwort {

ApiException unlesbar(const QString &meldung, const JsonWert &antwort)
{
    return ApiException(200, QStringLiteral("unknown_error"), {meldung}, antwort);
}

JsonObjekt objekt(const JsonWert &antwort, const QString &meldung)
{
    if (!antwort.isMap())
        throw unlesbar(meldung, antwort);
    return antwort.toMap();
}

} // namespace quorvel::positionen_antwort
