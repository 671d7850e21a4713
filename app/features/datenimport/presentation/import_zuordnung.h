#pragma once

#include "features/datenimport/models/import_modelle.h"
#include "import_zustand.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace quorvel {

class ImportVorschau;
class Karte;
class KleinAuswahl;
class Knopf;
class Optionspunkt;
class TextKnopf;

namespace import_inhalt {
class FeldSteuerung;
}

// The mapping view of one waiting import: what it is, its sheet, the server's remarks, which
// column feeds which field (or, for a source that fixes them, which fields are filled), what
// happens to entries that exist already, and the check with its preview. Made for one
// overview; a new overview gets a new view.
class ImportZuordnungsAnsicht : public QWidget
{
    Q_OBJECT
public:
    ImportZuordnungsAnsicht(const ImportUebersicht &uebersicht, const ImportAktionen &aktionen,
                            QWidget *parent = nullptr);

    void zeige(const ImportInhaltZustand &zustand);

private:
    QWidget *baueKopf();
    QWidget *baueInfo();
    Karte *baueKarte();
    QWidget *baueFelder();
    QWidget *baueModi();

    const ImportUebersicht m_uebersicht;
    const ImportAktionen &m_aktionen;
    TextKnopf *m_abbrechen = nullptr;
    KleinAuswahl *m_blatt = nullptr;
    QList<import_inhalt::FeldSteuerung *> m_felder;
    QList<Optionspunkt *> m_modi;
    Knopf *m_pruefen = nullptr;
    Knopf *m_ausfuehren = nullptr;
    QVBoxLayout *m_vorschauStelle = nullptr;
    QPointer<ImportVorschau> m_vorschau;
    int m_ergebnisNummer = -1;
};

} // namespace quorvel
