#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>

namespace quorvel {

enum class SpeicherLage {
    ruhig,       // nothing to show
    gespeichert, // all sent
    speichert,   // jobs waiting or being sent
    fehler,      // a job failed
};

// The save queue's published state.
struct SpeicherStand
{
    SpeicherLage lage = SpeicherLage::ruhig;
    int anzahl = 0;                 // jobs not yet saved, the one being sent included
    std::optional<QString> meldung; // the error text, only with `fehler`
    // With `fehler`: a repetition cannot heal the failure (the server refused the change), so the
    // queue does not retry it by itself; the user retries or discards it.
    bool endgueltig = false;

    friend bool operator==(const SpeicherStand &, const SpeicherStand &) = default;
};

inline size_t qHash(const SpeicherStand &s, size_t seed = 0)
{
    return qHashMulti(seed, int(s.lage), s.anzahl, s.meldung.value_or(QString()), s.endgueltig);
}

} // namespace quorvel
