#pragma once

#include "core/providers/provider.h"
#include "features/belege/models/beleg.h"
#include "features/nachtraege/models/nachtrag.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

// The three dialogs of change orders: creating one on a fixed invoice, making its offer or
// invoice with a fixed number, and editing its title and note. Each is 480 px wide, scrolls when
// taller than the window, is not closed by a click beside it, and closes itself with its result
// after a successful write; "Abbrechen" closes it without one.
namespace quorvel::nachtrag_dialoge {

// "Nachtrag anlegen" (key "nachtrag-anlegen"): the created change order, or nothing.
QCoro::Task<std::optional<NachtragDetail>> zeigeNachtragAnlegen(QWidget *kontext, std::optional<QString> angebotNummer,
                                                                QList<BezugWahl> bezugWahl, qint64 projektId,
                                                                QString projektLabel,
                                                                ProviderContainer &container = ProviderContainer::aktuell());

// "Nachtragsangebot/-rechnung erstellen" (key "nachtrag-beleg-<art>"): the server's result, or
// nothing. The change order and the project are reloaded after the attempt, also a failed one.
QCoro::Task<std::optional<NachtragBelegErgebnis>> zeigeNachtragBeleg(QWidget *kontext, QString art, NachtragDetail detail,
                                                                     ProviderContainer &container = ProviderContainer::aktuell());

// "Nachtrag bearbeiten" (key "nachtrag-bearbeiten"): the updated change order, or nothing.
QCoro::Task<std::optional<NachtragDetail>> zeigeNachtragBearbeiten(QWidget *kontext, NachtragDetail detail,
                                                                   ProviderContainer &container = ProviderContainer::aktuell());

} // namespace quorvel::nachtrag_dialoge
