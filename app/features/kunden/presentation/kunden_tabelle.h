#pragma once

#include "core/ui/tabelle.h"
#include "core/ui/zeilenstapel.h"
#include "features/kunden/models/kunde.h"

#include <QList>
#include <QWidget>

#include <functional>

// The table of the customer and supplier lists.
namespace quorvel::kunden_tabelle {

// "Nr.", "Firma", "Ort", "Kontakt", "Rabatt", "Projekte".
const QList<Spalte> &spalten();

// The discount as the list shows it: one decimal and " %", "–" for none.
QString rabattText(double rabatt);

// The rows of `kunden`, kept by id under the keys "kunde-<id>"; a click on a row or on its
// company opens the customer (`oeffne` with the id). Inactive records are dimmed.
ZeilenStapel::Quelle zeilen(QList<Kunde> kunden, std::function<void(qint64)> oeffne);

// The company cell: the name as a link, then the tags "stillgelegt" and "Lieferant".
QWidget *firmaZelle(const Kunde &kunde, std::function<void()> oeffne);

} // namespace quorvel::kunden_tabelle
