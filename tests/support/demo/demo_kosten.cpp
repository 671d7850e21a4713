// The cost page of the demo's spring gala (P-2026-014): its article positions as the positions
// demo keeps them, of which some are sub-hired (one with the lessor's offer, one without, one not
// hired), three suppliers with their contact persons, requests in every state, booked crew, the
// kinds of further costs, mail templates and the result; served on "/projekte/{id}/kosten" and
// kept in memory for the run. The result's revenue is the net of the positions, its costs are
// those of this page, and the positions' totals show the same margin. Every other project with
// positions has a page of its articles and revenue, without costs, to read only; one without
// positions has a bare page. The writes change the stored page and answer with it and a message:
// saving the sub-hire stores what it can read (the quantity on the position itself) and works the
// sum out anew; offers per position are filed, removed and read; an award answers the order as
// well, and the order mail marks the order sent. The demo's switches: after "/demo/kosten/nochmal"
// the next reminder answers the repeat question about two firms, after
// "/demo/kosten/zumiete-ablehnen" the next sub-hire save is refused with two messages, after
// "/demo/kosten/zeile-ablehnen" the next new cost line.
#include "demo_kosten.h"
#include "demo_netz.h"
#include "demo_pdf.h"
#include "demo_projekte.h"
#include "demo_zeit.h"
#include "demorouten.h"

#include "core/json/jsonwert.h"
#include "core/parse.h"

#include <QByteArray>
#include <QDate>

#include <memory>

namespace quorvel::test {

namespace {

constexpr qint64 galaId = 1014;

const char *const galaKosten = R"({
"darf_bearbeiten":true,"max_upload":"10 MB",
"lieferanten":[
  {"id":801,"name":"Rigging Nord GmbH","kontakte":[
    {"id":8011,"name":"Jana Roth","email":"jana.roth@rigging-nord.example","position":"Disposition","haupt":true},
    {"id":8012,"name":"Malte Sievers","email":"m.sievers@rigging-nord.example","position":"Lager"}]},
  {"id":802,"name":"Bühnenbau Süd","kontakte":[
    {"id":8021,"name":"Petra Huber","email":"huber@buehnenbau-sued.example","haupt":true}]},
  {"id":803,"name":"Licht & Ton Verleih","kontakte":[]}],
"anfragen":[
  {"id":9001,"supplier":"Rigging Nord GmbH","supplier_mail":"info@rigging-nord.example",
   "recipients":"jana.roth@rigging-nord.example","recipient_names":"Jana Roth","title":"Truss F34, 3 m","quantity":6,
   "offered_qty":6,"status":"bestaetigt","status_label":"Bestätigt","abgeschlossen":false,
   "reply":"Passt, liefern wir am Tag vor dem Aufbau ab 14 Uhr.","day_rate":18,"total":259.2,"hat_angebot":true,
   "offer_name":"Angebot-RN-2231.pdf","read_total":259.2,"read_note":"Gesamtsumme aus dem Angebot gelesen.",
   "requested_at":"2026-02-20","order_number":"B-2026-7","order_sent_at":"2026-02-24",
   "preis":{"prozent":3,"netto":251.42}},
  {"id":9002,"supplier":"Bühnenbau Süd","supplier_mail":"info@buehnenbau-sued.example",
   "recipients":"huber@buehnenbau-sued.example","recipient_names":"Petra Huber","title":"Kettenzug 500 kg",
   "quantity":5,"offered_qty":3,"status":"zugesagt","status_label":"Zugesagt","reply":"Drei Stück sind frei.",
   "day_rate":22.5,"requested_at":"2026-02-21","reminded_at":"2026-02-25","preis":{}},
  {"id":9003,"supplier":"Licht & Ton Verleih","supplier_mail":"info@licht-ton.example",
   "recipients":"info@licht-ton.example","title":"LED-Wand 3,5 mm, 6 × 3 m","quantity":1,"status":"offen",
   "status_label":"Angefragt","requested_at":"2026-02-26"},
  {"id":9004,"supplier":"Rigging Nord GmbH","supplier_mail":"info@rigging-nord.example",
   "recipients":"info@rigging-nord.example","title":"Kettenzug 500 kg","quantity":5,"status":"abgelehnt",
   "status_label":"Abgelehnt","reply":"Leider alles verplant.","requested_at":"2026-02-21"},
  {"id":9005,"supplier":"Bühnenbau Süd","supplier_mail":"info@buehnenbau-sued.example","title":"Bühnenpodest 2 × 1 m",
   "quantity":10,"status":"zurueckgezogen","status_label":"Zurückgezogen","abgeschlossen":true,
   "requested_at":"2026-02-10","day_rate":9,"total":90},
  {"id":9006,"supplier":"Verleih Partner Ost","title":"Funkstrecke Shure ULX-D","quantity":4,"status":"netz",
   "status_label":"Netzanfrage","netz":{"id":77}}],
"offene_anfragen":2,
"personal":[
  {"id":601,"name":"Tontechnik FOH","who":"Jana Albers","rate":420,"days":3,"total":1260},
  {"id":602,"name":"Lichttechnik","who":"Ole Brandt","rate":350,"days":"2,5","total":875},
  {"id":603,"name":"Rigging","who":"Extern: Höhenarbeit Leipzig","rate":350,"days":2.5,"total":875}],
"frei":[
  {"id":701,"kind":"transport","title":"LKW 7,5 t, zwei Touren","quantity":2,"days":1,"unit_cost":324,"betrag":648,
   "supplier_id":804,"hat_beleg":true,"beleg_name":"Rechnung-Mietwagen-Leipzig.pdf"},
  {"id":702,"kind":"catering","title":"Crewverpflegung Aufbau","quantity":12,"days":2,"unit_cost":0,"total":0,"betrag":0,
   "note":"Wird vom Haus gestellt"},
  {"id":703,"kind":"sonstiges","title":"Parkgenehmigung Ladezone","quantity":1,"days":3,"unit_cost":0,"betrag":0}],
"arten":[{"wert":"transport","text":"Transport"},{"wert":"catering","text":"Catering"},{"wert":"sonstiges","text":"Sonstiges"}],
"vorlagen":[{"id":1,"name":"Anfrage kurz","is_default":false},{"id":2,"name":"Anfrage mit Zeitraum","is_default":true}]
})";

// What the gala buys in for its article lines, by the positions demo's line ids: the truss from a
// supplier with the lessor's offer, the chain hoists without a price yet, the LED wall at a fixed
// total from a firm that is no longer marked as supplier.
void demoEinkaufAnfang(DemoKosten &k)
{
    k.einkauf.insert(101418, JsonWert::objekt({{"purchase_day_rate", 18}, {"supplier_id", 801}, {"supplier_name", "Rigging Nord GmbH"},
                                               {"hat_angebot", true}, {"offer_name", "Angebot-RN-2231.pdf"}})
                                 .toMap());
    k.einkauf.insert(101419, JsonWert::objekt({{"supplier_id", 802}, {"supplier_name", "Bühnenbau Süd"}}).toMap());
    k.einkauf.insert(101420, JsonWert::objekt({{"purchase_total", 1850}, {"supplier_id", 805}, {"supplier_name", "Videotechnik Kroll"}})
                                 .toMap());
}

bool demoKostenArtikel(const JsonWert &zeile)
{
    const QString art = zeile["line_type"].toText();
    return (art == u"item" || art == u"set") && zeile["kind"].toText() != u"service"
           && zeile["price_mode"].toText() != u"sale" && parse::asInt(zeile["parent_id"]).value_or(0) == 0;
}

// The article positions of a project with what is hired for them: the quantity hired comes from
// the position, supplier, prices and offer from the page; the costs are the total, else the
// pieces hired × rate × factor.
JsonListe demoKostenPositionen(const DemoKosten *k, const JsonListe &zeilen)
{
    JsonListe positionen;
    for (const JsonWert &z : zeilen) {
        if (!demoKostenArtikel(z))
            continue;
        const qint64 id = parse::asInt(z["id"]).value_or(0);
        JsonObjekt p{{"id", id}, {"name", z["name"]}, {"quantity", z["quantity"]}, {"factor", z["factor"]},
                     {"subhire_qty", parse::asInt(z["subhire_qty"]).value_or(0)}};
        if (k) {
            for (const JsonMitglied &feld : k->einkauf.value(id))
                p.setze(feld.schluessel, feld.wert);
        }
        const qint64 menge = parse::asInt(z["subhire_qty"]).value_or(0);
        if (menge > 0) {
            const std::optional<double> gesamt = parse::asDouble(p["purchase_total"]);
            p.setze(QStringLiteral("kosten"), gesamt ? *gesamt
                                                     : double(menge) * parse::asDouble(p["purchase_day_rate"]).value_or(0)
                                                           * parse::asDouble(z["factor"]).value_or(1));
        }
        positionen.append(JsonWert(std::move(p)));
    }
    return positionen;
}

// The result: the positions' net as revenue, the costs by kind (sub-hire, crew, then the kinds
// of the further lines), the margin.
JsonWert demoKostenErgebnis(const DemoKosten *k, double umsatz, const JsonListe &positionen)
{
    QList<std::pair<QString, double>> summen{{QStringLiteral("zumietung"), 0}, {QStringLiteral("personal"), 0}};
    const auto addiere = [&summen](const QString &art, double betrag) {
        for (auto &[schluessel, summe] : summen) {
            if (schluessel == art) {
                summe += betrag;
                return;
            }
        }
        summen.append({art, betrag});
    };
    for (const JsonWert &p : positionen)
        addiere(QStringLiteral("zumietung"), parse::asDouble(p["kosten"]).value_or(0));
    if (k) {
        for (const JsonWert &c : k->seite["personal"].toList())
            addiere(QStringLiteral("personal"), parse::asDouble(c["total"]).value_or(0));
        for (const JsonWert &a : k->seite["arten"].toList())
            addiere(a["wert"].toText(), 0);
        for (const JsonWert &z : k->seite["frei"].toList())
            addiere(parse::asText(z["kind"]).value_or(QStringLiteral("sonstiges")), parse::asDouble(z["betrag"]).value_or(0));
    }
    const auto label = [k](const QString &art) -> QString {
        if (art == u"zumietung")
            return QStringLiteral("Zumietung");
        if (art == u"personal")
            return QStringLiteral("Personal");
        if (k) {
            for (const JsonWert &a : k->seite["arten"].toList()) {
                if (a["wert"].toText() == art)
                    return a["text"].toText();
            }
        }
        return art;
    };
    JsonListe arten;
    double kosten = 0;
    for (const auto &[art, betrag] : summen) {
        arten.append(JsonWert::objekt({{"art", art}, {"betrag", betrag}, {"label", label(art)}}));
        kosten += betrag;
    }
    JsonWert ergebnis = JsonWert::objekt({{"umsatz", umsatz}, {"kosten", kosten}, {"db", umsatz - kosten}, {"nach_art", arten}});
    if (umsatz > 0)
        ergebnis.setze(QStringLiteral("prozent"), (umsatz - kosten) / umsatz * 100);
    return ergebnis;
}

// The project block of a page as the project list has the project.
JsonWert demoKostenProjekt(qint64 id)
{
    const std::optional<JsonObjekt> p = demoLaufendesProjekt(id);
    if (!p)
        return JsonWert::objekt({{"id", id}});
    static const std::map<QString, QString> labels{{"konzept", "Konzept"},     {"angebot", "Angebot"},
                                                   {"option", "Option"},       {"bestaetigt", "Bestätigt"},
                                                   {"kommissioniert", "Kommissioniert"}, {"unterwegs", "Unterwegs"},
                                                   {"zurueck", "Zurück"},      {"abgerechnet", "Abgerechnet"},
                                                   {"abgesagt", "Abgesagt"}};
    const QString status = (*p)["status"].toText();
    const auto label = labels.find(status);
    return JsonWert::objekt({{"id", id}, {"number", (*p)["number"]}, {"name", (*p)["name"]}, {"status", status},
                             {"status_label", label == labels.end() ? status : label->second},
                             {"nutzung_von", (*p)["usage_start"]}, {"nutzung_bis", (*p)["usage_end"]}});
}

// The page of another project with positions: its articles and revenue, no costs, to read only.
QByteArray demoKostenOhneKosten(qint64 id, const JsonWert &positionenStand)
{
    const JsonListe positionen = demoKostenPositionen(nullptr, positionenStand["positionen"].toList());
    return JsonWert::objekt({{"projekt", demoKostenProjekt(id)},
                             {"darf_bearbeiten", false},
                             {"ergebnis", demoKostenErgebnis(nullptr, parse::asDouble(positionenStand["summen"]["net"]).value_or(0), positionen)},
                             {"positionen", positionen},
                             {"lieferanten", JsonListe{}},
                             {"anfragen", JsonListe{}},
                             {"personal", JsonListe{}},
                             {"frei", JsonListe{}}})
        .alsJson();
}

// A bare page for a project without positions, as an older server sends it: the project block
// has only the id, so the breadcrumb shows the id in place of the number.
QByteArray leereSeite(qint64 id)
{
    return JsonWert::objekt({{"projekt", JsonWert::objekt({{"id", id}})}, {"darf_bearbeiten", true}}).alsJson();
}


// A German amount as typed ("1.200,50") as a number; empty or unreadable: null.
JsonWert demoBetrag(const JsonWert &text)
{
    QString t = parse::asText(text).value_or(QString()).trimmed();
    t.remove(u'.').replace(u',', u'.');
    bool ok = false;
    const double wert = t.toDouble(&ok);
    return ok ? JsonWert(wert) : JsonWert();
}

// Changes the entry `id` of the gala's list `liste` with `aendern`; whether there was one.
template<class F>
bool demoAendereEintrag(DemoKosten &k, const QString &liste, qint64 id, F aendern)
{
    JsonListe eintraege;
    bool gefunden = false;
    for (const JsonWert &eintrag : k.seite[liste].toList()) {
        JsonWert e = eintrag;
        if (parse::asInt(e["id"]) == id) {
            aendern(e);
            gefunden = true;
        }
        eintraege.append(e);
    }
    k.seite.setze(liste, eintraege);
    return gefunden;
}

// Changes the request `aid` of the gala with `aendern`; its firm's name, or none without it.
template<class F>
std::optional<QString> demoAendereAnfrage(DemoKosten &k, qint64 aid, F aendern)
{
    std::optional<QString> firma;
    demoAendereEintrag(k, QStringLiteral("anfragen"), aid, [&](JsonWert &a) {
        aendern(a);
        firma = parse::asText(a["supplier"]).value_or(QStringLiteral("den Lieferanten"));
    });
    return firma;
}


// Stores the typed sub-hire of one position as far as it reads: the quantity on the position (a
// quantity that does not read stays as it was), supplier and prices on the page.
void demoZumieteSpeichern(DemoKosten &k, qint64 posId, const JsonWert &werte)
{
    if (const std::optional<qint64> menge = parse::asInt(werte["qty"]))
        demoProjektZumietung(galaId, posId, *menge);
    JsonObjekt &e = k.einkauf[posId];
    const qint64 lieferant = parse::asInt(werte["supplier"]).value_or(0);
    if (lieferant > 0) {
        const JsonWert name = demoKostenLieferant(k, lieferant);
        e.setze(QStringLiteral("supplier_id"), lieferant);
        // A firm that is no longer a supplier keeps its stored name.
        if (!name.isNull())
            e.setze(QStringLiteral("supplier_name"), name);
    } else {
        e.setze(QStringLiteral("supplier_id"), JsonWert());
        e.setze(QStringLiteral("supplier_name"), JsonWert());
    }
    e.setze(QStringLiteral("purchase_day_rate"), demoBetrag(werte["rate"]));
    e.setze(QStringLiteral("purchase_total"), demoBetrag(werte["total"]));
}

// A cost line from what the form sent (JSON or the fields of an upload): the typed numbers read
// as far as they go, the amount worked out as the total, else quantity × days × rate.
void demoKostenZeileSetzen(JsonWert &z, const FakeServer::Anfrage &a)
{
    const auto feld = [&a](const char *name) -> JsonWert {
        const QString n = QString::fromLatin1(name);
        for (const FakeServer::Teil &t : a.teile) {
            if (t.name == n && t.dateiname.isEmpty())
                return QString::fromUtf8(t.daten);
        }
        return JsonWert::ausJson(a.body)[n];
    };
    z.setze(QStringLiteral("kind"), parse::asText(feld("kind")).value_or(QStringLiteral("sonstiges")));
    z.setze(QStringLiteral("title"), parse::asText(feld("title")).value_or(QString()));
    const qint64 lieferant = parse::asInt(feld("supplier_id")).value_or(0);
    z.setze(QStringLiteral("supplier_id"), lieferant > 0 ? JsonWert(lieferant) : JsonWert());
    const JsonWert menge = demoBetrag(feld("quantity"));
    const JsonWert tage = demoBetrag(feld("days"));
    const JsonWert satz = demoBetrag(feld("unit_cost"));
    const JsonWert gesamt = demoBetrag(feld("total"));
    z.setze(QStringLiteral("quantity"), menge);
    z.setze(QStringLiteral("days"), tage);
    z.setze(QStringLiteral("unit_cost"), satz);
    z.setze(QStringLiteral("total"), gesamt);
    z.setze(QStringLiteral("note"), feld("note"));
    const double betrag = gesamt.isNull() ? menge.toDouble() * tage.toDouble() * satz.toDouble() : gesamt.toDouble();
    z.setze(QStringLiteral("betrag"), betrag);
    for (const FakeServer::Teil &t : a.teile) {
        if (t.name == u"beleg" && !t.dateiname.isEmpty()) {
            z.setze(QStringLiteral("hat_beleg"), true);
            z.setze(QStringLiteral("beleg_name"), t.dateiname);
        }
    }
}

} // namespace

// The stored page; a request that runs through the network carries its request as the
// network's list shows it now.
JsonWert demoKostenSeite(const DemoKosten &k)
{
    JsonWert seite = k.seite;
    const JsonWert stand = demoProjektPositionen(galaId).value_or(JsonWert::objekt());
    const JsonListe positionen = demoKostenPositionen(&k, stand["positionen"].toList());
    seite.setze(QStringLiteral("projekt"), demoKostenProjekt(galaId));
    seite.setze(QStringLiteral("positionen"), positionen);
    seite.setze(QStringLiteral("ergebnis"), demoKostenErgebnis(&k, parse::asDouble(stand["summen"]["net"]).value_or(0), positionen));
    JsonListe anfragen;
    for (const JsonWert &eintrag : k.seite["anfragen"].toList()) {
        JsonWert a = eintrag;
        if (const auto netz = a["netz"].isMap() ? demoNetzAnfrage(a["netz"]["id"].toInt()) : std::nullopt)
            a.setze(QStringLiteral("netz"), *netz);
        anfragen.append(a);
    }
    seite.setze(QStringLiteral("anfragen"), anfragen);
    return seite;
}

FakeServer::Antwort demoKostenAntwort(const DemoKosten &k, const QStringList &meldungen, const char *folge,
                                      JsonWert folgeWert)
{
    JsonWert antwort = demoKostenSeite(k);
    JsonListe liste;
    for (const QString &meldung : meldungen)
        liste.append(JsonWert::objekt({{"typ", "ok"}, {"text", meldung}}));
    antwort.setze(QStringLiteral("meldungen"), liste);
    if (folge)
        antwort.setze(QString::fromLatin1(folge), folgeWert);
    return FakeServer::Antwort::json(antwort.alsJson());
}

FakeServer::Antwort demoKostenAntwort(const DemoKosten &k, const QString &meldung, const char *folge, JsonWert folgeWert)
{
    return demoKostenAntwort(k, QStringList{meldung}, folge, std::move(folgeWert));
}

JsonWert demoKostenLieferant(const DemoKosten &k, qint64 id)
{
    for (const JsonWert &l : k.seite["lieferanten"].toList()) {
        if (parse::asInt(l["id"]) == id)
            return l["name"];
    }
    return {};
}

namespace {

// The repeat question about the chain hoists: one firm whose request still runs, one without an
// earlier request.
JsonWert demoKostenRueckfrage()
{
    const JsonWert frueher = JsonWert::objekt({{"id", 9002}, {"title", "Kettenzug 500 kg"}, {"quantity", 4},
                                               {"recipients", "huber@buehnenbau-sued.example"},
                                               {"requested_at", demoVerlegt(u"2026-02-21")}, {"reminded_at", demoVerlegt(u"2026-02-25")}});
    return JsonWert::objekt(
        {{"daten", JsonWert::objekt({{"title", "Kettenzug 500 kg"}, {"quantity", 5}, {"note", ""}})},
         {"hinweis", "Diese Position ist schon bei zwei Firmen angefragt."},
         {"schon", JsonWert::liste({JsonWert::objekt({{"rid", 9002}, {"firma", "Bühnenbau Süd"}, {"dazu", true},
                                                      {"mails", JsonWert::liste({"huber@buehnenbau-sued.example"})},
                                                      {"anfrage", frueher}}),
                                    JsonWert::objekt({{"rid", 9004}, {"firma", "Rigging Nord GmbH"},
                                                      {"mails", JsonWert::liste({"info@rigging-nord.example"})}})})}});
}

// The order after an award: the firm's general address and two contacts (the one asked in
// other letter case), two competitors to cancel, a part delivery and no price yet.
JsonWert demoAuftrag(const JsonWert &anfrage)
{
    QString gefragt = anfrage["recipients"].toText();
    gefragt = gefragt.left(1).toUpper() + gefragt.mid(1);
    return JsonWert::objekt(
        {{"anfrage", anfrage},
         {"lieferant", JsonWert::objekt({{"company", anfrage["supplier"]}, {"email", anfrage["supplier_mail"]}})},
         {"menge", parse::asInt(anfrage["offered_qty"]).value_or(parse::asInt(anfrage["quantity"]).value_or(0))},
         {"kontakte", JsonWert::liste({JsonWert::objekt({{"id", 8021}, {"name", "Petra Huber"},
                                                         {"email", "huber@buehnenbau-sued.example"}, {"position", "Vermietung"}}),
                                       JsonWert::objekt({{"id", 8022}, {"name", "Tom Kranz"},
                                                         {"email", "t.kranz@buehnenbau-sued.example"}, {"position", "Lager"}})})},
         {"gewaehlt", JsonWert::liste({gefragt})},
         {"betreff", "Bestellung Frühjahrsgala Stadtwerke"},
         {"text", "Hallo Frau Huber,\n\nhiermit bestellen wir wie angeboten. Die Bestellung liegt als PDF bei.\n\nViele Grüße"},
         {"hat_vorlage", true},
         {"abgesagt", JsonWert::liste({JsonWert::objekt({{"rid", 9004}, {"firma", "Rigging Nord GmbH"},
                                                         {"mails", JsonWert::liste({"info@rigging-nord.example"})}}),
                                       JsonWert::objekt({{"rid", 9003}, {"firma", "Licht & Ton Verleih"},
                                                         {"mails", JsonWert::liste({"info@licht-ton.example"})}})})},
         {"preis", "noch offen"},
         {"anmietung", demoSpanneText(u"2026-03-18", u"2026-03-22")},
         {"einsatzort", "Kongresshalle am Zoo, Leipzig"},
         {"luecke", JsonWert::objekt({{"gedeckt", 3}, {"gesamt", 5}})}});
}

std::weak_ptr<DemoKosten> &laufendeKosten()
{
    static std::weak_ptr<DemoKosten> k;
    return k;
}

// The pieces of a gala position hired now (to keep it as it is while its offer changes).
qint64 demoZumieteMenge(qint64 posId)
{
    for (const JsonWert &z : demoProjektPositionen(galaId).value_or(JsonWert())["positionen"].toList()) {
        if (parse::asInt(z["id"]) == posId)
            return parse::asInt(z["subhire_qty"]).value_or(0);
    }
    return 0;
}

void demoKostenRouten(FakeServer &server)
{
    auto k = std::make_shared<DemoKosten>();
    k->seite = JsonWert::ausJson(demoTageIn(QByteArray(galaKosten)));
    demoEinkaufAnfang(*k);
    laufendeKosten() = k;
    server.route("GET", "/api/v1/projekte/{id}/kosten", [k](const FakeServer::Anfrage &a) {
        const qint64 id = parse::asInt(JsonWert(a.platzhalter.value(0))).value_or(0);
        if (id == galaId)
            return FakeServer::Antwort::json(demoKostenSeite(*k).alsJson());
        const std::optional<JsonWert> stand = demoProjektPositionen(id);
        if (stand && !(*stand)["positionen"].toList().isEmpty())
            return FakeServer::Antwort::json(demoKostenOhneKosten(id, *stand));
        return FakeServer::Antwort::json(leereSeite(id));
    });
    server.route("POST", "/api/v1/projekte/1014/zumiete/{aid}", [k](const FakeServer::Anfrage &a) {
        const JsonWert koerper = JsonWert::ausJson(a.body);
        const auto firma = demoAendereAnfrage(*k, a.platzhalter.at(0).toLongLong(), [&koerper](JsonWert &anfrage) {
            anfrage.setze(QStringLiteral("day_rate"), demoBetrag(koerper["day_rate"]));
            anfrage.setze(QStringLiteral("total"), demoBetrag(koerper["total"]));
        });
        return firma ? demoKostenAntwort(*k, QStringLiteral("Preise gespeichert."))
                     : FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
    });
    server.route("POST", "/api/v1/projekte/1014/zumiete/{aid}/entscheiden", [k](const FakeServer::Anfrage &a) {
        const QString was = parse::asText(JsonWert::ausJson(a.body)["was"]).value_or(QString());
        JsonWert bestaetigt;
        const QString nummer = QStringLiteral("B-2026-%1").arg(++k->bestellungen);
        const auto firma = demoAendereAnfrage(*k, a.platzhalter.at(0).toLongLong(), [&](JsonWert &anfrage) {
            if (was == u"bestaetigt") {
                anfrage.setze(QStringLiteral("status"), "bestaetigt");
                anfrage.setze(QStringLiteral("status_label"), "Bestätigt");
                anfrage.setze(QStringLiteral("order_number"), nummer);
                bestaetigt = anfrage;
            } else {
                anfrage.setze(QStringLiteral("status"), "zurueckgezogen");
                anfrage.setze(QStringLiteral("status_label"), "Zurückgezogen");
                anfrage.setze(QStringLiteral("abgeschlossen"), true);
            }
        });
        if (!firma)
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        if (was == u"bestaetigt")
            return demoKostenAntwort(*k, QStringLiteral("Zuschlag an ") + *firma + u'.', "auftrag", demoAuftrag(bestaetigt));
        return demoKostenAntwort(*k, QStringLiteral("Anfrage zurückgezogen."));
    });
    // The order mail: the request's order counts as sent; one message for it, one for the
    // cancellations.
    server.route("POST", "/api/v1/projekte/1014/zumiete/{aid}/bestellung", [k](const FakeServer::Anfrage &a) {
        const QString heute = demoHeute().toString(Qt::ISODate);
        const auto firma = demoAendereAnfrage(*k, a.platzhalter.at(0).toLongLong(),
                                              [&heute](JsonWert &anfrage) { anfrage.setze(QStringLiteral("order_sent_at"), heute); });
        if (!firma)
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        QStringList meldungen{QStringLiteral("Bestellung an ") + *firma + QStringLiteral(" verschickt.")};
        const qsizetype absagen = JsonWert::ausJson(a.body)["absage"].toMap().size();
        if (absagen > 0)
            meldungen.append(QStringLiteral("%1 Absage(n) verschickt.").arg(absagen));
        return demoKostenAntwort(*k, meldungen);
    });
    server.route("POST", "/api/v1/projekte/1014/zumiete/{aid}/nachfassen", [k](const FakeServer::Anfrage &a) {
        const QString heute = demoHeute().toString(Qt::ISODate);
        const auto firma = demoAendereAnfrage(*k, a.platzhalter.at(0).toLongLong(),
                                              [&heute](JsonWert &anfrage) { anfrage.setze(QStringLiteral("reminded_at"), heute); });
        if (!firma)
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        if (std::exchange(k->nochmal, false))
            return demoKostenAntwort(*k, QStringLiteral("Erinnerung verschickt."), "nochmal", demoKostenRueckfrage());
        return demoKostenAntwort(*k, QStringLiteral("Erinnerung an ") + *firma + QStringLiteral(" verschickt."));
    });
    server.route("POST", "/api/v1/projekte/1014/zumiete/{aid}/angebot", [k](const FakeServer::Anfrage &a) {
        const QString name = a.teile.isEmpty() ? QStringLiteral("Angebot.pdf") : a.teile.first().dateiname;
        const auto firma = demoAendereAnfrage(*k, a.platzhalter.at(0).toLongLong(), [&name](JsonWert &anfrage) {
            anfrage.setze(QStringLiteral("hat_angebot"), true);
            anfrage.setze(QStringLiteral("offer_name"), name);
            anfrage.setze(QStringLiteral("read_total"), 412.5);
            anfrage.setze(QStringLiteral("read_note"), "Gesamtsumme aus dem Angebot gelesen.");
        });
        return firma ? demoKostenAntwort(*k, QStringLiteral("Angebot abgelegt, Summe gelesen."))
                     : FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
    });
    server.route("POST", "/api/v1/projekte/1014/zumiete/{aid}/uebernehmen", [k](const FakeServer::Anfrage &a) {
        const auto firma = demoAendereAnfrage(*k, a.platzhalter.at(0).toLongLong(),
                                              [](JsonWert &anfrage) { anfrage.setze(QStringLiteral("total"), anfrage["read_total"]); });
        return firma ? demoKostenAntwort(*k, QStringLiteral("Gelesene Summe als Gesamt eingetragen."))
                     : FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
    });
    server.route("POST", "/api/v1/projekte/1014/zumiete/nochmal", [k](const FakeServer::Anfrage &a) {
        int n = 0;
        for (const auto &[rid, wahl] : JsonWert::ausJson(a.body)["wahl"].toMap())
            n += wahl.toText() != u"nichts";
        return demoKostenAntwort(*k, QStringLiteral("%1 Mail(s) verschickt.").arg(n));
    });
    server.route("GET", "/api/v1/projekte/1014/zumiete/{aid}/angebot", [](const FakeServer::Anfrage &a) {
        return FakeServer::Antwort::daten(demoPdf(QStringLiteral("Angebot"), {QStringLiteral("Angebot des Lieferanten zur Anfrage ") + a.platzhalter.at(0)}), "application/pdf");
    });
    server.route("GET", "/api/v1/projekte/1014/zumiete/{aid}/bestellung.pdf", [](const FakeServer::Anfrage &a) {
        return FakeServer::Antwort::daten(demoPdf(QStringLiteral("Bestellung"), {QStringLiteral("Bestellung zur Anfrage ") + a.platzhalter.at(0)}),
                                          "application/pdf");
    });
    server.route("POST", "/api/v1/projekte/1014/kosten/zumiete", [k](const FakeServer::Anfrage &a) {
        if (std::exchange(k->zumieteAblehnen, false))
            return FakeServer::Antwort::fehler(422, QStringLiteral("validation"),
                                               {QStringLiteral("«davon zu» bei Kettenzug 500 kg ist mehr als die Menge."),
                                                QStringLiteral("Bitte einen Lieferanten wählen.")});
        for (const auto &[id, werte] : JsonWert::ausJson(a.body)["zum"].toMap())
            demoZumieteSpeichern(*k, id.toLongLong(), werte);
        return demoKostenAntwort(*k, QStringLiteral("Zumietung gespeichert."));
    });
    server.route("POST", "/api/v1/projekte/1014/kosten/pos/{pos}/beleg", [k](const FakeServer::Anfrage &a) {
        const QString name = a.teile.isEmpty() ? QStringLiteral("Angebot.pdf") : a.teile.first().dateiname;
        const qint64 posId = a.platzhalter.at(0).toLongLong();
        const bool da = demoProjektZumietung(galaId, posId, demoZumieteMenge(posId));
        if (da) {
            k->einkauf[posId].setze(QStringLiteral("hat_angebot"), true);
            k->einkauf[posId].setze(QStringLiteral("offer_name"), name);
        }
        return da ? demoKostenAntwort(*k, QStringLiteral("Angebot abgelegt."))
                  : FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
    });
    server.route("POST", "/api/v1/projekte/1014/kosten/pos/{pos}/beleg/weg", [k](const FakeServer::Anfrage &a) {
        const qint64 posId = a.platzhalter.at(0).toLongLong();
        const bool da = demoProjektZumietung(galaId, posId, demoZumieteMenge(posId));
        if (da) {
            k->einkauf[posId].setze(QStringLiteral("hat_angebot"), false);
            k->einkauf[posId].setze(QStringLiteral("offer_name"), JsonWert());
        }
        return da ? demoKostenAntwort(*k, QStringLiteral("Angebot entfernt."))
                  : FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
    });
    server.route("GET", "/api/v1/projekte/1014/kosten/pos/{pos}/beleg", [](const FakeServer::Anfrage &a) {
        return FakeServer::Antwort::daten(demoPdf(QStringLiteral("Angebot"), {QStringLiteral("Angebot des Vermieters zur Position ") + a.platzhalter.at(0)}),
                                          "application/pdf");
    });
    server.route("POST", "/api/v1/projekte/1014/kosten/zeile", [k](const FakeServer::Anfrage &a) {
        if (std::exchange(k->kostenAblehnen, false))
            return FakeServer::Antwort::fehler(422, QStringLiteral("validation"),
                                               {QStringLiteral("Bitte eine Bezeichnung eintragen."),
                                                QStringLiteral("«Satz» ist keine Zahl.")});
        JsonWert zeile = JsonWert::objekt({{"id", ++k->naechsteZeile}});
        demoKostenZeileSetzen(zeile, a);
        JsonListe frei = k->seite["frei"].toList();
        frei.append(zeile);
        k->seite.setze(QStringLiteral("frei"), frei);
        return demoKostenAntwort(*k, QStringLiteral("Kostenzeile angelegt."));
    });
    server.route("POST", "/api/v1/projekte/1014/kosten/zeile/{zid}", [k](const FakeServer::Anfrage &a) {
        const bool da = demoAendereEintrag(*k, QStringLiteral("frei"), a.platzhalter.at(0).toLongLong(),
                                           [&a](JsonWert &z) { demoKostenZeileSetzen(z, a); });
        if (!da)
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        return demoKostenAntwort(*k, QStringLiteral("Kostenzeile gespeichert."));
    });
    server.route("POST", "/api/v1/projekte/1014/kosten/zeile/{zid}/weg", [k](const FakeServer::Anfrage &a) {
        const qint64 zid = a.platzhalter.at(0).toLongLong();
        JsonListe frei;
        for (const JsonWert &z : k->seite["frei"].toList()) {
            if (parse::asInt(z["id"]) != zid)
                frei.append(z);
        }
        k->seite.setze(QStringLiteral("frei"), frei);
        return demoKostenAntwort(*k, QStringLiteral("Kostenzeile gelöscht."));
    });
    server.route("GET", "/api/v1/projekte/1014/kosten/zeile/{zid}/beleg", [](const FakeServer::Anfrage &a) {
        return FakeServer::Antwort::daten(demoPdf(QStringLiteral("Beleg"), {QStringLiteral("Beleg zur Kostenzeile ") + a.platzhalter.at(0)}),
                                          "application/pdf");
    });
    server.route("POST", "/api/v1/demo/kosten/zeile-ablehnen", [k](const FakeServer::Anfrage &) {
        k->kostenAblehnen = true;
        return FakeServer::Antwort::leer();
    });
    // The demo's switches: the next reminder answers the repeat question, the next sub-hire save
    // is refused, the next new cost line is refused. Not routes of the firm's server.
    server.route("POST", "/api/v1/demo/kosten/zumiete-ablehnen", [k](const FakeServer::Anfrage &) {
        k->zumieteAblehnen = true;
        return FakeServer::Antwort::leer();
    });
    server.route("POST", "/api/v1/demo/kosten/nochmal", [k](const FakeServer::Anfrage &) {
        k->nochmal = true;
        return FakeServer::Antwort::leer();
    });
    demoKostenAnfragenRouten(server, k);
}

} // namespace

QUORVEL_DEMO_ROUTEN(demoKostenRouten)

double demoKostenVon(qint64 projektId, const QList<JsonObjekt> &zeilen)
{
    const std::shared_ptr<DemoKosten> k = laufendeKosten().lock();
    if (projektId != galaId || !k)
        return 0;
    JsonListe liste;
    for (const JsonObjekt &z : zeilen)
        liste.append(z);
    return parse::asDouble(demoKostenErgebnis(k.get(), 0, demoKostenPositionen(k.get(), liste))["kosten"]).value_or(0);
}

} // namespace quorvel::test
