// The cost page of the demo's spring gala (P-2026-014): article positions of which some are
// sub-hired, three suppliers with their contact persons, requests in every state, booked crew,
// the kinds of further costs, mail templates and the result; served on "/projekte/{id}/kosten"
// and kept in memory for the run. Every other project has a bare cost page.
#include "demorouten.h"

#include "core/json/jsonwert.h"
#include "core/parse.h"

#include <QByteArray>

#include <memory>

namespace quorvel::test {

namespace {

constexpr qint64 galaId = 1014;

const char *const galaKosten = R"({
"projekt":{"id":1014,"number":"P-2026-014","name":"Frühjahrsgala Stadtwerke","status":"bestaetigt",
  "status_label":"Bestätigt","nutzung_von":"2026-03-19","nutzung_bis":"2026-03-21"},
"darf_bearbeiten":true,"max_upload":"20 MB",
"ergebnis":{"umsatz":38420.5,"kosten":6138,"db":32282.5,"prozent":84.02,
  "nach_art":[{"art":"zumietung","betrag":2480,"label":"Zumietung"},{"art":"personal","betrag":3010,"label":"Personal"},
              {"art":"transport","betrag":648,"label":"Transport"}]},
"positionen":[
  {"id":3101,"name":"Truss F34, 3 m","quantity":12,"factor":"1,7","subhire_qty":6,"purchase_day_rate":18,
   "purchase_total":183.6,"supplier_id":801,"supplier_name":"Rigging Nord GmbH","hat_angebot":true,
   "offer_name":"Angebot-RN-2231.pdf","kosten":183.6},
  {"id":3102,"name":"Kettenzug 500 kg","quantity":8,"factor":"1,7","subhire_qty":4,"supplier_id":802,
   "supplier_name":"Bühnenbau Süd","kosten":0},
  {"id":3103,"name":"Moving Head Spot 350","quantity":16,"factor":"1,7","subhire_qty":0},
  {"id":3104,"name":"LED-Wand 3,5 mm, 6 × 3 m","quantity":1,"factor":"1,7","subhire_qty":1,"purchase_total":1850,
   "supplier_id":803,"supplier_name":"Licht & Ton Verleih","kosten":1850}],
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
   "reply":"Passt, liefern wir am 18.03. ab 14 Uhr.","day_rate":18,"total":183.6,"hat_angebot":true,
   "offer_name":"Angebot-RN-2231.pdf","read_total":183.6,"read_note":"Gesamtsumme aus dem Angebot gelesen.",
   "requested_at":"2026-02-20","order_number":"B-2026-7","order_sent_at":"2026-02-24",
   "preis":{"prozent":3,"netto":178.09}},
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
   "status_label":"Netzanfrage","netz":{"id":77,"status":"angefragt","status_label":"Angefragt","menge":4}}],
"offene_anfragen":2,
"personal":[
  {"id":601,"name":"Tontechnik FOH","who":"Jana Albers","rate":420,"days":3,"total":1260},
  {"id":602,"name":"Lichttechnik","who":"Ole Brandt","rate":350,"days":"2,5","total":875},
  {"id":603,"name":"Rigging","who":"Extern: Höhenarbeit Leipzig","rate":350,"days":2.5,"total":875}],
"frei":[
  {"id":701,"kind":"transport","title":"LKW 7,5 t, zwei Touren","quantity":2,"days":1,"unit_cost":324,"betrag":648,
   "kind_label":"Transport"}],
"arten":[{"wert":"transport","text":"Transport"},{"wert":"hotel","text":"Hotel"},{"wert":"verpflegung","text":"Verpflegung"},
         {"wert":"sonstiges","text":"Sonstiges"}],
"vorlagen":[{"id":1,"name":"Anfrage kurz","is_default":false},{"id":2,"name":"Anfrage mit Zeitraum","is_default":true}]
})";

// A bare page for a project without costs, as an older server sends it: the project block has
// only the id, so the breadcrumb shows the id in place of the number.
QByteArray leereSeite(qint64 id)
{
    return JsonWert::objekt({{"projekt", JsonWert::objekt({{"id", id}})}, {"darf_bearbeiten", true}}).alsJson();
}

void demoKostenRouten(FakeServer &server)
{
    auto gala = std::make_shared<JsonWert>(JsonWert::ausJson(QByteArray(galaKosten)));
    server.route("GET", "/api/v1/projekte/{id}/kosten", [gala](const FakeServer::Anfrage &a) {
        const qint64 id = parse::asInt(JsonWert(a.platzhalter.value(0))).value_or(0);
        if (id == galaId)
            return FakeServer::Antwort::json(gala->alsJson());
        return FakeServer::Antwort::json(leereSeite(id));
    });
}

} // namespace

QUORVEL_DEMO_ROUTEN(demoKostenRouten)

} // namespace quorvel::test
