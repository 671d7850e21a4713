#pragma once

#include "core/json/jsonwert.h"
#include "features/projekte/models/position.h"

#include <QSet>
#include <QString>

#include <optional>

namespace quorvel {

// Reads a German number typed into a field: digits with an optional comma part, or groups of
// three digits joined by "."; "1,5" → 1.5, "1.500" → 1500. "1.5", "2." and "-" give nothing;
// a leading "-" only where `minus` allows it ("-3,20" → -3.2).
std::optional<double> zahlAusEingabe(const QString &text, bool minus = false);

// The editing state of the positions editor's lines, and what a line sends.
namespace positionen_inhalt {

// A part of a kit: a line whose parent is set.
inline bool istTeil(const Position &position)
{
    return position.parentId.value_or(0) != 0;
}

// The keys of the number fields of a line, as the table marks them invalid.
namespace feld {
inline const QString menge = QStringLiteral("menge");
inline const QString tage = QStringLiteral("tage");
inline const QString faktor = QStringLiteral("faktor");
inline const QString einzel = QStringLiteral("einzel");
inline const QString rabatt = QStringLiteral("rabatt");
} // namespace feld

// The eight texts of a line as the fields show them.
struct ZeilenTexte
{
    QString name;
    QString zusatz;
    QString menge;
    QString einheit;
    QString tage;
    QString faktor;
    QString einzel;
    QString rabatt;

    friend bool operator==(const ZeilenTexte &, const ZeilenTexte &) = default;
};

// The editing state of one line: its texts, the option flag, the stamp last taken from the
// server and whether it has edits the server has not confirmed.
struct Zeile : ZeilenTexte
{
    qint64 id = 0;
    bool istOption = false;
    std::optional<QString> stand;
    bool ungespeichert = false;

    static Zeile von(const Position &position);
    // Takes texts, option flag and stamp from the stored position.
    void uebernimm(const Position &position);
    // The eight texts as they stand and the option flag, joined by U+0000: what a save sent.
    QString abdruck() const;
};

// The texts of a line before an edit, as the stored position gives them: what undo writes back.
struct Vorher : ZeilenTexte
{
    static Vorher von(const Position &position);
    void schreibeIn(Zeile &zeile) const { static_cast<ZeilenTexte &>(zeile) = *this; }
};

// What a line would send: the keys of its invalid fields, or, when there are none, the map
// to save.
struct Satz
{
    QSet<QString> ungueltig;
    std::optional<JsonObjekt> zeile;
};

// Validates the line's fields against the kind of its stored position and builds the map to
// send, keys in the order the server's logs read best.
Satz satzVon(const Position &position, const Zeile &zeile);

// "Menge geändert: «2» → «3» · Mischpult": the first field whose text differs from the stored
// position; nothing when only the option flag or blanks changed.
std::optional<QString> aenderungsText(const Position &position, const Zeile &zeile);

// Whether the stored position holds what `satz` (a map as satzVon builds it) sent: its texts
// trimmed, its numbers to the cent, an empty day count as none.
bool haeltSatz(const Position &position, const JsonObjekt &satz);

} // namespace positionen_inhalt

} // namespace quorvel
