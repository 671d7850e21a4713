#pragma once

#include "katalog_seite.h"

#include "features/material/models/artikel.h"

#include <optional>

namespace quorvel {
class Haken;
} // namespace quorvel

namespace quorvel::material {

// The page of the area "Dienstleistungen": the services (direction, set-up help, technician
// hours, travel), paged by the server, with a search and the deactivated ones on request.
class DienstleistungenInhalt : public KatalogSeite
{
    Q_OBJECT
public:
    explicit DienstleistungenInhalt(QWidget *parent = nullptr,
                                    ProviderContainer &container = ProviderContainer::aktuell());

protected:
    void zeigeRecht() override;

private:
    QWidget *zeigeListe(const DienstleistungSeite &seite);

    Haken *m_stillgelegt;
    std::optional<DienstleistungSeite> m_seite;
};

} // namespace quorvel::material
