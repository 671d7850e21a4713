#pragma once

#include "features/kosten/models/kosten.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace quorvel::kosten {

// The form values of one further cost line, of a row and of the form for a new line alike.
// Numbers stay text as typed; the server reads them.
struct KostenFelder
{
    QString art;
    qint64 lieferant = 0; // 0: none
    QString titel;
    QString menge;
    QString tage;
    QString satz;
    QString gesamt;
    QString notiz; // carried along: no input offers it
    std::optional<QString> beleg; // a receipt file chosen and not yet sent
    QString _abdruck;

    // The values of a stored line: quantity, days and rate with two decimals, the total empty
    // when none was entered.
    static KostenFelder aus(const KostenZeile &zeile);
    // A new line of that kind: one piece for one day, no rate, no total.
    static KostenFelder neu(const QString &art);

    QString _jetzt() const;
    // The values differ from the start, or a receipt is chosen.
    bool geaendert() const;
    // What goes to the server, in this order: "kind", "title", "quantity", "days", "unit_cost",
    // "total" (texts without surrounding blanks), "supplier_id" (a whole number, "0" for none)
    // and "note" as it is.
    QList<std::pair<QString, QString>> nutzlast() const;
};

namespace kosten_felder {

// The name of a chosen file: what follows the last "/" or "\".
QString dateiName(const QString &pfad);

} // namespace kosten_felder

} // namespace quorvel::kosten
