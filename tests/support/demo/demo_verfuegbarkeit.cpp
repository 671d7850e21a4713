// What the demo firm's articles have booked, day by day: the projects of the project list over
// their reservations (offers and options only hold), now and then a piece blocked for repair,
// the supplier's figures of the sub-hire article, and one article that is not counted at all.
// The article page lists the same bookings. The same article and day always give the same
// figures, whatever period is asked.
#include "demo_material.h"
#include "demo_projekte.h"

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

// The supplier's bookings of a sub-hire article: jobs starting on about one day in seven, up to
// four days long, each taking up to two thirds of its stock.
KatalogBuchung katalogLieferantBuchung(qint64 id, qint64 bestand, qint64 tag)
{
    KatalogBuchung b;
    for (qint64 anfang = tag - 3; anfang <= tag; ++anfang) {
        const quint32 z = katalogMisch(id, anfang, 7);
        if (z % 7 != 0)
            continue;
        const qint64 dauer = 1 + (z >> 4) % 4;
        if (anfang + dauer <= tag)
            continue;
        const qint64 menge = 1 + qint64((z >> 8) % quint32(std::max<qint64>(1, bestand * 2 / 3)));
        ((z >> 12) % 3 == 0 ? b.option : b.fest) += menge;
    }
    return b;
}

qint64 katalogBestand(const JsonObjekt &roh)
{
    return parse::asInt(roh["units_ok"]).value_or(parse::asInt(roh["stock_qty"]).value_or(0));
}

// What the projects book on one day, and a piece blocked for repair now and then.
KatalogBuchung katalogEigeneBuchung(const JsonObjekt &roh, const QDate &tag)
{
    KatalogBuchung b;
    for (const KatalogProjektBuchung &p : katalogBuchungen(roh, tag, tag))
        (p.fest ? b.fest : b.option) += p.menge;
    if (katalogMisch(roh["id"].toInt(), tag.toJulianDay(), 2) % 29 == 5)
        b.gesperrt = 1;
    return b;
}

JsonWert katalogTag(const JsonObjekt &roh, const QDate &tag)
{
    const qint64 id = roh["id"].toInt();
    const qint64 bestand = katalogBestand(roh);
    const bool unbegrenzt = katalogUnbegrenzt(roh);
    const std::optional<qint64> lieferant = parse::asInt(roh["subhire_stock_qty"]);
    JsonWert t = JsonWert::objekt();
    const KatalogBuchung eigen = bestand > 0 || unbegrenzt ? katalogEigeneBuchung(roh, tag) : KatalogBuchung();
    t.setze(QStringLiteral("hard"), eigen.fest);
    t.setze(QStringLiteral("soft"), eigen.option);
    t.setze(QStringLiteral("blocked"), eigen.gesperrt);
    // A piece without own stock is only hired: it has no own free count.
    if (!unbegrenzt && bestand > 0)
        t.setze(QStringLiteral("free"), bestand - eigen.fest - eigen.option - eigen.gesperrt);
    if (lieferant) {
        const KatalogBuchung gemietet = katalogLieferantBuchung(id, *lieferant, tag.toJulianDay());
        t.setze(QStringLiteral("subhire_hard"), gemietet.fest);
        t.setze(QStringLiteral("subhire_soft"), gemietet.option);
        t.setze(QStringLiteral("subhire_free"), *lieferant - gemietet.fest - gemietet.option);
    }
    return t;
}

} // namespace

QList<KatalogProjektBuchung> katalogBuchungen(const JsonObjekt &roh, const QDate &von, const QDate &bis)
{
    QList<KatalogProjektBuchung> liste;
    const qint64 id = roh["id"].toInt();
    const qint64 bestand = katalogUnbegrenzt(roh) ? 20 : katalogBestand(roh);
    if (bestand <= 0)
        return liste;
    // Goods for sale are sold, not booked. A project that has positions and is neither a concept
    // nor cancelled books one article in four, a few up to two thirds of the stock.
    if (roh["price_mode"].toText() == u"sale")
        return liste;
    for (const DemoProjektKopf &p : demoProjektKoepfe()) {
        if (!p.mitPositionen || p.status == u"konzept" || p.status == u"abgesagt")
            continue;
        const quint32 z = katalogMisch(id, p.id, 3);
        if (z % 4 != 0)
            continue;
        const QDate ab = p.von.addDays(-1);
        const QDate bisTag = p.bis.addDays(1);
        if (ab > bis || bisTag < von)
            continue;
        const qint64 menge = 1 + qint64((z >> 4) % quint32(std::max<qint64>(1, bestand * 2 / 3)));
        liste.append({p, menge, p.status != u"angebot" && p.status != u"option", ab, bisTag});
    }
    return liste;
}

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
