#pragma once

#include "position.h"

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// A part of an inserted kit that is short.
struct KnappesTeil
{
    QString name;
    qint64 frei = 0;
    qint64 menge = 0;

    static KnappesTeil fromJson(const JsonWert &json);
};

// An accessory the server offers with an inserted article; `id` is sent back to insert it.
struct ZubehoerVorschlag
{
    qint64 id = 0;
    QString name;
    qint64 menge = 1;
    std::optional<qint64> frei;

    static ZubehoerVorschlag fromJson(const JsonWert &json);
};

// What to insert: the named arguments of an insert. A heading is art "group", free text "text";
// quantity and days go only with an "item".
struct EinfuegeAngaben
{
    QString art = QStringLiteral("item");
    std::optional<qint64> artikelId = {};
    bool istOption = false;
    qint64 menge = 1;
    std::optional<QString> name = {};
    std::optional<qint64> phaseId = {}; // a schedule phase; 0 counts as none
    std::optional<QString> tage = {};   // as typed; sent trimmed, not when blank
};

// What an insert answers.
struct EinfuegeErgebnis
{
    std::optional<Position> position; // the new line; absent when the answer has none
    std::optional<qint64> teile;      // the parts an inserted kit was dissolved into
    QList<KnappesTeil> knapp;
    QList<ZubehoerVorschlag> zubehoer;
    qint64 zumietung = 0;          // pieces the server put on sub-hire
    bool lieferantFehlt = false;   // the sub-hired article has no supplier yet
    std::optional<QString> platz;  // "ende_unbekannt": the row to insert under was gone
    // A ready message of the writer (a change order's server says it in its own words).
    std::optional<QString> gesetzteMeldung;

    // Fails (FormatFehler) for a "position" without a usable "id".
    static EinfuegeErgebnis fromJson(const JsonWert &json);

    // The message for the user: the writer's own, else what the answer tells, joined by " · ".
    QString meldung() const;
};

} // namespace quorvel
