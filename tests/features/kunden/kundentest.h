#pragma once

#include <QByteArray>
#include <QList>

namespace quorvel::test {

inline const QByteArray kundenNutzer =
    R"({"id":1,"name":"Jana Körner","role":"buero","rechte":["customers.view","customers.edit","lieferanten.view"]})";
inline const QByteArray kundenNurLesen =
    R"({"id":1,"name":"Jana Körner","role":"buero","rechte":["customers.view","lieferanten.view"]})";

// A page of the customer list as the server sends it; `gesamt` below 0: the number of records.
inline QByteArray kundenSeiteJson(const QList<QByteArray> &kunden, int gesamt = -1, int seite = 1, int seiten = 1)
{
    QByteArray json = "{\"kunden\":[";
    for (int i = 0; i < kunden.size(); ++i)
        json += (i ? "," : "") + kunden.at(i);
    return json + "],\"gesamt\":" + QByteArray::number(gesamt < 0 ? kunden.size() : gesamt)
           + ",\"seite\":" + QByteArray::number(seite) + ",\"seiten\":" + QByteArray::number(seiten) + "}";
}

// An active customer with a company and `mehr` further members (",\"city\":\"Bonn\"").
inline QByteArray kundeJson(int id, const QByteArray &firma, const QByteArray &mehr = {})
{
    return "{\"id\":" + QByteArray::number(id) + ",\"company\":\"" + firma + "\",\"is_active\":1" + mehr + "}";
}

} // namespace quorvel::test
