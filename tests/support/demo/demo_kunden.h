#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace quorvel::test {

// One customer or supplier of the demo with its contact persons.
struct DemoKundenEintrag
{
    JsonObjekt roh; // the record as the list and the detail send it
    QList<JsonObjekt> kontakte;
};

// The demo firm's customers and suppliers: one store for the run, which the customer routes
// serve and change and the project demo reads (the project form offers these customers).
struct DemoKundenStand
{
    std::map<qint64, DemoKundenEintrag> kunden;
    std::map<QString, QByteArray> angelegt; // idempotency key → answer
    qint64 naechsteId = 601;
    qint64 naechsteKontaktId = 9001;
    // The projects of a customer as the customer page lists them; the project demo fills it in.
    std::function<JsonListe(qint64)> projekteVon;
};

// The one store of the demo server.
std::shared_ptr<DemoKundenStand> demoKundenStand();

// A customer as the project demo reads it: company, number, discount and the main contact.
struct DemoKunde
{
    qint64 id = 0;
    QString firma;
    QString nummer;
    double rabatt = 0;
    qint64 kontaktId = 0;
    QString vorname;
    QString nachname;
    QString position;
    QString email;
};

std::optional<DemoKunde> demoKundeMit(qint64 id);
// The active customers and suppliers by number, for the project form.
QList<DemoKunde> demoKundenListe();

} // namespace quorvel::test
