// The documents of the demo: offers, order confirmations, invoices, delivery notes and packing
// lists of the projects in every status, their PDFs and e-invoices, and the fixing of new ones.
#include "demo_belege.h"

#include "demo_kunden.h"
#include "demo_pdf.h"
#include "demo_projekte.h"
#include "demo_zeit.h"
#include "demorouten.h"

#include "core/json/jsonwert.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QUrlQuery>

#include <cmath>
#include <map>
#include <memory>

namespace quorvel::test {

namespace {

// The rows in demoBelegeAmAnfang fill these members by position, so their order must not change
// without changing the rows. The defaults from vermerk onwards let a row stop early. Dates and
// times are ISO text, which sorts and compares in time order without parsing.
struct DemoBeleg
{
    qint64 id;
    qint64 projekt;
    QString art;
    QString nummer;
    QString status;
    QString datum;
    double netto;
    QString vermerk = {};
    // Empty means never sent. Deleting, the acceptance link and the sent_at block of the detail go
    // by this field and not by the status.
    QString versendet = {};
    QString cc = {};
    QString bcc = {};
    QString angenommen = {};
    QString gueltigBis = {};
    // Empty means there is no e-invoice, and the xml route then answers 404.
    QString eformat = {};
    // What is still missing for an e-invoice, handed out as a list in the detail of an invoice.
    QStringList fehlt = {};
    bool linkGesperrt = false;
    QString an = {}; // the To address of the last send
};

// The project of a document as the project list has it.
DemoProjektKopf demoBelegProjekt(qint64 id)
{
    // An unknown project gives an empty head rather than an error, so a document can still be
    // shown. The id is set afterwards so that it is right in that case too.
    DemoProjektKopf p = demoProjektKopf(id).value_or(DemoProjektKopf{});
    p.id = id;
    return p;
}

QString artText(const QString &art)
{
    static const std::map<QString, QString> texte{{"angebot", "Angebot"},
                                                  {"auftragsbestaetigung", "Auftragsbestätigung"},
                                                  {"rechnung", "Rechnung"},
                                                  {"lieferschein", "Lieferschein"},
                                                  {"packliste", "Packliste"}};
    const auto it = texte.find(art);
    // An unknown kind is shown under its own key instead of an empty label.
    return it == texte.end() ? art : it->second;
}

// The result is both the start of a document number and the key into DemoBelegDaten::naechste, so
// a new kind needs an entry in both places as well as in artText.
QString kuerzel(const QString &art)
{
    if (art == u"angebot")
        return QStringLiteral("AN");
    if (art == u"auftragsbestaetigung")
        return QStringLiteral("AB");
    if (art == u"rechnung")
        return QStringLiteral("RE");
    if (art == u"lieferschein")
        return QStringLiteral("LS");
    return QStringLiteral("PL");
}

// The state that the document routes share and change. The map is ordered by id, and the routes
// rely on that: the project list runs upwards, the overall list runs backwards to put the newest
// first.
struct DemoBelegDaten
{
    std::map<qint64, DemoBeleg> belege;
    // The next running number for each abbreviation from kuerzel. Creating a document takes the
    // value and then raises it.
    std::map<QString, int> naechste{{"AN", 40}, {"AB", 20}, {"RE", 32}, {"LS", 15}, {"PL", 12}};
    // Above the highest id of the starting documents, 187, so a new document cannot meet an
    // existing key and comes first in the overall list.
    qint64 naechsteId = 200;
};

// The amount of a document over the whole project: the net of its positions as they were then.
constexpr double projektSumme = -1;

// The documents as the demo starts, the same on every call.
const QList<DemoBeleg> &demoBelegeAmAnfang()
{
    // Built on the first call and then kept, so the amounts are fetched from the project data
    // once. Callers get a reference to constant data; the routes work on copies made by
    // demoBelegStart.
    static const QList<DemoBeleg> liste = [] {
        // After the net amount come the note, time sent, cc, bcc, time accepted, valid until,
        // e-invoice format and missing details. Empty braces skip a member: the row of 162 has
        // seven of them to reach its list of missing details, while 141 ends at its amount.
        QList<DemoBeleg> liste{
            {101, 1014, "angebot", "AN-2026-031", "angenommen", demoVerlegt(u"2026-02-02"), projektSumme, {}, demoVerlegt(u"2026-02-03 09:12:00"),
             {}, {}, demoVerlegt(u"2026-02-12 14:05:00"), demoVerlegt(u"2026-02-16")},
            {102, 1014, "auftragsbestaetigung", "AB-2026-012", "final", demoVerlegt(u"2026-02-12"), projektSumme},
            {103, 1014, "lieferschein", "LS-2026-009", "entwurf", demoVerlegt(u"2026-03-18"), 0},
            {104, 1014, "packliste", "PL-2026-007", "final", demoVerlegt(u"2026-03-17"), 0},
            {111, 1015, "angebot", "AN-2026-036", "versendet", demoVerlegt(u"2026-03-01"), projektSumme, {}, demoVerlegt(u"2026-03-01 16:40:00"),
             {}, {}, {}, demoVerlegt(u"2026-03-20")},
            {121, 1016, "angebot", "AN-2026-037", "versendet", demoVerlegt(u"2026-02-01"), projektSumme, {}, demoVerlegt(u"2026-02-01 11:02:00"),
             {}, {}, {}, demoVerlegt(u"2026-02-20")},
            {131, 1011, "angebot", "AN-2026-029", "angenommen", demoVerlegt(u"2026-01-20"), projektSumme, {}, demoVerlegt(u"2026-01-20 10:00:00"),
             {}, {}, demoVerlegt(u"2026-01-28 08:45:00"), demoVerlegt(u"2026-02-03")},
            {132, 1011, "auftragsbestaetigung", "AB-2026-010", "versendet", demoVerlegt(u"2026-01-28"), projektSumme, {}, demoVerlegt(u"2026-01-28 09:30:00")},
            {133, 1011, "packliste", "PL-2026-006", "final", demoVerlegt(u"2026-03-06"), 0},
            {141, 1009, "angebot", "AN-2026-022", "angenommen", demoVerlegt(u"2026-01-10"), projektSumme},
            {142, 1009, "rechnung", "RE-2026-028", "versendet", demoVerlegt(u"2026-03-01"), projektSumme, {}, demoVerlegt(u"2026-03-01 08:05:00"),
             "buchhaltung@kammerphilharmonie.de", {}, {}, {}, "zugferd"},
            {151, 1004, "rechnung", "RE-2026-031", "versendet", demoVerlegt(u"2026-01-20"), projektSumme, {}, demoVerlegt(u"2024-03-05 14:07:33"),
             "finanzen@ihk-oberfranken.de, veranstaltungen@ihk-oberfranken.de, praesidium@ihk-oberfranken.de, "
             "presse@ihk-oberfranken.de",
             "buchhaltung@nordlicht.example, archiv@nordlicht.example", {}, {},
             "zugferd"},
            {152, 1004, "rechnung", "RE-2026-019", "storniert", demoVerlegt(u"2026-01-16"), projektSumme, {}, demoVerlegt(u"2026-01-16 10:00:00")},
            {153, 1004, "rechnung", "RE-2026-033", "bezahlt", demoVerlegt(u"2026-02-02"), 1240.00, "Nachtrag 1", demoVerlegt(u"2026-02-02 12:00:00"),
             {}, {}, {}, {}, "zugferd"},
            {161, 1006, "angebot", "AN-2026-018", "angenommen", demoVerlegt(u"2025-12-01"), projektSumme},
            {162, 1006, "rechnung", "RE-2026-030", "final", demoVerlegt(u"2026-02-27"), projektSumme, {}, {}, {}, {}, {}, {}, {},
             {"Leitweg-ID des Kunden", "USt-IdNr. des Kunden"}},
            {163, 1006, "lieferschein", "LS-2026-012", "final", demoVerlegt(u"2026-02-23"), 0},
            {171, 1012, "angebot", "AN-2026-033", "angenommen", demoVerlegt(u"2026-02-10"), projektSumme},
            {172, 1012, "auftragsbestaetigung", "AB-2026-014", "entwurf", demoVerlegt(u"2026-02-14"), projektSumme},
            {181, 1010, "angebot", "AN-2026-020", "angenommen", demoVerlegt(u"2025-12-12"), projektSumme},
            {182, 1010, "rechnung", "RE-2026-027", "bezahlt", demoVerlegt(u"2026-02-10"), projektSumme, {}, demoVerlegt(u"2026-02-10 09:00:00"),
             "messen@lumatec.de", {}, {}, {}, "xrechnung"},
            {183, 1010, "rechnung", "RE-2026-032", "versendet", demoVerlegt(u"2026-02-20"), 2480.00, "Nachtrag 1", demoVerlegt(u"2026-02-20 15:30:00")},
            {187, 1010, "angebot", "AN-2026-035", "angenommen", demoVerlegt(u"2026-02-14"), 2480.00, "Nachtrag 1", demoVerlegt(u"2026-02-14 10:00:00"), {}, {},
             demoVerlegt(u"2026-02-15 09:00:00")},
            {184, 1010, "packliste", "PL-2026-004", "final", demoVerlegt(u"2026-02-01"), 0},
            {185, 1010, "lieferschein", "LS-2026-008", "versendet", demoVerlegt(u"2026-02-01"), 0, {}, demoVerlegt(u"2026-02-01 07:00:00")},
            {186, 1016, "auftragsbestaetigung", "AB-2026-015", "entwurf", demoVerlegt(u"2026-03-01"), projektSumme},
        };
        // Puts the real project net in place of the marker. The marker is stored and compared
        // unchanged, so the exact comparison of doubles holds. Rows with their own amount, such as
        // 1240.00 for an addendum or 0 for a packing list, stay as they are.
        for (DemoBeleg &b : liste) {
            if (b.netto == projektSumme)
                b.netto = demoProjektNettoAmAnfang(b.projekt);
        }
        // The gala's crew helper was added after the customer had accepted the offer, which the
        // offer banner shows.
        for (DemoBeleg &b : liste) {
            // Has to run after the loop above, since the amount would otherwise still be the
            // marker -1. The 320 are lowered by the discount of customer 501 before they are taken
            // off, and the result is rounded to whole cents. The offer and its order confirmation
            // get the same cut, so they still agree.
            if (b.id == 101 || b.id == 102)
                b.netto = std::round((b.netto - 320 * (1 - demoKundeMit(501).value_or(DemoKunde{}).rabatt / 100)) * 100) / 100;
        }
        return liste;
    }();
    return liste;
}

// Each registration of the routes gets its own copy, so sending, deleting or changing a document
// leaves the starting list alone, and demoBelegNettoAmAnfang keeps giving the starting amounts.
std::shared_ptr<DemoBelegDaten> demoBelegStart()
{
    auto d = std::make_shared<DemoBelegDaten>();
    // emplace keeps the first entry of a key, so a second row with the same id would be dropped
    // without notice. Ids in the starting list must be unique.
    for (const DemoBeleg &b : demoBelegeAmAnfang())
        d->belege.emplace(b.id, b);
    return d;
}

// The short form of a document for the lists. demoBelegDetail starts from it too, so a key added
// here also appears in the detail.
JsonWert demoBelegZeile(const DemoBeleg &b)
{
    const DemoProjektKopf p = demoBelegProjekt(b.projekt);
    // The gross amount is the net plus 19 %, rounded to cents: 1240.00 * 119 = 147560, which
    // divided by 100 gives 1475.60. Project name, number and company are looked up each time and
    // not stored with the document.
    JsonWert z = JsonWert::objekt({{"id", b.id},
                                   {"project_id", b.projekt},
                                   {"type", b.art},
                                   {"type_label", artText(b.art)},
                                   {"number", b.nummer},
                                   {"status", b.status},
                                   {"doc_date", b.datum},
                                   {"total_gross", std::round(b.netto * 119) / 100},
                                   {"company", p.firma},
                                   {"project_number", p.nummer},
                                   {"project_name", p.name}});
    // Delivery notes and packing lists have a net of 0 and go without this key in a list. The
    // detail sets it in every case.
    if (b.netto > 0)
        z.setze(QStringLiteral("total_net"), b.netto);
    if (!b.vermerk.isEmpty())
        z.setze(QStringLiteral("vermerk"), b.vermerk);
    if (!b.angenommen.isEmpty())
        z.setze(QStringLiteral("accepted_at"), b.angenommen);
    if (!b.gueltigBis.isEmpty()) {
        z.setze(QStringLiteral("valid_until"), b.gueltigBis);
        // Comparing the texts is enough because ISO dates sort by time. The last valid day itself
        // does not count as expired, and an offer that was accepted is never marked, as its status
        // is no longer "versendet".
        z.setze(QStringLiteral("abgelaufen"), b.status == u"versendet" && b.gueltigBis < demoHeute().toString(Qt::ISODate));
    }
    return z;
}

// The detail of a document for its page: its lines, rights, link and e-invoice.
JsonWert demoBelegDetail(const DemoBelegDaten &d, const DemoBeleg &b)
{
    // Begins with the list row and adds to it, so the page and the lists show the same status,
    // number and gross amount.
    JsonWert detail = demoBelegZeile(b);
    const DemoProjektKopf p = demoBelegProjekt(b.projekt);
    detail.setze(QStringLiteral("customer"), p.firma);
    detail.setze(QStringLiteral("projekt"), JsonWert::objekt({{"number", p.nummer}}));
    detail.setze(QStringLiteral("letterhead"), "Nordlicht Veranstaltungstechnik");
    detail.setze(QStringLiteral("tax_mode_label"), "Umsatzsteuer 19 %");
    detail.setze(QStringLiteral("total_net"), b.netto);
    // Rounded on its own from the same net as the gross amount: 1240.00 gives 235.60, and the two
    // add up to the 1475.60 of the row.
    detail.setze(QStringLiteral("total_vat"), std::round(b.netto * 19) / 100);
    detail.setze(QStringLiteral("service_from"), p.von.toString(Qt::ISODate));
    detail.setze(QStringLiteral("service_to"), p.bis.toString(Qt::ISODate));
    // Invoices fall due 14 days after their date, as the finance area counts.
    if (b.art == u"rechnung")
        detail.setze(QStringLiteral("due_date"), QDate::fromString(b.datum, Qt::ISODate).addDays(14).toString(Qt::ISODate));
    if (!b.versendet.isEmpty()) {
        detail.setze(QStringLiteral("sent_at"), b.versendet);
        // The starting rows do not record a To address, so one of two sample addresses stands in,
        // depending on whether the document has copies. After a send through the route, b.an holds
        // the real entry and wins.
        const QString an = b.cc.isEmpty() && b.bcc.isEmpty() ? QStringLiteral("kunde@example.org") : QStringLiteral("einkauf@example.org");
        detail.setze(QStringLiteral("sent_to"), b.an.isEmpty() ? an : b.an);
        if (!b.cc.isEmpty())
            detail.setze(QStringLiteral("sent_cc"), b.cc);
        if (!b.bcc.isEmpty())
            detail.setze(QStringLiteral("sent_bcc"), b.bcc);
    }
    // One sample payment day for every paid document, also for one that is set to "bezahlt"
    // through the status route while the demo runs.
    if (b.status == u"bezahlt")
        detail.setze(QStringLiteral("paid_at"), demoVerlegt(u"2026-02-25"));
    if (!b.angenommen.isEmpty())
        detail.setze(QStringLiteral("accepted_ip"), "203.0.113.24");
    if (b.art == u"angebot") {
        // The link exists once the offer has been sent. A blocked one is still reported as
        // vorhanden, together with gesperrt, so the page can tell a blocked link from an offer
        // that never had one.
        JsonWert link = JsonWert::objekt({{"vorhanden", !b.versendet.isEmpty()}, {"gesperrt", b.linkGesperrt}});
        // The address itself is left out while the link is blocked or the offer unsent.
        if (!b.versendet.isEmpty() && !b.linkGesperrt)
            link.setze(QStringLiteral("adresse"), QStringLiteral("https://nordlicht.quorvel.example/annahme/") + b.nummer);
        detail.setze(QStringLiteral("link"), link);
        // An accepted offer points to the order confirmation of the same project: 101 finds 102
        // through project 1014. For an offer without an acceptance time the key stays away, even
        // if a confirmation exists.
        for (const auto &[id, ab] : d.belege) {
            if (ab.projekt == b.projekt && ab.art == u"auftragsbestaetigung" && !b.angenommen.isEmpty())
                detail.setze(QStringLiteral("accepted_doc_id"), id);
        }
    }
    if (b.art == u"rechnung") {
        // The list is sent even when it is empty, and so is an empty format, so the e_rechnung
        // object is there for every invoice.
        JsonWert fehlt = JsonWert::liste();
        for (const QString &f : b.fehlt)
            fehlt.haengeAn(f);
        detail.setze(QStringLiteral("e_rechnung"), JsonWert::objekt({{"format", b.eformat}, {"fehlt", fehlt}}));
        // The invoice refers to an offer of its own project, found by searching the documents: 142
        // gets "Angebot AN-2026-022" and the id 141. Once that offer is deleted, both keys are
        // gone from the answer.
        for (const auto &[id, an] : d.belege) {
            if (an.projekt == b.projekt && an.art == u"angebot") {
                detail.setze(QStringLiteral("reference"), QStringLiteral("Angebot ") + an.nummer);
                detail.setze(QStringLiteral("ref_doc_id"), id);
            }
        }
    }
    // Every document shows these same sample lines, whatever its kind or project, so their sum is
    // not meant to match total_net. They cover the different line types and price modes one by
    // one.
    JsonWert lines = JsonWert::liste();
    lines.haengeAn(JsonWert::objekt({{"line_type", "group"}, {"name", "Tontechnik"}}));
    // A price per day with a factor: 8 * 180 * 2.2 = 3168. The factor takes the place of the 3
    // days in the calculation.
    lines.haengeAn(JsonWert::objekt({{"name", "Line-Array L-Acoustics Kara II"}, {"quantity", 8}, {"unit", "Stk."}, {"days", 3},
                                     {"factor", 2.2}, {"unit_price", 180}, {"net", 3168}, {"price_mode", "day"}}));
    // A part line with neither price nor net, so the page has to cope without these keys.
    lines.haengeAn(JsonWert::objekt({{"name", "Rigging-Set"}, {"quantity", 1}, {"unit", "Set"}, {"is_part", true},
                                     {"description", "Flugrahmen, Ketten, Schäkel"}}));
    // Sold and not rented, so the days do not count: 12 * 9.50 = 114.
    lines.haengeAn(JsonWert::objekt({{"name", "Gaffa-Tape schwarz"}, {"quantity", 12}, {"unit", "Rolle"}, {"days", 3},
                                     {"unit_price", 9.5}, {"net", 114}, {"price_mode", "sale"}}));
    lines.haengeAn(JsonWert::objekt({{"line_type", "group"}, {"name", "Personal"}}));
    // A flat price with a discount: 2 * 520 = 1040, less 5 % gives 988.
    lines.haengeAn(JsonWert::objekt({{"name", "Tontechniker"}, {"quantity", 2}, {"unit", "Tag"}, {"dienst", true},
                                     {"unit_price", 520}, {"discount_percent", 5}, {"net", 988}, {"price_mode", "flat"}}));
    // A price per day without a factor, where the days count in full: 450 * 3 = 1350.
    lines.haengeAn(JsonWert::objekt({{"name", "Bühnenmeister"}, {"description", "Aufsicht nach VStättVO"}, {"quantity", 1},
                                     {"unit", "Tag"}, {"days", 3}, {"dienst", true}, {"unit_price", 450}, {"net", 1350},
                                     {"price_mode", "day"}}));
    lines.haengeAn(JsonWert::objekt({{"line_type", "text"}, {"name", "Hinweis"},
                                     {"description", "Auf- und Abbau am Vortag inklusive."}}));
    detail.setze(QStringLiteral("lines"), lines);
    // Granted for every document in the demo; they do not depend on the rights of the user in the
    // sign-in answer.
    detail.setze(QStringLiteral("rechte"), JsonWert::objekt({{"senden", true}, {"anlegen", true}, {"projekt_bearbeiten", true}}));
    if (b.art == u"rechnung" || b.art == u"angebot")
        detail.setze(QStringLiteral("tax_note"), "Leistungszeitraum laut Projekt. Zahlbar ohne Abzug.");
    return detail;
}

FakeServer::Antwort demoBelegJson(const JsonWert &wert, int status = 200)
{
    return FakeServer::Antwort::json(wert.alsJson(), status);
}

// The shared answer for an id that is not in the map. Text that is not a number is read as 0 and
// ends here too, since no document has that id.
FakeServer::Antwort demoBelegFehlt()
{
    return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"), {QStringLiteral("Das Dokument gibt es nicht.")});
}

// The customer's mail domain: the first word of the company, in small letters.
QString demoKundenDomain(const QString &kunde)
{
    // Takes the text up to the first space, so "Muster Technik GmbH" gives muster.de.
    QString wort = kunde.section(u' ', 0, 0).toLower();
    // Runs after toLower, because capitals would otherwise be removed as well. Umlauts, digits and
    // hyphens are dropped, not rewritten: "Müller-Bau" becomes mllerbau.de.
    wort.remove(QRegularExpression(QStringLiteral("[^a-z]")));
    return wort + QStringLiteral(".de");
}

// One entry of the address suggestions. Names and positions can hold umlauts and are read as
// UTF-8, while quelle and gruppe are plain ASCII keys. The callers add waehlbar, grund and
// nur_kopie where they apply, so a missing key means the ordinary case.
JsonWert demoAdresse(const char *name, const QString &mail, const char *quelle, const char *gruppe, const QString &herkunft,
                     const char *person = "", const char *position = "")
{
    return JsonWert::objekt({{"name", QString::fromUtf8(name)},
                             {"mail", mail},
                             {"quelle", QString::fromLatin1(quelle)},
                             {"gruppe", QString::fromLatin1(gruppe)},
                             {"herkunft", herkunft},
                             {"person", QString::fromUtf8(person)},
                             {"position", QString::fromUtf8(position)}});
}

// The send form of a document: the customer's addresses grouped as the server groups them (a
// contact without mail, one who may not be written to, copy-only addresses), two templates, the signature of the letterhead and, for an offer, the acceptance link. The
// nursing association has no mail address on file.
JsonWert demoVersandformular(const DemoBeleg &b, bool storno)
{
    const DemoProjektKopf p = demoBelegProjekt(b.projekt);
    const QString kunde = p.firma;
    const QString domain = demoKundenDomain(kunde);
    // The project of the nursing association. Its company addresses are left out below and the To
    // field stays empty, which shows the form when nobody can be suggested.
    const bool ohneMail = b.projekt == 1006;
    JsonWert vorschlaege = JsonWert::liste();
    if (!ohneMail) {
        vorschlaege.haengeAn(demoAdresse("Zentrale", QStringLiteral("info@") + domain, "allgemein", "firma", kunde));
        vorschlaege.haengeAn(demoAdresse("Rechnungsadresse", QStringLiteral("rechnung@") + domain, "rechnungsadresse",
                                         "firma", QStringLiteral("Rechnungsadresse")));
        vorschlaege.haengeAn(demoAdresse("Petra Lang", QStringLiteral("p.lang@") + domain, "ansprechpartner", "projekt",
                                         QStringLiteral("Ansprechpartnerin"), "Petra Lang"));
    }
    // A contact without a mail address stays in the list but cannot be chosen. It is added for
    // every project, the one without company addresses included.
    JsonWert ohne = demoAdresse("Uwe Kranz", QString(), "kontakt", "kontakte", kunde, "Uwe Kranz", "Einkauf");
    ohne.setze(QStringLiteral("waehlbar"), false);
    vorschlaege.haengeAn(ohne);
    if (!ohneMail) {
        // This contact does have an address but may not be written to, so the reason goes along
        // with the entry.
        JsonWert gesperrt = demoAdresse("Sven Roth", QStringLiteral("s.roth@") + domain, "kontakt", "kontakte", kunde,
                                        "Sven Roth", "Geschäftsführung");
        gesperrt.setze(QStringLiteral("waehlbar"), false);
        gesperrt.setze(QStringLiteral("grund"), QStringLiteral("möchte keine Dokumente per E-Mail"));
        vorschlaege.haengeAn(gesperrt);
    }
    JsonWert jana = demoAdresse("Jana Berger", QStringLiteral("jana@berger.de"), "projektkontakt", "personen", QString(),
                                "Jana Berger", "Licht");
    // May be put in copy but not in the To field. The own bookkeeping address below is limited in
    // the same way.
    jana.setze(QStringLiteral("nur_kopie"), true);
    vorschlaege.haengeAn(jana);
    JsonWert ich = demoAdresse("Buchhaltung", QStringLiteral("buchhaltung@nordlicht.example"), "ich", "ich",
                               QStringLiteral("Buchhaltung"));
    ich.setze(QStringLiteral("nur_kopie"), true);
    vorschlaege.haengeAn(ich);
    const bool anRechnung = b.art == u"rechnung";
    // Invoices go to the billing address, other documents to the main one. Both are also among the
    // suggestions above, so the preset recipient can be found in the list.
    const QString an = ohneMail ? QString() : (anRechnung ? QStringLiteral("rechnung@") : QStringLiteral("info@")) + domain;
    // A cancellation changes the wording of headline, subject and text only. The beleg object
    // below keeps the kind and label of the invoice itself.
    const QString art = storno ? QStringLiteral("Stornorechnung") : artText(b.art);
    const QString betreff = art + u' ' + b.nummer + QStringLiteral(" – ") + p.name;
    const QString text = QStringLiteral("Guten Tag,\n\nanbei erhaltet ihr ") + art + u' ' + b.nummer
                         + QStringLiteral(" zu «") + p.name
                         + QStringLiteral("».\n\nViele Grüße\nNordlicht Veranstaltungstechnik");
    // Subject and body at the top level repeat template 1, which gewaehlt names as the chosen one;
    // they have to stay in step. The recipient is given twice as well, as text in "to" and as a
    // list in "vorgabe", and the list is empty when there is no address.
    JsonWert f = JsonWert::objekt(
        {{"beleg", JsonWert::objekt({{"id", b.id}, {"type", b.art}, {"number", b.nummer}, {"type_label", artText(b.art)}})},
         {"headline", art + u' ' + b.nummer + QStringLiteral(" versenden")},
         {"to", an},
         {"vorschlaege", vorschlaege},
         {"vorgabe", JsonWert::objekt({{"an", ohneMail ? JsonWert::liste() : JsonWert::liste({an})}})},
         {"grenze", 5},
         {"kann_cc", true},
         {"vorlagen", JsonWert::liste({JsonWert::objekt({{"id", 1}, {"name", "Standard"}, {"subject", betreff}, {"body", text}}),
                                       JsonWert::objekt({{"id", 2},
                                                         {"name", "Kurz"},
                                                         {"allgemein", true},
                                                         {"subject", art + u' ' + b.nummer},
                                                         {"body", QStringLiteral("Hallo,\n\nanbei ") + art + u' ' + b.nummer
                                                                      + QStringLiteral(".\n\nGruß")}})})},
         {"gewaehlt", 1},
         {"subject", betreff},
         {"body", text},
         {"knopf_label", "Angebot annehmen"},
         {"absender", JsonWert::objekt({{"marke", "Nordlicht Veranstaltungstechnik"}, {"adresse", "buero@nordlicht.example"}})},
         {"versandweg", "SMTP über smtp.nordlicht.example"},
         {"signatur", JsonWert::objekt({{"aktiv", true},
                                        {"marke", "Nordlicht Veranstaltungstechnik"},
                                        {"text", "Nordlicht Veranstaltungstechnik GmbH\nWilhelmshöher Allee 214 · 34119 Kassel\n"
                                                 "Tel. 0561 7396-0"}})}});
    // The brewery has no post code on file; the roadshow's firm switched the acceptance page off.
    const bool ohnePlz = b.projekt == 1016;
    const bool annahmeAus = b.projekt == 1012;
    // The link needs an offer that is not blocked, in a project with neither special case. Offer
    // 111 of project 1015 gets one ending in 111, offer 121 of project 1016 gets none. Unlike in
    // the detail, the offer need not have been sent yet, as this form is what sends it.
    if (b.art == u"angebot" && !b.linkGesperrt && !ohnePlz && !annahmeAus)
        f.setze(QStringLiteral("link"), QStringLiteral("https://nordlicht.quorvel.example/annahme/") + QString::number(b.id));
    // Set for every document of that project and not just for its offer, so the order confirmation
    // 186 carries it too.
    if (ohnePlz)
        f.setze(QStringLiteral("kein_plz"), true);
    return f;
}

// Registers the document routes on the server. The handlers share one DemoBelegDaten through the
// pointer they capture, so a change made by one is seen by the others and lasts as long as the
// handlers do.
void demoBelegRouten(FakeServer &server)
{
    auto daten = demoBelegStart();

    server.route("GET", "/api/v1/belege", [daten](const FakeServer::Anfrage &a) {
        const QString art = a.query.queryItemValue(QStringLiteral("art"));
        const QString status = a.query.queryItemValue(QStringLiteral("status"));
        JsonWert belege = JsonWert::liste();
        // Backwards through the map, so the highest id comes first: 187 at the start, and above it
        // the documents created during the run, from 200 on.
        for (auto it = daten->belege.rbegin(); it != daten->belege.rend(); ++it) {
            const DemoBeleg &b = it->second;
            // A filter that is missing or empty lets everything through; with both given, a
            // document has to match both.
            if ((art.isEmpty() || b.art == art) && (status.isEmpty() || b.status == status))
                belege.haengeAn(demoBelegZeile(b));
        }
        return demoBelegJson(JsonWert::objekt({{"belege", belege}}));
    });

    server.route("GET", "/api/v1/projekte/{id}/belege", [daten](const FakeServer::Anfrage &a) {
        const qint64 projekt = a.platzhalter.at(0).toLongLong();
        JsonWert belege = JsonWert::liste();
        JsonWert bezug = JsonWert::liste();
        for (const auto &[id, b] : daten->belege) {
            // An unknown project matches no document and gets empty lists with a normal answer,
            // not a 404.
            if (b.projekt != projekt)
                continue;
            belege.haengeAn(demoBelegZeile(b));
            // Offers and order confirmations are the documents that a new one can refer to, so the
            // form gets them as a ready list of id and text.
            if (b.art == u"angebot" || b.art == u"auftragsbestaetigung")
                bezug.haengeAn(JsonWert::objekt({{"id", id}, {"text", artText(b.art) + u' ' + b.nummer}}));
        }
        return demoBelegJson(JsonWert::objekt({{"belege", belege},
                                               {"sprachen", JsonWert::objekt({{"de", "Deutsch"}, {"en", "English"}})},
                                               {"sprache", "de"},
                                               {"bezug", bezug},
                                               {"heute", demoHeute().toString(Qt::ISODate)},
                                               {"darf_anlegen", true},
                                               {"angebot_gueltig_tage", 14}}));
    });

    server.route("POST", "/api/v1/projekte/{id}/beleg", [daten](const FakeServer::Anfrage &a) {
        const qint64 projekt = a.platzhalter.at(0).toLongLong();
        const std::optional<JsonObjekt> projektDaten = demoLaufendesProjekt(projekt);
        // A project that is not there and one without positions get the same answer. The check
        // comes before an id or a running number is taken, so a refused request leaves no gap in
        // the numbers.
        if (!projektDaten || parse::asInt((*projektDaten)["positionen_anzahl"]).value_or(0) == 0)
            return FakeServer::Antwort::fehler(422, QStringLiteral("validation"),
                                               {QStringLiteral("Das Projekt hat noch keine Positionen.")});
        const JsonWert koerper = JsonWert::ausJson(a.body);
        DemoBeleg b;
        // Id and running number are taken from separate counters, and neither is given back when
        // the document is deleted later.
        b.id = daten->naechsteId++;
        b.projekt = projekt;
        b.art = koerper["type"].toText();
        const QString k = kuerzel(b.art);
        // The running number is padded to three digits: the first new offer takes 40 and becomes
        // AN-2026-040, the next AN-2026-041. The counter is raised in the same step.
        b.nummer = QStringLiteral("%1-2026-%2").arg(k).arg(daten->naechste[k]++, 3, 10, QLatin1Char('0'));
        // A new document is fixed at once and skips the draft status. As its versendet is still
        // empty, it can be deleted until it is sent.
        b.status = QStringLiteral("final");
        // Without a date in the request the document gets today's date of the demo.
        b.datum = koerper["doc_date"].toText().isEmpty() ? demoHeute().toString(Qt::ISODate) : koerper["doc_date"].toText();
        // Delivery notes and packing lists carry no amount, which also keeps total_net out of
        // their list row.
        b.netto = b.art == u"lieferschein" || b.art == u"packliste" ? 0 : demoProjektNettoAmAnfang(projekt);
        // Left empty if none was sent; the row then has neither valid_until nor abgelaufen.
        b.gueltigBis = koerper["valid_until"].toText();
        daten->belege.emplace(b.id, b);
        return demoBelegJson(JsonWert::objekt({{"meldung", artText(b.art) + u' ' + b.nummer + QStringLiteral(" ist festgeschrieben.")},
                                               {"beleg", demoBelegZeile(b)}}));
    });

    server.route("GET", "/api/v1/belege/{id}", [daten](const FakeServer::Anfrage &a) {
        const auto it = daten->belege.find(a.platzhalter.at(0).toLongLong());
        return it == daten->belege.end() ? demoBelegFehlt() : demoBelegJson(demoBelegDetail(*daten, it->second));
    });

    // The common answer after a change: the message, the document in full and its project. The
    // detail is built during this call, so a handler has to make its change first and call this
    // last. A null document would leave just the message.
    const auto ergebnis = [](const QString &meldung, const DemoBelegDaten &d, const DemoBeleg *b) {
        JsonWert e = JsonWert::objekt({{"meldung", meldung}});
        if (b) {
            e.setze(QStringLiteral("beleg"), demoBelegDetail(d, *b));
            e.setze(QStringLiteral("projekt_id"), b->projekt);
        }
        return demoBelegJson(e);
    };

    server.route("POST", "/api/v1/belege/{id}/status", [daten, ergebnis](const FakeServer::Anfrage &a) {
        const auto it = daten->belege.find(a.platzhalter.at(0).toLongLong());
        if (it == daten->belege.end())
            return demoBelegFehlt();
        // The detail follows the new status at once: with "bezahlt" it gains paid_at, and an offer
        // past its date is marked as expired only while it is "versendet".
        it->second.status = JsonWert::ausJson(a.body)["status"].toText();
        return ergebnis(QStringLiteral("Status gesetzt."), *daten, &it->second);
    });

    server.route("POST", "/api/v1/belege/{id}/loeschen", [daten](const FakeServer::Anfrage &a) {
        const auto it = daten->belege.find(a.platzhalter.at(0).toLongLong());
        if (it == daten->belege.end())
            return demoBelegFehlt();
        // Goes by the time of sending and not by the status. Invoice 162 is final but unsent and
        // can be deleted; 132 has been sent and cannot, even if its status is changed afterwards.
        if (!it->second.versendet.isEmpty())
            return FakeServer::Antwort::fehler(422, QStringLiteral("versendet"),
                                               {QStringLiteral("Ein versendetes Dokument lässt sich nicht löschen.")});
        // Number and project are copied before the erase, since the iterator and the document
        // behind it are gone after it and the answer still needs both.
        const QString nummer = it->second.nummer;
        const qint64 projekt = it->second.projekt;
        daten->belege.erase(it);
        // Built by hand and not through ergebnis, because there is no document left to show. The
        // project id lets the caller find its way back.
        JsonWert e = JsonWert::objekt({{"meldung", nummer + QStringLiteral(" ist gelöscht.")}, {"projekt_id", projekt}});
        return demoBelegJson(e);
    });

    server.route("POST", "/api/v1/belege/{id}/link", [daten, ergebnis](const FakeServer::Anfrage &a) {
        const auto it = daten->belege.find(a.platzhalter.at(0).toLongLong());
        if (it == daten->belege.end())
            return demoBelegFehlt();
        // Only "sperren" blocks; every other value opens the link again.
        const bool sperren = JsonWert::ausJson(a.body)["was"].toText() == u"sperren";
        // Read by the detail and the send form alike, so both stop giving out the address of a
        // blocked offer.
        it->second.linkGesperrt = sperren;
        return ergebnis(sperren ? QStringLiteral("Der Link ist gesperrt.") : QStringLiteral("Ein neuer Link ist erzeugt."),
                        *daten, &it->second);
    });

    server.route("POST", "/api/v1/belege/{id}/positionen-zurueck", [daten, ergebnis](const FakeServer::Anfrage &a) {
        const auto it = daten->belege.find(a.platzhalter.at(0).toLongLong());
        if (it == daten->belege.end())
            return demoBelegFehlt();
        return ergebnis(QStringLiteral("Die Positionen stehen wieder im Projekt."), *daten, &it->second);
    });

    // The send form of a document and that of its cancellation differ just in wording, so one
    // handler serves both paths. It captures storno by value, because the loop variable is gone
    // when a request arrives.
    for (const bool storno : {false, true}) {
        const char *pfad = storno ? "/api/v1/belege/{id}/storno-senden" : "/api/v1/belege/{id}/senden";
        server.route("GET", pfad, [daten, storno](const FakeServer::Anfrage &a) {
            const auto it = daten->belege.find(a.platzhalter.at(0).toLongLong());
            return it == daten->belege.end() ? demoBelegFehlt() : demoBelegJson(demoVersandformular(it->second, storno));
        });
    }

    // Sending notes the time and the recipients; a fixed document counts as sent.
    server.route("POST", "/api/v1/belege/{id}/senden", [daten, ergebnis](const FakeServer::Anfrage &a) {
        const auto it = daten->belege.find(a.platzhalter.at(0).toLongLong());
        if (it == daten->belege.end())
            return demoBelegFehlt();
        const JsonWert koerper = JsonWert::ausJson(a.body);
        // A reference into the map, so the changes below are stored without writing the document
        // back.
        DemoBeleg &b = it->second;
        // Written in the same form as the starting rows, so the page can read both alike. From now
        // on the document can no longer be deleted.
        b.versendet = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        // A further send replaces the recipients of the one before; the document remembers just
        // the last.
        b.cc = koerper["cc"].toText();
        b.bcc = koerper["bcc"].toText();
        b.an = koerper["to"].toText();
        // Only the two statuses before sending move on. A document that is accepted, paid or
        // cancelled keeps its status when it is sent again.
        if (b.status == u"final" || b.status == u"entwurf")
            b.status = QStringLiteral("versendet");
        return ergebnis(artText(b.art) + u' ' + b.nummer + QStringLiteral(" ist an ") + koerper["to"].toText()
                            + QStringLiteral(" verschickt."),
                        *daten, &b);
    });

    server.route("GET", "/api/v1/belege/{id}/pdf", [daten](const FakeServer::Anfrage &a) {
        const auto it = daten->belege.find(a.platzhalter.at(0).toLongLong());
        if (it == daten->belege.end())
            return demoBelegFehlt();
        const DemoBeleg &b = it->second;
        const DemoProjektKopf p = demoBelegProjekt(b.projekt);
        // The PDF is made on each request from the current data, with kind and number as its title
        // and company, project and date as its lines.
        return FakeServer::Antwort::daten(
            demoPdf(artText(b.art) + u' ' + b.nummer, {p.firma, p.name,
                                                       QStringLiteral("Datum: ") + b.datum}),
            "application/pdf");
    });

    server.route("GET", "/api/v1/belege/{id}/xml", [daten](const FakeServer::Anfrage &a) {
        const auto it = daten->belege.find(a.platzhalter.at(0).toLongLong());
        // A known document without an e-invoice is answered like an unknown one. Invoice 142 has a
        // format and gets its XML, while 162 has none. Documents created during the run have none
        // either.
        if (it == daten->belege.end() || it->second.eformat.isEmpty())
            return demoBelegFehlt();
        // A minimal invoice with just the number filled in. The number is added as UTF-8 to match
        // the encoding named in the first line.
        const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rsm:CrossIndustryInvoice "
                               "xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\">"
                               "<rsm:ExchangedDocument><ID>"
            + it->second.nummer.toUtf8() + "</ID></rsm:ExchangedDocument></rsm:CrossIndustryInvoice>\n";
        return FakeServer::Antwort::daten(xml, "application/xml");
    });
}

} // namespace

QUORVEL_DEMO_ROUTEN(demoBelegRouten)

double demoBelegNettoAmAnfang(qint64 belegId)
{
    // Searches the starting list and not the data of the routes, so changes during the run do not
    // show here, and a document created later, like an unknown id, gives 0.
    for (const DemoBeleg &b : demoBelegeAmAnfang()) {
        if (b.id == belegId)
            return b.netto;
    }
    return 0;
}

} // namespace quorvel::test
