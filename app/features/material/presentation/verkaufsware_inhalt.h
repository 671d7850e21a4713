#pragma once

#include "katalog_seite.h"

#include "features/material/models/artikel.h"

#include <optional>

namespace quorvel {
class AuswahlFeld;
class Haken;
} // namespace quorvel

namespace quorvel::material {

// The page of the area "Verkaufsware": the articles with the price mode "sale", gathered from the
// article list page by page and shown in one table without pages.
class VerkaufswareInhalt : public KatalogSeite
{
    Q_OBJECT
public:
    explicit VerkaufswareInhalt(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

protected:
    void zeigeRecht() override;

private:
    QWidget *zeigeListe(const VerkaufswareListe &liste);

    AuswahlFeld *m_kategorie;
    Haken *m_knapp;
    Haken *m_stillgelegt;
    std::optional<VerkaufswareListe> m_liste;
    QList<Kategorie> m_kategorien;
    std::optional<qint64> m_kategorieImFilter;
};

} // namespace quorvel::material
