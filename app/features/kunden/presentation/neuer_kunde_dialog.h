#pragma once

#include "core/providers/provider.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QWidget;

namespace quorvel {

// Opens the customer form for a new customer in a dialog over `kontext`'s window and yields the
// new customer's id when the user goes back to the project with it, else nothing.
using NeuerKundeDialog = std::function<QCoro::Task<std::optional<qint64>>(QWidget *kontext)>;

// The dialog that zeigeNeuerKundeDialog opens. The customer form is not built yet: until it is,
// the dialog ends at once without a customer, as "Abbrechen" would. Tests override it.
extern const Provider<NeuerKundeDialog> neuerKundeDialogProvider;

namespace kunde_formular {

// The customer form in its variant for the creation of a project, in a dialog that a click
// beside it does not close: the new customer's id only when the user leaves with "Kunde anlegen
// und zurück zum Projekt", else nothing.
QCoro::Task<std::optional<qint64>> zeigeNeuerKundeDialog(QWidget *kontext,
                                                         ProviderContainer &container = ProviderContainer::aktuell());

} // namespace kunde_formular

} // namespace quorvel
