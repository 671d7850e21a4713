#pragma once

#include "core/providers/provider.h"
#include "features/material/models/artikel.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace quorvel::material::schnellanlage_dialog {

struct Vorgaben
{
    bool satzPflicht = false; // the price must be filled in
    bool verkauf = false;     // a good for sale (not for a service)
    std::optional<QString> vorgabeEinheit = {};
    std::optional<QString> vorgabeName = {};
};

// The quick creation of an article, a good for sale (`vorgaben.verkauf`) or a service
// (`dienst`) where it is needed, in a dialog that a click beside it does not close: name and
// number, a service's unit, price and price kind, an article's manufacturer, category, kind and
// stock, a good's cost price. It creates the entry with one POST "/technik/schnell" under one
// idempotency key per dialog (a new one only after the server refused), has the catalogue read
// anew and yields the new article as the lists would give it; nothing for "Abbrechen".
// Failures stay in the dialog.
QCoro::Task<std::optional<Artikel>> zeigeSchnellanlage(QWidget *kontext, bool dienst, Vorgaben vorgaben,
                                                       ProviderContainer &container = ProviderContainer::aktuell());

} // namespace quorvel::material::schnellanlage_dialog
