#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>

// The filters of the catalogue's lists: immutable values that a screen replaces with a changed
// copy. Every change but one of the page itself goes back to the first page.
namespace quorvel::material {

// The filter of the equipment list.
struct MaterialFilter
{
    QString suche = {};
    std::optional<qint64> kategorie = {};
    std::optional<QString> art = {};
    std::optional<QString> von = {}; // the period of the free counts
    std::optional<QString> bis = {};
    qint64 seite = 1;
    bool stillgelegte = false;
    std::optional<QString> hinweis = {}; // "knapp" or "pruefung"
    bool imNetz = false; // only the articles released to the partner network

    // What `mit` changes: a given value replaces the field, a clearing flag empties it (even
    // when a value is given too); the page is the one given, else 1.
    struct Aenderung
    {
        std::optional<QString> suche = {};
        std::optional<qint64> kategorie = {};
        std::optional<QString> art = {};
        std::optional<QString> von = {};
        std::optional<QString> bis = {};
        std::optional<qint64> seite = {};
        std::optional<bool> stillgelegte = {};
        std::optional<QString> hinweis = {};
        std::optional<bool> imNetz = {};
        bool kategorieLoeschen = false;
        bool artLoeschen = false;
        bool zeitraumLoeschen = false; // both ends
        bool hinweisLoeschen = false;
    };
    MaterialFilter mit(const Aenderung &a) const;

    friend bool operator==(const MaterialFilter &, const MaterialFilter &) = default;
};

// The filter of the sale-goods list; it has no page.
struct VerkaufswareFilter
{
    QString suche = {};
    std::optional<qint64> kategorie = {};
    bool knapp = false; // only goods below their minimum stock
    bool stillgelegte = false;

    struct Aenderung
    {
        std::optional<QString> suche = {};
        std::optional<qint64> kategorie = {};
        bool kategorieLoeschen = false;
        std::optional<bool> knapp = {};
        std::optional<bool> stillgelegte = {};
    };
    VerkaufswareFilter mit(const Aenderung &a) const;

    friend bool operator==(const VerkaufswareFilter &, const VerkaufswareFilter &) = default;
};

// The filter of the services list.
struct DienstFilter
{
    QString suche = {};
    bool stillgelegte = false;
    qint64 seite = 1;

    struct Aenderung
    {
        std::optional<QString> suche = {};
        std::optional<bool> stillgelegte = {};
        std::optional<qint64> seite = {};
    };
    DienstFilter mit(const Aenderung &a) const;

    friend bool operator==(const DienstFilter &, const DienstFilter &) = default;
};

size_t qHash(const MaterialFilter &f, size_t seed = 0);

} // namespace quorvel::material
