// The six own tabs of the settings form: their cards, fields, hints and what the server reports.

#include "einstellungen_formular.h"
#include "einstellungen_teile.h"

#include "core/parse.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/farben.h"
#include "core/ui/feld.h"
#include "core/ui/feldhuelle.h"
#include "core/ui/geheimfeld.h"
#include "core/ui/haken.h"
#include "core/ui/karte.h"
#include "core/ui/marke.h"
#include "core/ui/reihe.h"
#include "core/ui/schrift.h"
#include "core/ui/trenner.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// The gap belongs to a notice in the number card and is added only together with it, so a card
// without notices starts directly with its fields.
constexpr int hinweisAbstand = 14;

// Turns value and label pairs into options in the same order. The value is what the form keeps and
// sends, the label is what the user reads, so a label can change without touching stored settings.
QList<AuswahlOption> alsOptionen(const TextPaare &paare)
{
    QList<AuswahlOption> optionen;
    for (const auto &[wert, text] : paare)
        optionen.append({.wert = wert, .text = text});
    return optionen;
}

QLabel *kleineZeile(const QString &text, const QString &schluessel = {})
{
    return absatz(text, Schrift::klein(), schluessel);
}

QLabel *unterTitel(const QString &text)
{
    TextStil stil = Schrift::text();
    stil.schrift.setWeight(QFont::DemiBold);
    QLabel *titel = absatz(text, stil);
    titel->setContentsMargins(0, 4, 0, 4);
    return titel;
}

// Pieces stacked 4 px apart at the top of their room (the kit's untereinander has no end room).
QWidget *obenGestapelt(const QList<QWidget *> &kinder)
{
    auto *w = new QWidget;
    auto *spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(4);
    for (QWidget *kind : kinder)
        spalte->addWidget(kind);
    spalte->addStretch(1);
    return w;
}

// Adds the pieces in list order, which is their order on screen. They are created without a
// parent; the card's layout takes them over, so they are deleted with the card.
Karte *karte(const QString &titel, const QList<QWidget *> &inhalt)
{
    auto *k = new Karte({.titel = titel});
    for (QWidget *w : inhalt)
        k->inhalt()->addWidget(w);
    return k;
}

// A text with an address in it; a missing address is left out and the words around it stay.
QString mitAdresse(const QString &vorher, const QString &adresse, const QString &nachher)
{
    return vorher + adresse + nachher;
}

// Secrets are typed, never predicted or remembered by the input method.
void ohneVorschlaege(QLineEdit *zeile)
{
    // Adds to the hints already set on the line instead of replacing them, so what the masked
    // field itself asks of the input method stays in force.
    zeile->setInputMethodHints(zeile->inputMethodHints() | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase
                               | Qt::ImhSensitiveData);
}

} // namespace

// Each _f call both creates a field and ties it to its key in _felder, so a key belongs in one
// place of the form only: a second field for it would not follow what is typed in the first. The
// same holds for _haken and _schalter.
void EinstellungenFormular::baueFirma(QVBoxLayout *spalte)
{
    auto *plzOrt = new Reihe({_f(QStringLiteral("company_zip"), QStringLiteral("PLZ")),
                              _f(QStringLiteral("company_city"), QStringLiteral("Ort"))});
    // Shares the row 1 to 2: of 300 pixels left beside the gap the postcode gets about 100 and the
    // town 200. The breakpoint 0 on the next line keeps the two side by side at any width, unlike
    // the columns of _zwei, which need 900.
    plzOrt->setzeAnteile({1, 2});
    plzOrt->setzeUmbruch(0, Reihe::luecke);
    plzOrt->setObjectName(QStringLiteral("einstellungen-plz-ort"));
    spalte->addWidget(karte(
        QStringLiteral("Firmendaten"),
        {_f(QStringLiteral("company_name"), QStringLiteral("Firmenname")),
         _f(QStringLiteral("company_street"), QStringLiteral("Strasse")), plzOrt,
         _f(QStringLiteral("company_country"), QStringLiteral("Land")),
         new Reihe({_f(QStringLiteral("company_phone"), QStringLiteral("Telefon")),
                    _f(QStringLiteral("company_email"), QStringLiteral("E-Mail"))}),
         new Reihe({_f(QStringLiteral("company_web"), QStringLiteral("Webseite")),
                    _f(QStringLiteral("company_vat_id"), QStringLiteral("USt-IdNr."))}),
         _f(QStringLiteral("company_bank"), QStringLiteral("Bankverbindung (für Rechnungen)"), {.zeilen = 3})}));

    // The two switches are stacked so that they fill one half of a row, next to the heading field.
    // They stay at the top of that half even if the field beside them is taller.
    auto *schalter = obenGestapelt({_haken(QStringLiteral("terms_on_quote"), QStringLiteral("an Angebote anhängen")),
                                    _haken(QStringLiteral("terms_on_invoice"), QStringLiteral("an Rechnungen anhängen"))});
    // The terms are kept as one plain text. The structure described in the hint, numbered headings
    // and paragraph numbers, is neither checked nor previewed here, so a line such as "1.1"
    // reaches the settings exactly as typed.
    spalte->addWidget(karte(
        QStringLiteral("Allgemeine Geschäftsbedingungen"),
        {new Reihe({_f(QStringLiteral("terms_title"), QStringLiteral("Überschrift")), schalter}),
         _f(QStringLiteral("terms_text"), QStringLiteral("Text"),
            {.hinweis = QStringLiteral(
                 "Aufbau: eine Zeile «1. Geltungsbereich» wird als Abschnittsüberschrift gesetzt, eine Zeile «1.1» als "
                 "Absatznummer, alles andere als Fliesstext. Leerzeilen trennen Absätze. Der Text wird als eigene Seiten "
                 "hinten an das PDF gehängt."),
             .zeilen = 14})}));
}

// The rental scale and the number ranges share the width as two columns and go below each other
// when it is under 900 pixels. The units take a card of full width beneath, as they are one long
// comma-separated text.
void EinstellungenFormular::bauePreise(QVBoxLayout *spalte)
{
    spalte->addWidget(_zwei({mietstaffelKarte()}, {nummernKarte()}));
    spalte->addWidget(karte(QStringLiteral("Einheiten"),
                            {_f(QStringLiteral("units"), QStringLiteral("Auswahlliste für Positionen"),
                                {.hinweis = QStringLiteral("Kommagetrennt. Erscheint als Vorschlagsliste in der "
                                                           "Positionszeile, freie Eingabe bleibt möglich.")})}));
}

// The table shows staffelVorschau from the loaded settings and not the text in the field, so
// typing a new factor leaves it unchanged until a save has brought a fresh form. By the rule in
// the hint, a day price of 100 with the factor 2.25 for three days gives 225. The JSON is not
// parsed here; a malformed scale stays in the field as typed.
Karte *EinstellungenFormular::mietstaffelKarte()
{
    return karte(
        QStringLiteral("Mietstaffel"),
        {_f(QStringLiteral("rate_factors"), QStringLiteral("Faktoren je Miettage (JSON)"),
            {.hinweis = QStringLiteral("Beispiel: {\"1\":1,\"2\":1.75,\"3\":2.25,\"7\":3.3,\"14\":5}. Der Tagespreis wird "
                                       "mit diesem Faktor multipliziert."),
             .zeilen = 3}),
         _f(QStringLiteral("rate_extra_day"), QStringLiteral("Faktor je weiterem Tag oberhalb der Staffel"), {.zahl = true}),
         new Trenner, kleineZeile(QStringLiteral("Vorschau mit den gespeicherten Werten")),
         einstellungen_teile::staffelTabelle(m_einstellungen.staffelVorschau)});
}

// Fills the card by hand rather than through karte(), because the notices at the top may be absent
// and bring their own spacing, and because the card carries a name.
Karte *EinstellungenFormular::nummernKarte()
{
    auto *k = new Karte({.titel = QStringLiteral("Nummernkreise")});
    k->setObjectName(QStringLiteral("einstellungen-nummernkreise"));
    QVBoxLayout *inhalt = k->inhalt();
    // Both texts are optional and independent: the card may show the error, the warning, both with
    // the error first, or neither. They are drawn from the loaded ranges, so changing a pattern in
    // the fields below does not make a notice go away before the settings are loaded anew.
    const NummernHinweise hinweise = nummernHinweisTexte(m_einstellungen.nummern);
    if (hinweise.ohneZaehler) {
        auto *meldung = new Meldung(*hinweise.ohneZaehler, MarkenArt::fehler);
        meldung->setObjectName(QStringLiteral("nummern-hinweis-ohne-zaehler"));
        inhalt->addWidget(meldung);
        inhalt->addSpacing(hinweisAbstand);
    }
    if (hinweise.leer) {
        auto *meldung = new Meldung(*hinweise.leer, MarkenArt::warn);
        meldung->setObjectName(QStringLiteral("nummern-hinweis-leer"));
        inhalt->addWidget(meldung);
        inhalt->addSpacing(hinweisAbstand);
    }
    // Every pattern field shows the default of the first range the server sent.
    const QString vorgabe = m_einstellungen.nummern.isEmpty() ? QString() : m_einstellungen.nummern.first().second.vorgabe;
    // Keys are plain ASCII and read as Latin-1, but labels must be read as UTF-8: the "ä" in
    // "Auftragsbestätigungen" takes two bytes there and would otherwise appear as two wrong
    // characters. The default is captured by reference, which holds because the lambda is used
    // only within this method. Without ranges from the server it is empty and the fields show no
    // placeholder.
    const auto muster = [this, &vorgabe](const char *schluessel, const char *label) {
        return _f(QString::fromLatin1(schluessel), QString::fromUtf8(label), {.platzhalter = vorgabe});
    };
    inhalt->addWidget(new Reihe({muster("number_project", "Projekte"), muster("number_quote", "Angebote"),
                                 muster("number_confirm", "Auftragsbestätigungen")}));
    inhalt->addWidget(new Reihe({muster("number_invoice", "Rechnungen"), muster("number_delivery", "Lieferscheine"),
                                 muster("number_order", "Bestellungen bei Lieferanten")}));
    inhalt->addWidget(muster("number_customer", "Kunden"));
    // The hint names the placeholders for the seven pattern fields above. The number of N sets the
    // places, so {NNNN} stands for four and {NNNNN} for five. The fields take free text, and this
    // form does not check whether a pattern contains a running number.
    inhalt->addWidget(new FeldHinweis(QStringLiteral(
        "Platzhalter: {YYYY} Jahr vierstellig, {YY} zweistellig, {MM} Monat, {NNNN} laufende Nummer (Anzahl der N = "
        "Stellen).")));
    inhalt->addWidget(new Trenner);
    inhalt->addWidget(kleineZeile(QStringLiteral("Startwerte, damit bestehende Nummernkreise lückenlos weiterlaufen")));
    inhalt->addSpacing(8);
    // Three of the seven ranges have a starting value: invoices, customers and projects. These are
    // separate keys next to the patterns, so changing a pattern leaves the starting value as it
    // is.
    inhalt->addWidget(new Reihe({_f(QStringLiteral("number_invoice_min"), QStringLiteral("Rechnung ab"), {.zahl = true}),
                                 _f(QStringLiteral("number_customer_min"), QStringLiteral("Kunde ab"), {.zahl = true}),
                                 _f(QStringLiteral("number_project_min"), QStringLiteral("Projekt ab"), {.zahl = true})}));
    return k;
}

void EinstellungenFormular::baueAngebote(QVBoxLayout *spalte)
{
    // The 14 in the validity field is a placeholder and not a value: an empty field is passed on
    // as an empty text, and the default is applied elsewhere. Hint and placeholder both name the
    // number, so they have to change together.
    Karte *angebote = karte(
        QStringLiteral("Angebote"),
        {new Reihe({_f(QStringLiteral("vat_percent"), QStringLiteral("MwSt. % (Vorgabe)"), {.zahl = true}),
                    _f(QStringLiteral("quote_validity_days"), QStringLiteral("Gültigkeit in Tagen"),
                       {.hinweis = QStringLiteral("Leer = 14 Tage, gezählt ab dem Dokumentdatum. Gilt für neue Angebote; "
                                                  "beim Festschreiben lässt sich pro Angebot ein eigenes «Gültig bis» "
                                                  "wählen."),
                        .platzhalter = QStringLiteral("14"),
                        .zahl = true})}),
         _f(QStringLiteral("quote_intro"), QStringLiteral("Einleitungstext"), {.zeilen = 3}),
         _f(QStringLiteral("quote_outro"), QStringLiteral("Schlusstext"), {.zeilen = 3})});
    // Empty and 0 are different entries for the payment period: 0 stands for no due date, as its
    // hint says, while an empty field stays an empty text, so the form must not turn one into the
    // other. The placeholders in the reference text, such as {nummer}, are stored as written;
    // nothing is filled in here.
    Karte *texte = karte(
        QStringLiteral("Dokumenttexte"),
        {new Reihe({_f(QStringLiteral("quote_title"), QStringLiteral("Titel Angebot")),
                    _f(QStringLiteral("invoice_title"), QStringLiteral("Titel Rechnung")),
                    _f(QStringLiteral("delivery_title"), QStringLiteral("Titel Lieferschein"))}),
         _f(QStringLiteral("quote_lead"), QStringLiteral("Einleitung Angebot")),
         _f(QStringLiteral("invoice_lead"), QStringLiteral("Einleitung Rechnung")),
         _f(QStringLiteral("delivery_lead"), QStringLiteral("Einleitung Lieferschein")),
         _f(QStringLiteral("invoice_outro"), QStringLiteral("Schlusstext Rechnung"), {.zeilen = 3}),
         new Reihe({_f(QStringLiteral("payment_terms_default"), QStringLiteral("Zahlungsbedingung")),
                    _f(QStringLiteral("reference_text"), QStringLiteral("Bezugshinweis auf dem Dokument"),
                       {.hinweis = QStringLiteral("Steht auf Rechnung und Lieferschein unter der Projektzeile, sobald ein "
                                                  "Bezugsbeleg gewählt ist. Platzhalter: {belegart} {nummer} {datum} "
                                                  "{angenommen_am}")}),
                    _f(QStringLiteral("invoice_due_days"), QStringLiteral("Zahlungsziel in Tagen"),
                       {.hinweis = QStringLiteral("0 = kein Fälligkeitsdatum auf dem Dokument."), .zahl = true})})});
    // Both cards are complete before they are placed, because _zwei takes finished widgets. The
    // acceptance card below follows as a separate entry and uses the full width.
    spalte->addWidget(_zwei({angebote}, {texte}));

    // Made beforehand so that the two numbers form one unit. In the row below it is the second of
    // two entries, so the notification address sits beside the pair rather than being one of three
    // equal fields.
    auto *versuche = new Reihe({_f(QStringLiteral("accept_max_tries"), QStringLiteral("Versuche für die PLZ"), {.zahl = true}),
                                _f(QStringLiteral("accept_block_minutes"), QStringLiteral("Sperre in Minuten"), {.zahl = true})});
    // The fields of this card can be edited whether or not "Annahmeseite anbieten" is ticked.
    // Unticking it changes one entry in _schalter, and the texts, the limits and the address stay
    // for the next time the page is offered.
    spalte->addWidget(karte(
        QStringLiteral("Angebotsannahme durch den Kunden"),
        {new FeldHinweis(QStringLiteral(
             "Beim Versand eines Angebots kann eine Schaltfläche in die E-Mail. Sie führt auf eine Seite, auf der der Kunde "
             "zur Prüfung seine Postleitzahl eingibt und das Angebot annehmen kann. Nach der Annahme wird das Projekt auf "
             "«Bestätigt» gesetzt und eine Auftragsbestätigung festgeschrieben. Ruft der Kunde den Link später erneut "
             "auf, findet er dort beide PDFs.")),
         new Reihe({_haken(QStringLiteral("accept_enabled"), QStringLiteral("Annahmeseite anbieten")),
                    _f(QStringLiteral("accept_button_label"), QStringLiteral("Beschriftung der Schaltfläche"))}),
         new Reihe({_f(QStringLiteral("accept_notify_email"), QStringLiteral("Benachrichtigung an"),
                       {.hinweis = QStringLiteral("Adresse, die bei jeder Annahme eine kurze E-Mail bekommt."),
                        .platzhalter = QStringLiteral("leer = keine Benachrichtigung")}),
                    versuche}),
         _f(QStringLiteral("accept_page_note"), QStringLiteral("Text über der PLZ-Abfrage"), {.zeilen = 3}),
         _f(QStringLiteral("accept_done_note"), QStringLiteral("Text nach der Annahme"), {.zeilen = 3})}));
}

void EinstellungenFormular::baueEmail(QVBoxLayout *spalte)
{
    // The two choices are not text keys, so they bypass _f: each writes to a member of its own,
    // and _jetzt puts them into the texts as mail_method and smtp_secure. The callback receives
    // the option's value, not its label.
    auto *versandweg = new AuswahlFeld({.label = QStringLiteral("Versandweg"),
                                        .wert = _versandweg,
                                        .optionen = alsOptionen(versandwegOptionen),
                                        .onChanged = [this](const QString &wert) { _versandweg = wert; },
                                        .mitAbstand = true});
    // The name goes on the inner box instead of the labelled frame, in the same way as _f names
    // the input and not the whole field.
    versandweg->box()->setObjectName(QStringLiteral("einstellungen-versandweg"));
    auto *verschluesselung = new AuswahlFeld({.label = QStringLiteral("Verschlüsselung"),
                                              .wert = _verschluesselung,
                                              .optionen = alsOptionen(verschluesselungOptionen),
                                              .onChanged = [this](const QString &wert) { _verschluesselung = wert; },
                                              .mitAbstand = true});
    verschluesselung->box()->setObjectName(QStringLiteral("einstellungen-verschluesselung"));

    // The stored password is not in the form, only the flag that there is one, so the field starts
    // empty in both cases. An empty _smtpPasswort therefore has to mean "leave unchanged", as the
    // placeholder promises, and must not be taken for a wish to delete the password.
    auto *passwort = new GeheimFeld({.label = QStringLiteral("Passwort"),
                                     .platzhalter = QStringLiteral("unverändert lassen"),
                                     .hinweis = m_einstellungen.hatSmtpPass
                                                    ? QStringLiteral("Ein Passwort ist gespeichert. Nur ausfüllen, um es zu "
                                                                     "ersetzen.")
                                                    : QStringLiteral("Noch kein Passwort gespeichert.")});
    passwort->einzeilig()->setObjectName(QStringLiteral("smtp_pass"));
    ohneVorschlaege(passwort->einzeilig());
    // Kept apart from _felder, so the password does not count among the ordinary texts; _jetzt
    // passes it on separately and without trimming.
    connect(passwort, &Feld::textGeaendert, this, [this](const QString &text) { _smtpPasswort = text; });

    // Server, port, user and encryption can be edited with any sending method chosen; switching
    // the method hides and clears nothing. The test row comes last because it uses the values
    // typed above it, saved or not.
    spalte->addWidget(karte(
        QStringLiteral("E-Mail-Versand"),
        {new Reihe({versandweg, _f(QStringLiteral("mail_from"), QStringLiteral("Absenderadresse"))}),
         _f(QStringLiteral("mail_from_name"), QStringLiteral("Absendername")), new Trenner,
         new Reihe({_f(QStringLiteral("smtp_host"), QStringLiteral("SMTP-Server"),
                       {.platzhalter = QStringLiteral("z.B. smtp.webhoster.example")}),
                    _f(QStringLiteral("smtp_port"), QStringLiteral("Port"), {.zahl = true})}),
         new Reihe({_f(QStringLiteral("smtp_user"), QStringLiteral("Benutzer")), passwort}), verschluesselung,
         new FeldHinweis(QStringLiteral("Auf Quorvel-Servern geht nur Port 587 mit STARTTLS – die Ports 25 und 465 sind "
                                        "beim Rechenzentrum gesperrt.")),
         testmailZeile()}));
}

// The status lists are free text. The names in the hint are the valid spellings, but the form does
// not compare the input with them, so a mistyped status or one entered in both lists goes into the
// settings unchanged.
void EinstellungenFormular::baueVerfuegbarkeit(QVBoxLayout *spalte)
{
    spalte->addWidget(karte(
        QStringLiteral("Verfügbarkeitsregeln"),
        {_f(QStringLiteral("availability_hard_statuses"), QStringLiteral("Feste Buchungen (Status, kommagetrennt)")),
         _f(QStringLiteral("availability_soft_statuses"), QStringLiteral("Vorläufige Buchungen"),
            {.hinweis = QStringLiteral("Mögliche Werte: konzept, angebot, option, bestaetigt, kommissioniert, unterwegs, "
                                       "zurueck, abgerechnet, abgesagt.")})}));
    spalte->addWidget(ampelKarte());
}

// Besides the traffic light this card holds the sign-up switch for the freelancer portal and the
// PDF/A switch pdf_archiv. The tab "Dateien" points to that last one by name, so moving it to
// another tab also means changing the notice in baueDateien.
Karte *EinstellungenFormular::ampelKarte()
{
    // An address missing from the settings comes back as an empty text, and the hints that use it
    // are then shown without an address.
    const QString ampel = m_einstellungen.adressen.value(QStringLiteral("ampel"));
    const QString crew = m_einstellungen.adressen.value(QStringLiteral("crew"));
    // Each hint directly follows the switch it explains, so the order of this list carries
    // meaning: a new switch put between the two would seem to be what the hint describes.
    QWidget *links = obenGestapelt(
        {_haken(QStringLiteral("crew_open_signup"), QStringLiteral("Freie Registrierung im Freelancer-Portal erlauben")),
         new FeldHinweis(mitAdresse(QStringLiteral("Mit Haken kann sich jeder unter "), crew,
                                    QStringLiteral(" anmelden und landet in einer Warteschlange, bis ihr ihn freischaltet. "
                                                   "Ohne Haken kommt nur hinein, wen ihr eingeladen habt."))),
         _f(QStringLiteral("crew_notify_email"), QStringLiteral("Benachrichtigung bei neuer Registrierung an"),
            {.platzhalter = QStringLiteral("leer = wie bei der Angebotsannahme")}),
         _haken(QStringLiteral("pdf_archiv"), QStringLiteral("Alle Dokumente als PDF/A-3 erzeugen")),
         new FeldHinweis(QStringLiteral(
             "PDF/A ist das Format für die Langzeitablage: Schriften und Farbprofil stecken in der Datei, sie sieht in "
             "zehn Jahren noch aus wie heute. ZUGFeRD-Rechnungen sind ohnehin immer PDF/A, unabhängig von diesem Haken. "
             "Kostet rund 4 kB je Dokument.")),
         _haken(QStringLiteral("web_ampel_enabled"), QStringLiteral("Ampel ausliefern")),
         _haken(QStringLiteral("web_ampel_soft"), QStringLiteral("Angebote und Optionen mitzählen"))});
    // By the rule in the card's first hint, a value of 5 turns an item yellow once five days of
    // the month are fully booked, while four leave it green. This inner row makes up the right
    // half of the outer one, with both numbers side by side next to the stacked switches.
    auto *rechts = new Reihe(
        {_f(QStringLiteral("web_ampel_gelb_tage"), QStringLiteral("Gelb ab … Tagen"),
            {.hinweis = QStringLiteral("Tage im Monat, an denen gar nichts mehr frei ist."), .zahl = true}),
         _f(QStringLiteral("web_ampel_cache_min"), QStringLiteral("Zwischenspeicher in Minuten"),
            {.hinweis = QStringLiteral("0 = jedes Mal neu rechnen."), .zahl = true})});
    return karte(
        QStringLiteral("Ampel im Mietkatalog der Webseite"),
        {new FeldHinweis(mitAdresse(
             QStringLiteral("Die Webseite holt sich unter "), ampel,
             QStringLiteral(" für jeden Artikel eine Farbe: grün, solange im laufenden Monat etwas frei ist, gelb ab der "
                            "unten eingestellten Zahl voll belegter Tage, rot nur, wenn ihr es beim Artikel von Hand "
                            "setzt. Kunden- oder Projektdaten gibt die Schnittstelle nicht heraus."))),
         new Reihe({links, rechts}),
         _f(QStringLiteral("web_ampel_origins"), QStringLiteral("Erlaubte Herkunft"),
            {.hinweis = QStringLiteral("Kommagetrennt. Nur diese Adressen dürfen die Ampel per Skript abrufen.")})});
}

void EinstellungenFormular::baueDateien(QVBoxLayout *spalte)
{
    // Whether a token is stored decides three things below: the placeholder, the first part of the
    // hint, and whether there is a switch for deleting it. The token itself is not available here,
    // only this flag.
    const bool gespeichert = m_einstellungen.hatPhotoSyncToken;
    auto *k = new Karte({.titel = QStringLiteral("Dateien und Abholung")});
    QVBoxLayout *inhalt = k->inhalt();
    inhalt->setSpacing(6);
    inhalt->addWidget(unterTitel(QStringLiteral("Was dieser Server mit Bildern kann")));
    // The report is joined into one label with line breaks, so it can be found under a single key
    // however many lines the server's data yields.
    inhalt->addWidget(kleineZeile(einstellungen_teile::serverZeilen(m_einstellungen.server).join(u'\n'),
                                  QStringLiteral("einstellungen-server")));
    inhalt->addWidget(new FeldHinweis(QStringLiteral(
        "Die Anwendung selbst begrenzt nichts – beide Zahlen kommen vom Server. Die Grösse steht in public/.user.ini und "
        "lässt sich dort ändern; PHP liest die Datei erst nach ein paar Minuten neu ein. Die Anzahl gibt der Hoster vor, "
        "die lässt sich von hier aus nicht anheben.")));
    // If the server's entry cannot be read as text, the hint is built with an empty one instead of
    // failing.
    inhalt->addWidget(new FeldHinweis(parse::asText(m_einstellungen.server["hinweis"]).value_or(QString())));
    inhalt->addWidget(new Trenner);

    // The token is masked like every other secret (with the eye to check what was typed),
    // in the monospace font.
    m_tokenFeld = new GeheimFeld({.label = QStringLiteral("Abhol-Token für die Synology"),
                                  .platzhalter = gespeichert ? QStringLiteral("unverändert lassen")
                                                             : QStringLiteral("leer = Abholung ausgeschaltet"),
                                  .hinweis = (gespeichert ? QStringLiteral("Ein Token ist gespeichert – es wird hier nicht "
                                                                           "angezeigt. Nur ausfüllen, um es zu ersetzen. ")
                                                          : QStringLiteral("Kein Token gespeichert – die Abholung ist "
                                                                           "ausgeschaltet. "))
                                             + QStringLiteral("Eine lange, zufällige Zeichenfolge eurer Wahl – damit weist "
                                                              "sich die NAS aus. Solange kein Token gesetzt ist, antwortet "
                                                              "die Schnittstelle niemandem. Ändern entwertet den alten Token "
                                                              "sofort.")},
                                 GeheimAuge{.zeigen = QStringLiteral("Anzeigen"), .verbergen = QStringLiteral("Verbergen")});
    // The field is a member, unlike the password field, because zeigeTokenStand has to reach it
    // again whenever the delete switch changes.
    m_tokenFeld->einzeilig()->setObjectName(QStringLiteral("photo_sync_token"));
    m_tokenFeld->einzeilig()->setFont(Schrift::nummer(farbe::c(farbe::text)).schrift);
    ohneVorschlaege(m_tokenFeld->einzeilig());
    // The typed token is held raw and trimmed in _jetzt, so a space or line end picked up while
    // pasting does not become part of it.
    connect(m_tokenFeld, &Feld::textGeaendert, this, [this](const QString &text) { _abholToken = text; });
    inhalt->addWidget(m_tokenFeld);
    if (gespeichert) {
        // Ticking the switch sets the flag and locks the field, but leaves _abholToken as it is.
        // _jetzt therefore may carry both a new token and the wish to delete, and whoever reads
        // the result has to let one of them win. Nothing is deleted before the save.
        auto *loeschen = new Haken(QStringLiteral("Abholung ausschalten (Token löschen)"), _tokenLoeschen, [this](bool an) {
            _tokenLoeschen = an;
            zeigeTokenStand();
        });
        loeschen->setObjectName(QStringLiteral("einstellungen-token-loeschen"));
        inhalt->addWidget(loeschen);
    }
    // Brings the new field into line with the flag right away, also when no token is stored and
    // there is thus no switch whose callback would do it.
    zeigeTokenStand();

    inhalt->addWidget(unterTitel(QStringLiteral("Was die NAS holt")));
    inhalt->addWidget(kleineZeile(QStringLiteral(
        "Nicht nur Fotos: Angebote und Rechnungen, die Angebote der Vermieter und der Freelancer, Dokumente, Baupläne und "
        "Dispos – jedes in seinem Ordner, je Kunde und Projekt. Das Skript legt die Struktur selbst an:")));
    inhalt->addWidget(einstellungen_teile::ordnerBaum());
    inhalt->addWidget(unterTitel(QStringLiteral("Die Adressen für das Abholskript")));
    // Looks up the server's address for one purpose. The parts appended below, such as
    // "/{art}/{id}?token=…", are meant to be read: the braces and the dots stay visible as places
    // the script has to fill, and the real token does not appear.
    const auto adresse = [this](const char *schluessel) {
        return m_einstellungen.adressen.value(QString::fromLatin1(schluessel));
    };
    inhalt->addWidget(einstellungen_teile::adressZeile(QStringLiteral("• GET ") + adresse("dateien")
                                                       + QStringLiteral("?token=…")));
    inhalt->addWidget(einstellungen_teile::adressZeile(QStringLiteral("• GET ") + adresse("datei")
                                                       + QStringLiteral("/{art}/{id}?token=…")));
    inhalt->addWidget(einstellungen_teile::adressZeile(QStringLiteral("• POST ") + adresse("fotos")
                                                       + QStringLiteral("/{id}/quittung?token=…")));
    inhalt->addWidget(new FeldHinweis(QStringLiteral(
        "Die NAS braucht nur ausgehendes HTTPS. Was schon dort liegt und die richtige Grösse hat, wird nicht noch einmal "
        "geladen. Quittiert werden nur Fotos – erst danach gelten sie hier als geholt; bricht eine Übertragung ab, steht "
        "das Foto beim nächsten Lauf wieder in der Liste.")));
    // The switch as stored, not as ticked now: only a save changes what is archived.
    if (!m_einstellungen.s(QStringLiteral("pdf_archiv"))) {
        TextStil bernstein = Schrift::klein();
        bernstein.farbe = farbe::c(farbe::tertiaer);
        // The text quotes the tab "Verfügbarkeit und Webseite" and the switch "Alle Dokumente als
        // PDF/A-3 erzeugen" literally. If the title in eigeneReiter or the label in ampelKarte
        // changes, this sentence has to follow, or it sends the reader to something that no longer
        // exists.
        inhalt->addWidget(absatz(QStringLiteral("Angebote und Rechnungen werden derzeit nicht archiviert – ohne "
                                                "gespeicherte PDF kann die NAS auch keine holen. Der Schalter dafür steht "
                                                "im Reiter «Verfügbarkeit und Webseite»: «Alle Dokumente als PDF/A-3 "
                                                "erzeugen»."),
                                 bernstein, QStringLiteral("einstellungen-archiv-hinweis")));
    }
    // The photo line comes from the settings as they were loaded. Photos fetched while the form is
    // open do not change it; a new reading does.
    inhalt->addWidget(kleineZeile(einstellungen_teile::fotoZeile(m_einstellungen.fotos), QStringLiteral("einstellungen-fotos")));
    inhalt->addWidget(new FeldHinweis(QStringLiteral(
        "Weil die Bilder in voller Grösse ankommen, summiert sich das schnell. Was die Synology geholt hat, könnt ihr am "
        "Projekt unter «Unterlagen» mit «Alle Fotos löschen» wegräumen – auf der NAS bleibt es liegen.")));
    // The card joins the page only now, but it was complete in itself: its pieces already belong
    // to its own layout and move with it.
    spalte->addWidget(k);
}

void EinstellungenFormular::zeigeTokenStand()
{
    // The pointer is null until the tab "Dateien" has been built, and then there is nothing to
    // lock. The lock follows _tokenLoeschen alone, so unticking the switch opens the field again.
    if (m_tokenFeld)
        m_tokenFeld->setzeGesperrt(_tokenLoeschen);
}

} // namespace quorvel
