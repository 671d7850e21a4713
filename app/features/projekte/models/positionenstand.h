#pragma once

#include "position.h"

#include "core/json/jsonwert.h"
#include "features/material/models/artikel.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// A line that lacks stock: own stock short (`ausZumietung` false) or the supplier's sub-hire
// stock short (true), by `fehlt` pieces.
struct Engpass
{
    bool ausZumietung = false;
    qint64 fehlt = 0;

    friend bool operator==(const Engpass &, const Engpass &) = default;
};

// A positions list as the server answers it: the lines in its order, the totals, the
// availability of every article over the reservation period and the lock after a fixed
// invoice. Replaced as a whole by every reload.
struct PositionenStand
{
    QList<Position> positionen;
    Summen summen;
    QHash<qint64, material::Verfuegbarkeit> verfuegbarkeit; // by article id
    bool gesperrt = false;
    std::optional<QString> grund; // why the list is locked

    bool operator==(const PositionenStand &) const = default;

    // Fails (FormatFehler) for a line without a usable "id".
    static PositionenStand fromJson(const JsonWert &json);

    bool istLeer() const { return positionen.isEmpty(); }
    // The running numbers 1, 2, 3, … of the top-level article and kit lines, by position id;
    // headings, free text and the parts of a kit get none.
    QHash<qint64, int> nummern() const;
    // How many pieces the line lacks; nothing when it has enough or is not counted.
    std::optional<Engpass> engpass(const Position &position) const;
    // Whether the line uses up exactly what is free (own stock or the supplier's).
    bool knapp(const Position &position) const;

private:
    const material::Verfuegbarkeit *verfuegbarkeitFuer(const Position &position) const;
};

} // namespace quorvel
