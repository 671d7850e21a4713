#include "gewerkrepository.h"

#include "core/api/apiclient.h"
#include "core/parse.h"

#include <algorithm>

namespace quorvel {

namespace {

template<class T>
QList<T> gewerkListeAus(const JsonWert &antwort, const char *schluessel)
{
    const JsonWert &liste = antwort.isMap() ? antwort[schluessel] : antwort;
    QList<T> eintraege;
    for (const JsonObjekt &eintrag : parse::asMapList(liste))
        eintraege.append(T::fromJson(eintrag));
    return eintraege;
}

} // namespace

GewerkRepository::GewerkRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<QList<Gewerk>> GewerkRepository::liste()
{
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/gewerke"));
    co_return _gewerke(antwort);
}

QCoro::Task<QList<Skill>> GewerkRepository::skills()
{
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/skills"));
    co_return _skills(antwort);
}

QList<Gewerk> GewerkRepository::_gewerke(const JsonWert &antwort)
{
    QList<Gewerk> liste = gewerkListeAus<Gewerk>(antwort, "gewerke");
    return _sortiert(liste);
}

QList<Skill> GewerkRepository::_skills(const JsonWert &antwort)
{
    QList<Skill> liste = gewerkListeAus<Skill>(antwort, "skills");
    return _sortiert(liste);
}

template<class T>
QList<T> &GewerkRepository::_sortiert(QList<T> &liste)
{
    // QString compares UTF-16 code units: "Zebra" before "audio", "Öl" after "zu".
    std::stable_sort(liste.begin(), liste.end(), [](const T &a, const T &b) {
        if (a.sortOrder != b.sortOrder)
            return a.sortOrder < b.sortOrder;
        return a.name < b.name;
    });
    return liste;
}

} // namespace quorvel
