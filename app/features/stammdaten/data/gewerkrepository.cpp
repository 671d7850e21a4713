/*
 * Wraps the server's trade and skill calls in coroutines that each return a complete, sorted list.
 * A call builds its path and, where needed, its body, awaits the client, and hands the JSON answer
 * to `_gewerke` or `_skills`, which parse it and sort it. Writes take the same way back as reads,
 * so a caller gets the new state from the write itself. Creation goes through
 * `einmalig::postEinmal`, while saving and deleting post through the client directly. The shared
 * client is the only state.
 */
#include "gewerkrepository.h"

#include "core/api/apiclient.h"
#include "core/api/einmalig.h"
#include "core/parse.h"

#include <algorithm>

namespace quorvel {

namespace {

// Works for both records because T needs only a static `fromJson`. An exception from it leaves
// through the loop, so a caller never receives a partly read list.
template<class T>
QList<T> gewerkListeAus(const JsonWert &antwort, const char *schluessel)
{
    const JsonWert &liste = antwort.isMap() ? antwort[schluessel] : antwort;
    QList<T> eintraege;
    for (const JsonObjekt &eintrag : parse::asMapList(liste))
        eintraege.append(T::fromJson(eintrag));
    return eintraege;
}

// Both numbers and the flag travel as text: a sort order of 20 is sent as "20", not as a JSON
// number.
JsonWert speicherKoerper(QString name, qint64 sortOrder, bool isActive)
{
    return JsonWert::objekt({{QStringLiteral("name"), std::move(name)},
                             {QStringLiteral("sort_order"), QString::number(sortOrder)},
                             {QStringLiteral("is_active"), isActive ? QStringLiteral("1") : QString()}});
}

// `liste` and `rest` go into the path as they are, so pass literals only: ("gewerke", 7, "/weg")
// gives "/gewerke/7/weg", and without `rest` the path ends after the id.
QString eintragsPfad(const char *liste, qint64 id, const char *rest = "")
{
    return QLatin1Char('/') + QLatin1String(liste) + QLatin1Char('/') + QString::number(id) + QLatin1String(rest);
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

QCoro::Task<QList<Gewerk>> GewerkRepository::gewerkAnlegen(QString name)
{
    const JsonWert koerper = JsonWert::objekt({{QStringLiteral("name"), std::move(name)}});
    const JsonWert antwort = co_await einmalig::postEinmal(m_client, QStringLiteral("/gewerke"), koerper);
    co_return _gewerke(antwort);
}

QCoro::Task<QList<Skill>> GewerkRepository::skillAnlegen(QString name)
{
    const JsonWert koerper = JsonWert::objekt({{QStringLiteral("name"), std::move(name)}});
    const JsonWert antwort = co_await einmalig::postEinmal(m_client, QStringLiteral("/skills"), koerper);
    co_return _skills(antwort);
}

QCoro::Task<QList<Gewerk>> GewerkRepository::gewerkSpeichern(qint64 id, QString name, qint64 sortOrder, bool isActive)
{
    const JsonWert koerper = speicherKoerper(std::move(name), sortOrder, isActive);
    const JsonWert antwort = co_await m_client->post(eintragsPfad("gewerke", id), koerper);
    co_return _gewerke(antwort);
}

QCoro::Task<QList<Skill>> GewerkRepository::skillSpeichern(qint64 id, QString name, qint64 sortOrder, bool isActive)
{
    const JsonWert koerper = speicherKoerper(std::move(name), sortOrder, isActive);
    const JsonWert antwort = co_await m_client->post(eintragsPfad("skills", id), koerper);
    co_return _skills(antwort);
}

QCoro::Task<QList<Gewerk>> GewerkRepository::gewerkLoeschen(qint64 id)
{
    const JsonWert antwort = co_await m_client->post(eintragsPfad("gewerke", id, "/weg"));
    co_return _gewerke(antwort);
}

QCoro::Task<QList<Skill>> GewerkRepository::skillLoeschen(qint64 id)
{
    const JsonWert antwort = co_await m_client->post(eintragsPfad("skills", id, "/weg"));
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

// Sorts in place and returns the caller's own list. `_gewerke` and `_skills` pass in a local, so
// they must go on returning by value. The template is defined here because its two uses are here.
template<class T>
QList<T> &GewerkRepository::_sortiert(QList<T> &liste)
{
    // QString compares UTF-16 code units: "Zebra" before "audio", "Öl" after "zu".
    std::stable_sort(liste.begin(), liste.end(), [](const T &a, const T &b) {
        // The name decides only between equal orders: (10, "Ton"), (20, "Bau"), (10, "Licht")
        // becomes Licht, Ton, Bau. Entries equal in both keep the server's order.
        if (a.sortOrder != b.sortOrder)
            return a.sortOrder < b.sortOrder;
        return a.name < b.name;
    });
    return liste;
}

} // namespace quorvel
