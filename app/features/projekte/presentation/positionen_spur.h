#pragma once

#include "core/json/jsonwert.h"
#include "core/providers/provider.h"
#include "features/projekte/data/positionenwege.h"
#include "features/projekte/models/position.h"
#include "features/projekte/models/positionenquelle.h"
#include "features/projekte/models/speicherergebnis.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

#include <memory>
#include <optional>

namespace quorvel::positionen_inhalt {

using Stand = std::optional<QString>;

// What the client knows of its own saves of one positions list. It outlives the editor, since
// the queue sends a line's save after the editor has gone. For each line: from which stamp each
// of its saves went out and what it sent, and, once a read showed it, the stamp the server gave
// the stored line. So a save typed while an earlier one of its line was under way goes out with
// the stamp of that earlier save, not with the one it was typed on; and a refusal of a line whose
// server values are what the client itself sent is no change by someone else.
class SpeicherSpur
{
public:
    // A save of line `id` went out from `stand` with `satz`; from now on the server may hold it.
    void gesendet(qint64 id, const Stand &stand, const JsonObjekt &satz);
    // The save of line `id` from `stand` is not on the server (refused, or it never arrived).
    void nichtGespeichert(qint64 id, const Stand &stand);
    // The server holds the save of line `id` from `stand` under the stamp `neu`.
    void gespeichert(qint64 id, const Stand &stand, const Stand &neu);

    // The stamp the server gave the line after the save from `stand`, when a read showed it.
    std::optional<Stand> nachfolger(qint64 id, const Stand &stand) const;
    // What the save of line `id` from `stand` sent, while its stamp is not known: stored or not.
    std::optional<JsonObjekt> offen(qint64 id, const Stand &stand) const;
    // The server's line holds what one of the client's recent saves of it sent.
    bool eigeneFassung(const Position &position) const;

private:
    struct Uebergang
    {
        Stand von;
        JsonObjekt satz;
        std::optional<Stand> nach;
    };
    struct Zeile
    {
        QList<Uebergang> uebergaenge; // oldest first
        QList<JsonObjekt> gesendet;   // the recent saves, oldest first
    };

    QHash<qint64, Zeile> m_zeilen;
};

// The trail of a positions list, for the whole run of one server.
extern const ProviderFamily<std::shared_ptr<SpeicherSpur>, PositionenQuelle> speicherSpurProvider;

// How a line's save ended: stored, or refused with the conflict to tell the user.
struct SpeicherAusgang
{
    std::optional<SpeicherKonflikt> konflikt;
};

// Saves one line (`satz` as the editor built it, with the stamp its texts were typed on) and
// makes sure of the outcome. The stamp is followed through the line's own saves since; a save
// whose answer was lost or unreadable, and a refusal, are checked against the line as the
// server holds it: what the server holds of the client's own is stored, not a conflict, and is
// not sent twice. Fails with the send's error when the save did not arrive (the queue retries).
// It writes only while `fuerDieseAnmeldung` holds: a change goes out under the sign-in it was
// made in, else the save fails like a refused token and waits for its user.
QCoro::Task<SpeicherAusgang> speichereZeile(std::shared_ptr<PositionenWege> wege, std::shared_ptr<SpeicherSpur> spur,
                                            qint64 id, JsonObjekt satz, std::function<bool()> fuerDieseAnmeldung);

} // namespace quorvel::positionen_inhalt
