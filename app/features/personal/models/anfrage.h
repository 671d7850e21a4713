#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// One e-mail request to one freelancer about one demand. Reading fails (FormatFehler) only
// without a usable "id".
struct Anfrage
{
    qint64 id = 0;
    QString status;     // "angefragt", "zugesagt", …
    QString statusText; // the label; the code when the server sends none
    QString name;       // "Ohne Namen" when absent
    std::optional<QString> city;
    std::optional<double> dayRate;
    std::optional<double> distanceKm;
    std::optional<QString> angefragtAm; // "angefragt_am", else "created_at"
    std::optional<QString> nachricht;   // the freelancer's message, trimmed; absent when blank
    bool hatAngebot = false;            // only the boolean true counts
    std::optional<QString> angebotName;

    bool operator==(const Anfrage &) const = default;

    static Anfrage fromJson(const JsonWert &json);
    // A text trimmed; absent when it is blank.
    static std::optional<QString> _ohneLeer(const std::optional<QString> &text);

    bool kannBestaetigt() const { return status == QLatin1String("zugesagt"); }
    bool istOffen() const { return status == QLatin1String("angefragt") || kannBestaetigt(); }
};

// The counters of all requests of a demand.
struct AnfragenZaehler
{
    qint64 gesamt = 0;
    qint64 offen = 0;
    qint64 zugesagt = 0;
    qint64 bestaetigt = 0;

    bool operator==(const AnfragenZaehler &) const = default;

    static AnfragenZaehler fromJson(const JsonWert &json);
    // "3 gefragt · 1 zugesagt", "2 gefragt · wartet auf Antwort"; "" without any request.
    QString kurzfassung() const;
};

// The answer of the request list.
struct AnfragenStand
{
    QList<Anfrage> anfragen;
    AnfragenZaehler zaehler;

    bool operator==(const AnfragenStand &) const = default;

    static AnfragenStand fromJson(const JsonWert &antwort);
};

} // namespace quorvel
