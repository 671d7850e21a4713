/*
 * Turns objects of the server into ordered pairs of code and text, and looks a text up by walking
 * the pairs from the front.
 */
#include "verwaltung_werte.h"

#include "core/parse.h"

namespace quorvel {

TextPaare textPaare(const JsonWert &wert)
{
    TextPaare paare;
    for (const auto &[schluessel, text] : parse::asMap(wert))
        paare.append({schluessel, parse::asText(text).value_or(QString())});
    return paare;
}

QString textVon(const JsonObjekt &json, QAnyStringView schluessel)
{
    return parse::asText(json[schluessel]).value_or(QString());
}

std::optional<QString> textFuer(const TextPaare &paare, const QString &code)
{
    // When a code occurs twice, the first pair wins.
    for (const auto &[schluessel, text] : paare) {
        if (schluessel == code)
            return text;
    }
    return std::nullopt;
}

} // namespace quorvel
