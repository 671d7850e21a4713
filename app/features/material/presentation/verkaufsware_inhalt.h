#pragma once

#include "core/providers/provider.h"
#include "features/material/models/artikel.h"

#include <QWidget>

#include <optional>

namespace quorvel {
class AuswahlFeld;
class Haken;
class Seitenkopf;
class SuchFeld;
template<class T>
class AsyncView;
} // namespace quorvel

namespace quorvel::material {

class KatalogTabelle;

// The page of the area "Verkaufsware": the articles with the price mode "sale", gathered from the
// article list page by page and shown in one table without pages.
class VerkaufswareInhalt : public QWidget
{
    Q_OBJECT
public:
    explicit VerkaufswareInhalt(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

    Seitenkopf *kopf() const { return m_kopf; }
    KatalogTabelle *tabelle() const { return m_tabelle; }

private:
    void zeigeKopf();
    QWidget *zeigeListe(const VerkaufswareListe &liste);

    ProviderContainer &m_container;
    Seitenkopf *m_kopf;
    SuchFeld *m_suche;
    AuswahlFeld *m_kategorie;
    Haken *m_knapp;
    Haken *m_stillgelegt;
    AsyncView<VerkaufswareListe> *m_ansicht;
    KatalogTabelle *m_tabelle;
    std::optional<VerkaufswareListe> m_liste;
    QList<Kategorie> m_kategorien;
    std::optional<qint64> m_kategorieImFilter;
    bool m_bearbeiten = false;
};

} // namespace quorvel::material
