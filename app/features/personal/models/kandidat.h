#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// Another booking of a candidate in the demand's period.
struct KandidatBuchung
{
    QString number;
    QString name;

    bool operator==(const KandidatBuchung &) const = default;

    static KandidatBuchung fromJson(const JsonWert &json);
};

// A freelancer who could staff the demand. Reading fails (FormatFehler) only without a usable "id".
struct Kandidat
{
    qint64 id = 0;
    QString firstName;
    QString lastName;
    std::optional<QString> serverName; // "name"
    std::optional<QString> city;
    bool gewerkPasst = false;
    std::optional<double> dayRate;
    std::optional<QString> tradeNote;
    std::optional<double> distanceKm;
    bool schonGefragt = false;
    QList<KandidatBuchung> belegt;
    int abwesenheiten = 0;
    bool ohneZugang = false;

    bool operator==(const Kandidat &) const = default;

    static Kandidat fromJson(const JsonWert &json);
    // First and last name; else the server's name; else "Ohne Namen (#<id>)".
    QString name() const;
    bool abwesend() const { return abwesenheiten > 0; }
};

// The answer of the candidate list.
struct KandidatenResult
{
    QList<Kandidat> kandidaten;
    bool hatZeiten = false;

    bool operator==(const KandidatenResult &) const = default;

    // An answer that is no object has no candidates; a "kandidaten" that is there but no list is
    // a malformed answer (FormatFehler).
    static KandidatenResult fromJson(const JsonWert &antwort);
};

} // namespace quorvel
