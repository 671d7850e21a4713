// The gala's supplier requests by mail: "/zumiete/anfragen" makes one open request per chosen
// firm (to the chosen contacts, else the general address) and says so per firm; the batch request
// "/zumiete/aus-positionen" asks the supplier stored with each ticked line's article, and the last
// of several lines has none. A repetition under the same key answers as the first time and sends
// nothing more. The demo's switches: after "/demo/kosten/anfrage-nochmal" new requests to a firm
// already asked answer the repeat question about it; after "/demo/kosten/antwort-verlieren" the
// next request is done but answered as still at work ("in_arbeit"), so that the retry question
// shows. (A dropped connection would not show it: Qt sends a request again once by itself, and
// the repetition gets the first answer.)
#include "demo_kosten.h"
#include "demo_zeit.h"
#include "demorouten.h"

#include "core/parse.h"

#include <QDate>

namespace quorvel::test {

namespace {

// The general address of a gala supplier.
QString demoAnfrageAdresse(qint64 lieferant)
{
    switch (lieferant) {
    case 801:
        return QStringLiteral("info@rigging-nord.example");
    case 802:
        return QStringLiteral("info@buehnenbau-sued.example");
    default:
        return QStringLiteral("info@licht-ton.example");
    }
}

// The addresses and names of the chosen contacts of a firm (0: its general address).
std::pair<QStringList, QStringList> demoAnfrageEmpfaenger(const DemoKosten &k, qint64 lieferant, const JsonWert &ids)
{
    QStringList mails;
    QStringList namen;
    for (const JsonWert &id : ids.toList()) {
        const qint64 kid = parse::asInt(id).value_or(-1);
        if (kid == 0)
            mails.append(demoAnfrageAdresse(lieferant));
        for (const JsonWert &l : k.seite["lieferanten"].toList()) {
            if (parse::asInt(l["id"]) != lieferant)
                continue;
            for (const JsonWert &kontakt : l["kontakte"].toList()) {
                if (parse::asInt(kontakt["id"]) == kid) {
                    mails.append(kontakt["email"].toText());
                    namen.append(kontakt["name"].toText());
                }
            }
        }
    }
    if (mails.isEmpty())
        mails.append(demoAnfrageAdresse(lieferant));
    return {mails, namen};
}

// The latest request to that firm, or null.
JsonWert demoAnfrageAn(const DemoKosten &k, const QString &firma)
{
    JsonWert gefunden;
    for (const JsonWert &a : k.seite["anfragen"].toList()) {
        if (a["supplier"].toText() == firma && !a["netz"].isMap())
            gefunden = a;
    }
    return gefunden;
}

// A new open request to a firm.
void demoAnfrageAnlegen(DemoKosten &k, qint64 lieferant, const QString &firma, const JsonWert &koerper)
{
    const auto [mails, namen] = demoAnfrageEmpfaenger(k, lieferant, koerper["kontakt"][QString::number(lieferant)]);
    JsonWert anfrage = JsonWert::objekt({{"id", ++k.naechsteAnfrage},
                                         {"supplier", firma},
                                         {"supplier_mail", demoAnfrageAdresse(lieferant)},
                                         {"recipients", mails.join(QStringLiteral(", "))},
                                         {"title", koerper["title"]},
                                         {"quantity", parse::asInt(koerper["quantity"]).value_or(1)},
                                         {"status", "offen"},
                                         {"status_label", "Angefragt"},
                                         {"requested_at", demoHeute().toString(Qt::ISODate)}});
    if (!namen.isEmpty())
        anfrage.setze(QStringLiteral("recipient_names"), namen.join(QStringLiteral(", ")));
    JsonListe anfragen = k.seite["anfragen"].toList();
    anfragen.append(anfrage);
    k.seite.setze(QStringLiteral("anfragen"), anfragen);
    k.seite.setze(QStringLiteral("offene_anfragen"), parse::asInt(k.seite["offene_anfragen"]).value_or(0) + 1);
}

// The repeat question about firms already asked, with the new wording.
JsonWert demoAnfrageRueckfrage(const JsonWert &koerper, const JsonListe &schon)
{
    return JsonWert::objekt({{"daten", JsonWert::objekt({{"title", koerper["title"]},
                                                         {"quantity", parse::asInt(koerper["quantity"]).value_or(1)},
                                                         {"note", koerper["note"]}})},
                             {"hinweis", "Es geht keine zweite Anfrage an dieselbe Firma – entscheidet je Firma."},
                             {"schon", schon}});
}

FakeServer::Antwort demoAnfragenSchicken(DemoKosten &k, const JsonWert &koerper)
{
    QStringList meldungen;
    JsonListe schon;
    for (const JsonWert &id : koerper["supplier"].toList()) {
        const qint64 lieferant = parse::asInt(id).value_or(0);
        const JsonWert name = demoKostenLieferant(k, lieferant);
        if (name.isNull())
            continue;
        const JsonWert frueher = demoAnfrageAn(k, name.toText());
        if (k.anfrageNochmal && frueher.isMap()) {
            const QStringList mails{frueher["recipients"].toText()};
            schon.append(JsonWert::objekt({{"rid", frueher["id"]},
                                           {"firma", name},
                                           {"dazu", frueher["status"].toText() == u"offen"},
                                           {"mails", JsonWert::liste({mails.first()})},
                                           {"anfrage", frueher}}));
            continue;
        }
        demoAnfrageAnlegen(k, lieferant, name.toText(), koerper);
        meldungen.append(QStringLiteral("Anfrage an ") + name.toText() + QStringLiteral(" verschickt."));
    }
    if (meldungen.isEmpty() && schon.isEmpty())
        meldungen.append(QStringLiteral("Keine Firma gewählt – es ging keine Anfrage raus."));
    if (!schon.isEmpty()) {
        k.anfrageNochmal = false;
        return demoKostenAntwort(k, meldungen, "nochmal", demoAnfrageRueckfrage(koerper, schon));
    }
    return demoKostenAntwort(k, meldungen);
}

// Each line asks the next supplier in turn; the last of several lines has none.
FakeServer::Antwort demoAusPositionen(DemoKosten &k, const JsonWert &koerper)
{
    const JsonListe firmen = k.seite["lieferanten"].toList();
    const auto zeilen = koerper["frage"].toMap();
    QStringList meldungen;
    int i = 0;
    for (const auto &[id, _] : zeilen) {
        if (zeilen.size() > 1 && i == int(zeilen.size()) - 1) {
            meldungen.append(QStringLiteral("Zeile ") + id
                             + QStringLiteral(": Am Artikel ist kein Lieferant hinterlegt – dafür ging keine Anfrage raus."));
            break;
        }
        const JsonWert &firma = firmen[i % firmen.size()];
        const qint64 lieferant = parse::asInt(firma["id"]).value_or(0);
        const JsonWert titel = JsonWert::objekt({{"title", QStringLiteral("Zumietung zu Zeile ") + id}, {"quantity", 1}});
        demoAnfrageAnlegen(k, lieferant, firma["name"].toText(), titel);
        meldungen.append(QStringLiteral("Zeile ") + id + QStringLiteral(": Anfrage an ") + firma["name"].toText()
                         + QStringLiteral(" verschickt."));
        ++i;
    }
    return demoKostenAntwort(k, meldungen);
}

// A keyed request runs once: a repetition gets the first answer. With the switch on, the work is
// done but the first answer says it is still running.
template<class F>
FakeServer::Antwort demoEinmal(DemoKosten &k, const FakeServer::Anfrage &a, F tun)
{
    const QString schluessel = QString::fromUtf8(a.header("Idempotency-Key"));
    if (!schluessel.isEmpty() && k.erledigt.contains(schluessel))
        return FakeServer::Antwort::json(k.erledigt.value(schluessel));
    const FakeServer::Antwort antwort = tun(JsonWert::ausJson(a.body));
    if (!schluessel.isEmpty())
        k.erledigt.insert(schluessel, antwort.body);
    if (std::exchange(k.antwortVerlieren, false))
        return FakeServer::Antwort::fehler(409, QStringLiteral("in_arbeit"));
    return antwort;
}

} // namespace

void demoKostenAnfragenRouten(FakeServer &server, std::shared_ptr<DemoKosten> k)
{
    server.route("POST", "/api/v1/projekte/1014/zumiete/anfragen", [k](const FakeServer::Anfrage &a) {
        return demoEinmal(*k, a, [k](const JsonWert &koerper) { return demoAnfragenSchicken(*k, koerper); });
    });
    server.route("POST", "/api/v1/projekte/1014/zumiete/aus-positionen", [k](const FakeServer::Anfrage &a) {
        return demoEinmal(*k, a, [k](const JsonWert &koerper) { return demoAusPositionen(*k, koerper); });
    });
    // The demo's switches; not routes of the firm's server.
    server.route("POST", "/api/v1/demo/kosten/anfrage-nochmal", [k](const FakeServer::Anfrage &) {
        k->anfrageNochmal = true;
        return FakeServer::Antwort::leer();
    });
    server.route("POST", "/api/v1/demo/kosten/antwort-verlieren", [k](const FakeServer::Anfrage &) {
        k->antwortVerlieren = true;
        return FakeServer::Antwort::leer();
    });
}

} // namespace quorvel::test
