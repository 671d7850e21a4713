#pragma once

#include "katalog_seite.h"

#include "features/material/models/artikel.h"

#include <optional>

namespace quorvel {
template<class T>
class AsyncView;
} // namespace quorvel

namespace quorvel::material {

class TechnikFilterzeile;

// The page of the area "Technik": the firm's rental equipment, a server page of 50 articles at a
// time, with search and filters; goods for sale and services have pages of their own. It holds
// nothing itself: what it shows comes from the catalogue's providers, and every control changes
// the shared filter or goes to another page.
class MaterialInhalt : public KatalogSeite
{
    Q_OBJECT
public:
    explicit MaterialInhalt(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

    TechnikFilterzeile *filterzeile() const { return m_filter; }

protected:
    void zeigeRecht() override;

private:
    QWidget *zeigeListe(const ArtikelSeite &seite);

    TechnikFilterzeile *m_filter;
    std::optional<ArtikelSeite> m_seite;
    bool m_mitZeitraum = false;
};

} // namespace quorvel::material
