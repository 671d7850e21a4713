#pragma once

#include "features/datenimport/models/import_modelle.h"
#include "import_zustand.h"

#include <QList>
#include <QWidget>

class QLabel;

namespace quorvel {

class SchalterChip;
class ZeilenStapel;

// The preview of a check, "noch nichts gespeichert": the counts as filter chips, the hints on
// rows with errors and on new categories, and the rows the server listed (built as they
// scroll into view), with the note when it listed fewer than all. A check that failed as a
// whole shows only its message. Made for one check result; the filter changes in place.
class ImportVorschau : public QWidget
{
    Q_OBJECT
public:
    ImportVorschau(const ImportErgebnis &ergebnis, const ImportAktionen &aktionen, QWidget *parent = nullptr);

    void setzeFilter(const QString &filter);
    // The rows that pass the filter (for tests and the benchmark).
    int gezeigteZeilen() const;

private:
    void baueVorschau(QWidget *karte);

    const ImportErgebnis m_ergebnis;
    const ImportAktionen &m_aktionen;
    QString m_filter;
    QList<SchalterChip *> m_chips;
    ZeilenStapel *m_zeilen = nullptr;
};

} // namespace quorvel
