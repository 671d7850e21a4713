// The sent mail of the demo's projects: "Stadtfest Kassel" (P-1043) has an offer with CC, BCC, a
// link button and attachments whose keys hold "/", "+" and "ü", a dispatch mail that could not be
// delivered and one that was; every other project has none. Attachments answer a small file.
#include "demo_pdf.h"
#include "demo_zeit.h"
#include "demorouten.h"

#include "core/json/jsonwert.h"

namespace quorvel::test {

namespace {

// Answers two GET routes with fixed sample mail and keeps no state between calls. A project's
// mailbox is built as JSON from scratch on each request by demoPostfach, which knows one project
// with mail and gives the others an empty answer of the same shape. The attachment route does not
// consult that JSON: it makes a PDF from the file key in the path, so a key absent from the mails
// is answered too.
constexpr qint64 postfachStadtfest = 1043;

// Both outcomes carry "anzahl" and "bereiche", so a reader can treat an empty mailbox like a full
// one.
QByteArray demoPostfach(qint64 projektId)
{
    // An id that is not a number arrives here as 0 and therefore also ends in the empty mailbox.
    if (projektId != postfachStadtfest)
        return JsonWert::objekt({{"anzahl", 0}, {"bereiche", JsonListe{}}}).alsJson();
    // "name" is the text to show, "datei" the key that goes into the attachment path. The two may
    // differ, as with "Dispo Freitag.pdf" under "dispo/Bühne/Dispo Freitag.pdf".
    const auto anhang = [](const char *name, const char *datei) { return JsonWert::objekt({{"name", name}, {"datei", datei}}); };
    const JsonWert angebot = JsonWert::objekt(
        {{"id", 501},
         {"created_at", demoVerlegt(u"2026-05-12T14:45:00Z")},
         {"subject", "Angebot A-2026-118 · Stadtfest Kassel"},
         {"recipients", "Volkshochschule Kassel <veranstaltung@vhs-kassel.example>"},
         {"recipients_cc", "Leitung <leitung@vhs-kassel.example>"},
         {"recipients_bcc", "buero@nordlicht.example"},
         {"user_name", "Katrin Lehmann"},
         {"ok", true},
         {"body", "Guten Tag Frau Sommer,\n\nanbei unser Angebot für das Stadtfest am Königsplatz. Über den Knopf könnt ihr "
                  "es ansehen und annehmen.\n\nViele Grüße\nKatrin Lehmann"},
         {"button_label", "Angebot ansehen"},
         {"button_url", "https://portal.demo.example/a/7c1e90"},
         {"anhang", JsonListe{anhang("Angebot A-2026-118.pdf", "angebote/2026/A-2026-118.pdf"),
                              anhang("Technik A+B (Übersicht).pdf", "anlagen/Technik A+B (Übersicht).pdf")}}});
    // The failed mail pairs "ok" false with an "error" text. It leaves out the CC, BCC and button
    // keys instead of sending them empty.
    const JsonWert dispoFehler = JsonWert::objekt(
        {{"id", 502},
         {"created_at", demoVerlegt(u"2026-08-19T07:30:00Z")},
         {"subject", "Dispo Freitag · Stadtfest Kassel"},
         {"recipients", "Tobias Reuter <t.reuter@mail.example>"},
         {"user_name", "Jonas Berg"},
         {"ok", false},
         {"error", "Das Postfach des Empfängers ist voll (552 mailbox full)."},
         {"body", "Hallo Tobias,\n\nhier deine Dispo für Freitag. Treffpunkt 7:00 an Hof B."},
         {"anhang", JsonListe{anhang("Dispo Freitag.pdf", "dispo/Bühne/Dispo Freitag.pdf")}}});
    // This mail has no "anhang" key at all, which differs from an empty list.
    const JsonWert dispo = JsonWert::objekt({{"id", 503},
                                             {"created_at", demoVerlegt(u"2026-08-19T07:31:00Z")},
                                             {"subject", "Dispo Freitag · Stadtfest Kassel"},
                                             {"recipients", "Mira Vogt <mira.vogt@mail.example>"},
                                             {"user_name", "Jonas Berg"},
                                             {"ok", true},
                                             {"body", "Hallo Mira,\n\nhier deine Dispo für Freitag. Treffpunkt 7:00 an Hof B."}});
    // The count is written by hand and must match the mails in the groups: one under "Angebote"
    // plus two under "Dispo" make 3.
    return JsonWert::objekt({{"anzahl", 3},
                             {"bereiche", JsonListe{JsonWert::objekt({{"titel", "Angebote"}, {"mails", JsonListe{angebot}}}),
                                                    JsonWert::objekt({{"titel", "Dispo"}, {"mails", JsonListe{dispoFehler, dispo}}})}}})
        .alsJson();
}

void demoPostfachRouten(FakeServer &server)
{
    server.route("GET", "/api/v1/projekte/{id}/postfach", [](const FakeServer::Anfrage &a) {
        return FakeServer::Antwort::json(demoPostfach(a.platzhalter.value(0).toLongLong()));
    });
    // Placeholders count from 0 in path order, so index 2 is {datei}. The project and mail ids are
    // not checked.
    server.route("GET", "/api/v1/projekte/{id}/postfach/{mail}/anhang/{datei}", [](const FakeServer::Anfrage &a) {
        return FakeServer::Antwort::daten(demoPdf(a.platzhalter.value(2), {QStringLiteral("Anhang aus dem Postfach")}),
                                          "application/pdf");
    });
}

} // namespace

QUORVEL_DEMO_ROUTEN(demoPostfachRouten)

} // namespace quorvel::test
