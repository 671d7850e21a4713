#pragma once

#include "ziel.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

struct Projekt;

// One open project tab with the last page shown for its project.
struct OffenesProjekt
{
    qint64 projektId = 0;
    QString nummer;
    QString name;
    std::optional<QString> kunde; // the customer's name
    std::optional<Ziel> letzteSeite = {};

    // A tab for the project, without a last page.
    static OffenesProjekt von(const Projekt &projekt);
};

// The state of the navigation: the target shown, the open tabs and the history.
// `aktuell` is always the history entry at `index`.
struct NavigationsStand
{
    Ziel aktuell;
    QList<OffenesProjekt> offene; // in strip order, at most one per project id
    QList<Ziel> verlauf;          // oldest first; never empty, at most 30 entries
    int index = 0;

    static NavigationsStand anfang();

    bool kannVor() const { return index + 1 < verlauf.size(); }
    bool kannZurueck() const { return index > 0; }
    // The project of the target shown.
    std::optional<qint64> aktivesProjekt() const { return zielProjekt(aktuell); }
};

} // namespace quorvel
