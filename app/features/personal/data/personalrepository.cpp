#include "personalrepository.h"

#include "core/api/apiclient.h"
#include "core/parse.h"

namespace quorvel {

namespace {

QString bedarfPfad(qint64 id, const char *rest = "")
{
    return QStringLiteral("/personal/") + QString::number(id) + QLatin1String(rest);
}

QString personalPfad(qint64 projektId)
{
    return QStringLiteral("/projekte/") + QString::number(projektId) + QStringLiteral("/personal");
}

JsonListe bezugListe(const QStringList &texte)
{
    JsonListe liste;
    liste.reserve(texte.size());
    for (const QString &text : texte)
        liste.append(text);
    return liste;
}

} // namespace

PersonalRepository::PersonalRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

JsonObjekt PersonalRepository::_extractMap(const JsonWert &antwort)
{
    if (!antwort.isMap())
        return {};
    const JsonWert &platz = antwort["platz"];
    return platz.isMap() ? platz.toMap() : antwort.toMap();
}

JsonListe PersonalRepository::_extractList(const JsonWert &antwort)
{
    if (antwort.isList())
        return antwort.toList();
    if (antwort.isMap()) {
        for (const char *schluessel : {"plaetze", "personal", "data", "items"}) {
            const JsonWert &liste = antwort[QLatin1String(schluessel)];
            if (liste.isList())
                return liste.toList();
        }
    }
    return {};
}

BedarfMitTagen PersonalRepository::_mitTagen(const JsonWert &antwort)
{
    (void)Bedarf::fromJson(_extractMap(antwort));
    return {int(parse::asInt(antwort["tage"]).value_or(0))};
}

QCoro::Task<Bedarf> PersonalRepository::show(qint64 bedarfId)
{
    const JsonWert antwort = co_await m_client->get(bedarfPfad(bedarfId));
    co_return Bedarf::fromJson(_extractMap(antwort));
}

QCoro::Task<QList<Bedarf>> PersonalRepository::listForProject(qint64 projektId)
{
    const JsonWert antwort = co_await m_client->get(personalPfad(projektId));
    QList<Bedarf> liste;
    for (const JsonWert &eintrag : _extractList(antwort)) {
        if (eintrag.isMap())
            liste.append(Bedarf::fromJson(eintrag));
    }
    co_return liste;
}

QCoro::Task<Bedarf> PersonalRepository::create(qint64 projektId, QString title, std::optional<qint64> tradeId,
                                               QStringList bezug)
{
    JsonObjekt felder{{QStringLiteral("title"), title}};
    if (tradeId)
        felder.setze(QStringLiteral("trade_id"), *tradeId);
    if (!bezug.isEmpty())
        felder.setze(QStringLiteral("bezug"), bezugListe(bezug));
    const JsonWert koerper(std::move(felder));
    const JsonWert antwort = co_await m_client->post(personalPfad(projektId), koerper);
    co_return Bedarf::fromJson(_extractMap(antwort));
}

QCoro::Task<BedarfMitTagen> PersonalRepository::saveRefs(qint64 bedarfId, QStringList bezug)
{
    const JsonWert koerper = JsonWert::objekt({{QStringLiteral("bezug"), bezugListe(bezug)}});
    const JsonWert antwort = co_await m_client->post(bedarfPfad(bedarfId, "/zeitbezug"), koerper);
    co_return _mitTagen(antwort);
}

} // namespace quorvel
