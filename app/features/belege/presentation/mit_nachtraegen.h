#pragma once

#include "core/providers/provider.h"

#include <QWidget>

namespace quorvel {

// The totals of a project with its change orders: the original, the change orders, net and
// gross, paid and open, bare (`mitKarte` false) or in a compact card "Nachberechnen". The
// change orders' totals are not read from the server yet: until they are, it shows nothing and
// takes no room.
class MitNachtraegen : public QWidget
{
    Q_OBJECT
public:
    MitNachtraegen(qint64 projektId, bool mitKarte, QWidget *parent = nullptr,
                   ProviderContainer &container = ProviderContainer::aktuell());
};

} // namespace quorvel
