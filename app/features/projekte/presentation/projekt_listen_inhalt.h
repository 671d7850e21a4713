#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"

#include "core/ui/rollseite.h"

#include "core/ui/tabelle.h"

class QLabel;

namespace quorvel {

class Blaetterleiste;
class KartenTabelle;
class TabellenZeile;
struct Projekt;
struct ProjekteSeite;

// One page of the project list: the table (its header stays at the top while the rows scroll,
// rows built as they come into view), the count and the pager; or the text for an empty page.
// A new page updates the rows of projects still on it in place. A click on a row opens the
// project in its tab.
class ProjektListenInhalt : public RollSeite
{
    Q_OBJECT
public:
    explicit ProjektListenInhalt(ProviderContainer &container, QWidget *parent = nullptr);

    // The columns of the project list: Nummer, Projekt, Kunde, Reservierung, Status.
    static const QList<Spalte> &spalten();

    void zeige(const ProjekteSeite &seite);

    KartenTabelle *tabelle() const { return m_tabelle; }
    // "2 Projekte", "1 Projekt".
    QString anzahlText() const;
    Blaetterleiste *blaetterleiste() const { return m_blaettern; }
    // The row of a project, once it is built.
    TabellenZeile *zeile(qint64 projektId) const;

private:
    void oeffne(const Projekt &projekt);

    ProviderContainer &m_container;
    QWidget *m_mitProjekten;
    KartenTabelle *m_tabelle;
    QLabel *m_anzahl;
    Blaetterleiste *m_blaettern;
    QWidget *m_leer;
    QLabel *m_leerText;
    QWidget *m_zurErsten;
    TaskScope m_scope{QStringLiteral("Projekt öffnen")};
};

} // namespace quorvel
