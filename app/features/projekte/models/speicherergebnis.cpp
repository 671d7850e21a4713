#include "speicherergebnis.h"

#include "core/parse.h"
#include "features/projekte/models/projekt.h"

namespace quorvel {

SpeicherKonflikt SpeicherKonflikt::fromJson(const JsonWert &json)
{
    const JsonWert &name = json["name"];
    return {projekt_json::zahl(json["id"], 0), name.isNull() ? QString() : name.alsText(),
            json["grund"].isText() && json["grund"].toText() == u"geloescht"};
}

SpeicherErgebnis SpeicherErgebnis::fromJson(const JsonWert &json)
{
    SpeicherErgebnis e;
    e.gespeichert = projekt_json::zahl(json["gespeichert"], 0);
    if (const JsonWert &konflikte = json["konflikte"]; konflikte.isList()) {
        for (const JsonWert &k : konflikte.toList()) {
            if (k.isMap())
                e.konflikte.append(SpeicherKonflikt::fromJson(k));
        }
    }
    return e;
}

FaktorenErgebnis FaktorenErgebnis::fromJson(const JsonWert &json)
{
    FaktorenErgebnis e;
    e.faktor = parse::asDouble(json["faktor"]).value_or(0);
    e.geaendert = projekt_json::zahl(json["geaendert"], 0);
    e.tage = parse::asDouble(json["tage"]).value_or(0);
    return e;
}

} // namespace quorvel
