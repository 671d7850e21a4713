#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// The outcome of asking one freelancer.
struct AnfrageErgebnis
{
    qint64 crewId = 0;
    bool angefragt = false;     // the request was recorded
    bool mailVersendet = false; // the e-mail went out
    QString grund;              // why nothing was recorded: "bereits_angefragt", "nicht_verfuegbar", …
    std::optional<QString> mailFehler;

    static AnfrageErgebnis fromJson(const JsonWert &json);
    // "angefragt, E-Mail ist unterwegs", "eingetragen, aber die E-Mail ging nicht raus (…)", …
    QString text() const;
};

// The answer of sending requests: one result per freelancer, in the server's order.
struct AnfrageAntwort
{
    QList<AnfrageErgebnis> ergebnisse;
};

} // namespace quorvel
