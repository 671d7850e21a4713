// The demo firm's category tree: three levels, values for the web catalogue and network
// releases on a few; created, changed and deleted through the administration routes as a server
// does, refusing to delete a category that articles or sub-categories still use.
#include "demo_material.h"

#include "core/parse.h"

#include <algorithm>
#include <functional>

namespace quorvel::test {

namespace {

// Answers the category routes from one KatalogDaten that the handlers share through a shared_ptr,
// so a write shows in the next read. The reads flatten the parent links into a depth-first list
// with katalogBaum and turn its entries into JSON. Creating and changing both pass through
// katalogUebernimm, which checks the whole body before it sets a value. Tree entries and the
// result of kategorie() point into the kategorien vector, so they must not be used after a
// category is added or erased.
struct KatalogBaumEintrag
{
    const KatalogKategorie *kategorie;
    int tiefe;
    QString pfad;
};

// The tree depth first, siblings by their sort order (ties in the order they were created).
QList<KatalogBaumEintrag> katalogBaum(const KatalogDaten &k)
{
    // A category whose parent id does not exist is never reached from the top and would be missing
    // from the list; the parent check on writes and the refusal to delete a parent prevent that.
    QList<KatalogBaumEintrag> liste;
    // A std::function because the lambda calls itself by name, which a plain auto lambda cannot
    // do.
    const std::function<void(std::optional<qint64>, int, const QString &)> haenge =
        [&](std::optional<qint64> eltern, int tiefe, const QString &pfad) {
            std::vector<const KatalogKategorie *> kinder;
            for (const KatalogKategorie &kat : k.kategorien) {
                // Both sides are optionals: the empty parent of the first call equals only an
                // empty parent, so that call picks the top-level categories.
                if (kat.eltern == eltern)
                    kinder.push_back(&kat);
            }
            // Categories 121 to 123 are listed without a sort order and so tie; the stable sort
            // leaves them in vector order, which is why new categories go to the end and changed
            // ones stay in place.
            std::stable_sort(kinder.begin(), kinder.end(),
                             [](const KatalogKategorie *a, const KatalogKategorie *b) { return a->sortierung < b->sortierung; });
            for (const KatalogKategorie *kat : kinder) {
                // Category 122 gets the path Ton › Lautsprecher › Subwoofer at depth 2.
                const QString weg = pfad.isEmpty() ? kat->name : pfad + QStringLiteral(" › ") + kat->name;
                liste.append({kat, tiefe, weg});
                haenge(kat->id, tiefe + 1, weg);
            }
        };
    haenge(std::nullopt, 0, QString());
    return liste;
}

qint64 katalogArtikelIn(const KatalogDaten &k, qint64 kategorie)
{
    // Counts only articles filed directly under the category: one in 121 does not count for 12.
    return std::count_if(k.artikel.cbegin(), k.artikel.cend(),
                         [kategorie](const JsonObjekt &roh) { return roh["category_id"].toInt() == kategorie; });
}

struct KatalogNetzWahl
{
    const char *wert;
    const char *text;
};

// The values are the keys of netz_wahlen in the administration answer. The texts hold umlauts, so
// they must be read as UTF-8.
const KatalogNetzWahl katalogNetzWahlen[] = {
    {"aus", "Nicht im Netz"}, {"partner", "Nur für Partner"}, {"alle", "Für alle im Netz"}};

FakeServer::Antwort katalogUngueltig(const QString &meldung)
{
    return FakeServer::Antwort::fehler(422, QStringLiteral("validation"), {meldung});
}

// Reads a category's values from a write; an error answer when the server would refuse them.
std::optional<FakeServer::Antwort> katalogUebernimm(const KatalogDaten &k, KatalogKategorie &kat, const JsonWert &koerper)
{
    // From here to the last check nothing is written to kat, so a refused body leaves it as it
    // was.
    const QString name = koerper["name"].alsText().trimmed();
    if (name.isEmpty())
        return katalogUngueltig(QStringLiteral("Bitte einen Namen angeben."));
    const QString sortierung = koerper["sort_order"].alsText().trimmed();
    bool zahl = false;
    // An empty text also fails to convert, so the check below tests for it separately: empty is
    // accepted and becomes 0, while 2,5 or abc is refused.
    const qint64 wert = sortierung.toLongLong(&zahl);
    if (!sortierung.isEmpty() && !zahl)
        return katalogUngueltig(QStringLiteral("Die Sortierung muss eine ganze Zahl sein."));
    // A parent_id that gives no number puts the category at the top level.
    std::optional<qint64> eltern = parse::asInt(koerper["parent_id"]);
    if (eltern && !k.kategorie(*eltern))
        return katalogUngueltig(QStringLiteral("Die übergeordnete Kategorie gibt es nicht."));
    // A category cannot move below itself.
    if (eltern && k.inKategorie(*eltern, kat.id))
        return katalogUngueltig(QStringLiteral("Eine Kategorie kann nicht unter sich selbst stehen."));
    kat.name = name;
    kat.eltern = eltern;
    kat.sortierung = sortierung.isEmpty() ? 0 : wert;
    kat.webSlug = koerper["web_slug"].alsText().trimmed();
    kat.webLabel = koerper["web_label"].alsText().trimmed();
    // The other values are overwritten by each accepted body, but a body without this key keeps
    // the release already stored.
    if (koerper.enthaelt(QStringLiteral("netz_freigabe")))
        kat.netz = koerper["netz_freigabe"].alsText();
    return std::nullopt;
}

} // namespace

// Null for an unknown id. The caller does not own the result.
const KatalogKategorie *KatalogDaten::kategorie(qint64 id) const
{
    for (const KatalogKategorie &k : kategorien) {
        if (k.id == id)
            return &k;
    }
    return nullptr;
}

// An unknown id gives an empty name, not an error.
QString KatalogDaten::kategorieName(qint64 id) const
{
    const KatalogKategorie *k = kategorie(id);
    return k ? k->name : QString();
}

// True for the category itself as well as for those above it, so katalogUebernimm also refuses a
// category as its own parent. An unknown first id gives false.
bool KatalogDaten::inKategorie(qint64 artikelKategorie, qint64 gesucht) const
{
    // Climbs from the first id to the top: for 121 and 1 it visits 121, 12 and 1. A loop of
    // parents without the wanted id would never end, so a parent must not be set without the check
    // in katalogUebernimm.
    for (const KatalogKategorie *k = kategorie(artikelKategorie); k; k = k->eltern ? kategorie(*k->eltern) : nullptr) {
        if (k->id == gesucht)
            return true;
    }
    return false;
}

std::vector<KatalogKategorie> katalogStartKategorien()
{
    // The third value is the parent, and {} there means top level. Only this value builds the
    // tree; that the digits of an id repeat its parent's has no effect. Ids must be unique, since
    // lookups stop at the first match.
    return {
        {1, QStringLiteral("Ton"), {}, 1, QStringLiteral("ton"), QStringLiteral("Tontechnik")},
        {11, QStringLiteral("Mischpulte"), 1, 1, QStringLiteral("mix"), QStringLiteral("Mischpulte")},
        {12, QStringLiteral("Lautsprecher"), 1, 2},
        {121, QStringLiteral("Line-Array"), 12},
        {122, QStringLiteral("Subwoofer"), 12},
        {123, QStringLiteral("Monitore"), 12},
        {13, QStringLiteral("Mikrofone"), 1, 3},
        {131, QStringLiteral("Funkstrecken"), 13},
        {2, QStringLiteral("Licht"), {}, 2, QStringLiteral("licht"), QStringLiteral("Lichttechnik")},
        {21, QStringLiteral("Moving Heads"), 2, 0, {}, {}, QStringLiteral("partner")},
        {22, QStringLiteral("LED-Scheinwerfer"), 2},
        {23, QStringLiteral("Lichtsteuerung"), 2},
        {3, QStringLiteral("Video"), {}, 3},
        {31, QStringLiteral("LED-Wand"), 3},
        {32, QStringLiteral("Projektion"), 3},
        {4, QStringLiteral("Bühne"), {}, 4},
        {41, QStringLiteral("Podeste"), 4},
        {42, QStringLiteral("Traversen"), 4, 0, {}, {}, QStringLiteral("alle")},
        {5, QStringLiteral("Strom und Kabel"), {}, 5},
        {51, QStringLiteral("Stromverteilung"), 5},
        {52, QStringLiteral("Kabel"), 5},
        {6, QStringLiteral("Verbrauchsmaterial"), {}, 6},
    };
}

void katalogKategorienRouten(FakeServer &server, const std::shared_ptr<KatalogDaten> &katalog)
{
    server.route("GET", "/api/v1/kategorien", [katalog](const FakeServer::Anfrage &) {
        JsonListe liste;
        for (const KatalogBaumEintrag &e : katalogBaum(*katalog)) {
            liste.append(JsonWert::objekt({{"id", e.kategorie->id},
                                           {"name", e.kategorie->name},
                                           {"depth", e.tiefe},
                                           {"path", e.pfad},
                                           {"parent_id", e.kategorie->eltern ? JsonWert(*e.kategorie->eltern) : JsonWert()}}));
        }
        return katalogAntwort(JsonWert::objekt({{"kategorien", liste}}));
    });

    // The options of the article forms: the tree, the manufacturers as the articles carry them
    // (with the blanks and letter cases that typing leaves behind), two suppliers and the firm's
    // defaults.
    server.route("GET", "/api/v1/technik/formular", [katalog](const FakeServer::Anfrage &) {
        JsonListe kategorien;
        for (const KatalogBaumEintrag &e : katalogBaum(*katalog)) {
            kategorien.append(JsonWert::objekt({{"id", e.kategorie->id},
                                                {"name", e.kategorie->name},
                                                {"depth", e.tiefe},
                                                {"parent_id", e.kategorie->eltern ? JsonWert(*e.kategorie->eltern) : JsonWert()}}));
        }
        // Not merged: two articles by one manufacturer give two entries.
        JsonListe hersteller;
        for (const JsonObjekt &a : katalog->artikel) {
            if (const QString h = a["manufacturer"].toText(); !h.isEmpty())
                hersteller.append(h);
        }
        for (const char *h : {" Sony", "Sony", "sony"})
            hersteller.append(QString::fromUtf8(h));
        const JsonListe lieferanten{JsonWert::objekt({{"id", 501}, {"name", "Lichtverleih Nord GmbH"}}),
                                    JsonWert::objekt({{"id", 502}, {"name", "Tonpartner Süd KG"}})};
        return katalogAntwort(JsonWert::objekt({{"kategorien", kategorien},
                                                {"hersteller", hersteller},
                                                {"lieferanten", lieferanten},
                                                {"mwst_standard", 19},
                                                {"faktor_3_tage", 2.5},
                                                {"max_upload_bytes", qint64(20) * 1024 * 1024}}));
    });

    server.route("GET", "/api/v1/kategorien/verwaltung", [katalog](const FakeServer::Anfrage &) {
        JsonListe liste;
        for (const KatalogBaumEintrag &e : katalogBaum(*katalog)) {
            const KatalogKategorie &k = *e.kategorie;
            // item_count leaves out articles of sub-categories, so a parent can show 0 and still
            // be refused for deletion.
            JsonWert eintrag = JsonWert::objekt({{"id", k.id},
                                                 {"name", k.name},
                                                 {"depth", e.tiefe},
                                                 {"path", e.pfad},
                                                 {"parent_id", k.eltern ? JsonWert(*k.eltern) : JsonWert()},
                                                 {"item_count", katalogArtikelIn(*katalog, k.id)},
                                                 {"sort_order", k.sortierung}});
            // Empty values are left out, so the reader finds no key instead of an empty text.
            if (!k.webSlug.isEmpty())
                eintrag.setze(QStringLiteral("web_slug"), k.webSlug);
            if (!k.webLabel.isEmpty())
                eintrag.setze(QStringLiteral("web_label"), k.webLabel);
            if (!k.netz.isEmpty())
                eintrag.setze(QStringLiteral("netz_freigabe"), k.netz);
            liste.append(eintrag);
        }
        JsonWert wahlen = JsonWert::objekt();
        for (const KatalogNetzWahl &b : katalogNetzWahlen)
            wahlen.setze(QString::fromUtf8(b.wert), QString::fromUtf8(b.text));
        return katalogAntwort(JsonWert::objekt({{"kategorien", liste}, {"netz_wahlen", wahlen}, {"netz_darf", true}}));
    });

    server.route("POST", "/api/v1/kategorien/neu", [katalog](const FakeServer::Anfrage &a) {
        // The id is only borrowed here; the counter moves on after the values are accepted, so a
        // refused write uses up no number.
        KatalogKategorie neu{katalog->naechsteKategorie, QString(), std::nullopt};
        if (auto fehler = katalogUebernimm(*katalog, neu, JsonWert::ausJson(a.body)))
            return *fehler;
        ++katalog->naechsteKategorie;
        katalog->kategorien.push_back(neu);
        return katalogAntwort(JsonWert::objekt({{"meldung", QStringLiteral("Kategorie «%1» angelegt.").arg(neu.name)}}));
    });

    server.route("POST", "/api/v1/kategorien/{id}", [katalog](const FakeServer::Anfrage &a) {
        // Text that is not a number reads as 0, an id the start list does not use.
        const qint64 id = a.platzhalter.at(0).toLongLong();
        const KatalogKategorie *alt = katalog->kategorie(id);
        if (!alt)
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        // Starting from a copy keeps the id and any release the body does not send, and leaves the
        // stored category alone until the values are accepted.
        KatalogKategorie geaendert = *alt;
        if (auto fehler = katalogUebernimm(*katalog, geaendert, JsonWert::ausJson(a.body)))
            return *fehler;
        // Replaced in place, because removing and appending it would change its order among
        // siblings with the same sort order.
        for (KatalogKategorie &k : katalog->kategorien) {
            if (k.id == id)
                k = geaendert;
        }
        // The articles show their category by its new name.
        for (JsonObjekt &roh : katalog->artikel) {
            // Articles hold their own copy of the name, which would otherwise keep the old text.
            if (roh["category_id"].toInt() == id)
                roh.setze(QStringLiteral("category_name"), geaendert.name);
        }
        return katalogAntwort(JsonWert::objekt({{"meldung", QStringLiteral("Kategorie «%1» gespeichert.").arg(geaendert.name)}}));
    });

    server.route("POST", "/api/v1/kategorien/{id}/loeschen", [katalog](const FakeServer::Anfrage &a) {
        const qint64 id = a.platzhalter.at(0).toLongLong();
        if (!katalog->kategorie(id))
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        // An empty parent never equals a number, so top-level categories do not count as children.
        const bool hatKinder = std::any_of(katalog->kategorien.cbegin(), katalog->kategorien.cend(),
                                           [id](const KatalogKategorie &k) { return k.eltern == id; });
        // Counting direct articles is enough, because a sub-category blocks the deletion by
        // itself. Category 12 can go only after 121, 122 and 123 are gone and no article names 12.
        if (hatKinder || katalogArtikelIn(*katalog, id) > 0)
            return FakeServer::Antwort::fehler(409, QStringLiteral("in_use"));
        // Nothing refers to the id any more at this point, so no child or article is left pointing
        // to a missing category.
        std::erase_if(katalog->kategorien, [id](const KatalogKategorie &k) { return k.id == id; });
        return katalogAntwort(JsonWert::objekt({{"meldung", QStringLiteral("Kategorie gelöscht.")}}));
    });
}

} // namespace quorvel::test
