#pragma once

#include "features/datenimport/models/import_modelle.h"

#include <QString>

#include <optional>

// The texts of the import page that follow from the server's data by fixed rules.
namespace quorvel::import_inhalt {

// The targets offered while the server's are not there (loading, or failed).
ImportTextMap eingebauteZiele();

// The spreadsheet letters of a column counted from 0: 0 → A, 25 → Z, 26 → AA, 701 → ZZ,
// 702 → AAA.
QString buchstabe(qint64 spalte);

// When a run was made: "2025-03-14 09:30:00" → "14.03.2025 09:30"; a text shorter than 16
// characters as a date alone.
QString wann(const QString &createdAt);

// The badge of a preview row: its text and its kind ("ok", "warn", "err", or empty for the
// neutral one).
QString aktionText(const QString &aktion);
QString aktionArt(const QString &aktion);

// An example longer than 50 characters: its first 49 and "…".
QString beispielKurz(const QString &beispiel);

// "Erkannt wird ein vorhandener Eintrag …": how the server matches a row to an existing entry.
QString erkanntText(const QString &ziel);

} // namespace quorvel::import_inhalt
