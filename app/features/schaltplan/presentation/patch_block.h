#pragma once

#include "features/schaltplan/models/schaltplan.h"

#include <QList>
#include <QWidget>

namespace quorvel {

class QuerRoller;
class TabellenZeile;
struct Spalte;

// One device of a plan: its name with the model beside it, then "Keine Verbindung." for a
// device without any, else its connectors in an eight-column table that keeps 850 px and
// scrolls sideways in a narrower column.
class PatchBlockAnsicht : public QWidget
{
    Q_OBJECT
public:
    explicit PatchBlockAnsicht(const PatchBlock &block, QWidget *parent = nullptr);

    // The sideways scroll of the table, or nullptr for a device without connections.
    QuerRoller *tabelle() const { return m_tabelle; }
    const QList<TabellenZeile *> &zeilen() const { return m_zeilen; }

    static const QList<Spalte> &spalten();
    // The width below which the table scrolls sideways: the fixed columns with 120 px for each
    // share column.
    static constexpr int mindestBreite = 850;

private:
    QuerRoller *m_tabelle = nullptr;
    QList<TabellenZeile *> m_zeilen;
};

} // namespace quorvel
