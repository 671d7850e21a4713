#pragma once

#include "core/providers/provider.h"

#include <QWidget>

namespace quorvel {

// The audit log: the area filter, the number of records, the table of one page and the paging
// line.
class ProtokollInhalt final : public QWidget
{
    Q_OBJECT
public:
    explicit ProtokollInhalt(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());
};

} // namespace quorvel
