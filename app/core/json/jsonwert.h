#pragma once

#include <QAnyStringView>
#include <QByteArray>
#include <QByteArrayView>
#include <QSharedData>
#include <QString>

#include <concepts>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <new>
#include <optional>
#include <vector>

class QDebug;

namespace quorvel {

class JsonWert;
struct JsonMitglied;

namespace json_detail {
struct ListenDaten;
struct ObjektDaten;
} // namespace json_detail

// A JSON list. Implicitly shared: a copy costs one reference count, a change detaches.
class JsonListe
{
public:
    JsonListe() noexcept = default;
    JsonListe(std::initializer_list<JsonWert> werte);
    JsonListe(const JsonListe &other) noexcept;
    JsonListe(JsonListe &&other) noexcept;
    JsonListe &operator=(const JsonListe &other) noexcept;
    JsonListe &operator=(JsonListe &&other) noexcept;
    ~JsonListe();

    qsizetype size() const noexcept;
    bool isEmpty() const noexcept { return size() == 0; }

    // The item at `index`; null when out of range.
    const JsonWert &operator[](qsizetype index) const & noexcept;
    JsonWert operator[](qsizetype index) &&;

    const JsonWert *begin() const noexcept;
    const JsonWert *end() const noexcept;

    void append(JsonWert wert);
    void reserve(qsizetype anzahl);

    friend bool operator==(const JsonListe &a, const JsonListe &b) noexcept;

private:
    friend class JsonWert;
    friend class JsonLeser;
    QExplicitlySharedDataPointer<json_detail::ListenDaten> d;
};

// A JSON object whose members keep the order in which they were sent or added. Implicitly
// shared like JsonListe. Lookups are linear: server objects have tens of keys, not thousands.
class JsonObjekt
{
public:
    JsonObjekt() noexcept = default;
    JsonObjekt(std::initializer_list<JsonMitglied> mitglieder);
    JsonObjekt(const JsonObjekt &other) noexcept;
    JsonObjekt(JsonObjekt &&other) noexcept;
    JsonObjekt &operator=(const JsonObjekt &other) noexcept;
    JsonObjekt &operator=(JsonObjekt &&other) noexcept;
    ~JsonObjekt();

    qsizetype size() const noexcept;
    bool isEmpty() const noexcept { return size() == 0; }

    // The value under `schluessel`; null when the key is missing.
    const JsonWert &operator[](QAnyStringView schluessel) const & noexcept;
    JsonWert operator[](QAnyStringView schluessel) &&;
    bool enthaelt(QAnyStringView schluessel) const noexcept;
    // The value under `schluessel`, or nullptr: tells a missing key from a null value.
    const JsonWert *finde(QAnyStringView schluessel) const noexcept;

    // Members in their order, as {schluessel, wert}.
    const JsonMitglied *begin() const noexcept;
    const JsonMitglied *end() const noexcept;

    // Replaces the value of an existing key in its place, or appends the key.
    void setze(const QString &schluessel, JsonWert wert);

    friend bool operator==(const JsonObjekt &a, const JsonObjekt &b) noexcept;

private:
    friend class JsonWert;
    friend class JsonLeser;
    QExplicitlySharedDataPointer<json_detail::ObjektDaten> d;
};

// One decoded JSON value: null, a boolean, an integer (64 bit, kept apart from doubles, so that
// 12 and 12.0 stay distinguishable), a double, a text, a list or an object. Immutable once read
// and cheap to copy: texts, lists and objects are implicitly shared.
//
//     const JsonWert antwort = JsonWert::ausJson(bytes);
//     parse::asInt(antwort["id"]);                  // a missing key reads as null
//     for (const auto &[schluessel, wert] : antwort["preise"].toMap()) ...   // server order
//     JsonWert::objekt({{"name", name}, {"menge", 2}}).alsJson();
class JsonWert
{
public:
    enum class Art : quint8 { Null, Bool, Int, Double, Text, Liste, Objekt };

    constexpr JsonWert() noexcept : m_ganz(0) {}
    constexpr JsonWert(std::nullptr_t) noexcept : m_ganz(0) {}
    constexpr JsonWert(bool wert) noexcept : m_bool(wert), m_art(Art::Bool) {}
    template<std::integral T>
        requires(!std::same_as<T, bool>)
    constexpr JsonWert(T zahl) noexcept : m_ganz(0)
    {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(qint64)) {
            if (zahl > T(std::numeric_limits<qint64>::max())) {
                m_komma = double(zahl);
                m_art = Art::Double;
                return;
            }
        }
        m_ganz = qint64(zahl);
        m_art = Art::Int;
    }
    template<std::floating_point T>
    constexpr JsonWert(T zahl) noexcept : m_komma(double(zahl)), m_art(Art::Double)
    {
    }
    JsonWert(const QString &text) : m_text(text), m_art(Art::Text) {}
    JsonWert(QString &&text) noexcept : m_text(std::move(text)), m_art(Art::Text) {}
    JsonWert(QStringView text) : JsonWert(text.toString()) {}
    JsonWert(QLatin1StringView text) : JsonWert(QString(text)) {}
    JsonWert(const char *utf8) : JsonWert(QString::fromUtf8(utf8)) {}
    JsonWert(const char16_t *text) : JsonWert(QString::fromUtf16(text)) {}
    JsonWert(const void *) = delete; // no pointer turns silently into a boolean
    JsonWert(JsonListe liste) noexcept : m_liste(std::move(liste)), m_art(Art::Liste) {}
    JsonWert(JsonObjekt objekt) noexcept : m_objekt(std::move(objekt)), m_art(Art::Objekt) {}
    // Absent becomes null.
    template<typename T>
    JsonWert(const std::optional<T> &wert) : JsonWert()
    {
        if (wert)
            *this = JsonWert(*wert);
    }

    JsonWert(const JsonWert &other) : m_art(other.m_art)
    {
        if (m_art < Art::Text)
            std::memcpy(static_cast<void *>(&m_ganz), &other.m_ganz, sizeof m_ganz);
        else
            kopiere(other);
    }
    JsonWert(JsonWert &&other) noexcept : m_art(other.m_art)
    {
        if (m_art < Art::Text)
            std::memcpy(static_cast<void *>(&m_ganz), &other.m_ganz, sizeof m_ganz);
        else
            uebernimm(std::move(other));
    }
    JsonWert &operator=(const JsonWert &other)
    {
        if (this != &other) {
            JsonWert kopie(other);
            *this = std::move(kopie);
        }
        return *this;
    }
    JsonWert &operator=(JsonWert &&other) noexcept
    {
        if (this != &other) {
            JsonWert neu(std::move(other)); // `other` may live inside this value
            this->~JsonWert();
            new (this) JsonWert(std::move(neu));
        }
        return *this;
    }
    ~JsonWert()
    {
        if (m_art >= Art::Text)
            raeumeAuf();
    }

    // An object of these members in this order (a repeated key keeps its first place and its
    // last value), or a list of these items.
    static JsonWert objekt(std::initializer_list<JsonMitglied> mitglieder = {});
    static JsonWert liste(std::initializer_list<JsonWert> werte = {});

    // Decodes UTF-8 JSON, keeping the order of object members. Throws FormatFehler for
    // anything that is not a JSON document.
    static JsonWert ausJson(QByteArrayView json);
    // Compact UTF-8 JSON. Doubles are written so that they read back as the same double and
    // as a double (12.0 stays "12.0"); a double that is not finite is written as null.
    QByteArray alsJson() const;
    // The value's text form: a text as it is, null as "null", true/false, numbers in their
    // usual form (5, 2.5, 12.0, 1e+21), lists and objects as compact JSON.
    QString alsText() const;

    Art art() const noexcept { return m_art; }
    bool isNull() const noexcept { return m_art == Art::Null; }
    bool isBool() const noexcept { return m_art == Art::Bool; }
    bool isInt() const noexcept { return m_art == Art::Int; }
    bool isDouble() const noexcept { return m_art == Art::Double; }
    bool isNumber() const noexcept { return m_art == Art::Int || m_art == Art::Double; }
    bool isText() const noexcept { return m_art == Art::Text; }
    bool isList() const noexcept { return m_art == Art::Liste; }
    bool isMap() const noexcept { return m_art == Art::Objekt; }

    // The value as it is when it has the kind asked for, else false, 0, "" or empty.
    // For tolerant reading use the routines of parse.
    bool toBool() const noexcept { return m_art == Art::Bool && m_bool; }
    qint64 toInt() const noexcept { return m_art == Art::Int ? m_ganz : 0; }
    double toDouble() const noexcept
    {
        return m_art == Art::Double ? m_komma : m_art == Art::Int ? double(m_ganz) : 0.0;
    }
    const QString &toText() const & noexcept;
    QString toText() && { return static_cast<const JsonWert &>(*this).toText(); }
    JsonListe toList() const { return m_art == Art::Liste ? m_liste : JsonListe(); }
    JsonObjekt toMap() const { return m_art == Art::Objekt ? m_objekt : JsonObjekt(); }

    // Items of a list or members of an object; 0 for anything else.
    qsizetype size() const noexcept;

    // The member under `schluessel` of an object; null when missing or when this is no object.
    const JsonWert &operator[](QAnyStringView schluessel) const & noexcept;
    JsonWert operator[](QAnyStringView schluessel) && { return static_cast<const JsonWert &>(*this)[schluessel]; }
    bool enthaelt(QAnyStringView schluessel) const noexcept;
    // The item at `index` of a list; null when out of range or when this is no list.
    const JsonWert &operator[](qsizetype index) const & noexcept;
    JsonWert operator[](qsizetype index) && { return static_cast<const JsonWert &>(*this)[index]; }

    // Building request bodies step by step. A null value becomes an empty object (setze) or
    // list (haengeAn) first.
    void setze(const QString &schluessel, JsonWert wert);
    void haengeAn(JsonWert wert);

    // Same kind and same content; objects in the same order.
    friend bool operator==(const JsonWert &a, const JsonWert &b) noexcept;

private:
    void kopiere(const JsonWert &other);
    void uebernimm(JsonWert &&other) noexcept;
    void raeumeAuf() noexcept;

    union {
        bool m_bool;
        qint64 m_ganz;
        double m_komma;
        QString m_text;
        JsonListe m_liste;
        JsonObjekt m_objekt;
    };
    Art m_art = Art::Null;
};

struct JsonMitglied
{
    QString schluessel;
    JsonWert wert;

    friend bool operator==(const JsonMitglied &a, const JsonMitglied &b) noexcept = default;
};

QDebug operator<<(QDebug debug, const JsonWert &wert);

namespace json_detail {

struct ListenDaten : QSharedData
{
    std::vector<JsonWert> werte;
};

struct ObjektDaten : QSharedData
{
    std::vector<JsonMitglied> mitglieder;
};

// What a lookup that finds nothing refers to; constant-initialised.
extern const JsonWert nullWert;
extern const QString leererText;

} // namespace json_detail

inline JsonListe::JsonListe(const JsonListe &other) noexcept = default;
inline JsonListe::JsonListe(JsonListe &&other) noexcept = default;
inline JsonListe &JsonListe::operator=(const JsonListe &other) noexcept = default;
inline JsonListe &JsonListe::operator=(JsonListe &&other) noexcept = default;
inline JsonListe::~JsonListe() = default;

inline qsizetype JsonListe::size() const noexcept
{
    return d ? qsizetype(d->werte.size()) : 0;
}

inline const JsonWert &JsonListe::operator[](qsizetype index) const & noexcept
{
    return index >= 0 && index < size() ? d->werte[size_t(index)] : json_detail::nullWert;
}

inline JsonWert JsonListe::operator[](qsizetype index) &&
{
    return static_cast<const JsonListe &>(*this)[index];
}

inline const JsonWert *JsonListe::begin() const noexcept
{
    return d ? d->werte.data() : nullptr;
}

inline const JsonWert *JsonListe::end() const noexcept
{
    return d ? d->werte.data() + d->werte.size() : nullptr;
}

inline JsonObjekt::JsonObjekt(const JsonObjekt &other) noexcept = default;
inline JsonObjekt::JsonObjekt(JsonObjekt &&other) noexcept = default;
inline JsonObjekt &JsonObjekt::operator=(const JsonObjekt &other) noexcept = default;
inline JsonObjekt &JsonObjekt::operator=(JsonObjekt &&other) noexcept = default;
inline JsonObjekt::~JsonObjekt() = default;

inline qsizetype JsonObjekt::size() const noexcept
{
    return d ? qsizetype(d->mitglieder.size()) : 0;
}

inline const JsonWert &JsonObjekt::operator[](QAnyStringView schluessel) const & noexcept
{
    const JsonWert *wert = finde(schluessel);
    return wert ? *wert : json_detail::nullWert;
}

inline JsonWert JsonObjekt::operator[](QAnyStringView schluessel) &&
{
    return static_cast<const JsonObjekt &>(*this)[schluessel];
}

inline bool JsonObjekt::enthaelt(QAnyStringView schluessel) const noexcept
{
    return finde(schluessel) != nullptr;
}

inline const JsonMitglied *JsonObjekt::begin() const noexcept
{
    return d ? d->mitglieder.data() : nullptr;
}

inline const JsonMitglied *JsonObjekt::end() const noexcept
{
    return d ? d->mitglieder.data() + d->mitglieder.size() : nullptr;
}

inline const QString &JsonWert::toText() const & noexcept
{
    return m_art == Art::Text ? m_text : json_detail::leererText;
}

inline qsizetype JsonWert::size() const noexcept
{
    return m_art == Art::Liste ? m_liste.size() : m_art == Art::Objekt ? m_objekt.size() : 0;
}

inline const JsonWert &JsonWert::operator[](QAnyStringView schluessel) const & noexcept
{
    return m_art == Art::Objekt ? m_objekt[schluessel] : json_detail::nullWert;
}

inline bool JsonWert::enthaelt(QAnyStringView schluessel) const noexcept
{
    return m_art == Art::Objekt && m_objekt.enthaelt(schluessel);
}

inline const JsonWert &JsonWert::operator[](qsizetype index) const & noexcept
{
    return m_art == Art::Liste ? m_liste[index] : json_detail::nullWert;
}

} // namespace quorvel
