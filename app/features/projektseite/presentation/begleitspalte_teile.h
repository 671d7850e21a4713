#pragma once

#include "features/projekte/models/position.h"
#include "features/projekte/models/projekt.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

namespace quorvel::begleitspalte {

// The service period of a project as two date texts, the earlier first: the service dates,
// where missing the usage dates, where those are missing the reservation; a start alone is a
// single day. Each value trimmed and cut to 10 characters.
std::pair<QString, QString> leistungszeit(const JsonObjekt &projekt);

// The label of a billing code; an unknown code as it is.
QString abrechnungText(const QString &code);

// The totals of the positions: services and equipment, subtotal, discount, net, VAT, open
// options, the total, the tax note and, when the server sends it, the contribution margin as a
// row that `zuKosten` follows.
QWidget *summenInhalt(const Summen &summen, const Projekt &projekt, std::function<void()> zuKosten);

// The key data: customer (a link that `zuKunde` follows with the customer's id), billing,
// periods, place, reference, letterhead, tax, contact persons, further contacts and the note.
// The rental days need the totals; without them they are left out.
QWidget *eckdatenInhalt(const ProjektDetail &detail, const std::optional<Summen> &summen,
                        std::function<void(qint64)> zuKunde);

} // namespace quorvel::begleitspalte
