// The partner network's releases in the demo: 45 released articles of the catalogue over three
// pages with every traffic light and transfer state, a release that comes from the category and
// a failed transfer; a transfer run by hand; the network block of each article, which follows
// what is saved on the article's tab "Netz". QUORVEL_DEMO_NETZ=vorfuehrung makes the server a
// demonstration, QUORVEL_DEMO_NETZ=nicht-beigetreten a firm that has not joined yet.
#include "demo_netz.h"
#include "demo_material.h"
#include "demo_zeit.h"
#include "demorouten.h"

#include "core/parse.h"

#include <QDate>
#include <QMap>

namespace quorvel::test {

// Serves canned answers about the articles released to the partner network, built from the demo
// catalogue and one table in memory. stand() fills that table on first use; wirksamVon() works out
// from it which release applies to an article, and from that follow the paged list and the article
// block. Lights, transfer states and free counts are not stored but computed from the article's
// position among the released ones, so releasing or withdrawing an article also changes what the
// later ones show. demoNetzSpeichere() writes to the same table, and the next request sees the
// change.
bool demoNetzVorfuehrung()
{
    return qgetenv("QUORVEL_DEMO_NETZ") == "vorfuehrung";
}

bool demoNetzBeigetreten()
{
    return qgetenv("QUORVEL_DEMO_NETZ") != "nicht-beigetreten";
}

namespace {

constexpr int freigabenJeSeite = 15;
constexpr int freigegeben = 43; // with the two the catalogue marks as released, 45

struct NetzStand
{
    // Keyed by article id. An entry with an empty release key leaves the decision to the category,
    // and a missing entry reads the same way because value(id) then returns a default one.
    QMap<qint64, DemoNetzFreigabe> freigaben;
    QMap<qint64, QString> kategorieWahl; // the category's release, for the articles that follow it
};

bool kannInsNetz(const JsonObjekt &roh)
{
    return roh["kind"].toText() != u"service" && roh["price_mode"].toText() != u"sale" && !parse::asBool(roh["is_subhire"]);
}

// The first 43 articles that can be released are released too: every sixth follows its category's release
// for partners, the others alternate between partners and everybody, some with a price.
NetzStand &stand()
{
    static NetzStand s = [] {
        NetzStand n;
        int i = 0;
        for (const JsonObjekt &roh : demoKatalogArtikel()) {
            const qint64 id = roh["id"].toInt();
            // Runs before the skip below and for the whole catalogue, so an article that is
            // already marked gets in even when it comes after the 43rd counted one.
            if (!roh["netz"].isNull())
                n.freigaben.insert(id, {roh["netz"].toText(), QStringLiteral("120,00"), 1});
            // The marked articles inserted above are skipped without raising i, so they come on
            // top of the 43.
            if (i >= freigegeben || !kannInsNetz(roh) || n.freigaben.contains(id))
                continue;
            // Both entries are needed: the empty release key sends wirksamVon() to kategorieWahl,
            // which holds the category's choice. With i from 0 to 42 this makes eight such
            // articles.
            if (i % 6 == 0) {
                n.kategorieWahl.insert(id, QStringLiteral("partner"));
                n.freigaben.insert(id, {QString(), QString(), 0});
            } else {
                const double tag = parse::asDouble(roh["price_day"]).value_or(50);
                // With a day price of 50, i = 1 gives "partner", "40,00" and reserve 1, while i =
                // 3 gives "partner", no price and reserve 0. The price is kept as text with a
                // decimal comma, as a user would type it.
                n.freigaben.insert(id, {i % 2 ? QStringLiteral("partner") : QStringLiteral("alle"),
                                        i % 4 == 3 ? QString() : QString::number(tag * 0.8, 'f', 2).replace(u'.', u','),
                                        qint64(i % 3)});
            }
            ++i;
        }
        return n;
    }();
    return s;
}

QString wirksamVon(qint64 id)
{
    // The article's own key wins, then the category's choice, then "aus". An id found in neither
    // map is therefore not released.
    const DemoNetzFreigabe f = stand().freigaben.value(id);
    return f.freigabe.isEmpty() ? stand().kategorieWahl.value(id, QStringLiteral("aus")) : f.freigabe;
}

JsonWert wahlen()
{
    return JsonWert::objekt({{"aus", "Nicht im Netz"}, {"partner", "Nur für Partner"}, {"alle", "Für alle im Netz"}});
}

JsonWert partnerSicht()
{
    return JsonWert::objekt(
        {{"gesamt", 3},
         {"saetze", JsonWert::liste({"Licht & Ton Meier sieht die Ampel eurer Artikel für Partner.",
                                     "Bühnenbau Nord sieht Ampel, Menge und Netz-Preis.",
                                     "Eventtechnik Süd sieht nur, was ihr für alle im Netz freigebt."})}});
}

// The traffic light and transfer state follow the article's place in the list, so that every
// kind shows.
const char *stufeVon(qint64 n)
{
    // n must not be negative, since the remainder is used as the index. The callers pass a list
    // position or one clamped to 0.
    static const char *stufen[] = {"gruen", "gelb", "rot", "gruen"};
    return stufen[n % 4];
}

JsonWert uebertragungVon(qint64 n)
{
    // Comes before the switch because neither a demonstration nor a firm outside the network
    // transfers anything, whatever the article's position.
    if (!demoNetzBeigetreten() || demoNetzVorfuehrung())
        return JsonWert::objekt({{"art", "info"}, {"text", "wird nicht übertragen"}});
    // A cycle of seven against the light's cycle of four: the two share no factor, so within 28
    // articles each light appears with each transfer state.
    switch (n % 7) {
    case 2:
        return JsonWert::objekt({{"art", "warn"}, {"text", "wartet auf Übertragung"}});
    case 5:
        return JsonWert::objekt({{"art", "err"}, {"text", "Fehler: Partner-Server antwortet nicht"}});
    case 6:
        return JsonWert::objekt({{"art", "info"}, {"text", "neu freigegeben"}});
    default:
        return JsonWert::objekt({{"art", "ok"}, {"text", "übertragen"}});
    }
}

qint64 freiVon(const JsonObjekt &roh, qint64 n)
{
    const qint64 bestand = parse::asInt(roh["stock_qty"]).value_or(0);
    const QString stufe = QString::fromLatin1(stufeVon(n));
    if (stufe == u"rot")
        return 0;
    // Any light but red shows at least one free piece, even with no stock. With stock 10, reserve
    // 2 and n = 4 the result is 10 - 2 - 1 = 7.
    return std::max<qint64>(1, bestand - stand().freigaben.value(roh["id"].toInt()).reserve - n % 3);
}

JsonWert zeileVon(const JsonObjekt &roh, qint64 n)
{
    const qint64 id = roh["id"].toInt();
    const DemoNetzFreigabe f = stand().freigaben.value(id);
    JsonObjekt z = JsonWert::objekt({{"id", id},
                                     {"name", roh["name"]},
                                     {"kategorie", roh["category_name"]},
                                     {"wirksam", wirksamVon(id)},
                                     {"herkunft", f.freigabe.isEmpty() ? "kategorie" : "artikel"},
                                     {"preis", f.preis},
                                     {"reserve", f.reserve},
                                     {"tage_rot", n % 5},
                                     {"tage_gelb", (n * 3) % 7},
                                     {"stand", uebertragungVon(n)}})
                       .toMap();
    // Every ninth row carries no light for today at all, and a yellow row has the light but no
    // count, so a reader of the list has to cope with either key missing. Row 8 lacks both, row 5
    // lacks the count.
    if (n % 9 != 8) {
        z.setze(QStringLiteral("heute"), QString::fromLatin1(stufeVon(n)));
        if (n % 4 != 1)
            z.setze(QStringLiteral("heute_frei"), freiVon(roh, n));
    }
    return z;
}

QList<const JsonObjekt *> freigegebeneArtikel()
{
    QList<const JsonObjekt *> liste;
    for (const JsonObjekt &roh : demoKatalogArtikel()) {
        if (wirksamVon(roh["id"].toInt()) != u"aus")
            liste.append(&roh);
    }
    return liste;
}

FakeServer::Antwort uebersicht(const FakeServer::Anfrage &anfrage)
{
    const QList<const JsonObjekt *> artikel = freigegebeneArtikel();
    // Rounds up, so 45 articles give 59 / 15 = 3 pages and 46 give 4. An empty list still counts
    // as one page.
    const qint64 seiten = std::max<qint64>(1, (artikel.size() + freigabenJeSeite - 1) / freigabenJeSeite);
    // A missing or unreadable page number converts to 0 and becomes page 1. A page past the end is
    // echoed back with no rows.
    const qint64 seite = std::max<qint64>(1, anfrage.query.queryItemValue(QStringLiteral("seite")).toLongLong());
    JsonListe zeilen;
    qint64 fehler = 0;
    for (qsizetype i = 0; i < artikel.size(); ++i) {
        // Must stay the same test as case 5 in uebertragungVon(). It counts over the whole list
        // and not just the page shown: 45 articles give 6 failures.
        if (i % 7 == 5)
            ++fehler;
        // The row receives its position in the whole list, not on the page, so its light agrees
        // with the one in the article's block.
        if (i >= (seite - 1) * freigabenJeSeite && i < seite * freigabenJeSeite)
            zeilen.append(zeileVon(*artikel.at(i), i));
    }
    const QString lauf = demoHeute().toString(Qt::ISODate) + QStringLiteral(" 08:05:00");
    return FakeServer::Antwort::json(JsonWert::objekt({{"zeilen", zeilen},
                                                       {"gesamt", qint64(artikel.size())},
                                                       {"seite", seite},
                                                       {"seiten", seiten},
                                                       {"partner", partnerSicht()},
                                                       {"beigetreten", demoNetzBeigetreten()},
                                                       {"demo", demoNetzVorfuehrung()},
                                                       {"lauf", JsonWert::objekt({{"letzter_lauf", lauf},
                                                                                  {"offen", 3},
                                                                                  {"fehler", fehler}})},
                                                       {"darf_manage", true},
                                                       {"wahlen", wahlen()}})
                                         .alsJson());
}

void demoNetzRouten(FakeServer &server)
{
    server.route("GET", "/api/v1/netz/freigaben", [](const FakeServer::Anfrage &anfrage) { return uebersicht(anfrage); });
    server.route("POST", "/api/v1/netz/freigaben/uebertragen", [](const FakeServer::Anfrage &) {
        return FakeServer::Antwort::json(
            JsonWert::objekt({{"meldung", "Übertragung angestoßen: 3 Artikel gehen in den nächsten Minuten hinaus."}})
                .alsJson());
    });
}

} // namespace

JsonWert demoNetzArtikel(const JsonObjekt &roh)
{
    const qint64 id = roh["id"].toInt();
    const DemoNetzFreigabe f = stand().freigaben.value(id);
    const QString wirksam = wirksamVon(id);
    // Compares addresses, so roh has to be the catalogue's own element; a copy would not be found.
    // Not found, as for an unreleased article, gives -1, which is raised to 0 to keep the later
    // remainders valid.
    const qint64 n = std::max<qsizetype>(0, freigegebeneArtikel().indexOf(&roh));
    JsonObjekt block = JsonWert::objekt({{"id", id},
                                         {"name", roh["name"]},
                                         {"freigabe", f.freigabe},
                                         {"kategorie", roh["category_name"]},
                                         {"kategorie_wahl", stand().kategorieWahl.value(id, QStringLiteral("aus"))},
                                         {"wirksam", wirksam},
                                         {"herkunft", f.freigabe.isEmpty() ? "kategorie" : "artikel"},
                                         {"preis", f.preis},
                                         {"reserve", f.reserve},
                                         {"bestand", parse::asInt(roh["stock_qty"]).value_or(0)},
                                         {"partner", partnerSicht()},
                                         {"uebertragung", uebertragungVon(n)},
                                         {"beigetreten", demoNetzBeigetreten()},
                                         {"demo", demoNetzVorfuehrung()},
                                         {"darf_manage", true},
                                         {"wahlen", wahlen()}})
                           .toMap();
    // An article that may not be released gets a reason in place of lights, even if a release is
    // stored for it.
    if (!kannInsNetz(roh)) {
        block.setze(QStringLiteral("grund"), roh["kind"].toText() == u"service"
                                                 ? QStringLiteral("Dienstleistungen gehen nicht ins Netz.")
                                                 : QStringLiteral("Zugemietete Artikel und Verkaufsware gehen nicht ins Netz."));
        return block;
    }
    if (wirksam == u"aus")
        return block;
    block.setze(QStringLiteral("heute"), JsonWert::objekt({{"stufe", stufeVon(n)}, {"frei", freiVon(roh, n)}}));
    JsonListe wochen;
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday: a Thursday goes back three days, a
    // Sunday six, a Monday stays.
    QDate montag = demoHeute().addDays(1 - demoHeute().dayOfWeek());
    // Week 0 uses n itself and so repeats today's light; each later week moves one step along the
    // cycle. For n = 0 the weeks begin green, yellow, red, green.
    for (int w = 0; w < 8; ++w, montag = montag.addDays(7)) {
        wochen.append(JsonWert::objekt({{"kw", QString::number(montag.weekNumber())},
                                        {"von", montag.toString(Qt::ISODate)},
                                        {"bis", montag.addDays(6).toString(Qt::ISODate)},
                                        {"stufe", stufeVon(n + w)},
                                        {"frei", freiVon(roh, n + w)}}));
    }
    block.setze(QStringLiteral("wochen"), wochen);
    return block;
}

// Replaces the whole entry and leaves kategorieWahl alone, so saving an empty key returns the
// article to its category's choice, or to "aus" if there is none. An id outside the catalogue is
// stored but shows up nowhere, because the list is built by walking the catalogue.
void demoNetzSpeichere(qint64 id, DemoNetzFreigabe freigabe)
{
    stand().freigaben.insert(id, std::move(freigabe));
}

QUORVEL_DEMO_ROUTEN(demoNetzRouten)

} // namespace quorvel::test
