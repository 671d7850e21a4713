#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/belege/models/beleg.h"

#include <QWidget>

#include <functional>

class QHBoxLayout;

namespace quorvel {

class AuswahlFeld;
class Laeufe;

// The page of the sidebar area "Dokumente": all documents of the firm in the server's order,
// filtered by kind and status. The filter lives in its provider, so it survives leaving the area.
class BelegeInhalt final : public QWidget
{
    Q_OBJECT
public:
    explicit BelegeInhalt(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

private:
    void zeigeFilter(const BelegListe *liste);

    ProviderContainer &m_container;
    QHBoxLayout *m_filter;
    AuswahlFeld *m_art = nullptr;
    AuswahlFeld *m_status = nullptr;
    Laeufe *m_pdf = nullptr; // the rows' PDF downloads, which outlive a refresh of their row
};

} // namespace quorvel
