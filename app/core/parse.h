#pragma once

#include "core/formatfehler.h"
#include "core/json/jsonwert.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// A quantity of a position or of stock: whole, or with at most two decimals.
class Menge
{
public:
    constexpr Menge(qint64 ganz = 0) noexcept : m_wert(double(ganz)), m_ganz(ganz), m_istGanz(true) {}
    static constexpr Menge mitKomma(double wert) noexcept
    {
        Menge m;
        m.m_wert = wert;
        m.m_ganz = 0;
        m.m_istGanz = false;
        return m;
    }

    constexpr bool istGanz() const noexcept { return m_istGanz; }
    // The whole quantity; only meaningful when istGanz().
    constexpr qint64 ganz() const noexcept { return m_ganz; }
    constexpr double wert() const noexcept { return m_wert; }
    // As the server expects it back: an integer or a double.
    JsonWert alsJson() const { return m_istGanz ? JsonWert(m_ganz) : JsonWert(m_wert); }

    friend constexpr bool operator==(const Menge &a, const Menge &b) noexcept = default;

private:
    double m_wert;
    qint64 m_ganz;
    bool m_istGanz;
};

// Tolerant reading of server values: servers of different ages spell numbers as numbers or as
// texts with a German comma, and flags as booleans, numbers or "nein". Nothing here throws
// except requireInt, and nothing allocates beyond the result for text and number input.
namespace parse {

// An integer; a double truncated toward zero; a text that reads as a number ("12", " 42 ",
// "12,7" → 12, "-3.9" → -3, "4.2e1" → 42); otherwise absent. Beyond the 64-bit range the
// result is the nearest limit.
std::optional<qint64> asInt(const JsonWert &wert);

// A number as a double; a text read as a decimal number after turning "," into "." (optional
// sign, digits, at most one point, optional exponent); otherwise absent.
std::optional<double> asDouble(const JsonWert &wert);

// null → false; numbers → not 0; lists and objects → not empty; texts → false for "", "0",
// "false", "nein" and "null" in any case and with blanks around them, otherwise true.
bool asBool(const JsonWert &wert);

// The value's text form (5 → "5", true → "true"); null and the empty text give absent. Not trimmed.
std::optional<QString> asText(const JsonWert &wert);

// asInt, or a FormatFehler `Feld "<name>" fehlt oder ist keine Zahl: <text form>`. For ids.
qint64 requireInt(const JsonWert &wert, const QString &name);

// A list as it is; the values of an object in its order; anything else an empty list.
JsonListe asList(const JsonWert &wert);

// An object as it is; anything else an empty object.
JsonObjekt asMap(const JsonWert &wert);

// The objects among the entries of asList, in their order; other entries are skipped.
QList<JsonObjekt> asMapList(const JsonWert &wert);

// A record of each object of asMapList, read with T::fromJson (which may throw for a missing id).
template<class T>
QList<T> asListeVon(const JsonWert &wert)
{
    QList<T> liste;
    for (const JsonObjekt &objekt : asMapList(wert))
        liste.append(T::fromJson(objekt));
    return liste;
}

// A record of every entry of asList, read with T::fromJson; an entry that is no object is read
// as an empty one (so that a record with a required id fails the whole answer).
template<class T>
QList<T> asJedesVon(const JsonWert &wert)
{
    QList<T> liste;
    for (const JsonWert &eintrag : asList(wert))
        liste.append(T::fromJson(asMap(eintrag)));
    return liste;
}

// asDouble rounded to two decimals (halves away from zero); whole when within 0.00001 of an
// integer; absent when absent or not finite.
std::optional<Menge> asMenge(const JsonWert &wert);

} // namespace parse
} // namespace quorvel
