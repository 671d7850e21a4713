#pragma once

#include "features/material/models/artikel.h"

#include <QColor>
#include <QDate>
#include <QHashFunctions>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// What the availability matrix shows: its filter, what it loaded for a filter, its rows and the
// rules of one cell. The full article record has a booking entry of the same name, so these
// live in a namespace of their own.
namespace quorvel::material::verfuegbarkeit {

// The matrix's filter: the days shown and which articles.
struct BelegungsFilter
{
    static constexpr qint64 standardTage = 14;

    QString von = {}; // first day, ISO
    qint64 tage = standardTage;
    QString suche = {}; // already trimmed
    bool optionenAbziehen = false; // offers and options count as taken
    bool nurEngpaesse = false;

    // From today (on the clock of the run), 14 days, no search, both flags cleared.
    static BelegungsFilter standard();

    // The days shown, as ISO dates: from `von` (today when it cannot be read) on, `tage` days.
    QStringList daten() const;
    // The last of them (`von` itself when no day is shown).
    QString bis() const;

    struct Aenderung
    {
        std::optional<QString> von = {};
        std::optional<qint64> tage = {};
        std::optional<QString> suche = {};
        std::optional<bool> optionenAbziehen = {};
        std::optional<bool> nurEngpaesse = {};
    };
    // A copy in which every given value replaces its field.
    BelegungsFilter mit(const Aenderung &a) const;

    friend bool operator==(const BelegungsFilter &, const BelegungsFilter &) = default;
};

size_t qHash(const BelegungsFilter &f, size_t seed = 0);

// What the matrix loaded for one filter.
struct Belegung
{
    QList<Artikel> artikel; // in the server's order, at most 500
    QMap<qint64, Verfuegbarkeit> verfuegbarkeit;
    qint64 gesamt = 0; // the matching articles as the last page read counted them

    // Every matching article was read.
    bool vollstaendig() const { return artikel.size() >= gesamt; }
};

// One row of the matrix.
struct Zeile
{
    Artikel artikel;
    Verfuegbarkeit verfuegbarkeit;

    // A day the server sent (shown or not) that is active and has nothing free, of its own or,
    // where the supplier counts, at the supplier. Nothing free includes exactly 0.
    bool hatEngpass(const BelegungsFilter &filter) const;
};

// The rows to show: the read articles with an availability entry, in their order; with
// "nur Engpässe" only those with a shortage.
QList<Zeile> zeilen(const Belegung &belegung, const BelegungsFilter &filter);

// The long day text: "Mo 03.02.2025".
QString datumLang(const QString &iso);

// The free pieces of one day: of the firm's own stock (none without a count, so always for an
// unlimited article), and at the supplier (none without supplier figures). Offers and options
// count as free unless the filter deducts them.
std::optional<qint64> eigeneFrei(const TagesBestand &tag, bool optionenAbziehen);
std::optional<qint64> lieferantFrei(const TagesBestand &tag, bool optionenAbziehen);
// Something runs that day: firm, offered or blocked pieces, and the supplier's only where the
// server gives supplier figures.
bool istAktiv(const TagesBestand &tag);
// The supplier's figures count for shortages: given, and some of their pieces are booked.
bool lieferantZaehlt(const TagesBestand &tag);

// What a cell shows, in the order of precedence of an active day's colour.
enum class ZellenArt {
    keineAngabe, // the day is missing in "days": a dot
    frei,        // nothing runs
    ueberbucht,  // pieces are missing: light red with their number
    fest,        // firmly booked: light blue
    option,      // offers and options: light amber
    gesperrt,    // only blocked: grey
};

struct Zelle
{
    ZellenArt art = ZellenArt::keineAngabe;
    qint64 fehlt = 0; // the pieces missing, when overbooked
    bool wochenende = false;

    // "·" for a missing day, the missing count when overbooked, else nothing.
    QString text() const;
    // The fill: none for a missing day and a free weekday, a faint grey for a free weekend day.
    std::optional<QColor> hintergrund() const;
};

// The cell of an article on a day (ISO) under the filter.
Zelle zelle(const Verfuegbarkeit &verfuegbarkeit, const QString &tag, const BelegungsFilter &filter);
// What the cell's tooltip says: the day, what is booked and what is free.
QString zellenText(const Verfuegbarkeit &verfuegbarkeit, const QString &tag, const BelegungsFilter &filter);

} // namespace quorvel::material::verfuegbarkeit
