#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// One person at the project (organiser, venue technician, agency …), read from a contact map of
// the project or of the save answer.
struct PersonZeile
{
    qint64 id = 0; // 0: not stored yet
    QString funktion; // "role"
    QString vorname;
    QString name;
    QString firma;
    QString festnetz;
    QString mobil;
    QString email;
    QString notizen; // not edited here, sent back as read
    std::optional<QString> von; // on site from: an ISO date
    std::optional<QString> bis;
    bool zeigePortal = false;
    bool zeigeLieferschein = false;
    // Stored on the server without a name: such a person is kept when the list is saved.
    bool ohneNamenGespeichert = false;

    static PersonZeile fromJson(const JsonWert &json);
    // The new person of the empty last row: shown in the portal, not on the delivery note.
    static PersonZeile leereZeile();
    // The 13 keys as texts, in the order of the record.
    JsonObjekt toJson() const;
    // The comparison key: every edited value (not the notes), joined by U+0001.
    QString schluessel() const;
    // The name is empty after trimming.
    bool leer() const;
    // The untouched empty last row.
    bool unberuehrt() const;
};

namespace unterlagen_inhalt {

// What "Personen speichern" sends: the rows with a name, and the stored ones that came without
// one, each as PersonZeile::toJson, in table order.
JsonListe personenNutzlast(const QList<PersonZeile> &zeilen);

} // namespace unterlagen_inhalt

} // namespace quorvel
