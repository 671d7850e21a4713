#pragma once

#include "core/providers/provider.h"
#include "features/material/models/artikel.h"

#include <QWidget>

#include <optional>

namespace quorvel {
class Haken;
class Seitenkopf;
class SuchFeld;
template<class T>
class AsyncView;
} // namespace quorvel

namespace quorvel::material {

class KatalogTabelle;

// The page of the area "Dienstleistungen": the services (direction, set-up help, technician
// hours, travel), paged by the server, with a search and the deactivated ones on request.
class DienstleistungenInhalt : public QWidget
{
    Q_OBJECT
public:
    explicit DienstleistungenInhalt(QWidget *parent = nullptr,
                                    ProviderContainer &container = ProviderContainer::aktuell());

    Seitenkopf *kopf() const { return m_kopf; }
    KatalogTabelle *tabelle() const { return m_tabelle; }

private:
    void zeigeKopf();
    QWidget *zeigeListe(const DienstleistungSeite &seite);

    ProviderContainer &m_container;
    Seitenkopf *m_kopf;
    SuchFeld *m_suche;
    Haken *m_stillgelegt;
    AsyncView<DienstleistungSeite> *m_ansicht;
    KatalogTabelle *m_tabelle;
    std::optional<DienstleistungSeite> m_seite;
    bool m_bearbeiten = false;
};

} // namespace quorvel::material
