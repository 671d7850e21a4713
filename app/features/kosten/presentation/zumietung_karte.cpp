#include "zumietung_karte.h"

#include "core/format.h"
#include "core/json/jsonwert.h"

#include <QStringList>

namespace quorvel::kosten {

ZumietungKarte::ZumietungKarte(const KostenSeite &seite, Melde melde, QWidget *parent)
    : Karte({.titel = QStringLiteral("Zumietung")}, parent), m_melde(std::move(melde))
{
    setObjectName(QStringLiteral("karte-zumietung"));
    zeige(seite);
}

void ZumietungKarte::zeige(const KostenSeite &) {}

namespace zumietung_karte {

QString feldZahl(std::optional<double> wert)
{
    if (!wert)
        return QString();
    return format::zahl(*wert, 2);
}

QString zumietAbdruck(const KostenSeite &seite)
{
    // Each value as JSON: absent is null, texts are quoted, so no two values read alike.
    QStringList positionen;
    for (const ZumietPosition &p : seite.positionen) {
        const QList<JsonWert> werte{p.id, p.subhireQty, JsonWert(p.purchaseDayRate), JsonWert(p.purchaseTotal),
                                    JsonWert(p.supplierId), p.hatAngebot, JsonWert(p.offerName)};
        QStringList teile;
        for (const JsonWert &w : werte)
            teile.append(QString::fromUtf8(w.alsJson()));
        positionen.append(teile.join(u'/'));
    }
    return positionen.join(u'|');
}

} // namespace zumietung_karte

} // namespace quorvel::kosten
