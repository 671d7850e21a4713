/*
 * Builds the widgets of the customer form, as a page of its own or as the variant inside a
 * project's creation. baueFormular sets up the scrolling page with its head, has one helper per
 * card create the inputs, and puts the cards into two columns with the buttons at the end of the
 * right one. Start values come in through Anfang and are written into the controls once; pointers
 * to the text fields, choices and buttons go out through Eingaben. Choices and check boxes report
 * changes through the callbacks in Handler, while typed text stays in its field until someone
 * reads it there.
 */
#include "kunde_formular_karten.h"

#include "core/providers/beobachten.h"
#include "core/ui/absatz.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/farben.h"
#include "core/ui/feld.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/formular_knoepfe.h"
#include "core/ui/formularseite.h"
#include "core/ui/haken.h"
#include "core/ui/karte.h"
#include "core/ui/kasten.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/krumen.h"
#include "core/ui/reihe.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "core/ui/zweispalten.h"
#include "features/auth/presentation/auth_providers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::kunde_formular {

namespace {

// The form is as wide as the page lets it be; from 900 px its cards stand in two columns.
constexpr int kundeFormularBreite = 1400;
constexpr int kundeZweiSpaltenAb = 900;
constexpr int kundeRechteSpalte = 420;

QList<AuswahlOption> optionenAus(const QList<std::pair<QString, QString>> &paare)
{
    QList<AuswahlOption> optionen;
    for (const auto &[wert, text] : paare)
        optionen.append({wert, text});
    return optionen;
}

const QList<AuswahlOption> &formatOptionen()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The first part of an entry is matched against the record's value; the label can
    // be reworded freely, whereas a changed value would no longer fit existing records.
    static const QList<AuswahlOption> optionen{
        {QStringLiteral("pdf"), QStringLiteral("PDF wie bisher")},
        {QStringLiteral("zugferd"), QStringLiteral("ZUGFeRD – PDF mit eingebetteten Daten")},
        {QStringLiteral("xrechnung"), QStringLiteral("XRechnung – XML-Datei zusätzlich zum PDF")},
    };
    return optionen;
}

const QList<AuswahlOption> &steuerOptionen()
{
    static const QList<AuswahlOption> optionen{
        {QString(), QStringLiteral("– automatisch aus der Adresse –")},
        {QStringLiteral("inland"), QStringLiteral("Inland – mit Umsatzsteuer")},
        {QStringLiteral("eu_reverse"), QStringLiteral("EU-Unternehmen – Reverse Charge (0 %)")},
        {QStringLiteral("eu_privat"), QStringLiteral("EU-Privatperson – mit deutscher Umsatzsteuer")},
        {QStringLiteral("drittland"), QStringLiteral("Drittland – nicht steuerbar (0 %)")},
    };
    return optionen;
}

const QList<AuswahlOption> &sprachOptionen()
{
    static const QList<AuswahlOption> optionen{
        {QStringLiteral("de"), QStringLiteral("Deutsch")},
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("fr"), QStringLiteral("Français")},
    };
    return optionen;
}

// Creates one text field and ties it to its key in three places: the start value (which replaces
// any text in p), the name of the inner input, and the entry in Eingaben. Use each key once per
// form, because a second insert would replace the pointer in the hash and leave the earlier field
// on screen but out of reach.
Feld *kundeTextFeld(Eingaben &e, const Anfang &a, const QString &schluessel, FeldParameter p)
{
    p.text = a.felder[schluessel];
    auto *feld = new Feld(std::move(p));
    feld->eingabe()->setObjectName(schluessel);
    e.felder.insert(schluessel, feld);
    return feld;
}

// The counterpart of kundeTextFeld for choices, registered in e.auswahl. It also reports each
// change together with the key, so one callback serves all four choices: picking English as the
// language calls waehle with "language" and "en".
AuswahlFeld *kundeAuswahl(Eingaben &e, const Anfang &a, const Handler &h, const QString &schluessel,
                          AuswahlFeldParameter p)
{
    p.wert = a.felder[schluessel];
    p.mitAbstand = true;
    // Holds copies of the callback and the key, since h and schluessel are references that may be
    // gone when the user picks something. An empty waehle would throw std::bad_function_call at
    // that moment, so the caller has to set it.
    p.onChanged = [waehle = h.waehle, schluessel](const QString &wert) { waehle(schluessel, wert); };
    auto *feld = new AuswahlFeld(std::move(p));
    feld->box()->setObjectName(schluessel);
    e.auswahl.insert(schluessel, feld);
    return feld;
}

// A check row with the small text that explains it below.
QWidget *hakenMitText(Haken *haken, const QString &text)
{
    auto *unter = absatz(text, Schrift::klein());
    unter->setContentsMargins(26, 0, 0, 8);
    return untereinander({haken, unter}, 2);
}

// The page gets a breadcrumb whose "Kunden" part calls zurListe. The dialog variant gets the title
// alone as plain text, so it offers no way from here to the customer list.
QWidget *kundeKrumen(const Anfang &a, const Handler &h)
{
    const QString titel = a.neu ? QStringLiteral("Neuer Kunde") : a.firma;
    if (!a.dialog)
        return new Krumen(QStringLiteral("Kunden"), h.zurListe, titel);
    auto *text = textLabel(titel, Schrift::klein());
    text->setObjectName(QStringLiteral("brotkrumen"));
    return text;
}

Karte *adresseKarte(const Anfang &a, Eingaben &e)
{
    auto *karte = new Karte({.titel = QStringLiteral("Adresse")});
    auto *inhalt = karte->inhalt();
    inhalt->addWidget(kundeTextFeld(e, a, QStringLiteral("company"),
                                    {.label = QStringLiteral("Firma / Name *"), .autofocus = a.neu}));
    inhalt->addWidget(kundeTextFeld(
        e, a, QStringLiteral("address_extra"),
        {.label = QStringLiteral("Adresszusatz"),
         .platzhalter = QStringLiteral("z.B. Niederlassung Berlin, c/o Rechnungseingang, Haus 8"),
         .hinweis = QStringLiteral("Steht auf dem Dokument direkt unter dem Firmennamen.")}));
    inhalt->addWidget(kundeTextFeld(e, a, QStringLiteral("street"), {.label = QStringLiteral("Strasse und Hausnummer")}));
    auto *ort = new QWidget;
    auto *ortZeile = new QHBoxLayout(ort);
    ortZeile->setContentsMargins(0, 0, 0, 0);
    ortZeile->setSpacing(12);
    // Stretch factors 1 and 2 give the town twice the width of the postcode: of 312 px, 12 go to
    // the spacing, 100 to the postcode and 200 to the town, as long as minimum widths allow. Top
    // alignment keeps the two level if their heights differ.
    ortZeile->addWidget(kundeTextFeld(e, a, QStringLiteral("zip"), {.label = QStringLiteral("PLZ")}), 1, Qt::AlignTop);
    ortZeile->addWidget(kundeTextFeld(e, a, QStringLiteral("city"), {.label = QStringLiteral("Ort")}), 2, Qt::AlignTop);
    inhalt->addWidget(ort);
    inhalt->addWidget(kundeTextFeld(e, a, QStringLiteral("country"), {.label = QStringLiteral("Land")}));
    return karte;
}

Karte *kontaktKarte(const Anfang &a, Eingaben &e)
{
    auto *karte = new Karte({.titel = QStringLiteral("Kontakt")});
    auto *inhalt = karte->inhalt();
    inhalt->addWidget(new Reihe(
        {kundeTextFeld(e, a, QStringLiteral("email"),
                       {.label = QStringLiteral("E-Mail"), .hinweis = QStringLiteral("Standardempfänger für Angebote.")}),
         kundeTextFeld(e, a, QStringLiteral("phone"), {.label = QStringLiteral("Telefon")})}));
    inhalt->addWidget(kundeTextFeld(
        e, a, QStringLiteral("billing_email"),
        {.label = QStringLiteral("E-Mail für Rechnungen"),
         .hinweis = QStringLiteral("Rechnungen gehen hierhin. Bleibt das Feld leer, an die allgemeine Adresse.")}));
    inhalt->addWidget(kundeTextFeld(e, a, QStringLiteral("website"), {.label = QStringLiteral("Webseite")}));
    return karte;
}

// Input leaves this card in three ways: text fields through e.felder, the invoice format through
// e.auswahl and h.waehle, and the checks through their own callbacks in h. The checks are not
// recorded in Eingaben; their object names are the way to find them.
Karte *kaufmaennischKarte(const Anfang &a, const Handler &h, Eingaben &e)
{
    auto *karte = new Karte({.titel = QStringLiteral("Kaufmännisches")});
    auto *inhalt = karte->inhalt();
    inhalt->addWidget(kundeTextFeld(
        e, a, QStringLiteral("discount_percent"),
        {.label = QStringLiteral("Standardrabatt %"),
         .hinweis = QStringLiteral("Wird bei neuen Projekten dieses Kunden vorgeschlagen."), .zahl = true}));
    inhalt->addWidget(kundeTextFeld(e, a, QStringLiteral("payment_terms"),
                                    {.label = QStringLiteral("Zahlungsbedingungen"),
                                     .platzhalter = QStringLiteral("z.B. 14 Tage netto")}));
    inhalt->addWidget(kundeAuswahl(
        e, a, h, QStringLiteral("einvoice_format"),
        {.label = QStringLiteral("Rechnungsform"), .optionen = formatOptionen(),
         .hinweis = QStringLiteral("Öffentliche Auftraggeber verlangen XRechnung. Firmen fahren mit ZUGFeRD besser – "
                                   "sie sehen weiterhin ein lesbares PDF.")}));
    inhalt->addWidget(kundeTextFeld(
        e, a, QStringLiteral("buyer_reference"),
        {.label = QStringLiteral("Leitweg-ID / Käufer-Referenz"), .platzhalter = QStringLiteral("z.B. 04011000-1234512345-06"),
         .hinweis = QStringLiteral("Pflichtangabe jeder E-Rechnung. Bei Behörden die Leitweg-ID, bei Firmen deren eigene "
                                   "Referenz. Im Projekt überschreibbar, falls es je Auftrag eine andere gibt.")}));
    inhalt->addWidget(kundeTextFeld(e, a, QStringLiteral("salutation"),
                                    {.label = QStringLiteral("Briefanrede"),
                                     .platzhalter = QStringLiteral("z.B. Sehr geehrte Damen und Herren")}));

    auto *aktiv = new Haken(QStringLiteral("Aktiv"), a.felder.aktiv, h.aktiv);
    aktiv->setObjectName(QStringLiteral("kunde-aktiv"));
    inhalt->addWidget(aktiv, 0, Qt::AlignLeft);
    auto *lieferant = new Haken(QStringLiteral("Auch Lieferant"), a.felder.lieferant, h.lieferant);
    lieferant->setObjectName(QStringLiteral("kunde-lieferant"));
    inhalt->addWidget(hakenMitText(lieferant, QStringLiteral("Setzt das Häkchen bei Firmen, von denen ihr Technik zumietet. "
                                                             "Sie stehen dann in der Auswahl bei den Zumietungen. Kunde "
                                                             "bleibt die Firma trotzdem.")));
    // felder.privat has three states: yes, no and not known. The test asks only whether there is a
    // value, so a known false still gets its check box; the star then reads the value.
    if (a.felder.privat) {
        auto *privat = new Haken(QStringLiteral("Privatperson"), *a.felder.privat, h.privat);
        privat->setObjectName(QStringLiteral("kunde-privat"));
        inhalt->addWidget(hakenMitText(
            privat, QStringLiteral("Zählt beim Mahnen: Verbraucher schulden 5 Prozentpunkte über dem Basiszinssatz statt 9, "
                                   "und die Verzugspauschale von 40 € gibt es ihnen gegenüber gar nicht (§ 288 BGB). Im "
                                   "Zweifel aus lassen – der Normalfall ist die Firma.")));
    } else {
        // With no known value no check box is offered, as an unticked one would look like a plain
        // no. h.privat is then never called from this card.
        inhalt->addWidget(absatz(QStringLiteral("Dieser Server meldet «Privatperson» nicht an die App. Bitte im Portal "
                                                "prüfen, ob der Haken nach dem Speichern noch stimmt."),
                                 Schrift::klein(), QStringLiteral("kunde-privat-unbekannt")));
    }
    return karte;
}

Karte *steuerKarte(const Anfang &a, const Handler &h, Eingaben &e)
{
    auto *karte = new Karte({.titel = QStringLiteral("Steuer und Sprache")});
    auto *inhalt = karte->inhalt();
    inhalt->addWidget(kundeTextFeld(
        e, a, QStringLiteral("vat_id"),
        {.label = QStringLiteral("USt-IdNr."),
         .hinweis = QStringLiteral("Bei Kunden im EU-Ausland die Voraussetzung für Reverse Charge.")}));
    inhalt->addWidget(kundeAuswahl(
        e, a, h, QStringLiteral("tax_mode"),
        {.label = QStringLiteral("Behandlung"), .optionen = steuerOptionen(),
         .hinweis = QStringLiteral("Steht hier «automatisch», leitet der Server sie aus Land und USt-IdNr. ab, und sie "
                                   "zieht mit, wenn der Kunde umzieht. Eine feste Auswahl nur, wenn es einen Grund gibt; "
                                   "sie gilt dann für alle Projekte dieses Kunden. Im Projekt gibt es dafür keinen "
                                   "Schalter mehr.")}));
    inhalt->addWidget(kundeAuswahl(
        e, a, h, QStringLiteral("language"),
        {.label = QStringLiteral("Sprache der Dokumente"), .optionen = sprachOptionen(),
         .hinweis = QStringLiteral("Gilt für Angebote, Rechnungen und Lieferscheine an diesen Kunden. Beim Festschreiben "
                                   "einzeln übersteuerbar. App und Portal bleiben deutsch.")}));
    return karte;
}

Karte *briefkopfKarte(const Anfang &a, const Handler &h, Eingaben &e)
{
    auto *karte = new Karte({.titel = QStringLiteral("Briefkopf")});
    karte->inhalt()->addWidget(kundeAuswahl(
        e, a, h, QStringLiteral("letterhead_id"),
        {.label = QStringLiteral("Briefkopf für Belege an diesen Kunden"), .optionen = optionenAus(briefkopfOptionen({})),
         .hinweis = QStringLiteral("Gilt für neue Angebote und Rechnungen an diesen Kunden. Im Projekt lässt sich ein "
                                   "anderer wählen; der hat dann Vorrang.")}));
    // An explicit hide outlasts the showing of the parent in Qt, so the card stays out of sight
    // until someone calls setVisible(true) on it.
    karte->setVisible(false);
    e.briefkopfKarte = karte;
    return karte;
}

Karte *notizenKarte(const Anfang &a, Eingaben &e)
{
    auto *karte = new Karte({.titel = QStringLiteral("Notizen")});
    karte->inhalt()->addWidget(kundeTextFeld(e, a, QStringLiteral("notes"), {.label = QStringLiteral("Notizen"), .zeilen = 4}));
    return karte;
}

// Makes the closing row of buttons. The flag passed to speichern tells the two ways of saving
// apart: true for creating and returning to the project, false for saving alone. The page variant
// uses only false.
QWidget *knoepfe(const Anfang &a, const Handler &h, Eingaben &e)
{
    if (!a.dialog) {
        auto *formularKnoepfe = new FormularKnoepfe({.onSpeichern = [s = h.speichern] { s(false); },
                                                     .onAbbrechen = h.abbrechen,
                                                     .speichernText = a.neu ? QStringLiteral("Anlegen") : QStringLiteral("Speichern")});
        // One entry covers the whole group, because disabling a widget in Qt also disables its
        // children.
        e.knoepfe.append(formularKnoepfe);
        return formularKnoepfe;
    }
    auto *w = new QWidget;
    auto *fluss = new FliessLayout(10, 10, w);
    fluss->setContentsMargins(0, 0, 0, 0);
    // Adds a button to the row, in the order of the calls, and registers it in e.knoepfe in the
    // same step so that none is left out when the form is locked. It captures by reference and
    // must not outlive this function.
    const auto knopf = [&](const QString &text, std::function<void()> aktion, KnopfArt art, const QString &schluessel) {
        auto *k = new Knopf({.text = text, .onPressed = std::move(aktion), .art = art});
        k->setObjectName(schluessel);
        fluss->addWidget(k);
        e.knoepfe.append(k);
    };
    knopf(QStringLiteral("Kunde anlegen und zurück zum Projekt"), [s = h.speichern] { s(true); }, KnopfArt::primaer,
          QStringLiteral("kunde-anlegen-zurueck"));
    knopf(QStringLiteral("Nur anlegen"), [s = h.speichern] { s(false); }, KnopfArt::standard,
          QStringLiteral("kunde-nur-anlegen"));
    knopf(QStringLiteral("Abbrechen"), h.abbrechen, KnopfArt::standard, QStringLiteral("kunde-dialog-abbrechen"));
    return w;
}

} // namespace

// The keys match the kundeTextFeld calls in the cards one for one: six for the address, four for
// contact, four in the commercial card, one each for tax and notes. A key added here needs such a
// call too, or a lookup in e.felder finds nothing.
const QList<QString> &textSchluessel()
{
    static const QList<QString> schluessel{
        QStringLiteral("company"),         QStringLiteral("address_extra"), QStringLiteral("street"),
        QStringLiteral("zip"),             QStringLiteral("city"),          QStringLiteral("country"),
        QStringLiteral("email"),           QStringLiteral("phone"),         QStringLiteral("billing_email"),
        QStringLiteral("website"),         QStringLiteral("vat_id"),        QStringLiteral("discount_percent"),
        QStringLiteral("payment_terms"),   QStringLiteral("buyer_reference"), QStringLiteral("salutation"),
        QStringLiteral("notes"),
    };
    return schluessel;
}

// Puts the standard entry in front of whatever is given, so the result is never empty: no
// letterheads give one option, two give three.
QList<std::pair<QString, QString>> briefkopfOptionen(const QList<std::pair<QString, QString>> &geladen)
{
    QList<std::pair<QString, QString>> optionen{{QString(), QStringLiteral("– Standardbriefkopf –")}};
    optionen.append(geladen);
    return optionen;
}

// Fills e while building and returns the same page that e.roll points to. Pass a fresh e, since
// knoepfe is appended to and not cleared. The lambdas written here for the buttons and choices
// copy the handlers they need and keep no reference to h.
FormularSeite *baueFormular(const Anfang &a, const Handler &h, Eingaben &e, ProviderContainer &container)
{
    e.roll = new FormularSeite(kundeFormularBreite);
    QVBoxLayout *spalte = e.roll->spalte();
    e.fehler = e.roll->setzeKopf(kundeKrumen(a, h), a.neu ? QStringLiteral("Neuer Kunde") : QStringLiteral("Kunde bearbeiten"));
    // This has to run before the cards are added, because it finds the error box by position. With
    // three widgets in the column the box is at index 2; the hint is inserted at 2 and moves the
    // box to 3.
    if (a.dialog) {
        auto *text = absatz(QStringLiteral("Ihr kommt aus der Projektanlage. Mit «Anlegen und zurück zum Projekt» geht es "
                                           "dorthin zurück – der neue Kunde ist dann schon ausgewählt, und eure bisherigen "
                                           "Eingaben stehen noch da."),
                            TextStil{thema::schrift(13), farbe::c(farbe::aufPrimaerContainer)});
        auto *kasten = new Kasten({.kind = text, .grund = farbe::primaerContainer, .innen = {14, 11, 14, 11}});
        kasten->setObjectName(QStringLiteral("kunde-aus-projekt"));
        // The wrapper carries the 12 px gap below the hint, which keeps that space outside the
        // coloured box.
        auto *rand = new QWidget;
        auto *randLayout = new QVBoxLayout(rand);
        randLayout->setContentsMargins(0, 0, 0, 12);
        randLayout->addWidget(kasten);
        // Above the error box, which stands last in the column so far.
        spalte->insertWidget(spalte->count() - 1, rand);
    }

    auto *rechts = untereinander({kaufmaennischKarte(a, h, e), steuerKarte(a, h, e), briefkopfKarte(a, h, e),
                                  notizenKarte(a, e), knoepfe(a, h, e)});
    auto *spalten = new ZweiSpalten(untereinander({adresseKarte(a, e), kontaktKarte(a, e)}), rechts, kundeZweiSpaltenAb,
                                    kundeRechteSpalte);
    spalten->setObjectName(QStringLiteral("kunde-spalten"));
    spalte->addWidget(spalten);

    // Deleting needs a stored record and the page variant. In the other cases e.loeschen keeps its
    // initial null pointer, so test it before use.
    if (!a.dialog && !a.neu) {
        auto *loeschenZeile = new QWidget;
        auto *zeile = new QHBoxLayout(loeschenZeile);
        zeile->setContentsMargins(0, 16, 0, 0);
        e.loeschen = new Knopf({.text = QStringLiteral("Kunde löschen"), .onPressed = h.loeschen, .art = KnopfArt::gefahr});
        e.loeschen->setObjectName(QStringLiteral("kunde-loeschen"));
        zeile->addWidget(e.loeschen);
        zeile->addStretch(1);
        spalte->addWidget(loeschenZeile);
        e.knoepfe.append(e.loeschen);
        // Hides the whole row and not just the button, which also takes away the 16 px margin
        // above it.
        beobachte(loeschenZeile, darfProvider(QStringLiteral("customers.delete")),
                  [loeschenZeile](bool darf) { loeschenZeile->setVisible(darf); }, container);
    }
    return e.roll;
}

} // namespace quorvel::kunde_formular
