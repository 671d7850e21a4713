// The change orders of the invoiced demo projects, kept in memory for the run: the trade-fair
// stand in Barcelona (fixed invoice RE-2026-027) with a billed change order (accepted offer, sent
// invoice), a draft with positions and a discarded one; the IHK reception with a paid change
// order billed without an offer. Creating, editing, fixing offers and invoices, discarding,
// reopening, deleting and the position writes change the data; a fixed invoice locks the
// change order's positions.
#include "demo_belege.h"
#include "demo_pdf.h"
#include "demo_zeit.h"
#include "demorouten.h"

#include "core/json/jsonwert.h"
#include "core/parse.h"

#include <map>
#include <memory>

namespace quorvel::test {

namespace {

// One document of a change order or project, an offer or an invoice. The status text steers
// demoNtStand, while angenommen is a flag of its own: an accepted offer needs both set, since
// demoNtStand asks the flag before it looks at the status.
struct DemoNtBeleg
{
    qint64 id = 0;
    QString art;
    QString nummer;
    QString status;
    bool angenommen = false;
};

// A change order with its lines. nr counts within its project and id across all projects. The
// status holds only "offen" or "verworfen"; everything finer, such as sent, overdue or paid, is
// worked out from the two documents by demoNtStand and never stored here.
struct DemoNachtrag
{
    qint64 id = 0;
    qint64 projekt = 0;
    qint64 nr = 0;
    QString titel;
    QString notiz;
    QString status = QStringLiteral("offen");
    std::optional<DemoNtBeleg> angebot;
    // Its mere presence, whatever its status, makes the routes for adding, saving and removing
    // positions refuse, and moves the amount out of the sum not yet billed.
    std::optional<DemoNtBeleg> rechnung;
    QList<JsonObjekt> positionen;
};

// A project that can have change orders. The invoice is not optional, unlike the offer: being in
// the map means having a fixed invoice, and the create route refuses project ids that are missing
// there.
struct DemoNtProjekt
{
    QString nummer;
    QString name;
    std::optional<DemoNtBeleg> angebot;
    DemoNtBeleg rechnung;
    QString rechnungDatum;
    double brutto = 0;
};

// The whole state of one run, shared by the handlers of all routes. The map of change orders keeps
// them in id order, which is the order of the overview's list, and its entries stay in place when
// others are added, so a pointer from demoNtFinde holds until that entry is erased.
struct DemoNtDaten
{
    std::map<qint64, DemoNtProjekt> projekte;
    std::map<qint64, DemoNachtrag> nachtraege;
    std::map<QString, QByteArray> schluessel; // idempotency key → first answer
    // Above the seeded ids 101 to 107, because a new change order is written to the map by its id
    // and would replace an entry that has the same one.
    qint64 naechsteId = 200;
    qint64 naechstePosition = 7000;
    // Starts above the ids 9001 to 9004 that the seeded change order documents use.
    qint64 naechsterBeleg = 9100;
    // Running number shared by offers and invoices: if an offer takes 40 and becomes NA-2026-040,
    // the invoice after it becomes NR-2026-041.
    int naechsteNummer = 40;
};

// The answers also send the rate as the fixed number 19 in "vat_rate", in the detail and in the
// positions; a change here has to be made there too.
constexpr double ust = 0.19;

FakeServer::Antwort demoNtJson(const JsonWert &wert)
{
    return FakeServer::Antwort::json(wert.alsJson());
}

// Rounds to whole cents, halves away from zero. Without it, products such as 1042 × 1.19 would go
// out with the stray digits of binary fractions instead of 1239.98.
double gerundet(double wert)
{
    return std::round(wert * 100) / 100;
}

// Builds one line as a raw record. Only "item" lines get quantity, price and net; a group or text
// line has just id, type, name and stand, so its menge, einheit and preis arguments are ignored.
// The net is quantity times price, with one charge day and no discount: 4 hours at 71 give 284.
JsonObjekt demoNtZeile(qint64 id, const char *art, const QString &name, double menge, const char *einheit, double preis,
                       bool dienst = false)
{
    JsonObjekt z{{"id", id}, {"line_type", art}, {"name", name}};
    if (QLatin1String(art) == QLatin1String("item")) {
        z.setze(QStringLiteral("quantity"), menge);
        z.setze(QStringLiteral("unit"), QString::fromUtf8(einheit));
        z.setze(QStringLiteral("charge_days"), 1);
        z.setze(QStringLiteral("factor"), 1);
        z.setze(QStringLiteral("unit_price"), preis);
        z.setze(QStringLiteral("discount_percent"), 0);
        z.setze(QStringLiteral("net"), gerundet(menge * preis));
        z.setze(QStringLiteral("kind"), dienst ? "service" : "item");
        z.setze(QStringLiteral("ist_dienst"), dienst ? 1 : 0);
    }
    z.setze(QStringLiteral("stand"), QStringLiteral("s1"));
    return z;
}

// Sums the stored "net" of the lines without working it out again, so whoever changes a quantity
// or price must set "net" as well. Group and text lines have none and count as 0. The first seeded
// change order gives 1800 + 284 = 2084.
double netto(const DemoNachtrag &n)
{
    double summe = 0;
    for (const JsonObjekt &z : n.positionen)
        summe += parse::asDouble(z["net"]).value_or(0);
    return gerundet(summe);
}

// Counts only the "item" lines. Headings and texts don't make a change order billable:
// "Mehrstunden Abbau" has three lines but counts 1, and with 0 the document route refuses.
qint64 anzahl(const DemoNachtrag &n)
{
    qint64 a = 0;
    for (const JsonObjekt &z : n.positionen) {
        if (parse::asText(z["line_type"]) == u"item")
            ++a;
    }
    return a;
}

// What demoNtStand derives for display: the key of the stand, its German label, a level such as
// "ok", "warn" or "err", and the suggested next step as an object, or JSON null when there is
// nothing left to do.
struct DemoStand
{
    QString stand, label, stufe;
    JsonWert naechster;
};

// Derives the stand from the furthest point reached, so the order of the checks matters. Discarded
// wins over any document, the invoice over the offer, and only without either do the positions
// decide. Asking the offer first would show a paid change order as merely "Angebot angenommen".
DemoStand demoNtStand(const DemoNachtrag &n)
{
    const auto schritt = [](const char *art, const char *label) { return JsonWert::objekt({{"art", art}, {"label", label}}); };
    // Shares the key "entwurf" with real drafts; only the label and the missing next step tell
    // them apart.
    if (n.status == u"verworfen")
        return {"entwurf", "Verworfen", "leise", JsonWert()};
    if (n.rechnung) {
        if (n.rechnung->status == u"bezahlt")
            return {"bezahlt", "Bezahlt", "ok", JsonWert()};
        if (n.rechnung->status == u"ueberfaellig")
            return {"ueberfaellig", "Überfällig", "err", schritt("zahlung", "Zahlung ansehen")};
        if (n.rechnung->status == u"versendet")
            return {"rechnung_raus", "Rechnung raus", "info", schritt("zahlung", "Zahlung ansehen")};
        // Any other invoice status lands here, above all the "final" that the document route gives
        // a new invoice: it is fixed but still has to be sent.
        return {"rechnung_fertig", "Rechnung fertig", "warn", schritt("senden", "Rechnung senden")};
    }
    if (n.angebot) {
        // Checked before the status, as an accepted offer would otherwise fall through to "Angebot
        // fertig": its status "angenommen" is not asked for here.
        if (n.angebot->angenommen)
            return {"angebot_angenommen", "Angebot angenommen", "ok", schritt("rechnung", "Nachtragsrechnung erstellen")};
        if (n.angebot->status == u"versendet")
            return {"angebot_raus", "Angebot raus", "info", schritt("rechnung", "Nachtragsrechnung erstellen")};
        return {"angebot_fertig", "Angebot fertig", "info", schritt("senden", "Angebot senden")};
    }
    if (anzahl(n) == 0)
        return {"entwurf", "Entwurf", "leise", schritt("positionen", "Positionen erfassen")};
    return {"entwurf", "Entwurf", "warn", schritt("angebot", "Nachtragsangebot erstellen")};
}

// The short form of a document, JSON null when there is none. "accepted_at" appears only on
// accepted ones, all with the same base time, which goes through demoVerlegt.
JsonWert demoNtBelegKurz(const std::optional<DemoNtBeleg> &b)
{
    if (!b)
        return JsonWert();
    JsonWert j = JsonWert::objekt({{"id", b->id}, {"number", b->nummer}, {"status", b->status}});
    if (b->angenommen)
        j.setze(QStringLiteral("accepted_at"), demoVerlegt(u"2026-02-15 09:00:00"));
    return j;
}

// Lists the documents that exist, the offer before the invoice; the list is empty for a draft.
JsonWert demoNtBelege(const DemoNachtrag &n)
{
    JsonWert liste = JsonWert::liste();
    for (const std::optional<DemoNtBeleg> &b : {n.angebot, n.rechnung}) {
        if (b)
            liste.haengeAn(JsonWert::objekt({{"id", b->id}, {"art", b->art}, {"nummer", b->nummer}, {"status", b->status}}));
    }
    return liste;
}

QString demoNtName(const DemoNachtrag &n)
{
    return QStringLiteral("Nachtrag %1").arg(n.nr);
}

// Builds the full record of one change order from the stored data on each call, so stand, sums and
// hints follow every write. The project lookup throws for an unknown id; that holds because change
// orders are made only for projects in the map and no route removes a project.
JsonWert demoNtDetail(const DemoNtDaten &d, const DemoNachtrag &n)
{
    const DemoNtProjekt &p = d.projekte.at(n.projekt);
    const DemoStand s = demoNtStand(n);
    const double net = netto(n);
    JsonWert hinweise = JsonWert::liste();
    // The two hints exclude each other: this one needs an invoice, the next one needs there to be
    // none. The second writes the net with a decimal comma, so 330 becomes "330,00".
    if (n.rechnung && !n.angebot)
        hinweise.haengeAn(QStringLiteral("Zu diesem Nachtrag gibt es kein Nachtragsangebot; der Kunde hat mündlich zugestimmt."));
    if (n.status != u"verworfen" && !n.rechnung && anzahl(n) > 0)
        hinweise.haengeAn(QStringLiteral("Noch nicht berechnet: %1 € netto.").arg(QString::number(net, 'f', 2).replace(u'.', u',')));
    JsonWert j = JsonWert::objekt({
        {"id", n.id}, {"projekt_id", n.projekt}, {"nr", n.nr}, {"titel", n.titel}, {"notiz", n.notiz},
        {"kopf", JsonWert::objekt({{"status", n.status}})},
        {"bezug", JsonWert::objekt({{"id", p.rechnung.id}, {"number", p.rechnung.nummer}})},
        {"stand", s.stand}, {"stand_label", s.label}, {"stufe", s.stufe}, {"naechster_schritt", s.naechster},
        {"hinweise", hinweise}, {"angebot", demoNtBelegKurz(n.angebot)}, {"rechnung", demoNtBelegKurz(n.rechnung)},
        {"anzahl_positionen", anzahl(n)},
        {"rechte", JsonWert::objekt({{"bearbeiten", true}, {"festschreiben", true}, {"senden", true}})},
        {"summen", JsonWert::objekt({{"netto", net}, {"vat_rate", 19}, {"steuer", gerundet(net * ust)},
                                     {"brutto", gerundet(net * (1 + ust))},
                                     {"tax_note", p.nummer == u"P-2026-010"
                                                      ? JsonWert("Steuerschuldnerschaft des Leistungsempfängers.")
                                                      : JsonWert()}})},
        {"belege", demoNtBelege(n)},
        {"gesperrt", JsonWert::objekt({{"aktiv", n.rechnung.has_value()},
                                       {"grund", n.rechnung ? JsonWert(QStringLiteral("Die Nachtragsrechnung %1 ist festgeschrieben; "
                                                                                      "die Positionen sind gesperrt.")
                                                                           .arg(n.rechnung->nummer))
                                                            : JsonWert()}})},
        {"bezug_text", JsonWert::objekt({{"angebot", QStringLiteral("Nachtrag zur Rechnung %1").arg(p.rechnung.nummer)},
                                         {"rechnung", QStringLiteral("Nachtrag zur Rechnung %1").arg(p.rechnung.nummer)}})},
        {"heute", demoHeute().toString(Qt::ISODate)}, {"sprachen", JsonWert::liste({"de", "en"})},
    });
    // The name is built from the number, not from the title, but it is sent only when a title is
    // set; for an untitled change order the key is absent.
    if (!n.titel.isEmpty())
        j.setze(QStringLiteral("name"), demoNtName(n));
    return j;
}

// Builds the project's page: the list of its change orders, the net totals, and the gross amounts
// split into paid, billed but open, and not yet billed. The project must be in the map, which the
// route checks first.
JsonWert demoNtUebersicht(const DemoNtDaten &d, qint64 projektId)
{
    const DemoNtProjekt &p = d.projekte.at(projektId);
    JsonWert liste = JsonWert::liste();
    double summeNetto = 0, offenBrutto = 0, bezahlt = 0, nochNicht = 0;
    int zahl = 0;
    for (const auto &[id, n] : d.nachtraege) {
        if (n.projekt != projektId)
            continue;
        const DemoStand s = demoNtStand(n);
        const double net = netto(n);
        liste.haengeAn(JsonWert::objekt({{"id", n.id}, {"nr", n.nr}, {"title", n.titel}, {"status", n.status},
                                         {"netto", net}, {"brutto", gerundet(net * (1 + ust))}, {"stand_label", s.label},
                                         {"stufe", s.stufe}, {"belege", demoNtBelege(n)}}));
        // Discarded change orders stay visible in the list but count in no sum, so this has to
        // come after the entry is added and before the totals.
        if (n.status == u"verworfen")
            continue;
        summeNetto += net;
        // Without an invoice the amount is unbilled, even when an offer went out. For project 1010
        // at the start these are 330 and 216 net, so 392.70 + 257.04 = 649.74 gross, and zahl is
        // 2.
        if (!n.rechnung) {
            nochNicht += gerundet(net * (1 + ust));
            ++zahl;
        } else if (n.rechnung->status == u"bezahlt") {
            bezahlt += gerundet(net * (1 + ust));
        } else {
            // Open means billed in any status but paid: sent, overdue and not yet sent alike. For
            // project 1010 the start gives 2479.96 + 202.30 + 464.10 = 3146.36.
            offenBrutto += gerundet(net * (1 + ust));
        }
    }
    const double originalNetto = gerundet(p.brutto / (1 + ust));
    if (p.rechnung.status == u"bezahlt")
        bezahlt += p.brutto;
    else
        offenBrutto += p.brutto;
    // Tax and gross are each rounded from the unrounded net passed in, not from one another. 3190
    // net gives 606.10 tax and 3796.10 gross.
    const auto betraege = [](double net) {
        return JsonWert::objekt({{"netto", gerundet(net)}, {"ust", gerundet(net * ust)}, {"brutto", gerundet(net * (1 + ust))}});
    };
    return JsonWert::objekt({
        {"original", JsonWert::objekt({{"angebot", demoNtBelegKurz(p.angebot)}, {"rechnung", demoNtBelegKurz(p.rechnung)}})},
        {"nachtraege", liste},
        {"ueberblick", JsonWert::objekt({{"original", betraege(originalNetto)}, {"nachtraege", betraege(summeNetto)},
                                         {"gesamt", betraege(originalNetto + summeNetto)}})},
        {"gesamt", JsonWert::objekt({{"bezahlt", gerundet(bezahlt)}, {"offen_in_rechnung", gerundet(offenBrutto)},
                                     {"noch_nicht_berechnet", gerundet(nochNicht)}})},
        {"darf", JsonWert::objekt({{"anlegen", true}, {"bearbeiten", true}, {"festschreiben", true}, {"senden", true}})},
        {"bezug_wahl", JsonWert::liste({JsonWert::objekt({{"id", p.rechnung.id},
                                                          {"text", p.rechnung.nummer + QStringLiteral(" vom ") + p.rechnungDatum}})})},
        {"lage", JsonWert::objekt({{"sichtbar", true}, {"kann_anlegen", true}, {"zahl", zahl}, {"achtung", zahl > 0},
                                   {"satz", zahl > 0 ? JsonWert(zahl == 1 ? QStringLiteral("Ein Nachtrag ist noch nicht berechnet.")
                                                                          : QStringLiteral("%1 Nachträge sind noch nicht berechnet.").arg(zahl))
                                                     : JsonWert()}})},
        {"sprachen", JsonWert::liste({"de", "en"})},
        {"projekt_id", projektId},
    });
}

// Builds fresh data on each call, so one server's writes don't reach another's. The seeded change
// orders cover each stand that demoNtStand knows except an offer not yet sent, a sent offer aside
// from "Zusatzbeleuchtung Foyer" having no second example.
std::shared_ptr<DemoNtDaten> demoNtAnfang()
{
    auto d = std::make_shared<DemoNtDaten>();
    d->projekte[1010] = {"P-2026-010", "Messestand ISE Barcelona", DemoNtBeleg{181, "angebot", "AN-2026-020", "angenommen", true},
                         DemoNtBeleg{182, "rechnung", "RE-2026-027", "bezahlt"}, demoDatumText(u"2026-02-10"), demoBelegNettoAmAnfang(182)};
    d->projekte[1004] = {"P-2026-004", "Neujahrsempfang IHK", std::nullopt, DemoNtBeleg{151, "rechnung", "RE-2026-031", "versendet"},
                         demoDatumText(u"2026-01-20"), demoBelegNettoAmAnfang(151)};
    DemoNachtrag eins{101, 1010, 1, "Zweiter LED-Screen", "Vom Kunden am Stand bestellt.", "offen",
                      DemoNtBeleg{187, "angebot", "AN-2026-035", "angenommen", true},
                      DemoNtBeleg{183, "rechnung", "RE-2026-032", "versendet"}, {}};
    eins.positionen = {demoNtZeile(7001, "item", "LED-Wand 3 × 2 m", 1, "Stk", 1800), demoNtZeile(7002, "item", "Techniker", 4, "Std", 71, true)};
    DemoNachtrag zwei{102, 1010, 2, "Mehrstunden Abbau", {}, "offen", std::nullopt, std::nullopt, {}};
    zwei.positionen = {demoNtZeile(7003, "group", "Personal", 0, "", 0), demoNtZeile(7004, "item", "Bühnentechniker", 6, "Std", 55, true),
                       demoNtZeile(7005, "text", "Abbau verzögert durch verspätete Spedition.", 0, "", 0)};
    DemoNachtrag drei{103, 1010, 3, "Zusätzliche Mikrofone", {}, "verworfen", std::nullopt, std::nullopt, {}};
    drei.positionen = {demoNtZeile(7006, "item", "Funkmikrofon", 4, "Stk", 35)};
    DemoNachtrag vier{104, 1004, 1, "Verlängerung Empfang", {}, "offen", std::nullopt,
                      DemoNtBeleg{153, "rechnung", "RE-2026-033", "bezahlt"}, {}};
    vier.positionen = {demoNtZeile(7007, "item", "Servicekraft", 8, "Std", 130.25, true)};
    // One change order for each further stand: an offer that went out, an invoice not yet sent,
    // an overdue one.
    DemoNachtrag fuenf{105, 1010, 4, "Zusatzbeleuchtung Foyer", {}, "offen",
                       DemoNtBeleg{9001, "angebot", "NA-2026-031", "versendet"}, std::nullopt, {}};
    fuenf.positionen = {demoNtZeile(7008, "item", "LED-Fluter", 12, "Stk", 18)};
    DemoNachtrag sechs{106, 1010, 5, "Catering-Strom", {}, "offen", std::nullopt,
                       DemoNtBeleg{9002, "rechnung", "NR-2026-032", "final"}, {}};
    sechs.positionen = {demoNtZeile(7009, "item", "Stromverteiler 63 A", 2, "Stk", 85)};
    DemoNachtrag sieben{107, 1010, 6, "Nachtransport", {}, "offen", DemoNtBeleg{9003, "angebot", "NA-2026-033", "angenommen", true},
                        DemoNtBeleg{9004, "rechnung", "NR-2026-034", "ueberfaellig"}, {}};
    sieben.positionen = {demoNtZeile(7010, "item", "Transporter mit Fahrer", 1, "Tag", 390, true)};
    // Copies each one under its own id, so key and id agree; demoNtFinde and the delete route rely
    // on that. Positions have to be filled in before this point, as later changes to the local
    // variables would not reach the map.
    for (DemoNachtrag *n : {&eins, &zwei, &drei, &vier, &fuenf, &sechs, &sieben})
        d->nachtraege[n->id] = *n;
    return d;
}

// Finds the change order named by the first placeholder of the path, or null. Text that is no
// number converts to 0, an id that no change order has, so it ends in the same 404 as an unknown
// one.
DemoNachtrag *demoNtFinde(DemoNtDaten &d, const FakeServer::Anfrage &a)
{
    const auto it = d.nachtraege.find(a.platzhalter.at(0).toLongLong());
    return it == d.nachtraege.end() ? nullptr : &it->second;
}

FakeServer::Antwort demoNtFehlt()
{
    return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"), {QStringLiteral("Diesen Nachtrag gibt es nicht.")});
}

FakeServer::Antwort demoNtGesperrt()
{
    return FakeServer::Antwort::fehler(422, QStringLiteral("gesperrt"),
                                       {QStringLiteral("Die Nachtragsrechnung ist festgeschrieben; die Positionen sind gesperrt.")});
}

// A keyed write answers a repetition with its first answer.
template<class F>
FakeServer::Antwort demoNtEinmal(DemoNtDaten &d, const FakeServer::Anfrage &a, F schreiben)
{
    // The key alone identifies the write, not the path: creating and fixing documents share one
    // map, so a client needs a new key for each write. A write without a key runs every time.
    const QString key = QString::fromUtf8(a.header("Idempotency-Key"));
    if (!key.isEmpty()) {
        if (const auto it = d.schluessel.find(key); it != d.schluessel.end())
            return FakeServer::Antwort::json(it->second);
    }
    // The answer is kept as finished text, so a repetition gets exactly the same bytes even if the
    // change order was edited or deleted since. Refusals that a route returns before calling this
    // function are not kept; the same key can succeed later.
    const QByteArray antwort = schreiben().alsJson();
    if (!key.isEmpty())
        d.schluessel[key] = antwort;
    return FakeServer::Antwort::json(antwort);
}

void demoNtPositionsRouten(FakeServer &server, const std::shared_ptr<DemoNtDaten> &d)
{
    server.route("GET", "/api/v1/nachtraege/{id}/positionen", [d](const FakeServer::Anfrage &a) {
        DemoNachtrag *n = demoNtFinde(*d, a);
        if (!n)
            return demoNtFehlt();
        JsonListe liste;
        for (const JsonObjekt &z : n->positionen)
            liste.append(z);
        // The sums use English keys here ("net", "vat", "gross"), while the detail sends the same
        // figures as "netto", "steuer" and "brutto".
        const double net = netto(*n);
        return demoNtJson(JsonWert::objekt({
            {"positionen", liste},
            {"summen", JsonWert::objekt({{"net", net}, {"vat_rate", 19}, {"vat", gerundet(net * ust)}, {"gross", gerundet(net * (1 + ust))}})},
            {"gesperrt", JsonWert::objekt({{"aktiv", n->rechnung.has_value()}})},
            {"grund", n->rechnung ? JsonWert(QStringLiteral("Die Nachtragsrechnung %1 ist festgeschrieben.").arg(n->rechnung->nummer))
                                  : JsonWert()},
        }));
    });
    server.route("POST", "/api/v1/nachtraege/{id}/position", [d](const FakeServer::Anfrage &a) {
        DemoNachtrag *n = demoNtFinde(*d, a);
        if (!n)
            return demoNtFehlt();
        if (n->rechnung)
            return demoNtGesperrt();
        // Anything but "group" or "text", also a missing "art", makes an item at the fixed price
        // of 95. A missing name becomes "Artikel" with the item id, a missing quantity 1: item 12
        // with quantity 3 gives "Artikel 12" with 285 net.
        const JsonWert k = JsonWert::ausJson(a.body);
        const QString art = parse::asText(k["art"]).value_or(QString());
        const QString name = parse::asText(k["name"]).value_or(QStringLiteral("Artikel %1").arg(parse::asInt(k["item_id"]).value_or(0)));
        const qint64 id = d->naechstePosition++;
        if (art == u"group" || art == u"text")
            n->positionen.append(demoNtZeile(id, art == u"group" ? "group" : "text", name, 0, "", 0));
        else
            n->positionen.append(demoNtZeile(id, "item", name, double(parse::asInt(k["quantity"]).value_or(1)), "Stk", 95));
        return demoNtJson(JsonWert::objekt({{"meldung", art == u"group" || art == u"text" ? JsonWert() : JsonWert("Position im Nachtrag eingefügt.")}}));
    });
    server.route("POST", "/api/v1/nachtraege/{id}/positionen", [d](const FakeServer::Anfrage &a) {
        DemoNachtrag *n = demoNtFinde(*d, a);
        if (!n)
            return demoNtFehlt();
        if (n->rechnung)
            return demoNtGesperrt();
        // "line" maps position ids to their changed fields. Ids that the change order doesn't have
        // are passed over without a problem entry and don't count in "gespeichert".
        const JsonWert zeilen = JsonWert::ausJson(a.body)["line"];
        JsonWert probleme = JsonWert::liste();
        qint64 gespeichert = 0;
        for (const JsonMitglied &m : zeilen.toMap()) {
            for (JsonObjekt &z : n->positionen) {
                if (parse::asInt(z["id"]) != m.schluessel.toLongLong())
                    continue;
                const JsonWert &neu = m.wert;
                // A quantity that is sent but is zero, negative or no number rejects this whole
                // line before any field is written; the other lines are still saved. A line
                // without a quantity passes and keeps its old one.
                if (neu.enthaelt("quantity") && parse::asDouble(neu["quantity"]).value_or(0) <= 0) {
                    probleme.haengeAn(QStringLiteral("Menge fehlt"));
                    continue;
                }
                // Pairs the name in the request with the name in the record; "days" and "discount"
                // differ. Fields that are not sent keep their value, so a client may send only
                // what changed.
                const std::pair<const char *, const char *> felder[] = {
                    {"name", "name"}, {"description", "description"}, {"quantity", "quantity"}, {"unit", "unit"},
                    {"factor", "factor"}, {"days", "charge_days"}, {"unit_price", "unit_price"}, {"discount", "discount_percent"}};
                for (const auto &[von, nach] : felder) {
                    if (neu.enthaelt(von))
                        z.setze(QString::fromLatin1(nach), neu[von]);
                }
                // Read back from the record after the merge, so that the net also fits when only
                // one of the fields was sent. Example: 2 pieces at 95 for 3 days with 10 percent
                // off give 2 × 95 × 3 × 0.9 = 513.
                const double menge = parse::asDouble(z["quantity"]).value_or(0);
                const double preis = parse::asDouble(z["unit_price"]).value_or(0);
                const double tage = parse::asDouble(z["charge_days"]).value_or(1);
                const double rabatt = parse::asDouble(z["discount_percent"]).value_or(0);
                z.setze(QStringLiteral("net"), gerundet(menge * preis * tage * (1 - rabatt / 100)));
                // Each saved line gets a new stand, so a client can tell it from the one it
                // loaded. The number comes from the counter for position ids, which therefore
                // skips values after a save.
                z.setze(QStringLiteral("stand"), QStringLiteral("s%1").arg(d->naechstePosition++));
                ++gespeichert;
            }
        }
        return demoNtJson(JsonWert::objekt({{"gespeichert", gespeichert}, {"probleme", probleme}}));
    });
    server.route("POST", "/api/v1/nachtraege/{id}/position/{pos}/weg", [d](const FakeServer::Anfrage &a) {
        DemoNachtrag *n = demoNtFinde(*d, a);
        if (!n)
            return demoNtFehlt();
        if (n->rechnung)
            return demoNtGesperrt();
        // The second placeholder is the position, the first the change order. A position that
        // doesn't exist removes nothing and still gets the success answer, so repeating the call
        // does no harm.
        const qint64 pos = a.platzhalter.at(1).toLongLong();
        n->positionen.removeIf([pos](const JsonObjekt &z) { return parse::asInt(z["id"]) == pos; });
        return demoNtJson(JsonWert::objekt({{"meldung", "Position entfernt."}}));
    });
    server.route("POST", "/api/v1/nachtraege/{id}/position/{pos}/schieben", [d](const FakeServer::Anfrage &a) {
        DemoNachtrag *n = demoNtFinde(*d, a);
        if (!n)
            return demoNtFehlt();
        const qint64 pos = a.platzhalter.at(1).toLongLong();
        const bool hoch = parse::asText(JsonWert::ausJson(a.body)["richtung"]) == u"hoch";
        for (qsizetype i = 0; i < n->positionen.size(); ++i) {
            if (parse::asInt(n->positionen.at(i)["id"]) != pos)
                continue;
            // Only "hoch" moves up, every other direction moves down. At either end the line has
            // no neighbour to swap with and the answer is 422 "am_rand".
            const qsizetype ziel = hoch ? i - 1 : i + 1;
            if (ziel < 0 || ziel >= n->positionen.size())
                return FakeServer::Antwort::fehler(422, QStringLiteral("am_rand"));
            n->positionen.swapItemsAt(i, ziel);
            // Needed after the swap: moving down puts the line at i + 1, where the loop would meet
            // it again and push it on until the end.
            break;
        }
        return demoNtJson(JsonWert::objekt());
    });
    server.route("POST", "/api/v1/nachtraege/{id}/faktoren", [d](const FakeServer::Anfrage &a) {
        DemoNachtrag *n = demoNtFinde(*d, a);
        if (!n)
            return demoNtFehlt();
        return demoNtJson(JsonWert::objekt({{"meldung", ""}}));
    });
}

// Creates the data and registers the routes. Each handler holds its own copy of the shared
// pointer, so the data lives as long as any of the handlers.
void demoNachtragRouten(FakeServer &server)
{
    auto d = demoNtAnfang();
    server.route("GET", "/api/v1/projekte/{id}/nachtraege", [d](const FakeServer::Anfrage &a) {
        const qint64 id = a.platzhalter.at(0).toLongLong();
        // A project without an entry is no error: it gets an empty list and "sichtbar" false
        // instead of a 404.
        if (!d->projekte.count(id))
            return demoNtJson(JsonWert::objekt({{"nachtraege", JsonWert::liste()},
                                                {"lage", JsonWert::objekt({{"sichtbar", false}, {"zahl", 0}})}}));
        return demoNtJson(demoNtUebersicht(*d, id));
    });
    server.route("GET", "/api/v1/nachtraege/{id}", [d](const FakeServer::Anfrage &a) {
        DemoNachtrag *n = demoNtFinde(*d, a);
        return n ? demoNtJson(demoNtDetail(*d, *n)) : demoNtFehlt();
    });
    server.route("POST", "/api/v1/projekte/{id}/nachtraege", [d](const FakeServer::Anfrage &a) {
        const qint64 projekt = a.platzhalter.at(0).toLongLong();
        if (!d->projekte.count(projekt))
            return FakeServer::Antwort::fehler(422, QStringLiteral("keine_rechnung"),
                                               {QStringLiteral("Dieses Projekt hat keine festgeschriebene Rechnung.")});
        return demoNtEinmal(*d, a, [&] {
            const JsonWert k = JsonWert::ausJson(a.body);
            DemoNachtrag n;
            n.id = d->naechsteId++;
            n.projekt = projekt;
            // The new number is one above the project's highest, discarded change orders included,
            // so no number in use is given twice. With the seeded data, project 1010 gets 7 and
            // project 1004 gets 2.
            for (const auto &[id, alt] : d->nachtraege) {
                if (alt.projekt == projekt)
                    n.nr = std::max(n.nr, alt.nr);
            }
            ++n.nr;
            n.titel = parse::asText(k["titel"]).value_or(QString());
            n.notiz = parse::asText(k["notiz"]).value_or(QString());
            d->nachtraege[n.id] = n;
            return JsonWert::objekt({{"nachtrag", demoNtDetail(*d, n)}, {"meldung", demoNtName(n) + QStringLiteral(" ist angelegt.")}});
        });
    });
    server.route("POST", "/api/v1/nachtraege/{id}/bearbeiten", [d](const FakeServer::Anfrage &a) {
        DemoNachtrag *n = demoNtFinde(*d, a);
        if (!n)
            return demoNtFehlt();
        const JsonWert k = JsonWert::ausJson(a.body);
        // Both fields are replaced, not merged: a request without "titel" or "notiz" empties that
        // field, so a client has to send both.
        n->titel = parse::asText(k["titel"]).value_or(QString());
        n->notiz = parse::asText(k["notiz"]).value_or(QString());
        return demoNtJson(JsonWert::objekt({{"nachtrag", demoNtDetail(*d, *n)}}));
    });
    server.route("POST", "/api/v1/nachtraege/{id}/beleg", [d](const FakeServer::Anfrage &a) {
        DemoNachtrag *n = demoNtFinde(*d, a);
        if (!n)
            return demoNtFehlt();
        if (anzahl(*n) == 0)
            return FakeServer::Antwort::fehler(422, QStringLiteral("validation"), {QStringLiteral("Der Nachtrag hat keine Positionen.")});
        // The key matters here because each run draws a new document id and number; a repeated
        // request would otherwise replace the document with another one.
        return demoNtEinmal(*d, a, [&] {
            const bool angebot = parse::asText(JsonWert::ausJson(a.body)["type"]) == u"angebot";
            DemoNtBeleg b{d->naechsterBeleg++, angebot ? "angebot" : "rechnung",
                          (angebot ? QStringLiteral("NA-2026-0%1") : QStringLiteral("NR-2026-0%1")).arg(d->naechsteNummer++), "final"};
            (angebot ? n->angebot : n->rechnung) = b;
            // The conditional yields a reference to one of the two optionals, so the assignment
            // fills the change order itself. Anything but "angebot" counts as an invoice, and from
            // then on the positions are locked.
            return JsonWert::objekt({{"meldung", (angebot ? QStringLiteral("Nachtragsangebot %1 ist festgeschrieben.")
                                                          : QStringLiteral("Nachtragsrechnung %1 ist festgeschrieben.")).arg(b.nummer)},
                                     {"beleg_id", b.id}});
        });
    });
    for (const char *art : {"angebot", "rechnung"}) {
        // The handler keeps only the pointer art; that holds because it points to a string
        // literal, which lives as long as the program.
        server.route("GET", QStringLiteral("/api/v1/nachtraege/{id}/vorschau/") + QLatin1String(art), [d, art](const FakeServer::Anfrage &a) {
            DemoNachtrag *n = demoNtFinde(*d, a);
            if (!n)
                return demoNtFehlt();
            QStringList zeilen;
            for (const JsonObjekt &z : n->positionen)
                zeilen.append(parse::asText(z["name"]).value_or(QString()));
            const QString titel = (QLatin1String(art) == QLatin1String("angebot") ? QStringLiteral("Nachtragsangebot – Vorschau")
                                                                                 : QStringLiteral("Nachtragsrechnung – Vorschau"));
            return FakeServer::Antwort::daten(demoPdf(titel + QStringLiteral(" · ") + demoNtName(*n), zeilen), "application/pdf");
        });
    }
    server.route("POST", "/api/v1/nachtraege/{id}/verwerfen", [d](const FakeServer::Anfrage &a) {
        DemoNachtrag *n = demoNtFinde(*d, a);
        if (!n)
            return demoNtFehlt();
        // Sets only the status. Positions and documents stay, so reopening brings back the stand
        // they lead to.
        n->status = QStringLiteral("verworfen");
        return demoNtJson(JsonWert::objekt({{"meldung", demoNtName(*n) + QStringLiteral(" ist verworfen.")}}));
    });
    server.route("POST", "/api/v1/nachtraege/{id}/oeffnen", [d](const FakeServer::Anfrage &a) {
        DemoNachtrag *n = demoNtFinde(*d, a);
        if (!n)
            return demoNtFehlt();
        n->status = QStringLiteral("offen");
        return demoNtJson(JsonWert::objekt());
    });
    server.route("POST", "/api/v1/nachtraege/{id}/loeschen", [d](const FakeServer::Anfrage &a) {
        DemoNachtrag *n = demoNtFinde(*d, a);
        if (!n)
            return demoNtFehlt();
        // Documents block deletion even when the change order is discarded, so no issued number
        // loses its change order.
        if (n->angebot || n->rechnung)
            return FakeServer::Antwort::fehler(422, QStringLiteral("hat_belege"),
                                               {QStringLiteral("Ein Nachtrag mit Dokumenten lässt sich nicht löschen.")});
        // From here on n points to an erased entry, so the answer must not read from it.
        d->nachtraege.erase(n->id);
        return demoNtJson(JsonWert::objekt());
    });
    demoNtPositionsRouten(server, d);
}

} // namespace

// The function is in the unnamed namespace and can't be named from elsewhere, so this line has to
// stay in the same source file.
QUORVEL_DEMO_ROUTEN(demoNachtragRouten)

} // namespace quorvel::test
