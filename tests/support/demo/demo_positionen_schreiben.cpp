// The writes of the demo projects' positions: saves with conflicts, moves, inserts of headings,
// free text, articles and their accessories, removal, the rental scale and the previews.
#include "demo_positionen.h"

#include "demo_material.h"
#include "demo_pdf.h"

#include "core/format.h"
#include "core/parse.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace quorvel::test {

// Changes the stored lines as requests ask and builds the answers, along with a PDF preview. The
// methods get the list from zeilen() by reference, so what they write is what the next read
// returns. Changing a line's content gives it a fresh stamp from neuerStand(), by which speichere
// detects a save based on old data; a move keeps the stamps. Inserts find their place through
// stelleUnter, which keeps kits together. Checks come before the first change, so a refused
// request leaves the lines as they were.
FakeServer::Antwort DemoPositionen::speichere(const JsonObjekt &projekt, const JsonWert &koerper)
{
    if (demoGesperrt(projekt))
        return FakeServer::Antwort::fehler(423, QStringLiteral("positionen_gesperrt"));
    QList<JsonObjekt> &liste = zeilen(projekt);
    // Every number is checked before anything is stored.
    QStringList probleme;
    const char *const zahlen[][2] = {{"charge_days", "Tage"}, {"factor", "Faktor"}, {"unit_price", "Einzelpreis"},
                                     {"discount_percent", "Rabatt"}};
    for (const auto &[id, zeile] : koerper["positionen"].toMap()) {
        for (const auto &[schluessel, name] : zahlen) {
            const JsonWert &wert = zeile[schluessel];
            // A null or blank value is no problem here, since a field may be emptied. Text such as
            // "abc" ends the whole request with 422, and the valid lines are not saved either.
            if (wert.isNull() || (wert.isText() && wert.toText().trimmed().isEmpty()))
                continue;
            if (!demoZahl(wert))
                probleme.append(QStringLiteral("%1 «%2» ist keine Zahl.").arg(QString::fromUtf8(name), wert.toText()));
        }
    }
    if (!probleme.isEmpty())
        return FakeServer::Antwort::fehler(422, QStringLiteral("validation"), probleme);

    qint64 gespeichert = 0;
    JsonListe konflikte;
    // From here each line is decided on its own: a conflict skips that line while the others are
    // still saved, and the answer reports both with status 200.
    for (const auto &[text, neu] : koerper["positionen"].toMap()) {
        // A key that is no number turns into 0, matches no line and is reported as "geloescht",
        // like the id of a removed line.
        const qint64 id = text.toLongLong();
        auto it = std::find_if(liste.begin(), liste.end(), [id](const JsonObjekt &z) { return parse::asInt(z["id"]) == id; });
        if (it == liste.end()) {
            konflikte.append(JsonWert::objekt({{"id", id}, {"name", neu["name"]}, {"grund", "geloescht"}}));
            continue;
        }
        // The stamp is compared only when one is sent; a line without "_stand" overwrites whatever
        // is stored.
        if (neu.enthaelt("_stand") && neu["_stand"].toText() != (*it)["stand"].toText()) {
            konflikte.append(JsonWert::objekt({{"id", id}, {"name", (*it)["name"]}, {"grund", "geaendert"}}));
            continue;
        }
        JsonObjekt &z = *it;
        for (const char *schluessel : {"name", "description", "unit"}) {
            if (neu.enthaelt(schluessel))
                z.setze(QString::fromLatin1(schluessel), neu[schluessel].toText());
        }
        if (neu.enthaelt("quantity"))
            z.setze(QStringLiteral("quantity"), neu["quantity"]);
        for (const auto &[schluessel, name] : zahlen) {
            Q_UNUSED(name);
            if (!neu.enthaelt(schluessel))
                continue;
            const std::optional<double> wert = demoZahl(neu[schluessel]);
            // When demoZahl yields no number, null replaces the stored value; the old one is not
            // kept.
            z.setze(QString::fromLatin1(schluessel), wert ? JsonWert(*wert) : JsonWert());
        }
        if (neu.enthaelt("is_option"))
            z.setze(QStringLiteral("is_option"), parse::asBool(neu["is_option"]));
        // The answer does not carry the new stamp, so the sender has to read the list again before
        // the next save. Sending the old stamp once more would give a conflict.
        z.setze(QStringLiteral("stand"), neuerStand());
        ++gespeichert;
    }
    return demoJsonAntwort(JsonWert::objekt({{"gespeichert", gespeichert}, {"konflikte", konflikte}}));
}

FakeServer::Antwort DemoPositionen::schiebe(const JsonObjekt &projekt, qint64 positionId, const QString &richtung)
{
    if (demoGesperrt(projekt))
        return FakeServer::Antwort::fehler(423, QStringLiteral("positionen_gesperrt"));
    QList<JsonObjekt> &liste = zeilen(projekt);
    const auto it = std::find_if(liste.cbegin(), liste.cend(),
                                 [positionId](const JsonObjekt &z) { return parse::asInt(z["id"]) == positionId; });
    if (it == liste.cend())
        return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
    const int index = int(it - liste.cbegin());
    // Anything other than "hoch" counts as a step down.
    const bool hoch = richtung == u"hoch";
    // The ranges among which the line moves: the units, or the parts of its kit.
    QList<std::pair<int, int>> bereiche = demoEinheiten(liste);
    // A part gets single-line ranges within its kit: for {4, 7} these are {5, 6} and {6, 7}, so it
    // cannot leave the kit. A part that starts a unit itself lies inside no range here and moves
    // like a top-level line.
    if (demoIstTeil(liste[index])) {
        for (const auto &[anfang, ende] : demoEinheiten(liste)) {
            if (index > anfang && index < ende) {
                bereiche.clear();
                for (int t = anfang + 1; t < ende; ++t)
                    bereiche.append({t, t + 1});
                break;
            }
        }
    }
    const auto eigener = std::find_if(bereiche.cbegin(), bereiche.cend(), [index](const auto &b) { return b.first == index; });
    const int e = int(eigener - bereiche.cbegin());
    const int nachbar = hoch ? e - 1 : e + 1;
    // A step up from the first range gives -1 and a step down from the last gives the size; both
    // are refused and the list stays as it is. This is the same edge that kann_hoch and
    // kann_runter announce. The test must come before the ranges are read by these indexes.
    if (eigener == bereiche.cend() || nachbar < 0 || nachbar >= bereiche.size())
        return FakeServer::Antwort::fehler(422, QStringLiteral("am_rand"));
    const auto [oben, unten] = hoch ? std::pair(bereiche[nachbar], bereiche[e]) : std::pair(bereiche[e], bereiche[nachbar]);
    const QList<JsonObjekt> neu = liste.mid(unten.first, unten.second - unten.first) + liste.mid(oben.first, oben.second - oben.first);
    for (int i = 0; i < neu.size(); ++i)
        liste[oben.first + i] = neu[i];
    return demoJsonAntwort(JsonWert::objekt({{"ok", true}}));
}

// Raises the quantity by one, say from 8 to 9, and renews the stamp. An editor that still holds
// the old stamp then gets "geaendert" for this line from speichere.
FakeServer::Antwort DemoPositionen::aendereFremd(const JsonObjekt &projekt, qint64 positionId)
{
    QList<JsonObjekt> &liste = zeilen(projekt);
    for (JsonObjekt &z : liste) {
        if (parse::asInt(z["id"]) != positionId)
            continue;
        z.setze(QStringLiteral("quantity"), parse::asInt(z["quantity"]).value_or(0) + 1);
        z.setze(QStringLiteral("stand"), neuerStand());
        return demoJsonAntwort(JsonWert::objekt({{"ok", true}}));
    }
    return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
}

bool DemoPositionen::setzeZumietung(const JsonObjekt &projekt, qint64 positionId, qint64 menge)
{
    for (JsonObjekt &z : zeilen(projekt)) {
        if (parse::asInt(z["id"]) != positionId)
            continue;
        // An unchanged amount leaves the stamp alone, so setting the same sub-hire again does not
        // put an open position editor in conflict. The result is true in both cases, as it only
        // says that the line was found.
        if (parse::asInt(z["subhire_qty"]).value_or(0) != menge) {
            z.setze(QStringLiteral("subhire_qty"), menge);
            z.setze(QStringLiteral("stand"), neuerStand());
        }
        return true;
    }
    return false;
}

int DemoPositionen::indexVon(const QList<JsonObjekt> &liste, qint64 positionId)
{
    for (int i = 0; i < liste.size(); ++i) {
        if (parse::asInt(liste[i]["id"]) == positionId)
            return i;
    }
    return -1;
}

// The place is the end of the unit that holds the named line, even when that line is a part: for
// index 5 in the kit {4, 7} it is 7. A new top-level line between the parts would start a unit
// there, and demoEinheiten would count the remaining parts to it.
qsizetype DemoPositionen::stelleUnter(const QList<JsonObjekt> &liste, const JsonWert &nachId, JsonWert &antwort)
{
    qsizetype ziel = liste.size();
    if (const std::optional<qint64> nach = parse::asInt(nachId)) {
        const int stelle = indexVon(liste, *nach);
        if (stelle < 0) {
            // Set only when an id was given but is not in the list. Without an id the end is the
            // normal place and the answer gets no remark.
            antwort.setze(QStringLiteral("platz"), QStringLiteral("ende_unbekannt"));
        } else {
            for (const auto &[anfang, ende] : demoEinheiten(liste)) {
                if (stelle >= anfang && stelle < ende)
                    ziel = ende;
            }
        }
    }
    return ziel;
}

// Builds the line but leaves storing it to the caller. The days passed in count for a service
// only; a rented article takes the project's days and scale, so a project of 3 days gives 3 and
// 2.4, and goods for sale get factor 1 and no days.
JsonObjekt DemoPositionen::artikelZeile(const JsonObjekt &projekt, const JsonObjekt &artikel, qint64 menge, double tage)
{
    const bool dienst = artikel["kind"].toText() == u"service";
    const bool verkauf = artikel["price_mode"].toText() == u"sale";
    const QString hersteller = artikel["manufacturer"].toText().trimmed();
    const QString name = artikel["name"].toText().trimmed();
    // Keeps the manufacturer from appearing twice when the article's name already begins with it,
    // in upper or lower case.
    const bool mitHersteller = !hersteller.isEmpty() && !name.startsWith(hersteller, Qt::CaseInsensitive);
    // The id counter only goes up, so the id of a removed line is not given to a new one.
    JsonObjekt z{{"id", m_naechsteId++},
                 {"line_type", "item"},
                 {"name", mitHersteller ? hersteller + u' ' + name : name},
                 {"item_id", artikel["id"]},
                 {"quantity", menge},
                 {"unit", dienst ? artikel["unit"].alsText() : QStringLiteral("Stk")}};
    if (!verkauf)
        z.setze(QStringLiteral("charge_days"), dienst ? JsonWert(tage) : JsonWert(demoTage(projekt)));
    z.setze(QStringLiteral("factor"), dienst || verkauf ? 1.0 : demoRund(demoStaffel(demoTage(projekt)) * 1000) / 1000);
    // A missing price becomes 0 and does not stop the insert.
    z.setze(QStringLiteral("unit_price"), parse::asDouble(artikel[verkauf ? "price_sale" : "price_day"]).value_or(0));
    z.setze(QStringLiteral("discount_percent"), 0);
    z.setze(QStringLiteral("is_option"), false);
    if (dienst)
        z.setze(QStringLiteral("kind"), QStringLiteral("service"));
    if (verkauf)
        z.setze(QStringLiteral("price_mode"), QStringLiteral("sale"));
    z.setze(QStringLiteral("stand"), neuerStand());
    return z;
}

namespace {

// What the demo suggests to take along with an article: so many pieces of an accessory per piece.
struct DemoZubehoer
{
    const char *artikel;
    const char *zubehoer;
    double jeStueck;
};

const DemoZubehoer demoZubehoerListe[] = {
    {"MegaPointe", "Half Coupler", 2},
    {"MegaPointe", "Safety-Stahlseil 60 cm", 1},
    {"MegaPointe", "Lodestar Kettenzug 500 kg", 0.75},
};

} // namespace

// The article must match by its exact name. An accessory that the catalogue does not have is
// skipped, so the list can be shorter than the table suggests.
JsonListe DemoPositionen::demoZubehoerVon(const JsonObjekt &projekt, const JsonObjekt &artikel, qint64 menge)
{
    JsonListe vorschlaege;
    for (const DemoZubehoer &z : demoZubehoerListe) {
        if (artikel["name"].toText() != QLatin1String(z.artikel))
            continue;
        const qint64 id = demoKatalogId(QString::fromUtf8(z.zubehoer));
        const std::optional<JsonObjekt> roh = demoKatalogEintrag(id);
        if (!roh)
            continue;
        // Part pieces are rounded up: 5 articles at 0.75 each need 3.75 and so get 4. At least one
        // piece is suggested.
        JsonWert v = JsonWert::objekt({{"id", id},
                                       {"name", (*roh)["name"]},
                                       {"menge", std::max<qint64>(1, qint64(std::ceil(double(menge) * z.jeStueck)))}});
        // The key is set only when katalogFrei returns a number, so a missing "frei" is not the
        // same as 0 free.
        if (const auto frei = katalogFrei(*roh, projekt["reserve_start"].alsText(), projekt["reserve_end"].alsText()))
            v.setze(QStringLiteral("frei"), *frei);
        vorschlaege.append(v);
    }
    return vorschlaege;
}

FakeServer::Antwort DemoPositionen::fuegeEin(const JsonObjekt &projekt, const JsonWert &koerper)
{
    if (demoGesperrt(projekt))
        return FakeServer::Antwort::fehler(423, QStringLiteral("positionen_gesperrt"));
    QList<JsonObjekt> &liste = zeilen(projekt);
    const QString art = koerper["line_type"].toText();
    JsonWert antwort = JsonWert::objekt();
    JsonObjekt z;
    if (art == u"group" || art == u"text") {
        z = JsonObjekt{{"id", m_naechsteId++}, {"line_type", art}, {"name", koerper["name"].toText()}, {"stand", neuerStand()}};
    } else if (art == u"item") {
        const std::optional<JsonObjekt> artikel = demoKatalogEintrag(parse::asInt(koerper["item_id"]).value_or(0));
        if (!artikel)
            return FakeServer::Antwort::fehler(422, QStringLiteral("validation"), {QStringLiteral("Den Artikel gibt es nicht.")});
        // Days left out count as 1. Days that are sent are checked for every article, even where
        // artikelZeile does not use them; 0, a negative number or text that is no number is
        // refused.
        std::optional<double> tage = 1;
        if (!koerper["charge_days"].isNull())
            tage = demoZahl(koerper["charge_days"]);
        if (!tage || *tage <= 0)
            return FakeServer::Antwort::fehler(422, QStringLiteral("validation"), {QStringLiteral("Die Tage sind keine Zahl.")});
        // A missing quantity, 0 and a negative one all become 1.
        const qint64 menge = std::max<qint64>(1, parse::asInt(koerper["quantity"]).value_or(1));
        z = artikelZeile(projekt, *artikel, menge, *tage);
        z.setze(QStringLiteral("is_option"), parse::asBool(koerper["is_option"]));
        if (const std::optional<qint64> phase = parse::asInt(koerper["phase_id"]))
            z.setze(QStringLiteral("phase_id"), *phase);
        // The accessories are only suggested here; they become lines when fuegeZubehoerEin is
        // called with the chosen ids.
        if (const JsonListe zubehoer = demoZubehoerVon(projekt, *artikel, menge); !zubehoer.isEmpty())
            antwort.setze(QStringLiteral("zubehoer"), zubehoer);
    } else {
        return FakeServer::Antwort::fehler(422, QStringLiteral("validation"), {QStringLiteral("Unbekannte Zeilenart.")});
    }
    // stelleUnter may add "platz" to the answer, so this has to run before the answer is sent.
    liste.insert(stelleUnter(liste, koerper["nach_id"], antwort), z);
    antwort.setze(QStringLiteral("position"), z);
    return demoJsonAntwort(antwort);
}

FakeServer::Antwort DemoPositionen::fuegeZubehoerEin(const JsonObjekt &projekt, const JsonWert &koerper)
{
    if (demoGesperrt(projekt))
        return FakeServer::Antwort::fehler(423, QStringLiteral("positionen_gesperrt"));
    QList<JsonObjekt> &liste = zeilen(projekt);
    const std::optional<JsonObjekt> artikel = demoKatalogEintrag(parse::asInt(koerper["item_id"]).value_or(0));
    const qint64 menge = std::max<qint64>(1, parse::asInt(koerper["menge"]).value_or(1));
    // The suggestions are worked out again from the article and its amount, so the request names
    // only ids and the quantities come from here. An unknown article gives no suggestions, and the
    // call then succeeds with an empty list.
    const JsonListe vorschlaege = artikel ? demoZubehoerVon(projekt, *artikel, menge) : JsonListe();
    JsonWert egal = JsonWert::objekt();
    // Found once and advanced with each insert, which keeps the order of the request. Asking again
    // for every line would return the spot right below the "nach_id" unit each time and reverse
    // the order. Any remark about the place ends in egal and is not passed on.
    qsizetype stelle = stelleUnter(liste, koerper["nach_id"], egal);
    JsonListe neu;
    for (const JsonWert &id : koerper["zubehoer"].toList()) {
        const auto vorschlag = std::find_if(vorschlaege.begin(), vorschlaege.end(),
                                            [&id](const JsonWert &v) { return v["id"].toInt() == id.toInt(); });
        const std::optional<JsonObjekt> roh = demoKatalogEintrag(id.toInt());
        // Ids outside the suggestions are passed over without an error; an id sent twice gives two
        // lines.
        if (vorschlag == vorschlaege.end() || !roh)
            continue;
        JsonObjekt z = artikelZeile(projekt, *roh, (*vorschlag)["menge"].toInt(), 1);
        if (const std::optional<qint64> phase = parse::asInt(koerper["phase_id"]))
            z.setze(QStringLiteral("phase_id"), *phase);
        liste.insert(stelle++, z);
        neu.append(z);
    }
    return demoJsonAntwort(JsonWert::objekt({{"positionen", neu}}));
}

FakeServer::Antwort DemoPositionen::entferne(const JsonObjekt &projekt, qint64 positionId)
{
    if (demoGesperrt(projekt))
        return FakeServer::Antwort::fehler(423, QStringLiteral("positionen_gesperrt"));
    QList<JsonObjekt> &liste = zeilen(projekt);
    const int stelle = indexVon(liste, positionId);
    if (stelle < 0)
        return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
    liste.removeAt(stelle);
    // Parts of a removed kit lose their parent and become units of their own at the same place.
    // Their new stamp turns an open edit of them into a conflict. If the removed line was no kit,
    // the loop changes nothing.
    for (JsonObjekt &z : liste) {
        if (parse::asInt(z["parent_id"]) == positionId) {
            z.setze(QStringLiteral("parent_id"), JsonWert());
            z.setze(QStringLiteral("stand"), neuerStand());
        }
    }
    return FakeServer::Antwort::leer();
}

FakeServer::Antwort DemoPositionen::setzeFaktoren(const JsonObjekt &projekt)
{
    if (demoGesperrt(projekt))
        return FakeServer::Antwort::fehler(423, QStringLiteral("positionen_gesperrt"));
    const qint64 tage = demoTage(projekt);
    const double faktor = demoRund(demoStaffel(tage) * 1000) / 1000;
    qint64 geaendert = 0;
    for (JsonObjekt &z : zeilen(projekt)) {
        const QString art = z["line_type"].toText();
        // A kit's parts are left out along with services and goods for sale, so their days and
        // factor stay as stored.
        const bool gemietet = (art == u"item" || art == u"set") && !demoIstTeil(z) && z["kind"].toText() != u"service"
            && z["price_mode"].isNull();
        if (!gemietet)
            continue;
        z.setze(QStringLiteral("charge_days"), tage);
        z.setze(QStringLiteral("factor"), faktor);
        // Every rented line is stamped and counted, even one that already had these values, and a
        // factor entered by hand is overwritten.
        z.setze(QStringLiteral("stand"), neuerStand());
        ++geaendert;
    }
    return demoJsonAntwort(JsonWert::objekt({{"geaendert", geaendert},
                                             {"tage", format::zahl(double(tage), 1)},
                                             {"faktor", format::zahl(faktor, 3)}}));
}

FakeServer::Antwort DemoPositionen::vorschau(const JsonObjekt &projekt, const QString &art)
{
    static const QHash<QString, QString> titel{{QStringLiteral("angebot"), QStringLiteral("Angebot")},
                                               {QStringLiteral("packliste"), QStringLiteral("Packliste")},
                                               {QStringLiteral("rechnung"), QStringLiteral("Rechnung")}};
    // The lock is not asked, as a preview changes no line, so a settled project can be previewed
    // too. A kind outside the three titles answers 404.
    if (!titel.contains(art))
        return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
    QStringList zeilenTexte{projekt["number"].toText() + QStringLiteral(" · ") + projekt["name"].toText(),
                            QStringLiteral("Vorschau – noch ohne Nummer"), QString()};
    for (const JsonObjekt &z : zeilen(projekt)) {
        const QString name = z["name"].toText();
        const QString linie = z["line_type"].toText();
        if (linie == u"group")
            zeilenTexte.append(name.toUpper());
        else if (linie == u"text")
            zeilenTexte.append(name);
        else
            zeilenTexte.append(QStringLiteral("%1 × %2").arg(format::mengeAlsText(parse::asDouble(z["quantity"]).value_or(0)), name));
        // The three header lines count towards the limit, so at most 35 positions are printed;
        // further ones are left out without a notice.
        if (zeilenTexte.size() >= 38)
            break;
    }
    return FakeServer::Antwort::daten(demoPdf(titel.value(art) + QStringLiteral(" – Vorschau"), zeilenTexte),
                                      "application/pdf");
}

} // namespace quorvel::test
