#pragma once

#include "core/providers/provider.h"

#include <QWidget>

#include <optional>

namespace quorvel {

class KundeFormular;

// The page of the customer form: a new record (a supplier already ticked when `lieferant`), or
// the loaded record `kundeId`. A reload of the same record keeps the form and its input.
class KundeFormularScreen : public QWidget
{
    Q_OBJECT
public:
    KundeFormularScreen(std::optional<qint64> kundeId, bool lieferant, QWidget *parent = nullptr,
                        ProviderContainer &container = ProviderContainer::aktuell());

private:
    ProviderContainer &m_container;
    const std::optional<qint64> m_kundeId;
};

} // namespace quorvel
