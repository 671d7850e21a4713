#include "nachtragrepository.h"

#include "core/api/apiclient.h"
#include "core/parse.h"

namespace quorvel {

NachtragRepository::NachtragRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

JsonWert NachtragRepository::positionenJson(const JsonWert &antwort)
{
    JsonObjekt json = parse::asMap(antwort);
    if (!json["positionen"].isList())
        return json;
    JsonListe positionen;
    for (const JsonWert &eintrag : json["positionen"].toList()) {
        JsonWert position = eintrag;
        if (position.isMap() && parse::asBool(position["ist_dienst"]))
            position.setze(QStringLiteral("kind"), QStringLiteral("service"));
        positionen.append(position);
    }
    json.setze(QStringLiteral("positionen"), positionen);
    return json;
}

QCoro::Task<PositionenStand> NachtragRepository::positionen(qint64 nachtragId)
{
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/nachtraege/%1/positionen").arg(nachtragId));
    co_return PositionenStand::fromJson(positionenJson(antwort));
}

QCoro::Task<JsonWert> NachtragRepository::detail(qint64 nachtragId)
{
    JsonWert antwort = co_await m_client->get(QStringLiteral("/nachtraege/%1").arg(nachtragId));
    co_return antwort;
}

QCoro::Task<JsonWert> NachtragRepository::liste(qint64 projektId)
{
    JsonWert antwort = co_await m_client->get(QStringLiteral("/projekte/%1/nachtraege").arg(projektId));
    co_return antwort;
}

} // namespace quorvel
