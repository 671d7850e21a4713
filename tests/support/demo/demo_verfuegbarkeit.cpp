// What the demo firm's articles have booked, day by day: projects of one to four days, a third
// of them offers or options, now and then a piece blocked for repair, an overbooked coming
// weekend for every eighth article, the supplier's figures of the sub-hire article, and one
// article that is not counted at all. The same article and day always give the same figures,
// whatever period is asked.
#include "demo_material.h"

#include "core/parse.h"

#include <QDate>
#include <QSet>

#include <algorithm>

namespace quorvel::test {

namespace {

// Articles whose stock the firm does not count.
bool katalogUnbegrenzt(const JsonObjekt &roh)
{
    return roh["name"].toText() == u"Mehrfachsteckdose 6-fach";
}

quint32 katalogMisch(qint64 id, qint64 tag, quint32 salz)
{
    quint64 x = quint64(id) * 0x9E3779B97F4A7C15ull ^ quint64(tag) * 0xC2B2AE3D27D4EB4Full ^ salz;
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 29;
    return quint32(x);
}

struct KatalogBuchung
{
    qint64 fest = 0;
    qint64 option = 0;
    qint64 gesperrt = 0;
};

// Projects start on about one day in seven and run up to four days; each takes up to two
// thirds of the stock.
KatalogBuchung katalogBuchung(qint64 id, qint64 bestand, qint64 tag, quint32 salz)
{
    KatalogBuchung b;
    for (qint64 anfang = tag - 3; anfang <= tag; ++anfang) {
        const quint32 z = katalogMisch(id, anfang, salz);
        if (z % 7 != 0)
            continue;
        const qint64 dauer = 1 + (z >> 4) % 4;
        if (anfang + dauer <= tag)
            continue;
        const qint64 menge = 1 + qint64((z >> 8) % quint32(std::max<qint64>(1, bestand * 2 / 3)));
        ((z >> 12) % 3 == 0 ? b.option : b.fest) += menge;
    }
    if (katalogMisch(id, tag, salz + 1) % 29 == 5)
        b.gesperrt = 1;
    return b;
}

// The coming weekend (this one on a Saturday or Sunday).
bool katalogUeberbuchtesWochenende(qint64 id, const QDate &tag)
{
    const QDate heute = QDate::currentDate();
    const QDate samstag = heute.addDays(heute.dayOfWeek() == 7 ? -1 : 6 - heute.dayOfWeek());
    return id % 8 == 3 && (tag == samstag || tag == samstag.addDays(1));
}

qint64 katalogBestand(const JsonObjekt &roh)
{
    return parse::asInt(roh["units_ok"]).value_or(parse::asInt(roh["stock_qty"]).value_or(0));
}

JsonWert katalogTag(const JsonObjekt &roh, const QDate &tag)
{
    const qint64 id = roh["id"].toInt();
    const qint64 bestand = katalogBestand(roh);
    const bool unbegrenzt = katalogUnbegrenzt(roh);
    const std::optional<qint64> lieferant = parse::asInt(roh["subhire_stock_qty"]);
    JsonWert t = JsonWert::objekt();
    KatalogBuchung eigen = bestand > 0 || unbegrenzt ? katalogBuchung(id, unbegrenzt ? 20 : bestand, tag.toJulianDay(), 1) : KatalogBuchung();
    if (katalogUeberbuchtesWochenende(id, tag) && !unbegrenzt && bestand > 0)
        eigen.fest = bestand + 1 + id % 3;
    t.setze(QStringLiteral("hard"), eigen.fest);
    t.setze(QStringLiteral("soft"), eigen.option);
    t.setze(QStringLiteral("blocked"), eigen.gesperrt);
    // A piece without own stock is only hired: it has no own free count.
    if (!unbegrenzt && bestand > 0)
        t.setze(QStringLiteral("free"), bestand - eigen.fest - eigen.option - eigen.gesperrt);
    if (lieferant) {
        KatalogBuchung gemietet = katalogBuchung(id, *lieferant, tag.toJulianDay(), 7);
        if (katalogUeberbuchtesWochenende(id, tag))
            gemietet.fest = *lieferant + 2;
        t.setze(QStringLiteral("subhire_hard"), gemietet.fest);
        t.setze(QStringLiteral("subhire_soft"), gemietet.option);
        t.setze(QStringLiteral("subhire_free"), *lieferant - gemietet.fest - gemietet.option);
    }
    return t;
}

} // namespace

std::optional<qint64> katalogFrei(const JsonObjekt &roh, const QString &von, const QString &bis)
{
    if (katalogUnbegrenzt(roh))
        return std::nullopt;
    const QDate anfang = QDate::fromString(von, Qt::ISODate);
    const QDate ende = QDate::fromString(bis, Qt::ISODate);
    qint64 frei = katalogBestand(roh);
    for (QDate tag = anfang; tag.isValid() && tag <= ende && anfang.daysTo(tag) < 62; tag = tag.addDays(1))
        frei = std::min(frei, parse::asInt(katalogTag(roh, tag)["free"]).value_or(frei));
    return frei;
}

JsonWert demoKatalogVerfuegbarkeit(const JsonObjekt &roh, const QString &von, const QString &bis)
{
    const QDate anfang = QDate::fromString(von, Qt::ISODate);
    const QDate ende = QDate::fromString(bis, Qt::ISODate);
    JsonWert tage = JsonWert::objekt();
    for (QDate tag = anfang; tag.isValid() && tag <= ende && anfang.daysTo(tag) < 62; tag = tag.addDays(1))
        tage.setze(tag.toString(Qt::ISODate), katalogTag(roh, tag));
    if (katalogUnbegrenzt(roh))
        return JsonWert::objekt({{"unlimited", true}, {"days", tage}});
    JsonWert v = JsonWert::objekt({{"stock", katalogBestand(roh)}, {"free", *katalogFrei(roh, von, bis)}, {"days", tage}});
    if (const auto lieferant = parse::asInt(roh["subhire_stock_qty"]))
        v.setze(QStringLiteral("subhire_stock"), *lieferant);
    return v;
}

void katalogVerfuegbarkeitRouten(FakeServer &server, const std::shared_ptr<KatalogDaten> &katalog)
{
    server.route("GET", "/api/v1/verfuegbarkeit", [katalog](const FakeServer::Anfrage &a) {
        const QString von = a.query.queryItemValue(QStringLiteral("von"));
        const QString bis = a.query.queryItemValue(QStringLiteral("bis"));
        QSet<qint64> ids;
        for (const QString &id : a.query.queryItemValue(QStringLiteral("ids"), QUrl::FullyDecoded).split(u',', Qt::SkipEmptyParts))
            ids.insert(id.toLongLong());
        JsonWert artikel = JsonWert::objekt();
        for (const JsonObjekt &roh : katalog->artikel) {
            if (ids.contains(roh["id"].toInt()))
                artikel.setze(QString::number(roh["id"].toInt()), demoKatalogVerfuegbarkeit(roh, von, bis));
        }
        return katalogAntwort(JsonWert::objekt({{"artikel", artikel}}));
    });
}

} // namespace quorvel::test
