// The partner network's requests in the demo: three requests of partners to the firm (one
// waiting for an answer, one with a wished change that collides with two awards, one whose
// confirmation did not reach the partner) and two of the firm's own (one with a numbered offer
// on a web address, the gala's radio links with a draft offer whose address has no scheme).
// The gala's radio links offer an award (with a question) and a wished change (with fields).
// Every action moves the stored request on and answers the message, the list of its side and
// the open count; placing a request adds one of the firm's own. The preparation of a new request
// asks for a project until one is given. After the switch POST "/demo/netz/vergeben" the next
// action is refused as already taken.
#include "demo_netz.h"
#include "demo_zeit.h"
#include "demorouten.h"

#include "core/parse.h"

#include <QDate>
#include <QMap>

#include <memory>

namespace quorvel::test {

namespace {

// Keeps a small set of rental requests in memory and plays the server that moves them from state
// to state. The seed text is parsed once into demoNetzStand(), which every handler shares and
// which lasts as long as the process. An action passes through demoHandeln(): demoFolge() names
// the next state or refuses, the request's data is adjusted, and the side's list is built afresh.
// Wording and offered actions are not stored but derived from the state by demoZustand() whenever
// a row is built. Each action offered there needs its entry in demoFolge(), or choosing it is
// answered with a 409.
struct DemoNetzAnfrage
{
    JsonObjekt daten; // what stays: partner, article, period, project, offer, prices
    // The state that counts. daten still contains the one from the seed, which goes stale after
    // the first action and is overwritten when demoZeile() builds the row.
    QString zustand;
};

struct DemoNetzAnfragen
{
    QMap<qint64, DemoNetzAnfrage> anfragen; // by id, in the list's order
    // Starts above the seed's 77 and 78, so a placed request sorts behind them in its list. An id
    // must not meet a seeded one, because inserting it would replace that request.
    qint64 naechste = 90;
    bool vergeben = false; // the next action is refused
};

// Each record needs id, rolle and zustand, which the code below reads to file and show it. Ids
// must be unique, since a second record with the same one would replace the first. Optional parts
// such as price, project, offer and error are left out where a request has none.
const char *const demoNetzStart = R"([
{"id":501,"rolle":"rein","nr":"N-2026-0501","partner_name":"Meier Veranstaltungstechnik","partner_ort":"Kassel",
 "name":"Moving Head Robe Spiider","menge":4,"zeitraum":"12.–14.06.2026","referenz":"Sommerfest Kassel",
 "bemerkung":"Bitte mit Flightcase.","verfuegbar":{"farbe":"ok","text":"4 von 6 frei im Zeitraum"},
 "zustand":"angefragt"},
{"id":502,"rolle":"rein","nr":"N-2026-0502","partner_name":"Nord Event GmbH","partner_ort":"Hamburg",
 "name":"Kettenzug 500 kg","menge":4,"zugesagt_menge":4,"zeitraum":"18.–22.03.2026","preis":"22,50 €",
 "summe":"450,00 €","projekt":{"id":1014,"nummer":"P-2026-014","name":"Frühjahrsgala Stadtwerke"},
 "aenderung":{"menge":6,"zeitraum":"17.–22.03.2026","von":"2026-03-17","bis":"2026-03-22",
   "bemerkung":"Der Aufbau braucht einen Tag mehr.","konflikt":["P-2026-031","","P-2026-033"]},
 "zustand":"aenderung"},
{"id":503,"rolle":"rein","nr":"N-2026-0503","partner_name":"Bühnenservice Leipzig","name":"LED-Wand 3,9 mm",
 "menge":12,"zeitraum":"18.–22.03.2026","preis":"38,00 €","summe":"2.280,00 €",
 "projekt":{"id":1014,"nummer":"P-2026-014","name":"Frühjahrsgala Stadtwerke"},
 "fehler":"Die Bestätigung kam beim Partner nicht an (Zeitüberschreitung).","zustand":"bestaetigt"},
{"id":77,"rolle":"raus","nr":"N-2026-0077","partner_name":"Verleih Partner Ost","partner_ort":"Dresden",
 "name":"Funkstrecke Shure ULX-D","menge":4,"zugesagt_menge":3,"zeitraum":"18.–22.03.2026","referenz":"P-2026-014",
 "preis":"45,00 €","summe":"675,00 €","projekt":{"id":1014,"nummer":"P-2026-014","name":"Frühjahrsgala Stadtwerke"},
 "angebot":{"url":"www.partner-ost.example/angebote/entwurf-77"},"zustand":"zugesagt"},
{"id":78,"rolle":"raus","nr":"N-2026-0078","partner_name":"Licht & Ton Nord","partner_ort":"Hamburg",
 "name":"Nebelmaschine Look Unique 2.1","menge":2,"zeitraum":"18.–22.03.2026","preis":"19,00 €","summe":"190,00 €",
 "projekt":{"id":1014,"nummer":"P-2026-014","name":"Frühjahrsgala Stadtwerke"},
 "angebot":{"nr":"A-2026-118","art":"nummer","url":"https://licht-ton-nord.example/angebote/A-2026-118"},
 "zustand":"zugeschlagen"}
])";

// Returns a reference to the one shared store, so handlers change it in place. Callers that mean
// to change it must bind a reference, as a copy would lose the change.
DemoNetzAnfragen &demoNetzStand()
{
    static DemoNetzAnfragen s = [] {
        DemoNetzAnfragen n;
        for (const JsonWert &a : JsonWert::ausJson(demoTageIn(demoNetzStart)).toList())
            n.anfragen.insert(a["id"].toInt(), {a.toMap(), a["zustand"].toText()});
        return n;
    }();
    return s;
}

// The keys "art" and "bestaetigung" are present just when they apply; an action without a question
// is sent with no confirmation key instead of an empty one.
JsonWert demoAktion(const char *id, const char *label, bool primaer = false, const char *frage = nullptr)
{
    JsonWert a = JsonWert::objekt({{"id", id}, {"label", label}});
    if (primaer)
        a.setze(QStringLiteral("art"), "primaer");
    if (frage)
        a.setze(QStringLiteral("bestaetigung"), frage);
    return a;
}

// The promise asks for the quantity, the period, the day price and a note to the partner.
JsonWert demoZusage(const JsonObjekt &daten)
{
    JsonWert a = demoAktion("zusagen", "Zusagen", true, "Zusagen und den Partner benachrichtigen?");
    a.setze(QStringLiteral("hinweis"), "Eine Zusage ist eine Option, kein Vertrag.");
    // The upper bound is fixed at 5 while request 501 asks for 4, so a 5 keeps to the field's
    // bounds and is then refused by demoHandeln() with a 422. The days are fixed too, because
    // daten holds the period merely as display text.
    a.setze(QStringLiteral("felder"),
            JsonWert::liste({JsonWert::objekt({{"name", "menge"}, {"label", "Menge"}, {"typ", "zahl"},
                                               {"wert", daten["menge"].alsText()}, {"min", 1}, {"max", 5}}),
                             JsonWert::objekt({{"name", "von"}, {"label", "Von"}, {"typ", "datum"}, {"wert", demoVerlegt(u"2026-06-12")}}),
                             JsonWert::objekt({{"name", "bis"}, {"label", "Bis"}, {"typ", "datum"}, {"wert", demoVerlegt(u"2026-06-14")}}),
                             JsonWert::objekt({{"name", "preis"}, {"label", "Tagespreis"}, {"typ", "betrag"}}),
                             JsonWert::objekt({{"name", "notiz"}, {"label", "Notiz"}, {"typ", "text"}, {"laenge_max", 60}})}));
    return a;
}

// The asking side wishes another quantity or period.
JsonWert demoAenderungWunsch(const JsonObjekt &daten)
{
    JsonWert a = demoAktion("aenderung_wuenschen", "Änderung wünschen");
    a.setze(QStringLiteral("hinweis"), "Der Partner prüft die Änderung an seinem Bestand und antwortet.");
    // Here the upper bound is the quantity asked for, so the form lets the wish go down but not
    // up: for request 77 it accepts 1 to 4.
    a.setze(QStringLiteral("felder"),
            JsonWert::liste({JsonWert::objekt({{"name", "menge"}, {"label", "Menge"}, {"typ", "zahl"},
                                               {"wert", daten["menge"].alsText()}, {"min", 1}, {"max", daten["menge"]}}),
                             JsonWert::objekt({{"name", "von"}, {"label", "Von"}, {"typ", "datum"}, {"wert", demoVerlegt(u"2026-03-18")}}),
                             JsonWert::objekt({{"name", "bis"}, {"label", "Bis"}, {"typ", "datum"}, {"wert", demoVerlegt(u"2026-03-22")}}),
                             JsonWert::objekt({{"name", "bemerkung"}, {"label", "Bemerkung"}, {"typ", "text"}, {"laenge_max", 200}})}));
    return a;
}

// The texts are string literals, which live as long as the program, so plain pointers are enough.
// They hold umlauts in UTF-8 and have to be converted as such when joined to a QString.
struct DemoZustand
{
    const char *marke;
    const char *farbe;
    const char *satz;
    bool brauchtAntwort;
};

// What the server says about each state, and which actions it offers there.
DemoZustand demoZustand(const QString &zustand, bool rein, const JsonObjekt &daten, JsonListe &aktionen)
{
    // The incoming side is tested first; the same state without that test, right below, is then
    // the asking side. The pair for "zugesagt" further down depends on the same order.
    if (zustand == u"angefragt" && rein) {
        aktionen = JsonListe{demoZusage(daten), demoAktion("absagen", "Absagen", false, "Die Anfrage absagen? Der Partner erfährt es sofort.")};
        return {"Neu", "warn", "Der Partner fragt an. Sagt zu oder ab – eine Zusage bindet noch nicht.", true};
    }
    if (zustand == u"angefragt") {
        aktionen = JsonListe{demoAktion("zurueckziehen", "Zurückziehen", false, "Die Anfrage zurückziehen?")};
        return {"Angefragt", "info", "Der Partner hat die Anfrage und antwortet in seiner Frist.", false};
    }
    // Needs no test of the side: a partner's wish is kept as "aenderung", while the firm's own
    // wish becomes "geaendert" and has a branch of its own.
    if (zustand == u"aenderung") {
        aktionen = JsonListe{demoAktion("aenderung_trotzdem", "Trotzdem annehmen", true,
                                        "Das Stück ist dort schon zugeschlagen. Die Änderung trotzdem annehmen?"),
                             demoAktion("aenderung_ablehnen", "Änderung ablehnen")};
        return {"Änderung gewünscht", "warn", "Der Partner möchte mehr Stück und einen Tag länger.", true};
    }
    if (zustand == u"zugesagt" && rein) {
        aktionen = JsonListe{demoAktion("zusage_zurueckziehen", "Zusage zurückziehen", false, "Die Zusage zurückziehen?")};
        return {"Zugesagt", "ok", "Ihr habt zugesagt. Jetzt entscheidet der Partner über den Zuschlag.", false};
    }
    if (zustand == u"zugesagt") {
        aktionen = JsonListe{demoAktion("zuschlagen", "Zuschlag erteilen", true, "Den Zuschlag erteilen? Bestätigt der Partner, ist es verbindlich."),
                             demoAenderungWunsch(daten), demoAktion("absagen", "Absagen", false, "Dem Partner absagen?")};
        // The quantities in this sentence are fixed text that matches request 77, which asked for
        // 4 and was promised 3; they do not follow daten.
        return {"Zusage erhalten", "ok", "Der Partner hat 3 von 4 Stück zugesagt. Erteilt den Zuschlag oder sagt ab.", true};
    }
    // While the wish is open the award can still be given, and its question says that it then
    // covers the terms as they stood before.
    if (zustand == u"geaendert") {
        aktionen = JsonListe{demoAktion("zuschlagen", "Zuschlag erteilen", true, "Den Zuschlag zum bisherigen Stand erteilen?")};
        return {"Änderung angefragt", "info", "Der Partner prüft eure Änderung.", false};
    }
    if (zustand == u"zugeschlagen") {
        aktionen = JsonListe{demoAktion("stornieren", "Stornieren", false, "Den Zuschlag stornieren?")};
        return {"Zuschlag erteilt", "info", "Ihr habt den Zuschlag erteilt. Der Partner bestätigt ihn noch.", false};
    }
    if (zustand == u"bestaetigt") {
        aktionen = JsonListe{demoAktion("stornieren_rein", "Stornieren", false, "Die bestätigte Vermietung stornieren?")};
        return {"Bestätigt", "ok", "Verbindlich. Übernehmt die Vermietung in euer Projekt.", false};
    }
    // The states from here on are final, so the caller's list is emptied. The last return serves
    // "zurueckgezogen" and also any state not named above, so a new state needs a branch before
    // it.
    aktionen = JsonListe();
    if (zustand == u"abgesagt")
        return {"Abgesagt", "err", "Die Anfrage ist abgesagt.", false};
    if (zustand == u"storniert")
        return {"Storniert", "err", "Die Vermietung ist storniert.", false};
    return {"Zurückgezogen", "info", "Die Anfrage ist zurückgezogen.", false};
}

JsonWert demoZeile(const DemoNetzAnfrage &a)
{
    // Works on a copy, so the derived keys reach the answer without being written back to the
    // stored request.
    JsonWert zeile = a.daten;
    JsonListe aktionen;
    const bool rein = a.daten["rolle"].toText() == u"rein";
    const DemoZustand z = demoZustand(a.zustand, rein, a.daten, aktionen);
    zeile.setze(QStringLiteral("zustand"), a.zustand);
    zeile.setze(QStringLiteral("marke"), z.marke);
    zeile.setze(QStringLiteral("farbe"), z.farbe);
    zeile.setze(QStringLiteral("satz"), z.satz);
    zeile.setze(QStringLiteral("braucht_antwort"), z.brauchtAntwort);
    zeile.setze(QStringLiteral("aktionen"), aktionen);
    return zeile;
}

JsonListe demoSeite(const QString &rolle)
{
    JsonListe liste;
    // as_const keeps the loop from detaching the shared map, which a range-for over a non-const Qt
    // container may do.
    for (const DemoNetzAnfrage &a : std::as_const(demoNetzStand().anfragen)) {
        if (a.daten["rolle"].toText() == rolle)
            liste.append(demoZeile(a));
    }
    return liste;
}

qint64 demoOffen()
{
    qint64 n = 0;
    // Adds each flag as 0 or 1 over the incoming side alone. At the start 501 and 502 wait, which
    // gives 2; request 77 also needs an answer but is the firm's own and is not counted.
    for (const JsonWert &z : demoSeite(QStringLiteral("rein")))
        n += z["braucht_antwort"].toBool();
    return n;
}

// Where each action leads, on the firm's side (rein) or the asking side (raus).
std::optional<QString> demoFolge(const QString &zustand, const QString &aktion)
{
    // The key is the current state, a slash and the action. Both answers to a partner's wish lead
    // back to "zugesagt", since the rental goes on either way. No entry leads to "bestaetigt", so
    // that state comes from the seed alone, and the final states have no entry that leads out of
    // them.
    static const QMap<QString, QString> folgen{
        {QStringLiteral("angefragt/zusagen"), QStringLiteral("zugesagt")},
        {QStringLiteral("angefragt/absagen"), QStringLiteral("abgesagt")},
        {QStringLiteral("angefragt/zurueckziehen"), QStringLiteral("zurueckgezogen")},
        {QStringLiteral("aenderung/aenderung_trotzdem"), QStringLiteral("zugesagt")},
        {QStringLiteral("aenderung/aenderung_ablehnen"), QStringLiteral("zugesagt")},
        {QStringLiteral("zugesagt/zusage_zurueckziehen"), QStringLiteral("abgesagt")},
        {QStringLiteral("zugesagt/zuschlagen"), QStringLiteral("zugeschlagen")},
        {QStringLiteral("zugesagt/absagen"), QStringLiteral("abgesagt")},
        {QStringLiteral("zugesagt/aenderung_wuenschen"), QStringLiteral("geaendert")},
        {QStringLiteral("geaendert/zuschlagen"), QStringLiteral("zugeschlagen")},
        {QStringLiteral("zugeschlagen/stornieren"), QStringLiteral("storniert")},
        {QStringLiteral("bestaetigt/stornieren_rein"), QStringLiteral("storniert")},
    };
    const auto folge = folgen.constFind(zustand + u'/' + aktion);
    return folge == folgen.cend() ? std::nullopt : std::optional<QString>(*folge);
}

FakeServer::Antwort demoNetzAntwort(const QString &meldung, const QString &rolle)
{
    // The role doubles as the key of the list, so the client receives just the side that changed.
    // Call this after the request has been updated, because list and count are read from the store
    // at this moment.
    return FakeServer::Antwort::json(
        JsonWert::objekt({{"meldung", meldung}, {rolle, demoSeite(rolle)}, {"offen", demoOffen()}}).alsJson());
}

FakeServer::Antwort demoHandeln(const FakeServer::Anfrage &anfrage)
{
    DemoNetzAnfragen &s = demoNetzStand();
    // The placeholders come in the order of the route's pattern, id first and then the action.
    // Text that is no number becomes 0, which no request has, and ends in the 404 below.
    const qint64 id = anfrage.platzhalter.value(0).toLongLong();
    const QString aktion = anfrage.platzhalter.value(1);
    // Has to come before the operator[] further down, which would otherwise add an empty request
    // under the unknown id.
    if (!s.anfragen.contains(id))
        return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
    // Reads and clears the switch in one step, so it refuses a single action. An unknown id has
    // already returned and leaves it set, but an action that the state would not allow uses it up.
    if (std::exchange(s.vergeben, false))
        return FakeServer::Antwort::json(R"({"fehler":"Schon vergeben."})", 409);
    DemoNetzAnfrage &a = s.anfragen[id];
    // Looked up while the old state is still in place; the new one is written near the end, once
    // nothing can refuse the action any more.
    const auto folge = demoFolge(a.zustand, aktion);
    if (!folge)
        return FakeServer::Antwort::json(R"({"fehler":"Das geht im jetzigen Stand der Anfrage nicht mehr."})", 409);
    const JsonWert felder = JsonWert::ausJson(anfrage.body);
    if (aktion == u"zusagen") {
        // A missing or unreadable quantity becomes 0 and is refused like one that is too large.
        // For request 501 the values 1 to 4 pass. The check stands before the first write, so a
        // refusal leaves the request as it was.
        const qint64 menge = parse::asInt(felder["menge"]).value_or(0);
        if (menge < 1 || menge > a.daten["menge"].toInt())
            return FakeServer::Antwort::json(R"({"fehler":"So viele Stück wurden nicht angefragt."})", 422);
        a.daten.setze(QStringLiteral("zugesagt_menge"), menge);
        // The price is optional: without one the request keeps whatever price it had, or none.
        if (const auto preis = parse::asText(felder["preis"]))
            a.daten.setze(QStringLiteral("preis"), *preis + QStringLiteral(" €"));
    }
    if (aktion == u"aenderung_wuenschen") {
        const QDate von = QDate::fromString(felder["von"].toText(), Qt::ISODate);
        const QDate bis = QDate::fromString(felder["bis"].toText(), Qt::ISODate);
        // Stores the wish beside the agreed values instead of over them, so the award can still be
        // given on the old terms. The days 2026-03-18 and 2026-03-22 become "18.03.–22.03.2026"
        // for display, while von and bis stay as they were sent.
        a.daten.setze(QStringLiteral("aenderung"),
                      JsonWert::objekt({{"menge", parse::asInt(felder["menge"]).value_or(0)},
                                        {"zeitraum", von.toString(QStringLiteral("dd.MM.")) + QStringLiteral("–")
                                                         + bis.toString(QStringLiteral("dd.MM.yyyy"))},
                                        {"von", felder["von"]},
                                        {"bis", felder["bis"]},
                                        {"bemerkung", felder["bemerkung"]}}));
    }
    // Copies the wished values over before the next step clears them; in the opposite order there
    // would be nothing left to copy. Request 502 goes from 4 to 6 pieces here.
    if (aktion == u"aenderung_trotzdem") {
        a.daten.setze(QStringLiteral("menge"), a.daten["aenderung"]["menge"]);
        a.daten.setze(QStringLiteral("zeitraum"), a.daten["aenderung"]["zeitraum"]);
    }
    // Accepted or declined, the wish is settled, and setting it to null takes it off the row.
    if (aktion == u"aenderung_trotzdem" || aktion == u"aenderung_ablehnen")
        a.daten.setze(QStringLiteral("aenderung"), JsonWert());
    // The prefix covers both "stornieren" and "stornieren_rein". A cancelled rental no longer
    // needs its delivery error, such as the one on request 503.
    if (aktion.startsWith(u"stornieren"))
        a.daten.setze(QStringLiteral("fehler"), JsonWert());
    a.zustand = *folge;
    JsonListe aktionen;
    const QString rolle = a.daten["rolle"].toText();
    // Asked again with the new state just for its label, which goes into the message, as in
    // "Moving Head Robe Spiider: Zugesagt."; the list of actions is a required argument and goes
    // unused here.
    const DemoZustand z = demoZustand(a.zustand, rolle == u"rein", a.daten, aktionen);
    return demoNetzAntwort(a.daten["name"].toText() + QStringLiteral(": ") + QString::fromUtf8(z.marke) + u'.', rolle);
}

FakeServer::Antwort demoVorbereiten(const FakeServer::Anfrage &anfrage)
{
    const auto wert = [&anfrage](const char *schluessel) { return anfrage.query.queryItemValue(QLatin1String(schluessel)); };
    // A missing project converts to 0, which stands for none chosen. The reference, the "kann"
    // flag and the branch below all hang on this value.
    const qint64 projekt = wert("projekt").toLongLong();
    JsonWert v = JsonWert::objekt(
        {{"partner", JsonWert::objekt({{"firma_id", wert("firma_id").toLongLong()}, {"name", "Verleih Partner Ost"}, {"ort", "Dresden"}})},
         {"technik", JsonWert::objekt({{"kennung", wert("kennung")}, {"name", wert("name")}})},
         {"vorgaben", JsonWert::objekt({{"von", wert("von")},
                                        {"bis", wert("bis")},
                                        {"menge", parse::asInt(JsonWert(wert("menge"))).value_or(1)},
                                        {"position", wert("position").toLongLong()},
                                        {"referenz", projekt ? "P-2026-014" : ""}})},
         {"sichtsatz", "Der Partner zeigt euch nur die Ampel, nicht seinen Bestand."},
         {"kann", projekt != 0}});
    const JsonWert gala = JsonWert::objekt(
        {{"id", 1014}, {"nummer", "P-2026-014"}, {"name", "Frühjahrsgala Stadtwerke"}, {"text", "P-2026-014 · Frühjahrsgala Stadtwerke"}});
    // The first of two steps: without a project the answer offers projects to choose from and
    // "kann" is false. Once one is given, the answer carries the project and its positions instead
    // of the choice.
    if (projekt == 0) {
        v.setze(QStringLiteral("projekte"),
                JsonWert::liste({gala, JsonWert::objekt({{"id", 1043}, {"nummer", "P-2026-043"}, {"name", "Stadtfest Kassel"},
                                                         {"text", "P-2026-043 · Stadtfest Kassel"}})}));
        return FakeServer::Antwort::json(v.alsJson());
    }
    v.setze(QStringLiteral("projekt"), gala);
    v.setze(QStringLiteral("positionen"), JsonWert::liste({JsonWert::objekt({{"id", 3101}, {"name", "Funkstrecke Shure ULX-D"}, {"menge", 8}}),
                                                           JsonWert::objekt({{"id", 3102}, {"name", "Moving Head Robe Spiider"}, {"menge", 12}})}));
    return FakeServer::Antwort::json(v.alsJson());
}

FakeServer::Antwort demoStellen(const FakeServer::Anfrage &anfrage)
{
    DemoNetzAnfragen &s = demoNetzStand();
    const JsonWert daten = JsonWert::ausJson(anfrage.body);
    // The number is taken and moved on together, so two requests placed in a row get 90 and 91.
    // Padded to four digits, the first is shown as N-2026-0090.
    const qint64 id = s.naechste++;
    JsonObjekt zeile = JsonWert::objekt({{"id", id},
                                         {"rolle", "raus"},
                                         {"nr", QStringLiteral("N-2026-%1").arg(id, 4, 10, QLatin1Char('0'))},
                                         {"partner_name", "Verleih Partner Ost"},
                                         {"partner_ort", "Dresden"},
                                         {"name", daten["name"]},
                                         {"menge", parse::asInt(daten["menge"]).value_or(1)},
                                         {"zeitraum", parse::asText(daten["von"]).value_or(QString()) + QStringLiteral(" – ")
                                                          + parse::asText(daten["bis"]).value_or(QString())},
                                         {"referenz", daten["referenz"]}})
                           .toMap();
    // Starts as "angefragt" on the asking side, where withdrawing is the one action offered. The
    // open count stays the same, since it looks at the incoming side.
    s.anfragen.insert(id, {zeile, QStringLiteral("angefragt")});
    return demoNetzAntwort(QStringLiteral("Die Anfrage an Verleih Partner Ost ist gestellt."), QStringLiteral("raus"));
}

void demoNetzAnfragenRouten(FakeServer &server)
{
    server.route("GET", "/api/v1/netz/anfragen", [](const FakeServer::Anfrage &) {
        return FakeServer::Antwort::json(JsonWert::objekt({{"beigetreten", demoNetzBeigetreten()},
                                                           {"demo", demoNetzVorfuehrung()},
                                                           {"darf", true},
                                                           {"rein", demoSeite(QStringLiteral("rein"))},
                                                           {"raus", demoSeite(QStringLiteral("raus"))},
                                                           {"offen", demoOffen()}})
                                             .alsJson());
    });
    server.route("GET", "/api/v1/netz/anfragen/neu", demoVorbereiten);
    server.route("POST", "/api/v1/netz/anfragen", demoStellen);
    // The order of the two placeholders matters: demoHandeln() reads them by position, not by
    // name.
    server.route("POST", "/api/v1/netz/anfragen/{id}/{aktion}", demoHandeln);
    // The demo's switch: the next action is refused as already taken. Not a route of the firm's server.
    server.route("POST", "/api/v1/demo/netz/vergeben", [](const FakeServer::Anfrage &) {
        // Stays set until the next action on a known request; reading the lists or placing a
        // request does not use it up.
        demoNetzStand().vergeben = true;
        return FakeServer::Antwort::leer();
    });
}

} // namespace

std::optional<JsonWert> demoNetzAnfrage(qint64 id)
{
    // constFind() looks without inserting, so asking for an unknown id leaves the store unchanged.
    // The row is built anew on each call and so shows the state after the latest action.
    const auto a = demoNetzStand().anfragen.constFind(id);
    if (a == demoNetzStand().anfragen.cend())
        return std::nullopt;
    return demoZeile(*a);
}

// The function sits in the unnamed namespace and cannot be named from another file, so it has to
// be handed over here.
QUORVEL_DEMO_ROUTEN(demoNetzAnfragenRouten)

} // namespace quorvel::test
