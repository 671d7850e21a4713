/*
 * Builds the controls of the project form card by card, fills them with the start values from
 * Anfang and leaves pointers to them in Eingaben, where the form finds them by field key. Data
 * comes back in two ways: choices, dates and the check box report each change through Handler,
 * while text fields report nothing here and have to be read from their Feld. The lists of the
 * choices can be replaced later without building the form again. Subscriptions made here keep a
 * reference to Eingaben, so that object must stay at its address as long as the controls live.
 */
#include "projekt_formular_karten.h"

#include "core/providers/beobachten.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/datumfeld.h"
#include "core/ui/farben.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/formularseite.h"
#include "core/ui/feld.h"
#include "core/ui/feldhuelle.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/formular_knoepfe.h"
#include "core/ui/haken.h"
#include "core/ui/karte.h"
#include "core/ui/knopf.h"
#include "core/ui/reihe.h"
#include "core/ui/schrift.h"
#include "core/ui/verweis.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/projekte/presentation/projekt_providers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::projekt_formular {

namespace {

constexpr int formularBreite = 980;

// The leading option has an empty value, so picking it reports an empty string like a cleared
// field. Two entries in the list give three options; an empty list still leaves the one labelled
// with the text passed in.
QList<AuswahlOption> mitLeerem(const QString &leer, const QList<Auswahl> &liste)
{
    QList<AuswahlOption> optionen{{QString(), leer}};
    for (const Auswahl &a : liste)
        optionen.append({a.wert, a.text});
    return optionen;
}

// Adds no empty entry, unlike mitLeerem: billing type and status offer just the values in the
// list, so an empty list gives a choice without options.
QList<AuswahlOption> alsOptionen(const QList<Auswahl> &liste)
{
    QList<AuswahlOption> optionen;
    for (const Auswahl &a : liste)
        optionen.append({a.wert, a.text});
    return optionen;
}

// Ids become decimal text because the form's values are strings: id 7 is offered as "7", and the
// empty string stands for no letterhead of the project's own.
QList<AuswahlOption> briefkopfOptionen(const FormularOptionen &o)
{
    QList<AuswahlOption> optionen{{QString(), QStringLiteral("– vom Kunden oder Standard –")}};
    for (const BriefkopfOption &b : o.briefkoepfe)
        optionen.append({QString::number(b.id), b.name});
    return optionen;
}

// Turns the plain pairs of kundenOptionen into options for the control. Building the form, a
// change of the permission and newer options all come through here, which keeps the order and the
// wording the same in the three cases.
QList<AuswahlOption> kundenAuswahl(const FormularOptionen &o, bool neuAnlegen)
{
    QList<AuswahlOption> optionen;
    for (const auto &[wert, text] : kundenOptionen(o, neuAnlegen))
        optionen.append({wert, text});
    return optionen;
}

// Overwrites the text in the parameters with the start value of the key, so callers set only
// label, hint and limits. No change handler is attached, which means that a typed text exists only
// in the Feld until someone reads it through e.felder.
Feld *textFeld(Eingaben &e, const Anfang &a, const QString &schluessel, FeldParameter p)
{
    p.text = a.felder[schluessel];
    auto *feld = new Feld(std::move(p));
    // The key names the inner input, not the Feld around it, so a search by object name yields the
    // control that takes the typing.
    feld->eingabe()->setObjectName(schluessel);
    e.felder.insert(schluessel, feld);
    return feld;
}

// Sets value and spacing itself, so a caller's settings for these two are lost. The finished
// control is registered in e.auswahl, where setzeOptionen looks it up again by the same key.
AuswahlFeld *auswahlFeld(Eingaben &e, const Anfang &a, const Handler &h, const QString &schluessel,
                         AuswahlFeldParameter p)
{
    p.wert = a.felder[schluessel];
    p.mitAbstand = true;
    // A handler given by the caller wins; the customer choice uses this to report to h.kunde. The
    // others get one that passes their key along with the value. It holds its own copy of h.setze
    // and so does not depend on the lifetime of the Handler object.
    if (!p.onChanged)
        p.onChanged = [setze = h.setze, schluessel](const QString &wert) { setze(schluessel, wert); };
    auto *feld = new AuswahlFeld(std::move(p));
    feld->box()->setObjectName(schluessel);
    e.auswahl.insert(schluessel, feld);
    return feld;
}

// A date that was removed arrives as an empty optional and is passed on as an empty string, so
// that "no date" looks the same in the form's state as an empty text.
DatumFeld *datumFeld(Eingaben &e, const Anfang &a, const Handler &h, const QString &schluessel, const QString &label)
{
    auto *feld = new DatumZeile(5, label, a.felder[schluessel], [setze = h.setze, schluessel](const std::optional<QString> &d) {
        setze(schluessel, d.value_or(QString()));
    });
    feld->setObjectName(schluessel);
    e.daten.insert(schluessel, feld);
    return feld;
}

// The last crumb is a link only for an existing project; a new one has no page to go to yet and
// shows plain text, so "projekt-krume" does not exist there.
QWidget *breadcrumb(const Anfang &a, const Handler &h)
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("brotkrumen"));
    auto *zeile = new FliessLayout(0, 2, w);
    zeile->setContentsMargins(0, 0, 0, 0);
    auto *projekte = new Verweis(QStringLiteral("Projekte"), h.zuProjekten, KnopfEnde::ohne, 12.5);
    projekte->setObjectName(QStringLiteral("brotkrumen-bereich"));
    zeile->addWidget(projekte);
    zeile->addWidget(textLabel(QStringLiteral(" › "), Schrift::klein()));
    if (a.neu) {
        zeile->addWidget(textLabel(QStringLiteral("Neues Projekt"), Schrift::klein()));
    } else {
        auto *projekt = new Verweis(a.projektName, h.zumProjekt, KnopfEnde::ohne, 12.5);
        projekt->setObjectName(QStringLiteral("projekt-krume"));
        zeile->addWidget(projekt);
    }
    return w;
}

// Besides the text fields this card holds the three choices that depend on each other: the
// customer and the two contact persons. The customer choice follows a permission, the contact
// choices follow whichever customer they are given through setzeKunde.
Karte *projektKarte(const Anfang &a, const Handler &h, Eingaben &e, ProviderContainer &container)
{
    auto *karte = new Karte({.titel = QStringLiteral("Projekt")});
    auto *inhalt = karte->inhalt();
    inhalt->addWidget(textFeld(e, a, QStringLiteral("name"),
                               {.label = QStringLiteral("Projektname *"),
                                .platzhalter = QStringLiteral("z.B. Spiel des Jahres 2027"),
                                .autofocus = a.neu}));
    // Starts without the entry that creates a customer; the subscription below adds it once the
    // permission is reported as granted. Picking that entry reaches h.kunde as the value "__neu".
    auto *kunde = auswahlFeld(e, a, h, QStringLiteral("customer_id"),
                              {.label = QStringLiteral("Kunde"), .optionen = kundenAuswahl(a.optionen, false),
                               .onChanged = h.kunde});
    // The entry that creates a customer is offered only while the user may.
    beobachte(kunde, darfProvider(QStringLiteral("customers.edit")), [kunde, &e](bool darf) {
        // Remembered for setzeOptionen, which rebuilds the same list when newer options arrive and
        // would otherwise drop or add the entry regardless of the permission.
        e.kundeAnlegen = darf;
        // Reads e.optionen and not a.optionen, because the permission can change after newer
        // options have come in; the start values would then bring back an outdated list of
        // customers.
        kunde->setzeOptionen(kundenAuswahl(e.optionen, darf));
    }, container);
    const std::optional<qint64> projektId = a.projektId;
    // Begins without a customer and thus offers only "– keiner –"; the contacts appear after a
    // call of setzeKunde. A contact id from the start values is kept in the meantime.
    e.kontakt = new KontaktAuswahl(QStringLiteral("Ansprechpartner"), projektId, a.felder[QStringLiteral("contact_id")],
                                   [setze = h.setze](const QString &w) { setze(QStringLiteral("contact_id"), w); }, {},
                                   container);
    // The two contact choices are reached through e.kontakt and e.leiter and are not entered in
    // e.auswahl, so they get their object names here by hand and a lookup of "contact_id" in that
    // hash finds nothing.
    e.kontakt->feld()->box()->setObjectName(QStringLiteral("contact_id"));
    e.leiter = new KontaktAuswahl(QStringLiteral("Projektleiter beim Kunden"), projektId,
                                  a.felder[QStringLiteral("manager_contact_id")],
                                  [setze = h.setze](const QString &w) { setze(QStringLiteral("manager_contact_id"), w); },
                                  QStringLiteral("Beim Versand von Angeboten wählbar als Empfänger."), container);
    e.leiter->feld()->box()->setObjectName(QStringLiteral("manager_contact_id"));
    inhalt->addWidget(new Reihe({kunde, e.kontakt, e.leiter}));
    inhalt->addWidget(new Reihe(
        {textFeld(e, a, QStringLiteral("location"), {.label = QStringLiteral("Veranstaltungsort")}),
         textFeld(e, a, QStringLiteral("location_address"), {.label = QStringLiteral("Anschrift vor Ort")}),
         textFeld(e, a, QStringLiteral("location_zip"),
                  {.label = QStringLiteral("PLZ des Einsatzortes"), .platzhalter = QStringLiteral("z.B. 10405"),
                   .hinweis = QStringLiteral("Danach sucht die Personalplanung Freelancer im Umkreis. Bleibt das Feld "
                                             "leer, wird die Postleitzahl aus der Anschrift oben gelesen."),
                   .max = 10})}));
    inhalt->addWidget(new Reihe(
        {textFeld(e, a, QStringLiteral("location_city"),
                  {.label = QStringLiteral("Ort (Stadt)"), .platzhalter = QStringLiteral("z.B. Berlin"),
                   .hinweis = QStringLiteral("Anschrift, PLZ und Stadt zusammen ergeben das Ziel für den Routenknopf, "
                                             "den die Crew im Portal sieht.")}),
         textFeld(e, a, QStringLiteral("location_info"),
                  {.label = QStringLiteral("Hinweise vor Ort"),
                   .platzhalter = QStringLiteral("Anlieferung Tor 3, Parken im Hof gegenüber, Schlüssel beim Pförtner …"),
                   .hinweis = QStringLiteral("Parken, Zugänge, Ansprechpartner am Tor. Steht so im Portal bei allen, "
                                             "die fest gebucht sind."),
                   .zeilen = 3})}));
    inhalt->addWidget(textFeld(
        e, a, QStringLiteral("order_reference"),
        {.label = QStringLiteral("Referenz des Kunden"),
         .platzhalter = QStringLiteral("Bestell-, Projekt- oder Auftragsnummer des Kunden"),
         .hinweis = QStringLiteral("Womit der Kunde diesen Job bei sich führt. Steht im Kopf jedes Dokuments als «Ihre "
                                   "Referenz» – oft die Bedingung dafür, dass eure Rechnung dort durch die Freigabe kommt.")}));
    inhalt->addWidget(textFeld(e, a, QStringLiteral("notes"), {.label = QStringLiteral("Interne Notiz"), .zeilen = 3}));
    return karte;
}

// Sorts the rows into two groups, e.leistung and e.technik, so that each can be shown or hidden as
// a whole. The billing type itself belongs to neither group and stays outside them.
Karte *zeitraumKarte(const Anfang &a, const Handler &h, Eingaben &e)
{
    auto *karte = new Karte({.titel = QStringLiteral("Zeiträume")});
    auto *inhalt = karte->inhalt();
    inhalt->addWidget(auswahlFeld(
        e, a, h, QStringLiteral("billing_type"),
        {.label = QStringLiteral("Was wird abgerechnet?"), .optionen = alsOptionen(a.optionen.abrechnung),
         .hinweis = QStringLiteral("Steuert, welche Zeiträume unten abgefragt und später auf Angebot und Rechnung "
                                   "gedruckt werden.")}));
    // Puts the row and its hint into the same group, because a hint left out of it would stay
    // visible when its row is hidden. After the calls below e.leistung holds 2 widgets and
    // e.technik 5: two rows with a hint each and the field for the rental days.
    const auto mitHinweis = [inhalt](QList<QWidget *> &gruppe, QWidget *zeile, const QString &hinweis) {
        gruppe.append(zeile);
        inhalt->addWidget(zeile);
        if (!hinweis.isEmpty()) {
            auto *h = new FeldHinweis(hinweis);
            gruppe.append(h);
            inhalt->addWidget(h);
        }
    };
    mitHinweis(e.leistung,
               new Reihe({datumFeld(e, a, h, QStringLiteral("service_start"), QStringLiteral("Leistung von")),
                          datumFeld(e, a, h, QStringLiteral("service_end"), QStringLiteral("Leistung bis"))}),
               QStringLiteral("Der Zeitraum der Dienstleistung. Nur «von» ausfüllen, wenn es ein einzelner Tag ist – das "
                              "Dokument schreibt dann «Leistungsdatum». Bleiben beide Felder leer, gilt der "
                              "Nutzungszeitraum."));
    mitHinweis(e.technik,
               new Reihe({datumFeld(e, a, h, QStringLiteral("reserve_start"), QStringLiteral("Reservierung von *")),
                          datumFeld(e, a, h, QStringLiteral("reserve_end"), QStringLiteral("Reservierung bis *"))}),
               QStringLiteral("Der Reservierungszeitraum blockiert die Technik – also inklusive Auf-, Abbau und Transport."));
    mitHinweis(e.technik,
               new Reihe({datumFeld(e, a, h, QStringLiteral("usage_start"), QStringLiteral("Nutzung von")),
                          datumFeld(e, a, h, QStringLiteral("usage_end"), QStringLiteral("Nutzung bis"))}),
               QStringLiteral("Die eigentliche Veranstaltung. Steht als Leistungszeitraum auf Angebot und Rechnung und "
                              "ist die Grundlage für die Miettage."));
    // The hint of this field is part of the Feld and disappears with it, so the separate hint is
    // passed as empty and no second widget is created.
    mitHinweis(e.technik,
               textFeld(e, a, QStringLiteral("charge_days"),
                        {.label = QStringLiteral("Miettage abweichend festlegen"),
                         .hinweis = QStringLiteral("Leer lassen, dann werden sie aus dem Nutzungszeitraum berechnet."),
                         .zahl = true}),
               {});
    return karte;
}

// Has no input and therefore takes no Eingaben; it only tells the user where the other persons of
// a project are kept.
Karte *kontakteKarte()
{
    auto *karte = new Karte({.titel = QStringLiteral("Weitere Kontakte am Projekt")});
    karte->inhalt()->addWidget(new FeldHinweis(
        QStringLiteral("Die Personen am Projekt – Veranstalter, Hallentechnik, Agentur – stehen beim Projekt selbst unter "
                       "«Unterlagen». Dort könnt ihr sie eintragen und ändern, ohne die Projektdaten zu öffnen.")));
    return karte;
}

// Mixes lists from the options with free texts. The number of choices differs: an existing project
// also gets the status, so e.auswahl ends up with 5 entries for it and with 4 for a new one.
Karte *dokumentKarte(const Anfang &a, const Handler &h, Eingaben &e)
{
    auto *karte = new Karte({.titel = QStringLiteral("Dokument und Steuer")});
    auto *inhalt = karte->inhalt();
    inhalt->addWidget(auswahlFeld(e, a, h, QStringLiteral("letterhead_id"),
                                  {.label = QStringLiteral("Briefkopf"), .optionen = briefkopfOptionen(a.optionen)}));
    // The empty value means that the tax mode is derived from the customer. The wording of this
    // first option is repeated in setzeOptionen; if only one of them is changed, the label
    // switches when newer options arrive.
    inhalt->addWidget(auswahlFeld(
        e, a, h, QStringLiteral("tax_mode"),
        {.label = QStringLiteral("Umsatzsteuer"),
         .optionen = mitLeerem(QStringLiteral("– automatisch aus dem Kunden –"), a.optionen.steuer),
         .hinweis = QStringLiteral("Ableitung aus Land und USt-IdNr. des Kunden. Nur ändern, wenn es einen Grund gibt.")}));
    inhalt->addWidget(new Reihe(
        {textFeld(e, a, QStringLiteral("discount_percent"), {.label = QStringLiteral("Gesamtrabatt %"), .zahl = true}),
         textFeld(e, a, QStringLiteral("vat_percent"), {.label = QStringLiteral("MwSt. %"), .zahl = true})}));
    inhalt->addWidget(textFeld(
        e, a, QStringLiteral("buyer_reference"),
        {.label = QStringLiteral("Leitweg-ID"), .platzhalter = QStringLiteral("vom Kunden"),
         .hinweis = QStringLiteral("Nur für die E-Rechnung an öffentliche Auftraggeber. Bleibt sie leer, gilt die beim "
                                   "Kunden hinterlegte. Die Referenz des Kunden steht oben unter «Projekt».")}));
    inhalt->addWidget(new Reihe(
        {textFeld(e, a, QStringLiteral("mb_number"), {.label = QStringLiteral("MB-Nummer"), .max = 60}),
         textFeld(e, a, QStringLiteral("personal_booker"), {.label = QStringLiteral("Personalbooker"), .max = 120}),
         textFeld(e, a, QStringLiteral("project_manager"), {.label = QStringLiteral("Project Manager"), .max = 120})}));
    inhalt->addWidget(new FeldHinweis(QStringLiteral("Erscheinen im Kopf der Rechnung, sobald sie ausgefüllt sind. Leere "
                                                     "Felder bleiben auf dem Dokument weg.")));
    // The default terms appear only as a placeholder: the field itself stays empty, so a project
    // without terms of its own is not given the default as its own text.
    inhalt->addWidget(textFeld(e, a, QStringLiteral("payment_terms"),
                               {.label = QStringLiteral("Zahlungsbedingung"), .platzhalter = a.optionen.paymentTerms}));
    // Left out for a new project, so e.auswahl has no "status" entry then and code that looks it
    // up must expect a null pointer.
    if (!a.neu)
        inhalt->addWidget(auswahlFeld(e, a, h, QStringLiteral("status"),
                                      {.label = QStringLiteral("Status"), .optionen = alsOptionen(a.optionen.status)}));
    return karte;
}

// Needs no Handler, as both inputs are text fields. The default texts serve as placeholders and do
// not become the value of the project.
Karte *texteKarte(const Anfang &a, Eingaben &e)
{
    auto *karte = new Karte({.titel = QStringLiteral("Texte auf dem Dokument")});
    karte->inhalt()->addWidget(textFeld(
        e, a, QStringLiteral("intro_text"),
        {.label = QStringLiteral("Einleitung"), .platzhalter = a.optionen.introText, .zeilen = 3}));
    karte->inhalt()->addWidget(textFeld(
        e, a, QStringLiteral("outro_text"),
        {.label = QStringLiteral("Schlusstext"), .platzhalter = a.optionen.outroText, .zeilen = 3}));
    return karte;
}

// Is built only when the options contain limits for the cover letter. Without them "cover_subject"
// and "cover_text" are missing from e.felder, which then has 18 entries instead of 20, and
// e.neueSeite stays null.
Karte *anschreibenKarte(const Anfang &a, const Handler &h, Eingaben &e, const AnschreibenGrenzen &grenzen)
{
    auto *karte = new Karte({.titel = QStringLiteral("Anschreiben")});
    auto *inhalt = karte->inhalt();
    if (!grenzen.hinweis.isEmpty())
        inhalt->addWidget(new FeldHinweis(grenzen.hinweis));
    inhalt->addWidget(textFeld(e, a, QStringLiteral("cover_subject"),
                               {.label = QStringLiteral("Betreff"), .hinweis = QStringLiteral("Steht fett über dem Text."),
                                .max = int(grenzen.betreffMax)}));
    inhalt->addWidget(textFeld(e, a, QStringLiteral("cover_text"),
                               {.label = QStringLiteral("Text"),
                                .hinweis = QStringLiteral("Anrede, Absätze und Gruß schreibt ihr selbst hinein; eine "
                                                          "Leerzeile trennt die Absätze."),
                                .zeilen = 8, .max = int(grenzen.textMax)}));
    // Only the exact text "1" ticks the box; "0" and an empty value both show it unticked. Since
    // just a click reports "1" or "0", an empty start value stays empty until the user touches the
    // box.
    e.neueSeite = new Haken(QStringLiteral("Die Tabelle beginnt auf einer neuen Seite"),
                            a.felder[QStringLiteral("cover_new_page")] == u"1", [setze = h.setze](bool an) {
                                setze(QStringLiteral("cover_new_page"), an ? QStringLiteral("1") : QStringLiteral("0"));
                            });
    e.neueSeite->setObjectName(QStringLiteral("cover_new_page"));
    inhalt->addWidget(e.neueSeite);
    auto *unter = absatz(QStringLiteral("Ohne Häkchen folgt die Tabelle direkt auf den Text, wenn auf der Seite noch "
                                        "Platz ist."),
                         Schrift::klein());
    unter->setContentsMargins(26, 0, 0, 0);
    inhalt->addWidget(unter);
    return karte;
}

} // namespace

// Built once on the first call and kept until the program ends, so the reference can be held. The
// keys must match those passed to textFeld above: a new text field needs an entry here as well. A
// key in this list is no proof that its control exists, since the cover letter card can be absent.
const QList<QString> &textSchluessel()
{
    static const QList<QString> schluessel{
        QStringLiteral("name"),          QStringLiteral("location"),        QStringLiteral("location_address"),
        QStringLiteral("location_zip"),  QStringLiteral("location_city"),   QStringLiteral("location_info"),
        QStringLiteral("order_reference"), QStringLiteral("notes"),        QStringLiteral("charge_days"),
        QStringLiteral("discount_percent"), QStringLiteral("vat_percent"), QStringLiteral("buyer_reference"),
        QStringLiteral("mb_number"),     QStringLiteral("personal_booker"), QStringLiteral("project_manager"),
        QStringLiteral("payment_terms"), QStringLiteral("intro_text"),      QStringLiteral("outro_text"),
        QStringLiteral("cover_subject"), QStringLiteral("cover_text"),
    };
    return schluessel;
}

// Makes no request yet: the subscription starts with setzeKunde. Until then a non-empty start
// value has no matching option and is shown by the text for unknown values instead of being lost.
KontaktAuswahl::KontaktAuswahl(const QString &label, std::optional<qint64> projektId, const QString &wert,
                               std::function<void(const QString &)> onChanged, const QString &hinweis,
                               ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_projektId(projektId)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_feld = new AuswahlFeld({.label = label,
                              .wert = wert,
                              .optionen = {{QString(), QStringLiteral("– keiner –")}},
                              .onChanged = std::move(onChanged),
                              .hinweis = hinweis,
                              .mitAbstand = true,
                              .unbekanntText = QStringLiteral("gespeicherter Kontakt")});
    layout->addWidget(m_feld);
    // Focus given to this wrapper goes on to the choice inside, so callers can treat it like a
    // plain input.
    setFocusProxy(m_feld);
}

// Moves the subscription from one customer to the next: the old one ends, the list is emptied, and
// the new one fills it when its options arrive. The chosen contact is not reset here; that is left
// to the caller through setzeWert.
void KontaktAuswahl::setzeKunde(std::optional<qint64> kundeId)
{
    // Customer 5 after customer 5 returns while the subscription exists, and none after none
    // returns too, so repeated calls cause neither a flicker nor a new subscription. 5 after 3, or
    // none after 5, goes on.
    if (kundeId == m_kundeId && (m_abo || !kundeId))
        return;
    m_kundeId = kundeId;
    // The object carries the subscription, so deleting it keeps a late answer for the former
    // customer from filling the list of the new one. On the first call the pointer is null, which
    // delete accepts.
    delete m_abo;
    m_abo = nullptr;
    // Clears at once rather than when the answer comes; otherwise the contacts of the former
    // customer could still be picked while the new ones load.
    zeigeKontakte({});
    if (!kundeId)
        return;
    m_abo = new QObject(this);
    // While loading or after an error without a value the list stays as it is. Each later value
    // replaces it completely, so changed contacts show up without another call of setzeKunde.
    beobachte(m_abo, formularOptionenProvider({kundeId, m_projektId}), [this](const AsyncValue<FormularOptionen> &wert) {
        if (wert.hasValue())
            zeigeKontakte(wert.value().kontakte);
    }, m_container);
}

void KontaktAuswahl::setzeWert(const QString &wert)
{
    m_feld->setzeWert(wert);
}

void KontaktAuswahl::zeigeKontakte(const QList<KontaktOption> &kontakte)
{
    QList<AuswahlOption> optionen{{QString(), QStringLiteral("– keiner –")}};
    // The position is added only if there is one: name "A" with position "Technik" reads "A –
    // Technik", without it just "A".
    for (const KontaktOption &k : kontakte)
        optionen.append({QString::number(k.id), k.position ? k.name + QStringLiteral(" – ") + *k.position : k.name});
    m_feld->setzeOptionen(optionen);
}

// "__neu" travels the same way as a customer id, so whoever receives the choice must test for it
// before converting the text to a number. It cannot clash with an id, because those consist of
// digits.
QList<std::pair<QString, QString>> kundenOptionen(const FormularOptionen &optionen, bool neuAnlegen)
{
    QList<std::pair<QString, QString>> liste{{QString(), QStringLiteral("– keiner –")}};
    if (neuAnlegen)
        liste.append({QStringLiteral("__neu"), QStringLiteral("+ Neuen Kunden anlegen …")});
    // The customer number is optional: company "A" with number "K12" reads "A (K12)", without a
    // number just "A".
    for (const KundeOption &k : optionen.kunden)
        liste.append({QString::number(k.id), k.number ? k.company + QStringLiteral(" (") + *k.number + u')' : k.company});
    return liste;
}

// Fills Eingaben from top to bottom in the order in which the cards appear. The pointers that
// depend on the case stay null if their part is not built: zurueck and loeschen for a new project,
// neueSeite without a cover letter.
FormularSeite *baueFormular(const Anfang &a, const Handler &h, Eingaben &e, ProviderContainer &container)
{
    // Has to come before the cards, because the permission callback of the customer choice builds
    // its list from e.optionen; with an empty one it would wipe out the customers.
    e.optionen = a.optionen;
    e.roll = new FormularSeite(formularBreite);
    QVBoxLayout *spalte = e.roll->spalte();

    e.fehler = e.roll->setzeKopf(breadcrumb(a, h), a.neu ? QStringLiteral("Neues Projekt") : QStringLiteral("Projekt bearbeiten"));
    spalte->addWidget(projektKarte(a, h, e, container));
    spalte->addWidget(zeitraumKarte(a, h, e));
    spalte->addWidget(kontakteKarte());
    spalte->addWidget(dokumentKarte(a, h, e));
    spalte->addWidget(texteKarte(a, e));
    if (a.optionen.anschreiben)
        spalte->addWidget(anschreibenKarte(a, h, e, *a.optionen.anschreiben));

    // Extra buttons for the button row. For a new project the list stays empty, as there is no
    // project to go back to.
    QList<QWidget *> ende;
    if (!a.neu) {
        e.zurueck = new Knopf({.text = QStringLiteral("Zurück zum Projekt"), .onPressed = h.zumProjekt});
        e.zurueck->setObjectName(QStringLiteral("projekt-zurueck"));
        ende.append(e.zurueck);
    }
    e.knoepfe = new FormularKnoepfe({.onSpeichern = h.speichern, .onAbbrechen = h.abbrechen,
                                     .speichernText = a.neu ? QStringLiteral("Anlegen") : QStringLiteral("Speichern"),
                                     .ende = ende});
    spalte->addWidget(e.knoepfe);
    if (!a.neu) {
        auto *loeschenZeile = new QWidget;
        auto *zeile = new QHBoxLayout(loeschenZeile);
        zeile->setContentsMargins(0, 16, 0, 0);
        e.loeschen = new Knopf({.text = QStringLiteral("Projekt löschen"), .onPressed = h.loeschen, .art = KnopfArt::gefahr});
        e.loeschen->setObjectName(QStringLiteral("projekt-loeschen"));
        zeile->addWidget(e.loeschen);
        // Takes up the rest of the row, so the button keeps its natural width at the left edge.
        zeile->addStretch(1);
        spalte->addWidget(loeschenZeile);
        // Hides the whole row and not just the button, so its margin of 16 disappears too.
        // e.loeschen is therefore set for an existing project even if the user may not delete it.
        beobachte(loeschenZeile, darfProvider(QStringLiteral("projects.delete")),
                  [loeschenZeile](bool darf) { loeschenZeile->setVisible(darf); }, container);
    }

    return e.roll;
}

// Must run after baueFormular, since the first four lookups expect their control to exist. It
// replaces lists only: placeholders and the presence of the cover letter card stay as they were
// built, and the contact choices renew themselves through their own subscription.
void setzeOptionen(Eingaben &e, const FormularOptionen &o)
{
    // Stored as well as shown, so that a later change of the permission builds the customer list
    // from these options and not from older ones.
    e.optionen = o;
    e.auswahl.value(QStringLiteral("customer_id"))->setzeOptionen(kundenAuswahl(o, e.kundeAnlegen));
    e.auswahl.value(QStringLiteral("billing_type"))->setzeOptionen(alsOptionen(o.abrechnung));
    e.auswahl.value(QStringLiteral("letterhead_id"))->setzeOptionen(briefkopfOptionen(o));
    e.auswahl.value(QStringLiteral("tax_mode"))
        ->setzeOptionen(mitLeerem(QStringLiteral("– automatisch aus dem Kunden –"), o.steuer));
    if (AuswahlFeld *status = e.auswahl.value(QStringLiteral("status")))
        status->setzeOptionen(alsOptionen(o.status));
}

} // namespace quorvel::projekt_formular
