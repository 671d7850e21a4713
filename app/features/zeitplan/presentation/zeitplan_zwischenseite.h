#pragma once

#include "core/providers/provider.h"

#include <QWidget>

namespace quorvel {

// Interim content of the project's tab "Zeitplan" until the tab is built in full: the task card
// and the card of the positions' periods in one scrolling column.
class ZeitplanZwischenseite : public QWidget
{
    Q_OBJECT
public:
    explicit ZeitplanZwischenseite(qint64 projektId, QWidget *parent = nullptr,
                                   ProviderContainer &container = ProviderContainer::aktuell());
};

} // namespace quorvel
