// The article page of the demo catalogue: the full record of every article with figures that
// follow the period asked for, bookings of the demo's projects, and what the page keeps of an
// article (serial units in every status with their proofs, documents with a PDF data sheet whose
// reading takes a moment, technical data, kit parts, accessories, blocked periods). Every write
// changes the stored article and answers the new record with a message, as the server does.
#include "demo_material.h"
#include "demo_netz.h"
#include "demo_pdf.h"
#include "demo_projekte.h"
#include "demo_zeit.h"
#include "demorouten.h"

#include "core/format.h"
#include "core/json/jsonwert.h"
#include "core/parse.h"
#include "features/material/data/technikrepository.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <memory>
#include <variant>

namespace quorvel::test {

namespace {

FakeServer::Antwort vollAntwort(const JsonWert &wert)
{
    return FakeServer::Antwort::json(wert.alsJson());
}

// What the article page keeps of one demo article beyond its list record: units, proofs,
// documents, technical data, parts, accessories and blocked periods, changed by every write.
struct ArtikelAkte
{
    QList<JsonObjekt> geraete;
    QList<JsonObjekt> pruefungen;
    QList<JsonObjekt> dokumente;
    QList<JsonObjekt> technik;
    QList<JsonObjekt> teile;
    QList<JsonObjekt> zubehoer;
    QList<JsonObjekt> sperren;
};

// The state that the routes of one server share through a single shared pointer: the details by
// article id, the files, and the counter for new ids.
struct ArtikelAkten
{
    // akteVon gives out references into this hash. An insert may move the entries, so such a
    // reference holds only until the detail of another article is made.
    QHash<qint64, ArtikelAkte> akten;
    QHash<QString, QByteArray> dateien; // "dokument-<id>", "nachweis-<id>"
    // One counter for units, proofs, documents, parts and the rest, so it hands no id out twice,
    // whatever the kind of entry. Which article gets which ids depends on the order in which their
    // details are first needed.
    qint64 naechsteId = 90001;
};

// ISO text puts year, month and day from large to small in fixed widths, so these strings compare
// as dates do; the inspection counts and the checks on blocked periods and proofs rely on it. With
// today at 2026-03-10, -7 gives 2026-03-03 and 5 gives 2026-03-15.
QString tagAbHeute(qint64 tageAbHeute)
{
    return demoHeute().addDays(tageAbHeute).toString(Qt::ISODate);
}

// An article or service as the running catalogue holds it (changed by the article form).
std::optional<JsonObjekt> katalogArtikel(qint64 id)
{
    return demoKatalogEintrag(id);
}

qint64 katalogIdVon(const char *name)
{
    for (const JsonObjekt &roh : demoKatalogArtikel()) {
        if (roh["name"].toText() == QString::fromUtf8(name))
            return roh["id"].toInt();
    }
    return 0;
}

JsonObjekt demoObjekt(std::initializer_list<JsonMitglied> felder)
{
    return JsonWert::objekt(felder).toMap();
}

// The stored detail of an article, made on first use: units for articles counted singly (the
// radio set with every status and proofs, a PDF data sheet and technical data), parts and
// accessories for kits, a blocked period now and then.
ArtikelAkte &akteVon(ArtikelAkten &a, const JsonObjekt &roh)
{
    const qint64 id = roh["id"].toInt();
    // A detail that exists is returned as it is, whatever the record says by now. That keeps the
    // writes, and it also means that a later change of kind, stock or name does not make new units
    // or parts.
    auto it = a.akten.find(id);
    if (it != a.akten.end())
        return *it;
    ArtikelAkte akte;
    const QString art = roh["kind"].toText();
    const bool funk = roh["name"].toText() == u"EW-DX Set";
    if (art == u"serialized" || parse::asBool(roh["track_units"])) {
        // The wireless sets: their stock in use (one in service, one defective) and two that are
        // gone (lost, retired) and no longer count.
        const qint64 bestand = parse::asInt(roh["stock_qty"]).value_or(0);
        // A stock of 10 gives the wireless set 12 units, the last two being those that are gone.
        // Other articles get one unit per piece but at most 12, so a stock of 3 gives 3, one of 40
        // gives 12 and a stock of 0 gives an empty list.
        const qint64 anzahl = funk ? bestand + 2 : std::min<qint64>(bestand, 12);
        // With a stock of 10 the units 0 to 9 count: 2 is in service, 3 is defective, the others
        // are ok. Unit 10 is lost and 11 retired. The two tests on the stock come first, so the
        // lost and retired units are there even when the stock is 2 or 3.
        const auto funkStatus = [bestand](qint64 i) {
            if (i == bestand)
                return "verloren";
            if (i == bestand + 1)
                return "ausgemustert";
            return i == 2 ? "wartung" : (i == 3 ? "defekt" : "ok");
        };
        for (qint64 i = 0; i < anzahl; ++i) {
            // Counts from 1 and pads to four digits: the first wireless unit is EWDX-0001, the
            // third unit of article 17 is SN17-0003. The proof PDF below names EWDX-0001, so the
            // pattern and that text belong together.
            const QString nummer = QStringLiteral("%1-%2").arg(funk ? QStringLiteral("EWDX") : QStringLiteral("SN%1").arg(id)).arg(i + 1, 4, 10, QLatin1Char('0'));
            // For ordinary articles only the second unit can be defective, and only when units_bad
            // is above 0. Their next inspections start 60 days out and so stay clear of the 30-day
            // limit at first. The wireless units start with one overdue by 7 days and one due in
            // 5, then 100, 130 and so on, which gives both counters in the record something to
            // count. The inventory number for article 17, unit 2, is INV-1702.
            JsonObjekt g = demoObjekt({{"id", a.naechsteId++},
                                       {"serial", nummer},
                                       {"status", funk ? funkStatus(i) : (i == 1 && parse::asInt(roh["units_bad"]).value_or(0) > 0 ? "defekt" : "ok")},
                                       {"inventory_no", QStringLiteral("INV-%1").arg(id * 100 + i)},
                                       {"last_inspection", tagAbHeute(-300 - 20 * i)},
                                       {"next_inspection", funk ? tagAbHeute(i == 0 ? -7 : (i == 1 ? 5 : 40 + 30 * i)) : tagAbHeute(60 + 25 * i)}});
            if (funk && i == 2)
                g.setze(QStringLiteral("notes"), QStringLiteral("Antennenbuchse wackelt"));
            akte.geraete.append(g);
        }
    }
    if (funk) {
        // value(0) gives an empty object for an empty list where at(0) would fail, so a wireless
        // set without units still gets its proofs.
        const qint64 erstes = akte.geraete.value(0)["id"].toInt();
        const qint64 proto = a.naechsteId++;
        // The three proofs cover passed, passed with a defect, and failed. The first belongs to
        // the first unit and repeats its next date, 7 days ago, a year after the inspection 372
        // days back. The second has no file. The third is marked as having one but no bytes are
        // stored for it, so its download gives the page that the `datei` helper makes.
        akte.pruefungen = {
            demoObjekt({{"id", proto}, {"pruefart", "DGUV V3"}, {"geprueft_am", tagAbHeute(-372)}, {"ergebnis", "bestanden"},
                        {"ergebnis_text", "bestanden"}, {"regelwerk", "DIN VDE 0701-0702"}, {"unit_id", erstes},
                        {"pruefling", akte.geraete.value(0)["serial"]}, {"pruefer", "Prüfdienst Süd"}, {"naechste_pruefung", tagAbHeute(-7)},
                        {"hat_datei", true}, {"dateiname", "Pruefprotokoll-EWDX-0001.pdf"}, {"seite", 2}}),
            demoObjekt({{"id", a.naechsteId++}, {"pruefart", "Sichtprüfung"}, {"geprueft_am", tagAbHeute(-25)}, {"ergebnis", "mangel"},
                        {"ergebnis_text", "bestanden mit Mangel"}, {"pruefling_nr", "EW-7"}, {"pruefer", "Katrin Berg"},
                        {"naechste_pruefung", tagAbHeute(12)}, {"notiz", "Kabel am Empfänger erneuert"}}),
            demoObjekt({{"id", a.naechsteId++}, {"pruefart", "DGUV V3"}, {"geprueft_am", tagAbHeute(-800)}, {"ergebnis", "durchgefallen"},
                        {"ergebnis_text", "nicht bestanden"}, {"hat_datei", true}, {"naechste_pruefung", tagAbHeute(200)}}),
        };
        a.dateien.insert(QStringLiteral("nachweis-%1").arg(proto),
                         demoPdf(QStringLiteral("Prüfprotokoll DGUV V3"), {QStringLiteral("Prüfling: EWDX-0001"), QStringLiteral("Ergebnis: bestanden")}));
        const qint64 blatt = a.naechsteId++;
        akte.dokumente = {demoObjekt({{"id", blatt}, {"kind", "datenblatt"}, {"kind_label", "Datenblatt"}, {"title", "Datenblatt EW-DX"},
                                      {"file_name", "ew-dx-datenblatt.pdf"}, {"file_bytes", 1572864}, {"show_projects", true}, {"ist_pdf", true}}),
                          demoObjekt({{"id", a.naechsteId++}, {"kind", "intern"}, {"kind_label", "Intern"}, {"title", "Einkaufsbeleg"},
                                      {"file_name", "einkauf.pdf"}, {"file_bytes", 48213}, {"ist_pdf", true}})};
        a.dateien.insert(QStringLiteral("dokument-%1").arg(blatt),
                         demoPdf(QStringLiteral("Sennheiser EW-DX – Datenblatt"),
                                 {QStringLiteral("Frequenzbereich 470 – 526 MHz"), QStringLiteral("Reichweite bis 100 m"),
                                  QStringLiteral("Betriebsdauer 9 h mit BA 70")}));
        akte.technik = {demoObjekt({{"id", a.naechsteId++}, {"label", "Frequenzbereich"}, {"value", "470 – 526 MHz"}}),
                        demoObjekt({{"id", a.naechsteId++}, {"label", "Reichweite"}, {"value", "100 m"}})};
        akte.teile = {demoObjekt({{"id", a.naechsteId++}, {"quantity", 2}, {"free_text", "Akkus BA 70"}}),
                      demoObjekt({{"id", a.naechsteId++}, {"quantity", 1}, {"free_text", "Koffer mit Einlage"}})};
    }
    if (art == u"kit") {
        // Between 2 and 5 parts from the catalogue: no figure gives 3, a 1 gives 2, and a 9 gives
        // 5. The free-text part added below comes on top.
        const qint64 anzahl = std::max<qint64>(2, std::min<qint64>(parse::asInt(roh["teile"]).value_or(3), 5));
        for (qint64 i = 0; i < anzahl; ++i) {
            // Picks parts by arithmetic and not at random, so the places are the same in every
            // run. Article 17 takes the places 59, 10 and 21. As 11 and 60 have no common factor,
            // up to five steps do not hit the same place twice. The catalogue needs at least 60
            // articles, since at() requires a valid index.
            const JsonObjekt &teil = demoKatalogArtikel().at(int((id * 7 + i * 11) % 60));
            akte.teile.append(demoObjekt({{"id", a.naechsteId++}, {"quantity", 1 + i % 3}, {"child_item_id", teil["id"]},
                                          {"name", teil["name"]}, {"sku", teil["sku"]}, {"is_fixed", i % 2 == 0}}));
        }
        akte.teile.append(demoObjekt({{"id", a.naechsteId++}, {"quantity", 1}, {"free_text", "Flightcase mit Rollen"}}));
        const JsonObjekt &karte = demoKatalogArtikel().at(int(id % 50));
        akte.zubehoer.append(demoObjekt({{"id", a.naechsteId++}, {"artikel", karte["id"]}, {"name", karte["name"]}, {"menge", 2},
                                         {"sku", karte["sku"]}, {"bestand", karte["stock_qty"]}}));
    }
    if (id % 4 == 0 || funk)
        akte.sperren.append(demoObjekt({{"id", a.naechsteId++}, {"quantity", funk ? 2 : 1}, {"start_date", tagAbHeute(3)},
                                        {"end_date", tagAbHeute(6)}, {"reason", funk ? "Reparatur beim Hersteller" : "Wartung"}}));
    // Returns the copy inside the hash, not the local one, so that what a route changes through
    // the reference is kept.
    return *a.akten.insert(id, akte);
}

JsonListe aktenListe(const QList<JsonObjekt> &liste)
{
    JsonListe l;
    for (const JsonObjekt &o : liste)
        l.append(o);
    return l;
}

// Looks at up to 25 catalogue places from `ab` on and leaves the article itself out, so it is not
// offered as its own part; if it lies in that range, the list is one shorter. A start past the end
// gives an empty list.
JsonListe katalogAuswahl(qint64 ohne, qsizetype ab)
{
    JsonListe liste;
    for (qsizetype i = ab; i < std::min<qsizetype>(demoKatalogArtikel().size(), ab + 25); ++i) {
        const JsonObjekt &roh = demoKatalogArtikel().at(i);
        if (roh["id"].toInt() != ohne)
            liste.append(JsonWert::objekt({{"id", roh["id"]}, {"name", roh["name"]}, {"sku", roh["sku"]}}));
    }
    return liste;
}

// The whole record of an article for a period (this week when none is given): figures that
// follow the period, the bookings that touch it, the stored detail and its inspection counts.
JsonWert artikelVollDemo(ArtikelAkten &a, const JsonObjekt &roh, QString von, QString bis, const QString &meldung = {})
{
    if (von.isEmpty() && bis.isEmpty()) {
        von = tagAbHeute(0);
        bis = tagAbHeute(6);
    }
    // One end alone makes a period of a single day: with only 2026-03-10 as the start, the end is
    // the same day. With both missing, the block above has already set today and six days on.
    if (von.isEmpty())
        von = bis;
    if (bis.isEmpty())
        bis = von;
    const qint64 id = roh["id"].toInt();
    ArtikelAkte &akte = akteVon(a, roh);

    // A copy: the defaults and fixed values set on it go to the page and do not change the
    // catalogue's record.
    JsonObjekt artikel = roh;
    // What the catalogue does not hold yet; the article form's writes hold their own values.
    const auto vorgabe = [&artikel](const char *schluessel, JsonWert wert) {
        // Asks whether the key is there, not whether it has a value. A field that the form emptied
        // holds a null and stays empty instead of getting its default back.
        if (!artikel.enthaelt(QLatin1String(schluessel)))
            artikel.setze(QString::fromLatin1(schluessel), std::move(wert));
    };
    vorgabe("vat_percent", 19);
    // These defaults follow from the id, so they are the same at every call. For article 17 that
    // is shelf B (17 % 8 = 1), barcode 40629 and 10 kg (1.5 + 17 / 2).
    vorgabe("location", QStringLiteral("Halle 2, Regal %1").arg(QChar(char16_t(u'A' + id % 8))));
    vorgabe("barcode", QStringLiteral("40%1").arg(id * 37));
    vorgabe("weight_kg", 1.5 + double(id % 40) / 2);
    vorgabe("web_visible", id % 3 == 0);
    vorgabe("web_highlight", id % 9 == 0);
    if (roh["name"].toText() == u"EW-DX Set") {
        artikel.setze(QStringLiteral("short_desc"), QStringLiteral("Handsender und Empfänger im Koffer, mit Akkus"));
        artikel.setze(QStringLiteral("notes"), QStringLiteral("Akkus vor der Ausgabe laden."));
        artikel.setze(QStringLiteral("min_stock"), 10);
        artikel.setze(QStringLiteral("supplier_id"), 7);
        artikel.setze(QStringLiteral("supplier_name"), QStringLiteral("Verleih Nord GmbH"));
        artikel.setze(QStringLiteral("purchase_day_rate"), 18);
        artikel.setze(QStringLiteral("hat_angebot"), true);
        artikel.setze(QStringLiteral("offer_name"), QStringLiteral("Angebot Verleih Nord.pdf"));
        artikel.setze(QStringLiteral("power_watt"), 18);
    }

    // Free without offers and options, and the tightest day, from the same days as the figure.
    JsonWert verfuegbarkeit = demoKatalogVerfuegbarkeit(roh, von, bis);
    const std::optional<qint64> frei = parse::asInt(verfuegbarkeit["free"]);
    // Stays empty until a day with a figure is met; if there is none, free_hard is left out and
    // not sent as 0.
    std::optional<qint64> freiFest;
    QString engsterTag;
    for (const auto &[tag, zahlen] : verfuegbarkeit["days"].toMap()) {
        const std::optional<qint64> tagFrei = parse::asInt(zahlen["free"]);
        if (!tagFrei)
            continue;
        // `soft` is added back to the free pieces: a day with 2 free and 3 soft gives 5. The
        // smallest such sum over all days becomes free_hard, and it can come from another day than
        // the smallest free figure.
        const qint64 fest = *tagFrei + parse::asInt(zahlen["soft"]).value_or(0);
        freiFest = freiFest ? std::min(*freiFest, fest) : fest;
        // Keeps the earliest day that has the period's own figure. Comparing the day text makes
        // the result independent of the order in which the days are walked.
        if (frei && *tagFrei == *frei && (engsterTag.isEmpty() || tag < engsterTag))
            engsterTag = tag;
    }
    if (freiFest)
        verfuegbarkeit.setze(QStringLiteral("free_hard"), *freiFest);
    verfuegbarkeit.setze(QStringLiteral("worst_day"), engsterTag.isEmpty() ? von : engsterTag);
    // Replaces the whole block, including the days and figures worked out above. Odd ids have 4
    // pieces free, even ones are short by 2, so the page can meet both cases.
    if (parse::asBool(roh["is_subhire"])) {
        verfuegbarkeit = JsonWert::objekt({{"unlimited", true}, {"subhire_stock", 6}, {"subhire_free", id % 2 ? 4 : -2},
                                           {"subhire_worst_day", bis}});
    }

    JsonListe belegt;
    // The same bookings as the day figures count.
    for (const KatalogProjektBuchung &b : katalogBuchungen(roh, QDate::fromString(von, Qt::ISODate), QDate::fromString(bis, Qt::ISODate))) {
        const DemoProjektKopf &p = b.projekt;
        belegt.append(JsonWert::objekt({{"project_id", p.id}, {"number", p.nummer}, {"name", p.name}, {"status", p.status},
                                        {"qty", b.menge}, {"subhire_qty", 0},
                                        {"customer", p.firma.isEmpty() ? JsonWert() : JsonWert(p.firma)},
                                        {"from", b.von.toString(Qt::ISODate)}, {"to", b.bis.toString(Qt::ISODate)}}));
    }

    qint64 faellig = 0;
    qint64 ueberfaellig = 0;
    const QString heute = tagAbHeute(0);
    const QString frist = tagAbHeute(30);
    // Counts units by their next date; lost and retired ones and those without a date are left
    // out. Before today is overdue, today up to and including 30 days ahead is due, so no unit is
    // in both. The fresh wireless set gives one overdue (-7) and one due (5); the unit at 100 days
    // counts in neither.
    for (const JsonObjekt &g : akte.geraete) {
        const QString naechste = g["next_inspection"].toText();
        if (naechste.isEmpty() || g["status"].toText() == u"verloren" || g["status"].toText() == u"ausgemustert")
            continue;
        ueberfaellig += naechste < heute ? 1 : 0;
        faellig += naechste >= heute && naechste <= frist ? 1 : 0;
    }

    JsonWert verbautIn = JsonWert::liste();
    if (parse::asInt(roh["verbaut"]).value_or(0) > 0) {
        const qint64 kit = katalogIdVon("Case 4 × MAC Aura XB");
        verbautIn.haengeAn(JsonWert::objekt({{"id", kit}, {"name", "Case 4 × MAC Aura XB"}, {"stueck", roh["verbaut"]}}));
    }

    // The read and the detail writes answer this same record, so a page can replace all it shows
    // after a write. A service has a null for its availability. In pruef_stand `gesamt` counts
    // proofs while the two other figures count units. The 12 months and 30 days sent here are the
    // same numbers that the /pruefung route and `frist` above use in code, so they have to be
    // changed together.
    JsonWert voll = JsonWert::objekt({
        {"artikel", artikel},
        {"rechte", JsonWert::objekt({{"bearbeiten", true}, {"bestand", true}, {"loeschen", true}, {"pruefen", true}})},
        {"verfuegbarkeit", roh["kind"].toText() == u"service" ? JsonWert() : verfuegbarkeit},
        {"einzelgeraete", aktenListe(akte.geraete)},
        {"set_teile", aktenListe(akte.teile)},
        {"zubehoer", aktenListe(akte.zubehoer)},
        {"verbaut_in", verbautIn},
        {"sperrzeiten", aktenListe(akte.sperren)},
        {"dokumente", aktenListe(akte.dokumente)},
        {"technische_daten", aktenListe(akte.technik)},
        {"belegt", belegt},
        {"set_auswahl", katalogAuswahl(id, 0)},
        {"zubehoer_auswahl", katalogAuswahl(id, 70)},
        {"pruefungen", aktenListe(akte.pruefungen)},
        {"pruefarten", JsonWert::liste({JsonWert::objekt({{"id", 1}, {"name", "DGUV V3"}}),
                                        JsonWert::objekt({{"id", 2}, {"name", "Sichtprüfung"}}),
                                        JsonWert::objekt({{"id", 3}, {"name", "UVV Anschlagmittel"}})})},
        {"pruef_stand", JsonWert::objekt({{"gesamt", qint64(akte.pruefungen.size())}, {"faellig", faellig}, {"ueberfaellig", ueberfaellig}})},
        {"max_upload_bytes", 20 * 1024 * 1024},
        {"pruef_monate", 12},
        {"pruef_frist_tage", 30},
        {"von", von},
        {"bis", bis},
    });
    if (!meldung.isEmpty())
        voll.setze(QStringLiteral("meldung"), meldung);
    voll.setze(QStringLiteral("netz"), demoNetzArtikel(roh));
    return voll;
}

// Finds the entry with the id among the list and removes it (true) or leaves the list.
bool entferneEintrag(QList<JsonObjekt> &liste, qint64 id)
{
    for (qsizetype i = 0; i < liste.size(); ++i) {
        if (liste.at(i)["id"].toInt() == id) {
            liste.removeAt(i);
            return true;
        }
    }
    return false;
}

// The pointer leads into the list itself, so changes through it are kept. It holds until the list
// gains or loses an entry; null means no such id.
JsonObjekt *eintragMitId(QList<JsonObjekt> &liste, qint64 id)
{
    for (JsonObjekt &o : liste) {
        if (o["id"].toInt() == id)
            return &o;
    }
    return nullptr;
}

// Reads a field from either kind of request: form parts when there are some, else the JSON body. A
// missing field gives an empty text. From JSON only texts count: a number such as 3 without quotes
// also reads as empty, so a caller that converts it gets 0.
QString anfrageText(const FakeServer::Anfrage &a, const char *name)
{
    if (!a.teile.isEmpty()) {
        const QList<FakeServer::Teil> teile = a.teileNamens(QString::fromLatin1(name));
        return teile.isEmpty() ? QString() : QString::fromUtf8(teile.constFirst().daten);
    }
    return a.json.object().value(QLatin1String(name)).toString();
}

FakeServer::Antwort artikelAbgelehnt(const QString &meldung)
{
    return FakeServer::Antwort::fehler(422, QStringLiteral("validation"), {meldung});
}

// What a write on an article gives: the server's message, or an answer of its own (a refusal).
using ArtikelErgebnis = std::variant<QString, FakeServer::Antwort>;

// One write on an article: `aendere` changes the stored detail and gives its result.
using ArtikelAenderung = std::function<ArtikelErgebnis(ArtikelAkte &, const FakeServer::Anfrage &)>;

void artikelSchreibRoute(FakeServer &server, const std::shared_ptr<ArtikelAkten> &a, const QString &pfad, ArtikelAenderung aendere)
{
    server.route("POST", QStringLiteral("/api/v1/material/{id}") + pfad, [a, aendere](const FakeServer::Anfrage &anfrage) {
        const std::optional<JsonObjekt> roh = katalogArtikel(anfrage.platzhalter.at(0).toLongLong());
        if (!roh)
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        // The detail is made here if this is the first time the article is touched, so a write
        // needs no read before it. An unknown article has been turned away above and leaves no
        // detail behind.
        ArtikelErgebnis ergebnis = aendere(akteVon(*a, *roh), anfrage);
        // A refusal goes out as it is. The changes have to test their input before they touch the
        // detail, because nothing is rolled back here.
        if (auto *antwort = std::get_if<FakeServer::Antwort>(&ergebnis))
            return *antwort;
        return vollAntwort(artikelVollDemo(*a, *roh, {}, {}, std::get<QString>(ergebnis)));
    });
}

// ---- The article form's writes

// The stored record of an article or service of the running catalogue, to change it.
JsonObjekt *laufenderEintrag(KatalogDaten &k, qint64 id)
{
    // Unlike katalogArtikel this gives a pointer into the running catalogue, so writing through it
    // changes the stored record. It must not be used after a list has grown or shrunk, nor after
    // the last shared pointer to the catalogue is gone.
    for (QList<JsonObjekt> *liste : {&k.artikel, &k.dienste}) {
        for (JsonObjekt &roh : *liste) {
            if (roh["id"].toInt() == id)
                return &roh;
        }
    }
    return nullptr;
}

// The form's fields into the record: numbers read from German notation, whole numbers as
// integers, the six flags as sent (absent: unset), the files as stored names.
void formularUebernehmen(KatalogDaten &k, JsonObjekt &roh, const FakeServer::Anfrage &anfrage)
{
    static const QStringList zahlen{QStringLiteral("price_day"),      QStringLiteral("vat_percent"),
                                    QStringLiteral("price_sale"),     QStringLiteral("purchase_price"),
                                    QStringLiteral("purchase_day_rate"), QStringLiteral("weight_kg"),
                                    QStringLiteral("cost_price"),     QStringLiteral("customs_value")};
    static const QStringList ganze{QStringLiteral("category_id"), QStringLiteral("supplier_id"), QStringLiteral("stock_qty"),
                                   QStringLiteral("subhire_stock_qty"), QStringLiteral("min_stock"),
                                   QStringLiteral("power_watt")};
    // Flags that are not set may be missing from the request, so all six are cleared before the
    // parts are read; a sent one then gets its value in the last branch of the loop. Clearing
    // after the loop would lose them.
    for (const char *haken : {"content_on_docs", "track_units", "is_subhire", "is_active", "web_visible", "web_highlight"})
        roh.setze(QString::fromLatin1(haken), 0);
    for (const FakeServer::Teil &teil : anfrage.teile) {
        const QString wert = QString::fromUtf8(teil.daten);
        // Files are told from fields by their file name and are handled first, so a file part
        // under any other name than these two is ignored. Only names are stored: foto.jpg for
        // article 17 becomes artikel-17-foto.jpg.
        if (!teil.dateiname.isEmpty()) {
            if (teil.name == u"image") {
                roh.setze(QStringLiteral("image"), QStringLiteral("artikel-%1-%2").arg(roh["id"].toInt()).arg(teil.dateiname));
            } else if (teil.name == u"offer_file") {
                roh.setze(QStringLiteral("hat_angebot"), 1);
                roh.setze(QStringLiteral("offer_name"), teil.dateiname);
            }
        } else if (zahlen.contains(teil.name)) {
            // A text such as 12,5 is kept as the number 12.5; what cannot be read as a number
            // becomes null and clears the field.
            const std::optional<double> zahl = format::deutscheZahl(wert);
            roh.setze(teil.name, zahl ? JsonWert(*zahl) : JsonWert());
        } else if (ganze.contains(teil.name)) {
            const std::optional<qint64> ganz = parse::asInt(JsonWert(wert));
            roh.setze(teil.name, ganz ? JsonWert(*ganz) : JsonWert());
        } else {
            roh.setze(teil.name, wert);
        }
    }
    // Read after the loop, since only then the record holds the new category. The stored name has
    // to follow the id; without a category it becomes null.
    const qint64 kategorie = roh["category_id"].toInt();
    roh.setze(QStringLiteral("category_name"), kategorie ? JsonWert(k.kategorieName(kategorie)) : JsonWert());
}

// POST "/technik/neu" and "/dienstleistungen/neu": a new article or service, kept for the run;
// the same key gives the same answer.
FakeServer::Antwort formularAnlegen(ArtikelAkten &a, const FakeServer::Anfrage &anfrage, bool dienst)
{
    const std::shared_ptr<KatalogDaten> k = demoLaufenderKatalog();
    if (!k)
        return FakeServer::Antwort::fehler(503, QStringLiteral("unavailable"));
    const QString schluessel = QString::fromUtf8(anfrage.header("Idempotency-Key"));
    // A repeated key finds the article made the first time and answers its present record without
    // making a second one. If that article has been deleted since, the search gives null and a new
    // one is made. A request without a key skips this lookup.
    if (const auto it = k->angelegt.find(schluessel); !schluessel.isEmpty() && it != k->angelegt.end()) {
        if (const JsonObjekt *roh = laufenderEintrag(*k, it->second))
            return vollAntwort(artikelVollDemo(a, *roh, {}, {}));
    }
    const QString name = anfrageText(anfrage, "name").trimmed();
    if (name.isEmpty())
        return artikelAbgelehnt(QStringLiteral("Bitte einen Artikelnamen angeben."));
    JsonObjekt roh{{"id", k->naechsterArtikel++}};
    formularUebernehmen(*k, roh, anfrage);
    // Set after the form's fields, so that a new service is a service whatever `kind` the form
    // sent.
    roh.setze(QStringLiteral("kind"), dienst ? QStringLiteral("service") : anfrageText(anfrage, "kind"));
    (dienst ? k->dienste : k->artikel).append(roh);
    if (!schluessel.isEmpty())
        k->angelegt.emplace(schluessel, roh["id"].toInt());
    const QString meldung = dienst ? QStringLiteral("Dienstleistung «%1» angelegt.") : QStringLiteral("Artikel «%1» angelegt.");
    return vollAntwort(artikelVollDemo(a, roh, {}, {}, meldung.arg(name)));
}

void formularRouten(FakeServer &server, const std::shared_ptr<ArtikelAkten> &a)
{
    server.route("POST", "/api/v1/technik/neu", [a](const FakeServer::Anfrage &anfrage) { return formularAnlegen(*a, anfrage, false); });
    server.route("POST", "/api/v1/dienstleistungen/neu",
                 [a](const FakeServer::Anfrage &anfrage) { return formularAnlegen(*a, anfrage, true); });
    // Every change of the form: the whole set of values, the files as chosen.
    server.route("POST", "/api/v1/material/{id}/bearbeiten", [a](const FakeServer::Anfrage &anfrage) {
        const std::shared_ptr<KatalogDaten> k = demoLaufenderKatalog();
        JsonObjekt *roh = k ? laufenderEintrag(*k, anfrage.platzhalter.at(0).toLongLong()) : nullptr;
        if (!roh)
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        // Comes before the first change: formularUebernehmen clears the six flags at once, and
        // nothing here would restore them.
        if (anfrageText(anfrage, "name").trimmed().isEmpty())
            return artikelAbgelehnt(QStringLiteral("Bitte einen Artikelnamen angeben."));
        formularUebernehmen(*k, *roh, anfrage);
        return vollAntwort(artikelVollDemo(*a, *roh, {}, {}, QStringLiteral("«%1» gespeichert.").arg((*roh)["name"].toText())));
    });
    // The demo's own articles are booked in its projects: they are deactivated instead; what
    // was created during the run is deleted.
    server.route("POST", "/api/v1/material/{id}/loeschen", [](const FakeServer::Anfrage &anfrage) {
        const std::shared_ptr<KatalogDaten> k = demoLaufenderKatalog();
        const qint64 id = anfrage.platzhalter.at(0).toLongLong();
        JsonObjekt *roh = k ? laufenderEintrag(*k, id) : nullptr;
        if (!roh)
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        // Taken out before the deletion below, after which `roh` no longer points to the record.
        const QString name = (*roh)["name"].toText();
        // A fresh KatalogDaten has the counter at its first value, and formularAnlegen takes new
        // ids from the running one. Ids below the first value are the demo's own, the others were
        // made during the run.
        if (id < KatalogDaten().naechsterArtikel) {
            roh->setze(QStringLiteral("is_active"), 0);
            return katalogAntwort(JsonWert::objekt(
                {{"stillgelegt", true},
                 {"meldung", QStringLiteral("«%1» wird in Projekten verwendet und wurde stillgelegt.").arg(name)}}));
        }
        for (QList<JsonObjekt> *liste : {&k->artikel, &k->dienste})
            liste->removeIf([id](const JsonObjekt &o) { return o["id"].toInt() == id; });
        return katalogAntwort(JsonWert::objekt({{"geloescht", true}, {"meldung", QStringLiteral("«%1» gelöscht.").arg(name)}}));
    });
    server.route("POST", "/api/v1/material/{id}/bild-loeschen", [a](const FakeServer::Anfrage &anfrage) {
        const std::shared_ptr<KatalogDaten> k = demoLaufenderKatalog();
        JsonObjekt *roh = k ? laufenderEintrag(*k, anfrage.platzhalter.at(0).toLongLong()) : nullptr;
        if (!roh)
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        roh->setze(QStringLiteral("image"), JsonWert());
        return vollAntwort(artikelVollDemo(*a, *roh, {}, {}, QStringLiteral("Bild entfernt.")));
    });
}

// The id of the entry below the article, such as the unit in /geraet/{geraet}. A path without a
// second placeholder gives 0, which no id handed out by the counter matches.
qint64 zweiteId(const FakeServer::Anfrage &a)
{
    return a.platzhalter.value(1).toLongLong();
}

void demoArtikelRouten(FakeServer &server)
{
    // One store for each call, kept alive by the routes that capture it. Two servers in one run
    // therefore do not see each other's units and documents.
    auto a = std::make_shared<ArtikelAkten>();
    formularRouten(server, a);

    server.route("GET", "/api/v1/material/{id}/voll", [a](const FakeServer::Anfrage &anfrage) {
        const std::optional<JsonObjekt> roh = katalogArtikel(anfrage.platzhalter.at(0).toLongLong());
        if (!roh)
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        return vollAntwort(artikelVollDemo(*a, *roh, anfrage.query.queryItemValue(QStringLiteral("von")),
                                              anfrage.query.queryItemValue(QStringLiteral("bis"))));
    });
    // The release to the partner network: a reserve must be a whole number; the price goes as typed.
    server.route("POST", "/api/v1/material/{id}/netz", [](const FakeServer::Anfrage &anfrage) {
        const std::optional<JsonObjekt> roh = katalogArtikel(anfrage.platzhalter.at(0).toLongLong());
        if (!roh)
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        const QString reserve = anfrageText(anfrage, "netz_reserve");
        bool ganz = false;
        // toLongLong fails on an empty text and on 2,5 alike, and `ganz` tells that apart from a
        // real 0, which is allowed; -1 is caught by the second test.
        const qint64 stueck = reserve.toLongLong(&ganz);
        if (!ganz || stueck < 0)
            return artikelAbgelehnt(QStringLiteral("Die Reserve muss eine ganze Zahl ab 0 sein."));
        demoNetzSpeichere((*roh)["id"].toInt(),
                          {anfrageText(anfrage, "netz_freigabe"), anfrageText(anfrage, "netz_preis"), stueck});
        JsonObjekt block = demoNetzArtikel(*roh).toMap();
        block.setze(QStringLiteral("meldung"), QStringLiteral("Die Netzfreigabe ist gespeichert."));
        return FakeServer::Antwort::json(JsonWert(block).alsJson());
    });
    // Gives the stored bytes or, for a key without a file, a one-line PDF with the title. That way
    // entries without an upload can be downloaded too.
    const auto datei = [a](const QString &schluessel, const QString &titel) {
        return a->dateien.value(schluessel, demoPdf(titel, {QStringLiteral("Quorvel Demo")}));
    };
    server.route("GET", "/api/v1/material/{id}/angebot", [datei](const FakeServer::Anfrage &) {
        // Nothing is stored under this key, so the offer is the generated page for every article.
        return FakeServer::Antwort::daten(datei(QStringLiteral("angebot"), QStringLiteral("Angebot Verleih Nord")), "application/pdf");
    });
    server.route("GET", "/api/v1/material/{id}/dokument/{dokument}", [datei](const FakeServer::Anfrage &anfrage) {
        return FakeServer::Antwort::daten(datei(QStringLiteral("dokument-") + anfrage.platzhalter.at(1), QStringLiteral("Dokument")),
                                          "application/pdf");
    });
    server.route("GET", "/api/v1/material/{id}/pruefung/{pruefung}/nachweis", [datei](const FakeServer::Anfrage &anfrage) {
        return FakeServer::Antwort::daten(datei(QStringLiteral("nachweis-") + anfrage.platzhalter.at(1), QStringLiteral("Prüfnachweis")),
                                          "application/pdf");
    });
    // Reading a data sheet takes the server a moment.
    server.route("POST", "/api/v1/material/{id}/dokument/{dokument}/lesen", [](const FakeServer::Anfrage &) {
        // The same result for any article and document. The weight is a text with a comma, not a
        // number. The list's name is a constant from the feature's own code, so a rename there
        // reaches the demo.
        return vollAntwort(JsonWert::objekt(
                                  {{"ok", true},
                                   {"datei", "ew-dx-datenblatt.pdf"},
                                   {"felder", JsonWert::objekt({{"kurz", "Digitale Funkstrecke mit Handsender"}, {"gewicht", "2,4"},
                                                                {"watt", "18"}, {"nummer", "EW-DX SKM-S"}})},
                                   {material::gelesenFeld, JsonWert::liste({JsonWert::objekt({{"label", "Frequenzbereich"}, {"value", "470 – 526 MHz"}}),
                                                              JsonWert::objekt({{"label", "Schaltbandbreite"}, {"value", "56 MHz"}}),
                                                              JsonWert::objekt({{"label", "Betriebsdauer"}, {"value", "9 h mit BA 70"}}),
                                                              JsonWert::objekt({{"label", "Reichweite"}, {"value", "100 m"}})})}}))
            .verzoegert(2500);
    });

    artikelSchreibRoute(server, a, QStringLiteral("/geraet"), [a](ArtikelAkte &akte, const FakeServer::Anfrage &anfrage) -> ArtikelErgebnis {
        // Several numbers may come at once, parted by commas or line breaks. "A-1, A-2" followed
        // by an empty line gives A-1 and A-2: SkipEmptyParts drops empty pieces, while pieces made
        // of blanks only become empty by trimming and are removed after it.
        QStringList nummern = anfrageText(anfrage, "serial").split(QRegularExpression(QStringLiteral("[,\\n]")), Qt::SkipEmptyParts);
        for (QString &n : nummern)
            n = n.trimmed();
        nummern.removeAll(QString());
        if (nummern.isEmpty())
            return artikelAbgelehnt(QStringLiteral("Bitte mindestens eine Seriennummer eintragen."));
        for (const QString &n : nummern)
            akte.geraete.append(demoObjekt({{"id", a->naechsteId++}, {"serial", n}, {"status", "ok"}, {"next_inspection", tagAbHeute(365)}}));
        return nummern.size() == 1 ? QStringLiteral("Gerät angelegt.") : QStringLiteral("%1 Geräte angelegt.").arg(nummern.size());
    });
    artikelSchreibRoute(server, a, QStringLiteral("/geraet/{geraet}"), [](ArtikelAkte &akte, const FakeServer::Anfrage &anfrage) -> ArtikelErgebnis {
        JsonObjekt *g = eintragMitId(akte.geraete, zweiteId(anfrage));
        if (!g)
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        // Both are written at every call, so a request has to send the status and the note
        // together; one left out is stored as empty.
        g->setze(QStringLiteral("status"), anfrageText(anfrage, "status"));
        g->setze(QStringLiteral("notes"), anfrageText(anfrage, "notes"));
        // Comes before the sent date: with `geprueft` at 1 the next inspection is twelve months
        // from today, and a next_inspection in the same request is not read.
        if (anfrageText(anfrage, "geprueft") == u"1") {
            g->setze(QStringLiteral("last_inspection"), tagAbHeute(0));
            g->setze(QStringLiteral("next_inspection"), demoHeute().addMonths(12).toString(Qt::ISODate));
            return QStringLiteral("Als heute geprüft vermerkt.");
        }
        // Asks for the key and not for a value, so that an empty text can clear the date. A unit
        // without a date is then left out of the inspection counts.
        if (anfrage.json.object().contains(QLatin1String("next_inspection"))) {
            g->setze(QStringLiteral("next_inspection"), anfrageText(anfrage, "next_inspection"));
            return QStringLiteral("Prüftermin gesetzt.");
        }
        return QStringLiteral("Status gespeichert.");
    });
    artikelSchreibRoute(server, a, QStringLiteral("/geraet/{geraet}/weg"), [](ArtikelAkte &akte, const FakeServer::Anfrage &anfrage) -> ArtikelErgebnis {
        // An id that is already gone changes nothing and gives the same answer, so the call can be
        // repeated. The other removals by id work alike.
        entferneEintrag(akte.geraete, zweiteId(anfrage));
        return QStringLiteral("Gerät entfernt.");
    });
    artikelSchreibRoute(server, a, QStringLiteral("/set-teil"), [a](ArtikelAkte &akte, const FakeServer::Anfrage &anfrage) -> ArtikelErgebnis {
        const qint64 kind = anfrageText(anfrage, "child_item_id").toLongLong();
        const QString text = anfrageText(anfrage, "free_text");
        if (kind <= 0 && text.isEmpty())
            return artikelAbgelehnt(QStringLiteral("Bitte einen Artikel wählen oder eine Inhaltsangabe eintragen."));
        // At least 1: an empty or unreadable quantity reads as 0 and becomes 1, as does -3.
        JsonObjekt teil = demoObjekt({{"id", a->naechsteId++}, {"quantity", std::max<qint64>(1, anfrageText(anfrage, "quantity").toLongLong())}});
        // A catalogue article wins over the free text. An id that the catalogue does not know
        // gives an empty optional and falls to the text branch.
        if (const std::optional<JsonObjekt> artikel = kind > 0 ? katalogArtikel(kind) : std::nullopt) {
            teil.setze(QStringLiteral("child_item_id"), kind);
            teil.setze(QStringLiteral("name"), (*artikel)["name"]);
            teil.setze(QStringLiteral("sku"), (*artikel)["sku"]);
        } else {
            teil.setze(QStringLiteral("free_text"), text);
        }
        akte.teile.append(teil);
        return QStringLiteral("Bestandteil hinzugefügt.");
    });
    artikelSchreibRoute(server, a, QStringLiteral("/set-teil/{teil}/fest"), [](ArtikelAkte &akte, const FakeServer::Anfrage &anfrage) -> ArtikelErgebnis {
        JsonObjekt *teil = eintragMitId(akte.teile, zweiteId(anfrage));
        // Sets the state that was sent instead of switching it, so the same call twice has the
        // same result. /sicht below does switch.
        const bool fest = anfrageText(anfrage, "fest") == u"1";
        if (teil)
            teil->setze(QStringLiteral("is_fixed"), fest);
        return fest ? QStringLiteral("Fest verbaut.") : QStringLiteral("Bleibt einzeln verfügbar.");
    });
    artikelSchreibRoute(server, a, QStringLiteral("/set-teil/{teil}/weg"), [](ArtikelAkte &akte, const FakeServer::Anfrage &anfrage) -> ArtikelErgebnis {
        entferneEintrag(akte.teile, zweiteId(anfrage));
        return QStringLiteral("Bestandteil entfernt.");
    });
    artikelSchreibRoute(server, a, QStringLiteral("/zubehoer"), [a](ArtikelAkte &akte, const FakeServer::Anfrage &anfrage) -> ArtikelErgebnis {
        const std::optional<JsonObjekt> artikel = katalogArtikel(anfrageText(anfrage, "accessory_item_id").toLongLong());
        if (!artikel)
            return artikelAbgelehnt(QStringLiteral("Diesen Artikel gibt es nicht."));
        // Name, number and stock are copied as they are now; a later change of that article does
        // not reach this entry.
        akte.zubehoer.append(demoObjekt({{"id", a->naechsteId++}, {"artikel", (*artikel)["id"]}, {"name", (*artikel)["name"]},
                                         {"menge", std::max<qint64>(1, anfrageText(anfrage, "quantity").toLongLong())},
                                         {"sku", (*artikel)["sku"]}, {"bestand", (*artikel)["stock_qty"]}}));
        return QStringLiteral("Zubehör hinzugefügt.");
    });
    artikelSchreibRoute(server, a, QStringLiteral("/zubehoer/{zubehoer}/weg"), [](ArtikelAkte &akte, const FakeServer::Anfrage &anfrage) -> ArtikelErgebnis {
        entferneEintrag(akte.zubehoer, zweiteId(anfrage));
        return QStringLiteral("Zubehör entfernt.");
    });
    artikelSchreibRoute(server, a, QStringLiteral("/sperre"), [a](ArtikelAkte &akte, const FakeServer::Anfrage &anfrage) -> ArtikelErgebnis {
        const QString von = anfrageText(anfrage, "start_date");
        const QString bis = anfrageText(anfrage, "end_date");
        if (von.isEmpty() || bis.isEmpty())
            return artikelAbgelehnt(QStringLiteral("Bitte Anfang und Ende der Sperrzeit angeben."));
        // ISO texts compare in date order, and an end on the start day is allowed: 2026-03-10 to
        // 2026-03-10 blocks one day.
        if (bis < von)
            return artikelAbgelehnt(QStringLiteral("Das Ende liegt vor dem Anfang."));
        akte.sperren.append(demoObjekt({{"id", a->naechsteId++}, {"quantity", std::max<qint64>(1, anfrageText(anfrage, "quantity").toLongLong())},
                                        {"start_date", von}, {"end_date", bis}, {"reason", anfrageText(anfrage, "reason")}}));
        return QStringLiteral("Sperrzeit eingetragen.");
    });
    artikelSchreibRoute(server, a, QStringLiteral("/sperre/{sperre}/weg"), [](ArtikelAkte &akte, const FakeServer::Anfrage &anfrage) -> ArtikelErgebnis {
        entferneEintrag(akte.sperren, zweiteId(anfrage));
        return QStringLiteral("Sperrzeit entfernt.");
    });
    artikelSchreibRoute(server, a, QStringLiteral("/dokument"), [a](ArtikelAkte &akte, const FakeServer::Anfrage &anfrage) -> ArtikelErgebnis {
        const QList<FakeServer::Teil> dateien = anfrage.teileNamens(QStringLiteral("datei"));
        if (dateien.isEmpty())
            return artikelAbgelehnt(QStringLiteral("Es kam keine Datei an."));
        const FakeServer::Teil &d = dateien.constFirst();
        const qint64 id = a->naechsteId++;
        const QString art = anfrageText(anfrage, "kind");
        const QString titel = anfrageText(anfrage, "title");
        const QMap<QString, QString> arten{{QStringLiteral("datenblatt"), QStringLiteral("Datenblatt")},
                                           {QStringLiteral("manual"), QStringLiteral("Manual")},
                                           {QStringLiteral("sicherheit"), QStringLiteral("Sicherheitshinweis")},
                                           {QStringLiteral("verkabelung"), QStringLiteral("Verkabelungsplan")},
                                           {QStringLiteral("intern"), QStringLiteral("Intern")}};
        // An empty title falls back to the file's name. Whether it is a PDF goes by the ending
        // alone, so PLAN.PDF counts and the content is not looked at.
        akte.dokumente.append(demoObjekt({{"id", id}, {"kind", art}, {"kind_label", arten.value(art, QStringLiteral("Sonstiges"))},
                                          {"title", titel.isEmpty() ? d.dateiname : titel}, {"file_name", d.dateiname},
                                          {"file_bytes", qint64(d.daten.size())}, {"show_projects", anfrageText(anfrage, "show_projects") == u"1"},
                                          {"ist_pdf", d.dateiname.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)}}));
        a->dateien.insert(QStringLiteral("dokument-%1").arg(id), d.daten);
        return QStringLiteral("Dokument hochgeladen.");
    });
    artikelSchreibRoute(server, a, QStringLiteral("/dokument/{dokument}/sicht"), [](ArtikelAkte &akte, const FakeServer::Anfrage &anfrage) -> ArtikelErgebnis {
        JsonObjekt *d = eintragMitId(akte.dokumente, zweiteId(anfrage));
        if (!d)
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        const bool zeigen = !parse::asBool((*d)["show_projects"]);
        d->setze(QStringLiteral("show_projects"), zeigen);
        return zeigen ? QStringLiteral("Erscheint jetzt in Projekten.") : QStringLiteral("Erscheint nicht mehr in Projekten.");
    });
    artikelSchreibRoute(server, a, QStringLiteral("/dokument/{dokument}/weg"), [](ArtikelAkte &akte, const FakeServer::Anfrage &anfrage) -> ArtikelErgebnis {
        entferneEintrag(akte.dokumente, zweiteId(anfrage));
        return QStringLiteral("Dokument entfernt.");
    });
    artikelSchreibRoute(server, a, QStringLiteral("/technik"), [a](ArtikelAkte &akte, const FakeServer::Anfrage &anfrage) -> ArtikelErgebnis {
        // The rows come as three arrays side by side. With id ["90012", ""], label ["Gewicht",
        // "Farbe"] and value ["2 kg", "rot"], the first row keeps its id and the second gets a new
        // one. The ids have to be texts; a bare number would read as 0 and get a new id.
        const QJsonObject datenZeilen = anfrage.json.object().value(material::technikZeilenFeld).toObject();
        const QJsonArray ids = datenZeilen.value(QLatin1String("id")).toArray();
        const QJsonArray labels = datenZeilen.value(QLatin1String("label")).toArray();
        const QJsonArray werte = datenZeilen.value(QLatin1String("value")).toArray();
        QList<JsonObjekt> neu;
        // The labels set the number of rows. Where the id or value array is shorter, at() gives an
        // undefined value, which reads as an empty text.
        for (qsizetype i = 0; i < labels.size(); ++i) {
            const QString label = labels.at(i).toString().trimmed();
            if (label.isEmpty())
                continue;
            const qint64 id = ids.at(i).toString().toLongLong();
            neu.append(demoObjekt({{"id", id > 0 ? id : a->naechsteId++}, {"label", label}, {"value", werte.at(i).toString().trimmed()}}));
        }
        // Replaces the whole list in the order sent, so a stored row that is not in the request is
        // gone.
        akte.technik = neu;
        return QStringLiteral("Technische Daten gespeichert.");
    });
    artikelSchreibRoute(server, a, QStringLiteral("/pruefung"), [a](ArtikelAkte &akte, const FakeServer::Anfrage &anfrage) -> ArtikelErgebnis {
        const QString am = anfrageText(anfrage, "geprueft_am");
        // Today itself is allowed, as only a later date compares as greater.
        if (am > tagAbHeute(0))
            return artikelAbgelehnt(QStringLiteral("Das Prüfdatum liegt in der Zukunft."));
        const qint64 id = a->naechsteId++;
        // 2 and 3 are the ids that artikelVollDemo sends in `pruefarten`; anything else, id 1
        // included, becomes DGUV V3. A new kind has to be added in both places.
        const QString art = anfrageText(anfrage, "pruefart_id") == u"2" ? QStringLiteral("Sichtprüfung")
                            : anfrageText(anfrage, "pruefart_id") == u"3" ? QStringLiteral("UVV Anschlagmittel")
                                                                      : QStringLiteral("DGUV V3");
        const QString ergebnis = anfrageText(anfrage, "ergebnis");
        const QMap<QString, QString> texte{{QStringLiteral("bestanden"), QStringLiteral("bestanden")},
                                           {QStringLiteral("mangel"), QStringLiteral("bestanden mit Mangel")},
                                           {QStringLiteral("durchgefallen"), QStringLiteral("nicht bestanden")}};
        QString naechste = anfrageText(anfrage, "naechste_pruefung");
        // Without a next date it is twelve months after the inspection: 2026-03-10 gives
        // 2027-03-10. It counts from the inspection's date, not from today.
        if (naechste.isEmpty())
            naechste = QDate::fromString(am, Qt::ISODate).addMonths(12).toString(Qt::ISODate);
        const qint64 einheit = anfrageText(anfrage, "unit_id").toLongLong();
        JsonObjekt nachweis = demoObjekt({{"id", id}, {"pruefart", art}, {"geprueft_am", am}, {"ergebnis", ergebnis},
                                          {"ergebnis_text", texte.value(ergebnis, ergebnis)}, {"naechste_pruefung", naechste},
                                          {"pruefer", anfrageText(anfrage, "pruefer")}, {"notiz", anfrageText(anfrage, "notiz")},
                                          {"pruefling_nr", anfrageText(anfrage, "pruefling_nr")}});
        // A proof for a known unit moves the unit's dates too, and with them the due and overdue
        // counts in the answer. An unknown id, or none, leaves a proof that is tied to no unit.
        if (JsonObjekt *g = einheit > 0 ? eintragMitId(akte.geraete, einheit) : nullptr) {
            nachweis.setze(QStringLiteral("unit_id"), einheit);
            nachweis.setze(QStringLiteral("pruefling"), (*g)["serial"]);
            g->setze(QStringLiteral("last_inspection"), am);
            g->setze(QStringLiteral("next_inspection"), naechste);
        }
        const QList<FakeServer::Teil> dateien = anfrage.teileNamens(QStringLiteral("datei"));
        if (!dateien.isEmpty()) {
            nachweis.setze(QStringLiteral("hat_datei"), true);
            nachweis.setze(QStringLiteral("dateiname"), dateien.constFirst().dateiname);
            a->dateien.insert(QStringLiteral("nachweis-%1").arg(id), dateien.constFirst().daten);
            // The page number refers to the file, so it is read only when one came; an empty text
            // reads as 0 and sets nothing.
            if (const qint64 seite = anfrageText(anfrage, "seite").toLongLong(); seite > 0)
                nachweis.setze(QStringLiteral("seite"), seite);
        }
        // At the front, so the latest entry comes first, whatever inspection date it has.
        akte.pruefungen.prepend(nachweis);
        return QStringLiteral("Prüfung eingetragen.");
    });
    artikelSchreibRoute(server, a, QStringLiteral("/pruefung/{pruefung}/weg"), [](ArtikelAkte &akte, const FakeServer::Anfrage &anfrage) -> ArtikelErgebnis {
        entferneEintrag(akte.pruefungen, zweiteId(anfrage));
        return QStringLiteral("Prüfnachweis entfernt.");
    });
}

} // namespace

QUORVEL_DEMO_ROUTEN(demoArtikelRouten)

} // namespace quorvel::test
