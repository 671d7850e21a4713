/*
 * Holds the form values of a cost line as text, fills them from a stored line or with the defaults
 * of a new one, and turns them into the fields of a request. Both ways of filling end by storing a
 * fingerprint, which the later check for changes compares with the current values.
 */
#include "kosten_felder.h"

#include "zumietung_karte.h"

#include "core/format.h"

#include <QStringList>

#include <algorithm>

namespace quorvel::kosten {

namespace {

// A control character that no typed value holds, so that no two sets of values join alike.
constexpr QChar kostenTrenner(0x0001);

} // namespace

KostenFelder KostenFelder::aus(const KostenZeile &z)
{
    KostenFelder f;
    f.art = z.kind;
    f.lieferant = z.supplierId.value_or(0);
    f.titel = z.title;
    f.menge = format::zahl(z.quantity, 2);
    f.tage = format::zahl(z.days, 2);
    f.satz = format::zahl(z.unitCost, 2);
    f.gesamt = zumietung_karte::feldZahl(z.total);
    f.notiz = z.note.value_or(QString());
    // Must follow the assignments above: a fingerprint taken earlier would make an untouched line
    // count as changed.
    f._abdruck = f._jetzt();
    return f;
}

KostenFelder KostenFelder::neu(const QString &art)
{
    KostenFelder f;
    f.art = art;
    f.menge = QStringLiteral("1");
    f.tage = QStringLiteral("1");
    f._abdruck = f._jetzt();
    return f;
}

QString KostenFelder::_jetzt() const
{
    // The note is left out because no input can change it.
    return QStringList{art, titel, QString::number(lieferant), menge, tage, satz, gesamt}.join(kostenTrenner);
}

bool KostenFelder::geaendert() const
{
    // The comparison is by text, so "1" typed over "1,00" counts as a change.
    return _jetzt() != _abdruck || beleg.has_value();
}

QList<std::pair<QString, QString>> KostenFelder::nutzlast() const
{
    return {{QStringLiteral("kind"), art},
            {QStringLiteral("title"), titel.trimmed()},
            {QStringLiteral("quantity"), menge.trimmed()},
            {QStringLiteral("days"), tage.trimmed()},
            {QStringLiteral("unit_cost"), satz.trimmed()},
            {QStringLiteral("total"), gesamt.trimmed()},
            {QStringLiteral("supplier_id"), QString::number(lieferant)},
            {QStringLiteral("note"), notiz}};
}

namespace kosten_felder {

QString dateiName(const QString &pfad)
{
    // For "a/b\c.pdf" the positions are 1 and 3, so the name starts at 4; without a separator both
    // are -1 and the whole text is kept.
    const qsizetype schnitt = std::max(pfad.lastIndexOf(u'/'), pfad.lastIndexOf(u'\\'));
    return pfad.mid(schnitt + 1);
}

} // namespace kosten_felder

} // namespace quorvel::kosten
