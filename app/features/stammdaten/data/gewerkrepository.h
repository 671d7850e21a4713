#pragma once

#include "features/stammdaten/models/gewerk.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <memory>

namespace quorvel {

class ApiClient;

// Reads the firm's trades and skills, two flat lists of the same shape. Every answer is read
// the same way (`_gewerke`, `_skills`): the answer's "gewerke" ("skills") when it is an object,
// otherwise the answer itself, as a list whose object entries become records; entries that are
// no objects are skipped, one without a numeric "id" fails the whole list. The lists come
// sorted by "sort_order", then by name in character-code order (capitals before small letters,
// umlauts after "z"). Failed requests pass their ApiException on unchanged. The writes answer
// with the whole list, read the same way; they send no idempotency key.
class GewerkRepository
{
public:
    explicit GewerkRepository(std::shared_ptr<ApiClient> client);

    // GET "/gewerke".
    QCoro::Task<QList<Gewerk>> liste();
    // GET "/skills".
    QCoro::Task<QList<Skill>> skills();

    // POST "/gewerke" ("/skills") with "name".
    QCoro::Task<QList<Gewerk>> gewerkAnlegen(QString name);
    QCoro::Task<QList<Skill>> skillAnlegen(QString name);
    // POST "/gewerke/<id>" ("/skills/<id>") with "name", "sort_order" in decimal digits and
    // "is_active" ("1" or "").
    QCoro::Task<QList<Gewerk>> gewerkSpeichern(qint64 id, QString name, qint64 sortOrder, bool isActive);
    QCoro::Task<QList<Skill>> skillSpeichern(qint64 id, QString name, qint64 sortOrder, bool isActive);
    // POST "/gewerke/<id>/weg" ("/skills/<id>/weg") without body; the server refuses an entry
    // that freelancers still have ("in_use").
    QCoro::Task<QList<Gewerk>> gewerkLoeschen(qint64 id);
    QCoro::Task<QList<Skill>> skillLoeschen(qint64 id);

private:
    static QList<Gewerk> _gewerke(const JsonWert &antwort);
    static QList<Skill> _skills(const JsonWert &antwort);
    template<class T>
    static QList<T> &_sortiert(QList<T> &liste);

    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel
