#pragma once

#include "core/providers/provider.h"

#include <QWidget>

namespace quorvel {

// The area "Einstellungen": only for users who may manage the settings. It loads the firm's
// settings and shows the settings form for them; settings loaded anew give a fresh form, while
// a redraw with the same settings keeps the form and what was chosen in it.
class EinstellungenInhalt : public QWidget
{
    Q_OBJECT
public:
    explicit EinstellungenInhalt(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());
};

} // namespace quorvel
