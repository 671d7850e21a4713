#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// One phase of a project's schedule.
struct ZeitplanEintrag
{
    qint64 id = 0;
    QString name; // "" when missing
    std::optional<QString> dateFrom;
    std::optional<QString> dateTo;

    // Fails (FormatFehler) without a usable "id".
    static ZeitplanEintrag phaseAusJson(const JsonWert &json);
    // The entry's reference key, which crew demands are bound by: "phase:4".
    QString schluessel() const { return QStringLiteral("phase:") + QString::number(id); }
};

// A project's schedule as far as the positions need it: its phases in the server's order. The
// schedule area reads the milestones and the rest when it is built.
struct Zeitplan
{
    QList<ZeitplanEintrag> phasen;

    // Reads "phasen"; an answer that is no JSON object is an empty schedule.
    static Zeitplan fromJson(const JsonWert &json);

    bool istLeer() const { return phasen.isEmpty(); }
    // The entries by their first day (those without one last), otherwise in the server's order.
    QList<ZeitplanEintrag> nachDatum() const;
};

} // namespace quorvel
