#pragma once

#include "core/providers/provider.h"
#include "features/material/models/artikel.h"

#include <QWidget>

#include <optional>

namespace quorvel {
class Seitenkopf;
template<class T>
class AsyncView;
} // namespace quorvel

namespace quorvel::material {

class KatalogTabelle;
class TechnikFilterzeile;

// The page of the area "Technik": the firm's rental equipment, a server page of 50 articles at a
// time, with search and filters; goods for sale and services have pages of their own. It holds
// nothing itself: what it shows comes from the catalogue's providers, and every control changes
// the shared filter or goes to another page.
class MaterialInhalt : public QWidget
{
    Q_OBJECT
public:
    explicit MaterialInhalt(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

    Seitenkopf *kopf() const { return m_kopf; }
    TechnikFilterzeile *filterzeile() const { return m_filter; }
    KatalogTabelle *tabelle() const { return m_tabelle; }

private:
    void zeigeKopf();
    QWidget *zeigeListe(const ArtikelSeite &seite);

    ProviderContainer &m_container;
    Seitenkopf *m_kopf;
    TechnikFilterzeile *m_filter;
    AsyncView<ArtikelSeite> *m_ansicht;
    KatalogTabelle *m_tabelle;
    std::optional<ArtikelSeite> m_seite;
    bool m_bearbeiten = false;
    bool m_mitZeitraum = false;
};

} // namespace quorvel::material
