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
// (`dienst`) where it is needed, in a dialog that a click beside it does not close. It creates
// the entry with one idempotent POST "/technik/schnell", has the catalogue read anew and yields
// the new article as the lists would give it; nothing for "Abbrechen". Failures stay in the
// dialog.
//
// The least the positions need: name, the unit of a service and the price. The catalogue's own
// dialog (manufacturer, number, category, kind, stock, cost price, price kind) replaces it.
QCoro::Task<std::optional<Artikel>> zeigeSchnellanlage(QWidget *kontext, bool dienst, Vorgaben vorgaben,
                                                       ProviderContainer &container = ProviderContainer::aktuell());

} // namespace quorvel::material::schnellanlage_dialog
