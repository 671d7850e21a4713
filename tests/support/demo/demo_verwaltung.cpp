// The demo firm's administration: eight users (the demo sign-in is the administrator, one
// account is deactivated, two work in the warehouse, one never signed in, one has a role the
// server gives no label, one signed in at a time in UTC) with the server's roles and their
// descriptions, and the mail templates of offers, order confirmations, invoices and supplier
// requests with both sets of placeholders (one template of a kind the server no longer offers, one
// without text); users are created, saved and deactivated, templates created, saved, copied and
// deleted (the name "X" is refused), all in memory for the run. The firm's settings: Nordlicht in Kassel with a rate scale
// of five steps, number ranges of which two have no own pattern and one no counter, mail over
// SMTP with SSL, a server that makes WEBP, a stored pick-up token and the photo counters.

#include "demo_zeit.h"
#include "demorouten.h"

#include "core/json/jsonwert.h"
#include "core/parse.h"

#include <QDate>
#include <QMap>

#include <memory>

namespace quorvel::test {

namespace {

// The state behind the administration routes. One instance is made when the routes are registered,
// and the handlers that need it share it, so what a POST changes shows up in the next GET. QMap
// iterates by ascending key, so both lists go out in id order.
struct DemoVerwaltung
{
    // Keyed by the same number that each object holds under "id"; the two must agree. Users are
    // never taken out of the map, only marked as inactive.
    QMap<qint64, JsonObjekt> benutzer;
    QMap<qint64, JsonObjekt> vorlagen;
    // The users set up at the start have the ids 1 to 8. The counter moves on only when a user is
    // really stored, so a refused form uses up no number.
    qint64 naechsterBenutzer = 9;
    // Shared by new templates and copies. It starts above the highest id set up at the start, 18,
    // and never goes back, so the id of a deleted template is not given out again.
    qint64 naechsteVorlage = 20;
    // The complete answer of the settings route, not just the editable values: "werte" and
    // "schalter" are changed by saving, while parts such as "server", "fotos" and "nummern" are
    // only reported.
    JsonObjekt einstellungen;
};

// The settings as the server keeps them: texts, switches, and what it reports about them.
JsonObjekt demoEinstellungen()
{
    // The raw literal passes backslashes through to the JSON parser, so \n becomes a line break
    // there and "rate_factors" arrives as a text that itself contains JSON. Some values differ in
    // form on purpose of the data: the factor of three days is the text "2,25" beside plain
    // numbers, "heic" is the text "0" and "exif" the number 1. No value may contain a closing
    // bracket directly followed by a quotation mark, as that would end the literal.
    return parse::asMap(JsonWert::ausJson(demoTageIn(R"({
  "werte": {
    "company_name": "Nordlicht Veranstaltungstechnik GmbH", "company_street": "Wilhelmshöher Allee 214",
    "company_zip": "34119", "company_city": "Kassel", "company_country": "Deutschland",
    "company_phone": "0561 7396-0", "company_email": "info@nordlicht.example", "company_web": "www.nordlicht.example",
    "company_vat_id": "DE 318 274 556",
    "company_bank": "Kasseler Sparkasse\nIBAN DE12 5205 0353 0001 2345 67\nBIC HELADEF1KAS",
    "rate_factors": "{\"1\":1,\"2\":1.75,\"3\":2.25,\"7\":3.3,\"14\":5}", "rate_extra_day": "0,3",
    "number_project": "P-{YYYY}-{NNN}", "number_quote": "AN{YYYY}-{NNNN}", "number_confirm": "AB{YYYY}-{NNNN}",
    "number_invoice": "", "number_delivery": "LS-{YYYY}", "number_order": "", "number_customer": "K{NNNNN}",
    "number_invoice_min": "2400", "number_customer_min": "10000", "number_project_min": "",
    "vat_percent": "19", "quote_validity_days": "21",
    "quote_intro": "vielen Dank für eure Anfrage. Gern bieten wir euch an:",
    "quote_outro": "Wir freuen uns auf die Zusammenarbeit.",
    "availability_hard_statuses": "bestaetigt, kommissioniert, unterwegs",
    "availability_soft_statuses": "angebot, option",
    "mail_method": "smtp", "mail_from": "buero@nordlicht.example", "mail_from_name": "Nordlicht Veranstaltungstechnik",
    "smtp_host": "smtp.nordlicht.example", "smtp_port": "465", "smtp_user": "buero@nordlicht.example",
    "smtp_secure": "ssl",
    "quote_title": "Angebot", "invoice_title": "Rechnung", "delivery_title": "Lieferschein",
    "quote_lead": "", "invoice_lead": "", "delivery_lead": "",
    "invoice_outro": "Bitte überweist den Betrag unter Angabe der Rechnungsnummer.",
    "payment_terms_default": "14 Tage netto", "reference_text": "Bezug: {belegart} {nummer} vom {datum}",
    "invoice_due_days": "14", "units": "Stk, Tag, Pauschal, m, Std",
    "accept_button_label": "Angebot annehmen", "accept_notify_email": "buero@nordlicht.example",
    "accept_max_tries": "5", "accept_block_minutes": "30",
    "accept_page_note": "Zur Prüfung bitte die Postleitzahl der Rechnungsadresse eingeben.",
    "accept_done_note": "Danke! Die Auftragsbestätigung kommt gleich per E-Mail.",
    "crew_notify_email": "", "web_ampel_gelb_tage": "10", "web_ampel_cache_min": "15",
    "web_ampel_origins": "https://www.nordlicht.example",
    "terms_title": "Allgemeine Geschäftsbedingungen",
    "terms_text": "1. Geltungsbereich\n1.1\nDiese Bedingungen gelten für alle Mietverträge der Nordlicht Veranstaltungstechnik GmbH.\n\n2. Mietzeit\n2.1\nDie Mietzeit beginnt mit der Übergabe und endet mit der Rückgabe im Lager."
  },
  "schalter": {"terms_on_quote": true, "terms_on_invoice": false, "accept_enabled": true, "web_ampel_enabled": true,
               "web_ampel_soft": false, "pdf_archiv": false, "crew_open_signup": true},
  "hat_smtp_pass": true,
  "hat_photo_sync_token": true,
  "staffel_vorschau": [{"tage": 1, "faktor": 1}, {"tage": 2, "faktor": 1.75}, {"tage": 3, "faktor": "2,25"},
                       {"tage": 7, "faktor": 3.3}, {"tage": 14, "faktor": 5}],
  "adressen": {"ampel": "https://nordlicht.quorvel.example/api/ampel", "crew": "https://nordlicht.quorvel.example/crew",
               "dateien": "https://nordlicht.quorvel.example/api/nas/dateien",
               "datei": "https://nordlicht.quorvel.example/api/nas/datei",
               "fotos": "https://nordlicht.quorvel.example/api/nas/fotos"},
  "server": {"gd": true, "webp": true, "imagick": false, "heic": "0", "exif": 1, "max_groesse": "20 MB",
             "max_dateien": 20, "hinweis": "Webspace: 25 GB, davon 3,1 GB belegt."},
  "fotos": {"alle": 1284, "bytes": "2,4 GB", "offen": 37, "letzte": "2026-03-12 22:10:00"},
  "nummern": {
    "number_project": {"name": "Projekte", "status": "ok", "gespeichert": "P-{YYYY}-{NNN}", "vorgabe": "{YYYY}-{NNNN}"},
    "number_quote": {"name": "Angebote", "status": "ok", "gespeichert": "AN{YYYY}-{NNNN}", "vorgabe": "{YYYY}-{NNNN}"},
    "number_confirm": {"name": "Auftragsbestätigungen", "status": "ok", "gespeichert": "AB{YYYY}-{NNNN}", "vorgabe": "{YYYY}-{NNNN}"},
    "number_invoice": {"name": "Rechnungen", "status": "leer", "gespeichert": "", "vorgabe": "{YYYY}-{NNNN}"},
    "number_delivery": {"name": "Lieferscheine", "status": "ohne_zaehler", "gespeichert": "LS-{YYYY}", "vorgabe": "{YYYY}-{NNNN}"},
    "number_order": {"name": "Bestellungen", "status": "leer", "gespeichert": "", "vorgabe": "{YYYY}-{NNNN}"},
    "number_customer": {"name": "Kunden", "status": "ok", "gespeichert": "K{NNNNN}", "vorgabe": "K{NNNNN}"}
  }
})")));
}

// "yyyy-MM-dd hh:mm:ss" on the day `tage` from the demo's today.
QString demoAnmeldezeit(int tage, const char *uhrzeit)
{
    // Negative `tage` lie in the past: -1 with "17:42:00" gives yesterday's date, a space and
    // 17:42:00. The time is appended as it stands, without a check.
    return demoHeute().addDays(tage).toString(Qt::ISODate) + u' ' + QString::fromLatin1(uhrzeit);
}

// Builds a user in the form the routes send. It serves the users set up at the start and also the
// blank that a new user's form is written into.
JsonObjekt demoBenutzer(qint64 id, const char *name, const char *email, const char *rolle, bool aktiv,
                        const QString &zuletzt, const char *telefon = "")
{
    // "is_active" is the number 1 or 0 rather than a JSON boolean, the same form that saving and
    // deactivating write.
    JsonObjekt b{{QStringLiteral("id"), id},
                 {QStringLiteral("name"), QString::fromUtf8(name)},
                 {QStringLiteral("email"), QString::fromUtf8(email)},
                 {QStringLiteral("role"), QString::fromUtf8(rolle)},
                 {QStringLiteral("phone"), QString::fromUtf8(telefon)},
                 {QStringLiteral("is_active"), aktiv ? 1 : 0},
                 {QStringLiteral("mail_reply"), QString()},
                 {QStringLiteral("mail_antwort"), QStringLiteral("firma")}};
    // For a user who never signed in the key is missing altogether, not empty, so a reader has to
    // cope with its absence.
    if (!zuletzt.isEmpty())
        b.setze(QStringLiteral("last_login_at"), zuletzt);
    return b;
}

// Builds a template from UTF-8 literals. Saving uses it too, with empty texts, so a field added
// here is also present in every saved template.
JsonObjekt demoVorlage(qint64 id, const char *name, const char *art, const char *betreff, const char *text,
                       bool vorausgewaehlt, qint64 reihenfolge)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), QString::fromUtf8(name)},
            {QStringLiteral("doc_type"), QString::fromUtf8(art)},
            {QStringLiteral("subject"), QString::fromUtf8(betreff)},
            {QStringLiteral("body"), QString::fromUtf8(text)},
            {QStringLiteral("is_default"), vorausgewaehlt ? 1 : 0},
            {QStringLiteral("sort_order"), reihenfolge}};
}

JsonWert demoRollen()
{
    // The role "praktikum" of user 7 is deliberately absent here, which gives the client a role
    // without a label. Adding it would remove that case.
    return JsonWert::objekt({{QStringLiteral("admin"), QStringLiteral("Administrator")},
                             {QStringLiteral("disposition"), QStringLiteral("Disposition")},
                             {QStringLiteral("buchhaltung"), QStringLiteral("Buchhaltung")},
                             {QStringLiteral("lager"), QStringLiteral("Lager")},
                             {QStringLiteral("readonly"), QStringLiteral("Nur Lesen")}});
}

JsonWert demoRollenTexte()
{
    // Uses the same keys as demoRollen; a role added there needs its text here as well. Only the
    // user list carries these texts, the single user and the new form do not.
    return JsonWert::objekt(
        {{QStringLiteral("admin"), QStringLiteral("Alles, zusätzlich Benutzer, Einstellungen, Protokoll und Löschrechte.")},
         {QStringLiteral("disposition"),
          QStringLiteral("Projekte, Angebote und Lieferscheine anlegen und versenden, Technik und Kunden pflegen. Sieht die "
                         "offenen Posten, bucht und mahnt nicht.")},
         {QStringLiteral("buchhaltung"),
          QStringLiteral("Finanzen: offene Posten, Kontoauszug einlesen, Zahlungen buchen, mahnen. Dazu Kunden, Projekte "
                         "und Dokumente ansehen und Dokumente versenden. Keine Technik, keine Benutzer, keine Einstellungen.")},
         {QStringLiteral("lager"), QStringLiteral("Technik und Projekte ansehen, Ausgabe und Rücknahme abhaken, Bestand, "
                                                  "Seriennummern und Defekte pflegen.")},
         {QStringLiteral("readonly"), QStringLiteral("Alles ansehen, nichts ändern.")}});
}

// The choices that every template answer carries at its top level.
void setzeVorlagenAuswahl(JsonObjekt &antwort)
{
    // Keys are the values stored in "doc_type", values their labels. Template 17 has the kind
    // "lieferschein_alt" and template 15 an empty one; neither is listed, so the client meets both
    // cases.
    antwort.setze(QStringLiteral("arten"),
                  JsonWert::objekt({{QStringLiteral("angebot"), QStringLiteral("Angebot")},
                                    {QStringLiteral("auftrag"), QStringLiteral("Auftragsbestätigung")},
                                    {QStringLiteral("rechnung"), QStringLiteral("Rechnung")},
                                    {QStringLiteral("lieferschein"), QStringLiteral("Lieferschein")},
                                    {QStringLiteral("zumiete_anfrage"), QStringLiteral("Anfrage an Vermieter")},
                                    {QStringLiteral("zumiete_bestellung"), QStringLiteral("Bestellung beim Vermieter")}}));
    // Picks out of "arten" the kinds addressed to a supplier. The names must match the keys above
    // exactly.
    antwort.setze(QStringLiteral("zumietarten"),
                  JsonWert::liste({QStringLiteral("zumiete_anfrage"), QStringLiteral("zumiete_bestellung")}));
    // The braces belong to the keys, so a key can be found in a subject or body as it stands.
    antwort.setze(QStringLiteral("platzhalter"),
                  JsonWert::objekt({{QStringLiteral("{anrede}"), QStringLiteral("Anrede des Ansprechpartners, z. B. „Sehr geehrte Frau Krüger“")},
                                    {QStringLiteral("{kunde}"), QStringLiteral("Firmenname des Kunden")},
                                    {QStringLiteral("{projekt}"), QStringLiteral("Name des Projekts")},
                                    {QStringLiteral("{nummer}"), QStringLiteral("Nummer des Dokuments")},
                                    {QStringLiteral("{betrag}"), QStringLiteral("Gesamtbetrag brutto")},
                                    {QStringLiteral("{absender}"), QStringLiteral("Name des Absenders")}}));
    // The set for supplier requests. Only {absender} occurs in both sets; {kunde} or {nummer}, for
    // instance, are not offered here.
    antwort.setze(QStringLiteral("platzhalter_zumiete"),
                  JsonWert::objekt({{QStringLiteral("{lieferant}"), QStringLiteral("Firmenname des Vermieters")},
                                    {QStringLiteral("{zeitraum}"), QStringLiteral("Mietzeitraum")},
                                    {QStringLiteral("{artikel}"), QStringLiteral("Angefragte Artikel mit Menge")},
                                    {QStringLiteral("{absender}"), QStringLiteral("Name des Absenders")}}));
}

FakeServer::Antwort verwaltungAntwort(const JsonObjekt &objekt)
{
    return FakeServer::Antwort::json(JsonWert(objekt).alsJson());
}

JsonObjekt verwaltungKoerper(const FakeServer::Anfrage &a)
{
    // A body that cannot be parsed becomes an empty object instead of an exception in the handler.
    // The checks that follow then find the required fields missing and answer 422.
    try {
        return parse::asMap(JsonWert::ausJson(a.body));
    } catch (const std::exception &) {
        return {};
    }
}

QString verwaltungFeld(const JsonObjekt &koerper, const char *name)
{
    // A missing field and one made of blanks both come out as an empty text, so callers need only
    // isEmpty() to test for a required value.
    return parse::asText(koerper[name]).value_or(QString()).trimmed();
}

FakeServer::Antwort verwaltungUngueltig(const QStringList &meldungen)
{
    // All messages travel in one answer, so the client can show several at once.
    return FakeServer::Antwort::fehler(422, QStringLiteral("validation"), meldungen);
}

// A user's values from the form; the messages of what is missing.
QStringList uebernimmDemoBenutzer(JsonObjekt &b, const JsonObjekt &k, bool neu)
{
    // Collects every message before anything is written. With a non-empty result `b` is untouched;
    // an empty list means the values have been taken over.
    QStringList fehlt;
    if (verwaltungFeld(k, "name").isEmpty())
        fehlt << QStringLiteral("Bitte einen Namen eingeben.");
    // Only an @ somewhere in the text is asked for, so "a@b" passes.
    if (!verwaltungFeld(k, "email").contains(u'@'))
        fehlt << QStringLiteral("Bitte eine gültige E-Mail-Adresse eingeben.");
    // Asked for new users only. The password is read without trimming, so blanks count: seven
    // characters are refused, eight accepted. It is checked but not stored in the user.
    if (neu && parse::asText(k["password"]).value_or(QString()).size() < 8)
        fehlt << QStringLiteral("Das Startpasswort braucht mindestens 8 Zeichen.");
    if (!fehlt.isEmpty())
        return fehlt;
    // All six fields are overwritten, and one that the body leaves out ends up empty: a save
    // without "phone" clears the number. The id and "last_login_at" are not in the list and keep
    // their values.
    for (const char *name : {"name", "phone", "email", "role", "mail_reply", "mail_antwort"})
        b.setze(QString::fromLatin1(name), verwaltungFeld(k, name));
    // The presence of the key decides, as with a form's checkbox that is sent only when ticked.
    // Its value is not looked at, so even false would switch the user on.
    b.setze(QStringLiteral("is_active"), k.enthaelt("is_active") ? 1 : 0);
    return {};
}

// Saves the settings as sent: the texts and switches into "werte" and "schalter", the secrets as
// flags only. A VAT rate that is no number is refused together with a second message.
FakeServer::Antwort speichereDemoEinstellungen(JsonObjekt &einstellungen, const JsonObjekt &k)
{
    // This check comes before any change, so a refused save leaves the settings as they were. It
    // also means every save has to carry "vat_percent", even one that only changes a switch.
    if (!parse::asDouble(k["vat_percent"]))
        return verwaltungUngueltig({QStringLiteral("Bei «MwSt. % (Vorgabe)» bitte eine Zahl eintragen."),
                                    QStringLiteral("Ohne gültigen Steuersatz lassen sich keine Rechnungen schreiben.")});
    // Both groups start from their present contents, so keys that the body does not mention keep
    // their values. They are put back into the settings after the loop.
    JsonObjekt werte = parse::asMap(einstellungen["werte"]);
    JsonObjekt schalter = parse::asMap(einstellungen["schalter"]);
    // The JSON type of a value decides where it goes: a boolean into "schalter", a text into
    // "werte". Numbers, lists and null are passed over, so a setting must be sent as text, "21"
    // and not 21, to be kept. Keys are not compared with the known ones; a new key is simply
    // added.
    for (const JsonMitglied &eintrag : k) {
        if (eintrag.schluessel == u"smtp_pass" || eintrag.schluessel == u"photo_sync_token")
            continue; // secrets are kept, never sent back
        if (eintrag.wert.isBool())
            schalter.setze(eintrag.schluessel, eintrag.wert);
        else if (eintrag.wert.isText())
            werte.setze(eintrag.schluessel, eintrag.wert);
    }
    einstellungen.setze(QStringLiteral("werte"), werte);
    einstellungen.setze(QStringLiteral("schalter"), schalter);
    // The key alone raises the flag, whatever its value. Leaving it out keeps the flag as it is,
    // and nothing here lowers it again.
    if (k.enthaelt("smtp_pass"))
        einstellungen.setze(QStringLiteral("hat_smtp_pass"), true);
    // Switching the token off wins when both keys arrive in one request, because the second branch
    // is then not reached.
    if (k.enthaelt("photo_sync_token_aus"))
        einstellungen.setze(QStringLiteral("hat_photo_sync_token"), false);
    else if (k.enthaelt("photo_sync_token"))
        einstellungen.setze(QStringLiteral("hat_photo_sync_token"), true);
    // Answers with the whole document, as the GET route does. "nummern" and "staffel_vorschau" are
    // not worked out anew: after a save with a pattern for "number_invoice" its entry in "nummern"
    // still says "leer".
    return verwaltungAntwort(einstellungen);
}

// The test mail goes out unless the SMTP user is "falsch", whom the mail server refuses.
FakeServer::Antwort demoTestmail(const JsonObjekt &k)
{
    // The refusal is a regular JSON answer with "ok" false and the server's reply lines, not an
    // error answer, so the client has to look at "ok".
    if (verwaltungFeld(k, "smtp_user") == u"falsch")
        return verwaltungAntwort({{QStringLiteral("ok"), false},
                                  {QStringLiteral("meldung"), QStringLiteral("Anmeldung abgelehnt")},
                                  {QStringLiteral("server"), JsonWert::liste({"535 5.7.8 Authentication failed"})}});
    // The host comes from the form sent along, not from the stored settings, so values can be
    // tried out before they are saved. It is only echoed in the reply line; nothing is sent.
    const QString host = verwaltungFeld(k, "smtp_host");
    return verwaltungAntwort(
        {{QStringLiteral("ok"), true},
         {QStringLiteral("meldung"), QStringLiteral("Test-Mail an demo@quorvel.example verschickt.")},
         {QStringLiteral("server"), JsonWert::liste({QStringLiteral("220 ") + host + QStringLiteral(" ESMTP ready"),
                                                     QStringLiteral("250 2.0.0 Ok: queued as 4F2A1C")})}});
}

// Sets up the state first, then registers the handlers. Each call creates fresh data, so changes
// made through one server do not reach another one registered separately.
void demoVerwaltungRouten(FakeServer &server)
{
    // Requests arrive after this function has returned, so the handlers capture the shared pointer
    // by value and keep the state alive between them.
    auto stand = std::make_shared<DemoVerwaltung>();
    stand->einstellungen = demoEinstellungen();
    // Sign-in times around the demo's today; the administrator is the one signed in now.
    for (JsonObjekt b : {demoBenutzer(1, "Katrin Lehmann", "demo@quorvel.example", "admin", true, demoAnmeldezeit(0, "07:58:00"), "0561 7396-10"),
                         demoBenutzer(2, "Jonas Berg", "jonas.berg@nordlicht.example", "disposition", true, demoAnmeldezeit(-1, "17:42:00"), "0561 7396-14"),
                         demoBenutzer(3, "Miriam Adler", "buchhaltung@nordlicht.example", "buchhaltung", true, demoAnmeldezeit(-3, "09:12:00")),
                         demoBenutzer(4, "Tom Weber", "lager@nordlicht.example", "lager", true, demoAnmeldezeit(-1, "06:31:00"), "0170 4418820"),
                         demoBenutzer(5, "Paul Richter", "paul.richter@nordlicht.example", "disposition", false, demoAnmeldezeit(-650, "11:20:00")),
                         // Never signed in; a role the server names no label for; a sign-in time in UTC.
                         demoBenutzer(6, "Sven Ohlsen", "sven.ohlsen@nordlicht.example", "lager", true, {}),
                         demoBenutzer(7, "Mia Krause", "mia.krause@nordlicht.example", "praktikum", true, demoAnmeldezeit(-6, "15:04:00")),
                         demoBenutzer(8, "Ole Hansen", "ole.hansen@nordlicht.example", "buchhaltung", true,
                                      demoAnmeldezeit(-1, "06:45:00").replace(u' ', u'T') + u'Z')})
        stand->benutzer.insert(parse::asInt(b["id"]).value_or(0), b);
    // Templates 11, 14 and 16 start out preselected, each for a different kind, which agrees with
    // the rule that saving keeps. The map key is read from the object's own "id".
    for (JsonObjekt v :
         {demoVorlage(11, "Angebot Erstkontakt", "angebot", "Ihr Angebot {nummer} – {projekt}",
                      "{anrede},\n\nvielen Dank für eure Anfrage. Anbei findet ihr unser Angebot {nummer} für {projekt}.\n\n"
                      "Bei Fragen meldet euch gern.\n\nViele Grüße\n{absender}",
                      true, 1),
          demoVorlage(12, "Angebot Nachfassen", "angebot", "Kurze Nachfrage zu Angebot {nummer}",
                      "{anrede},\n\nwir wollten kurz nachhören, ob unser Angebot zu {projekt} passt.\n\nViele Grüße\n{absender}",
                      false, 2),
          demoVorlage(13, "Rechnung", "rechnung", "Rechnung {nummer} – {projekt}",
                      "{anrede},\n\nanbei unsere Rechnung {nummer} über {betrag}.\n\nViele Grüße\n{absender}", false, 3),
          demoVorlage(14, "Anfrage Zumiete", "zumiete_anfrage", "Mietanfrage {zeitraum}",
                      "Hallo {lieferant},\n\nhabt ihr im Zeitraum {zeitraum} Folgendes frei?\n\n{artikel}\n\nDanke und Grüße\n{absender}",
                      true, 4),
          demoVorlage(15, "Allgemeine Unterlagen", "", "Unterlagen zu {projekt}",
                      "{anrede},\n\nanbei die Unterlagen zu {projekt}.\n\nViele Grüße\n{absender}", false, 5),
          demoVorlage(16, "Auftragsbestätigung", "auftrag", "Auftragsbestätigung {nummer} – {projekt}",
                      "{anrede},\n\ndanke für euren Auftrag. Anbei die Bestätigung {nummer} für {projekt}.\n\nViele Grüße\n{absender}",
                      true, 6),
          // A kind the server no longer offers, and a template without text.
          demoVorlage(17, "Lieferschein (alt)", "lieferschein_alt", "Lieferschein {nummer}",
                      "Hallo {kunde},\n\nanbei der Lieferschein {nummer}.", false, 7),
          demoVorlage(18, "Nur Betreff", "lieferschein", "Lieferung zu {projekt}", "", false, 8)})
        stand->vorlagen.insert(parse::asInt(v["id"]).value_or(0), v);

    // "ich" is the id of the signed-in user and has to name the administrator set up above, who
    // has the id 1. Deactivated users are in the list too.
    server.route("GET", "/api/v1/benutzer", [stand](const FakeServer::Anfrage &) {
        JsonListe liste;
        for (const JsonObjekt &b : stand->benutzer)
            liste.append(b);
        return verwaltungAntwort({{QStringLiteral("benutzer"), liste},
                           {QStringLiteral("rollen"), demoRollen()},
                           {QStringLiteral("rollen_text"), demoRollenTexte()},
                           {QStringLiteral("ich"), 1}});
    });
    // Needs no stored data and therefore captures nothing. The word "neu" is no number: treated as
    // an {id} it would turn into 0, which no user has.
    server.route("GET", "/api/v1/benutzer/neu", [](const FakeServer::Anfrage &) {
        return verwaltungAntwort({{QStringLiteral("rollen"), demoRollen()}, {QStringLiteral("vorschlag"), QStringLiteral("Lindenblatt-47")}});
    });
    server.route("GET", "/api/v1/benutzer/{id}", [stand](const FakeServer::Anfrage &a) {
        // toLongLong() gives 0 for anything that is not a number. Ids start at 1, so such a path
        // ends in the same 404 as an unknown id.
        const auto it = stand->benutzer.find(a.platzhalter.at(0).toLongLong());
        if (it == stand->benutzer.end())
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        return verwaltungAntwort({{QStringLiteral("rollen"), demoRollen()}, {QStringLiteral("benutzer"), *it}});
    });
    server.route("POST", "/api/v1/benutzer", [stand](const FakeServer::Anfrage &a) {
        // The blank already carries the next id, but the counter is not moved yet, as the form may
        // still be refused.
        JsonObjekt b = demoBenutzer(stand->naechsterBenutzer, "", "", "", true, "");
        const QStringList fehlt = uebernimmDemoBenutzer(b, verwaltungKoerper(a), true);
        if (!fehlt.isEmpty())
            return verwaltungUngueltig(fehlt);
        // Key and "id" agree because the counter has not changed since the blank was built: the
        // first new user is stored under 9, and the counter then stands at 10.
        stand->benutzer.insert(stand->naechsterBenutzer++, b);
        return verwaltungAntwort({{QStringLiteral("benutzer"), b}});
    });
    server.route("POST", "/api/v1/benutzer/{id}/bearbeiten", [stand](const FakeServer::Anfrage &a) {
        const auto it = stand->benutzer.find(a.platzhalter.at(0).toLongLong());
        if (it == stand->benutzer.end())
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        // The form is applied to a separate object and written back only after the checks. The
        // last argument is false, so no password is asked for when an existing user is saved.
        JsonObjekt b = *it;
        const QStringList fehlt = uebernimmDemoBenutzer(b, verwaltungKoerper(a), false);
        if (!fehlt.isEmpty())
            return verwaltungUngueltig(fehlt);
        *it = b;
        return verwaltungAntwort({{QStringLiteral("benutzer"), b}});
    });
    server.route("POST", "/api/v1/benutzer/{id}/loeschen", [stand](const FakeServer::Anfrage &a) {
        const auto it = stand->benutzer.find(a.platzhalter.at(0).toLongLong());
        if (it == stand->benutzer.end())
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        // The entry stays in the map and in the list. Saving the user again with "is_active" in
        // the body brings the account back, and deactivating twice gives the same answer.
        it->setze(QStringLiteral("is_active"), 0);
        return verwaltungAntwort({{QStringLiteral("ok"), true}});
    });

    server.route("GET", "/api/v1/vorlagen", [stand](const FakeServer::Anfrage &) {
        JsonListe liste;
        // The templates go out by id; "sort_order" is only passed along, and ordering by it is
        // left to the client.
        for (const JsonObjekt &v : stand->vorlagen)
            liste.append(v);
        JsonObjekt antwort{{QStringLiteral("vorlagen"), liste}};
        setzeVorlagenAuswahl(antwort);
        return verwaltungAntwort(antwort);
    });
    server.route("GET", "/api/v1/vorlagen/neu", [](const FakeServer::Anfrage &) {
        // The empty form holds nothing but "sort_order". Name, kind, subject and body are missing,
        // so the reader has to supply its own defaults.
        JsonObjekt antwort{{QStringLiteral("vorlage"), JsonObjekt{{QStringLiteral("sort_order"), 0}}}};
        setzeVorlagenAuswahl(antwort);
        return verwaltungAntwort(antwort);
    });
    server.route("GET", "/api/v1/vorlagen/{id}", [stand](const FakeServer::Anfrage &a) {
        const auto it = stand->vorlagen.find(a.platzhalter.at(0).toLongLong());
        if (it == stand->vorlagen.end())
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        JsonObjekt antwort{{QStringLiteral("vorlage"), *it}};
        setzeVorlagenAuswahl(antwort);
        return verwaltungAntwort(antwort);
    });
    // Saving takes the values; one preselected template per document type.
    const auto speichere = [stand](qint64 id, const JsonObjekt &k) {
        // Starts from a blank, not from the stored template, so a field missing in the body is
        // reset rather than kept. Only the id carries over when an existing template is saved.
        JsonObjekt v = demoVorlage(id, "", "", "", "", false, 0);
        for (const char *name : {"name", "doc_type", "subject"})
            v.setze(QString::fromLatin1(name), verwaltungFeld(k, name));
        // The body is taken without trimming, unlike the three fields above, so its leading and
        // trailing line breaks survive.
        v.setze(QStringLiteral("body"), parse::asText(k["body"]).value_or(QString()));
        v.setze(QStringLiteral("sort_order"), parse::asInt(k["sort_order"]).value_or(0));
        // As with a user's "is_active", the key's presence counts and not its value.
        const bool vorausgewaehlt = k.enthaelt("is_default");
        v.setze(QStringLiteral("is_default"), vorausgewaehlt ? 1 : 0);
        // Clears the mark from the other templates of the kind: saving 12 as preselected for
        // "angebot" sets 11 to 0. This must happen before the insert, or the new template would
        // lose its own mark as well. Templates with an empty kind form a group of their own.
        if (vorausgewaehlt) {
            for (JsonObjekt &andere : stand->vorlagen) {
                if (andere["doc_type"] == v["doc_type"])
                    andere.setze(QStringLiteral("is_default"), 0);
            }
        }
        // insert() replaces an existing entry, so the same function serves both creating and
        // editing.
        stand->vorlagen.insert(id, v);
        return v;
    };
    // Looks at the form only and changes nothing. A missing name and a missing subject are
    // reported together; an empty body is allowed.
    const auto pruefe = [](const JsonObjekt &k) {
        QStringList fehlt;
        if (verwaltungFeld(k, "name").isEmpty())
            fehlt << QStringLiteral("Bitte einen Namen für die Vorlage eingeben.");
        else if (verwaltungFeld(k, "name") == QStringLiteral("X"))
            fehlt << QStringLiteral("Der Name «X» sagt zu wenig. Bitte einen Namen wählen, an dem ihr die Vorlage "
                                    "beim Versand erkennt.");
        if (verwaltungFeld(k, "subject").isEmpty())
            fehlt << QStringLiteral("Bitte einen Betreff eingeben.");
        return fehlt;
    };
    server.route("POST", "/api/v1/vorlagen", [stand, speichere, pruefe](const FakeServer::Anfrage &a) {
        const JsonObjekt k = verwaltungKoerper(a);
        const QStringList fehlt = pruefe(k);
        if (!fehlt.isEmpty())
            return verwaltungUngueltig(fehlt);
        // The id is drawn only here, after the check, so refused forms leave no gap. The first one
        // given out is 20.
        return verwaltungAntwort({{QStringLiteral("vorlage"), speichere(stand->naechsteVorlage++, k)}});
    });
    server.route("POST", "/api/v1/vorlagen/{id}/bearbeiten", [stand, speichere, pruefe](const FakeServer::Anfrage &a) {
        const qint64 id = a.platzhalter.at(0).toLongLong();
        // The id is checked before the form, so an unknown template gives 404 even when its values
        // would be refused too. Without this test, saving would create a template under that id.
        if (!stand->vorlagen.contains(id))
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        const JsonObjekt k = verwaltungKoerper(a);
        const QStringList fehlt = pruefe(k);
        if (!fehlt.isEmpty())
            return verwaltungUngueltig(fehlt);
        return verwaltungAntwort({{QStringLiteral("vorlage"), speichere(id, k)}});
    });
    server.route("POST", "/api/v1/vorlagen/{id}/kopie", [stand](const FakeServer::Anfrage &a) {
        const auto it = stand->vorlagen.find(a.platzhalter.at(0).toLongLong());
        if (it == stand->vorlagen.end())
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        JsonObjekt kopie = *it;
        // Drawn from the same counter as new templates, so copies and new ones cannot collide.
        const qint64 id = stand->naechsteVorlage++;
        kopie.setze(QStringLiteral("id"), id);
        // Copying "Rechnung" gives "Rechnung (Kopie)"; copying that again appends a second
        // "(Kopie)". The name is not run through the checks for saving.
        kopie.setze(QStringLiteral("name"), parse::asText((*it)["name"]).value_or(QString()) + QStringLiteral(" (Kopie)"));
        // The copy has the kind of its source, so keeping the mark would leave two preselected
        // templates for that kind.
        kopie.setze(QStringLiteral("is_default"), 0);
        stand->vorlagen.insert(id, kopie);
        return verwaltungAntwort({{QStringLiteral("vorlage"), kopie}});
    });
    server.route("POST", "/api/v1/vorlagen/{id}/loeschen", [stand](const FakeServer::Anfrage &a) {
        // remove() returns how many entries it took out; 0 means the id was not there, so deleting
        // twice gives 404 the second time. If the template was preselected, no other one takes
        // over the mark.
        if (stand->vorlagen.remove(a.platzhalter.at(0).toLongLong()) == 0)
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        return verwaltungAntwort({{QStringLiteral("ok"), true}});
    });

    server.route("GET", "/api/v1/einstellungen",
                 [stand](const FakeServer::Anfrage &) { return verwaltungAntwort(stand->einstellungen); });
    server.route("POST", "/api/v1/einstellungen", [stand](const FakeServer::Anfrage &a) {
        // The stored settings are passed by reference and changed in place, so the GET route above
        // shows the saved values from then on.
        return speichereDemoEinstellungen(stand->einstellungen, verwaltungKoerper(a));
    });
    server.route("POST", "/api/v1/einstellungen/testmail",
                 [](const FakeServer::Anfrage &a) { return demoTestmail(verwaltungKoerper(a)); });
}

} // namespace

// The function sits in the anonymous namespace and cannot be named from other source files, so
// this line is what makes its routes available to the demo server.
QUORVEL_DEMO_ROUTEN(demoVerwaltungRouten)

} // namespace quorvel::test
