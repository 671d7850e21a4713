#pragma once

#include "core/providers/provider.h"
#include "features/material/models/artikel.h"
#include "features/material/models/material_filter.h"

#include <QWidget>

namespace quorvel {
class AuswahlFeld;
class DatumFeld;
class Haken;
class SuchFeld;
} // namespace quorvel

namespace quorvel::material {

// The filters of the equipment list: search, kind, category, hints, the period of the free
// counts, the network release and the deactivated articles. Every control sets a changed copy
// of the held filter (back to page 1). From 760 px on all stand in one line where the line
// holds every field with its label, below that they stack.
class TechnikFilterzeile : public QWidget
{
    Q_OBJECT
public:
    static constexpr int breitAb = 760;

    explicit TechnikFilterzeile(ProviderContainer &container, QWidget *parent = nullptr);

    // Shows a filter set from outside (the search field keeps its text).
    void zeigeFilter(const MaterialFilter &filter);
    void zeigeKategorien(const QList<Kategorie> &kategorien);
    // The network filter is offered only when the list says the user may see releases.
    void zeigeNetz(bool netzSehen);

    bool breit() const { return m_breit; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void aendere(const MaterialFilter::Aenderung &aenderung);
    void ordne(bool breit);
    // Whether the fields stand in one line: from 760 px, and only where the line holds each
    // field with its label whole.
    bool einzeilig() const;

    ProviderContainer &m_container;
    MaterialFilter m_filter;
    QList<Kategorie> m_kategorien;
    bool m_netzSehen = false;
    bool m_breit = false;
    bool m_geordnet = false;
    SuchFeld *m_suche;
    AuswahlFeld *m_art;
    AuswahlFeld *m_kategorie;
    AuswahlFeld *m_hinweis;
    DatumFeld *m_von;
    DatumFeld *m_bis;
    AuswahlFeld *m_netz;
    QWidget *m_stillgelegt;
};

} // namespace quorvel::material
