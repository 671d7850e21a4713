#pragma once

#include "core/providers/provider.h"
#include "features/datenimport/models/import_modelle.h"
#include "import_zustand.h"

#include <QPointer>
#include <QWidget>

namespace quorvel {

class AuswahlFeld;
class GeheimFeld;
class Karte;
class Knopf;

namespace import_inhalt {
class LaufListe;
}

// The entry view of the import page: where the data comes from (a file or Rentman, each with
// its target), and the recent runs with their images and undo. The targets and runs come from
// importStartProvider, which the view watches only while `beobachte(true)` holds: the page
// switches it off while an import waits for its mapping.
class ImportEinstieg : public QWidget
{
    Q_OBJECT
public:
    ImportEinstieg(ImportAktionen aktionen, ProviderContainer &container, QWidget *parent = nullptr);

    void zeige(const ImportInhaltZustand &zustand);
    void beobachte(bool an);

    QString token() const;
    void leereToken();

private:
    QWidget *baueDateiKarte();
    QWidget *baueRentmanKarte();
    void zeigeZiele(const ImportTextMap &ziele);

    ImportAktionen m_aktionen;
    ProviderContainer &m_container;
    bool m_laeuft = false;
    AuswahlFeld *m_zielDatei = nullptr;
    AuswahlFeld *m_zielRentman = nullptr;
    Knopf *m_datei = nullptr;
    GeheimFeld *m_token = nullptr;
    Knopf *m_holen = nullptr;
    Karte *m_laeufeKarte = nullptr;
    QPointer<QWidget> m_laeufe; // the view of the runs while it watches
};

} // namespace quorvel
