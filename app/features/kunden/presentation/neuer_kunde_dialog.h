#pragma once

#include "core/providers/provider.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QWidget;

namespace quorvel {

// Opens the customer form for a new customer in a dialog over `kontext`'s window and yields the
// new customer's id when the user goes back to the project with it, else nothing.
using NeuerKundeDialog =
    std::function<QCoro::Task<std::optional<qint64>>(QWidget *kontext, ProviderContainer &container)>;

// The dialog that zeigeNeuerKundeDialog opens: the customer form's dialog variant. Tests replace
// it with one that answers at once.
extern const Provider<NeuerKundeDialog> neuerKundeDialogProvider;

namespace kunde_formular {

// The customer form in its variant for the creation of a project, in a dialog that a click
// beside it does not close, 24 px from the window's edges and at most 1000 × 760 px: the new
// customer's id only when the user leaves with "Kunde anlegen und zurück zum Projekt", else
// nothing ("Nur anlegen" creates the customer all the same; "Abbrechen" and Escape create none).
QCoro::Task<std::optional<qint64>> zeigeNeuerKundeDialog(QWidget *kontext,
                                                         ProviderContainer &container = ProviderContainer::aktuell());

} // namespace kunde_formular

} // namespace quorvel
