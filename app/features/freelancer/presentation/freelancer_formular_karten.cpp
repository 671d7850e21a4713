/*
 * Builds the widgets of the freelancer form card by card and leaves all decisions to the caller.
 * Starting values come in through Anfang, actions go out through Handler, and the inputs that are
 * needed later are stored in Eingaben under their field key or id. Texts are not reported while
 * typing but read from Eingaben on demand, whereas ticks, levels and the birth date are reported
 * as they change. Handlers are copied into the lambdas, because the widgets outlive the call that
 * builds them.
 */
#include "freelancer_formular_karten.h"

#include "core/ui/auswahlfeld.h"
#include "core/ui/datumfeld.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/feld.h"
#include "core/ui/feldhuelle.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/formular_knoepfe.h"
#include "core/ui/formularseite.h"
#include "core/ui/haken.h"
#include "core/ui/hinweis.h"
#include "core/ui/karte.h"
#include "core/ui/kinder.h"
#include "core/ui/kleinfeld.h"
#include "core/ui/krumen.h"
#include "core/ui/reihe.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "core/ui/verweis.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::freelancer_formular {

namespace {

constexpr int formularBreite = 980;

// One key serves as source of the starting text, as object name and as entry in e.felder, so the
// form reads a value back under the key it came from. A key may be used once only: a second field
// would take the first one's place in the map.
Feld *textFeld(Eingaben &e, const Anfang &a, const QString &schluessel, FeldParameter p)
{
    p.text = a.felder[schluessel];
    auto *feld = new Feld(std::move(p));
    feld->eingabe()->setObjectName(schluessel);
    e.felder.insert(schluessel, feld);
    return feld;
}

// One check row per code of the table, wrapping with 18 px between them, ticked when the code is
// chosen; each reports its code and new state to `onChanged`.
QWidget *hakenFluss(std::span<const CodeLabel> tabelle, const QSet<QString> &gewaehlt, const QString &praefix,
                    const std::function<void(const QString &, bool)> &onChanged)
{
    auto *w = new QWidget;
    auto *fluss = new FliessLayout(18, 6, w);
    for (const CodeLabel &eintrag : tabelle) {
        // The table holds views; the lambda needs a string of its own, and a copy of `onChanged`,
        // whose reference ends with this call.
        const QString code = eintrag.code.toString();
        auto *box = new Haken(eintrag.label.toString(), gewaehlt.contains(code), [onChanged, code](bool an) { onChanged(code, an); });
        box->setObjectName(praefix + code);
        fluss->addWidget(box);
    }
    return w;
}

// A `laenge` of 0 means no limit. `zahl` also aligns the text to the right: rates pass 0 and true,
// notes 140 and false.
QLineEdit *kleinesFeld(const QString &platzhalter, const QString &text, int laenge, bool zahl, const QString &schluessel)
{
    auto *feld = new KleinFeld({.hoehe = thema::eingabeHoehe, .schriftgroesse = 14, .text = text,
                                .platzhalter = platzhalter, .zahl = zahl, .rechts = zahl});
    if (laenge > 0)
        feld->setMaxLength(laenge);
    feld->setObjectName(schluessel);
    // The field has no label of its own here, so the placeholder doubles as its accessible name.
    feld->setAccessibleName(platzhalter);
    return feld;
}

Karte *kontaktKarte(const Anfang &a, const Handler &h, Eingaben &e)
{
    auto *karte = new Karte({.titel = QStringLiteral("Kontakt")});
    karte->inhalt()->addWidget(
        new Reihe({textFeld(e, a, QStringLiteral("first_name"), {.label = QStringLiteral("Vorname"), .autofocus = true}),
                   textFeld(e, a, QStringLiteral("last_name"), {.label = QStringLiteral("Nachname"), .pflicht = true}),
                   textFeld(e, a, QStringLiteral("company"), {.label = QStringLiteral("Firma")})}));
    // The address has a different effect in each case: for a new freelancer it receives the
    // invitation, for an existing one a change also changes his login.
    const QString hinweis = a.neu
        ? QStringLiteral("An diese Adresse geht die Einladung, sobald ihr speichert.")
        : QStringLiteral("Zugleich sein Zugang zum Portal. Ändert ihr sie, meldet er sich künftig damit an.");
    karte->inhalt()->addWidget(new Reihe(
        {textFeld(e, a, QStringLiteral("email"), {.label = QStringLiteral("E-Mail-Adresse"), .hinweis = hinweis, .pflicht = true}),
         textFeld(e, a, QStringLiteral("phone"), {.label = QStringLiteral("Telefon")})}));
    // Kept in e.geburt and not in e.felder: the form learns the date through h.geburt and adds it
    // to the other values itself.
    e.geburt = new DatumZeile(100, QStringLiteral("Geburtsdatum (kann leer bleiben)"), a.felder[QStringLiteral("birthdate")],
                              h.geburt);
    e.geburt->setObjectName(QStringLiteral("birthdate"));
    // The empty widget takes the second place in the row, so that the date does not get the full
    // width.
    karte->inhalt()->addWidget(new Reihe({e.geburt, new QWidget}));
    return karte;
}

// Has text fields only, which are read through Eingaben, and therefore needs no Handler.
Karte *anschriftKarte(const Anfang &a, Eingaben &e)
{
    auto *karte = new Karte({.titel = QStringLiteral("Anschrift")});
    karte->inhalt()->addWidget(
        new Hinweis(QStringLiteral("Kann leer bleiben – die trägt er im Portal selbst ein, wenn er seine Rechnung stellt.")));
    karte->inhalt()->addWidget(textFeld(e, a, QStringLiteral("street"), {.label = QStringLiteral("Straße und Hausnummer")}));
    karte->inhalt()->addWidget(new Reihe({textFeld(e, a, QStringLiteral("zip"), {.label = QStringLiteral("PLZ")}),
                                          textFeld(e, a, QStringLiteral("city"), {.label = QStringLiteral("Ort")}),
                                          textFeld(e, a, QStringLiteral("country"), {.label = QStringLiteral("Land")})}));
    karte->inhalt()->addWidget(textFeld(e, a, QStringLiteral("vat_id"), {.label = QStringLiteral("USt-IdNr.")}));
    return karte;
}

Karte *fahrenKarte(const Anfang &a, const Handler &h, Eingaben &e)
{
    auto *karte = new Karte({.titel = QStringLiteral("Führerschein und Fahrzeug")});
    karte->inhalt()->addWidget(textLabel(QStringLiteral("Führerscheinklassen"), Schrift::klein()));
    karte->inhalt()->addSpacing(4);
    // The ticks start from the same set that the form copies into m_klassen, so display and stored
    // state agree before the first click. The same holds for the vehicles below.
    karte->inhalt()->addWidget(hakenFluss(fuehrerscheinKlassen, a.felder.klassen(), QStringLiteral("klasse-"), h.klasse));
    karte->inhalt()->addSpacing(10);
    auto *fahrzeugSpalte = untereinander({textLabel(QStringLiteral("Fahrzeug vorhanden"), Schrift::klein()),
                                          hakenFluss(fahrzeugArten, a.felder.fahrzeuge(), QStringLiteral("fahrzeug-"),
                                                     h.fahrzeug)},
                                         4);
    karte->inhalt()->addWidget(new Reihe(
        {fahrzeugSpalte, textFeld(e, a, QStringLiteral("licence_note"),
                                  {.label = QStringLiteral("Sonstiges"),
                                   .platzhalter = QStringLiteral("z.B. Staplerschein, ADR, Höhentauglichkeit"), .max = 120})}));
    return karte;
}

// Adds one row per offered trade. Tick, rate and note are independent here: unticking a trade
// neither clears nor locks the other two.
Karte *gewerkeKarte(const Anfang &a, const Handler &h, Eingaben &e)
{
    auto *karte = new Karte({.titel = QStringLiteral("Gewerke und Tagessätze")});
    karte->inhalt()->addWidget(new Hinweis(
        QStringLiteral("Der Freelancer pflegt das im Portal selbst. Ihr könnt es hier überschreiben – etwa wenn ihr am "
                       "Telefon etwas anderes vereinbart habt.")));
    for (const Gewerk &g : a.gewerke) {
        // value() gives a default choice for a trade the freelancer has no assignment to, so such
        // a row needs no special case.
        const GewerkWahl wahl = a.gewerkWahlen.value(g.id);
        // Copied for the lambda, because `g` refers into the caller's Anfang, which no longer
        // exists when the box is clicked.
        const qint64 id = g.id;
        auto *box = new Haken(g.name, wahl.aktiv, [h, id](bool an) { h.gewerk(id, an); });
        box->setObjectName(QStringLiteral("gewerk-%1").arg(id));
        auto *satz = kleinesFeld(QStringLiteral("Tagessatz €"), wahl.satz, 0, true, QStringLiteral("satz-%1").arg(id));
        auto *notiz = kleinesFeld(QStringLiteral("Anmerkung"), wahl.notiz, 140, false, QStringLiteral("gewerk-notiz-%1").arg(id));
        // Both entries are required for each trade: the form looks the fields up by id and uses
        // the pointers without a check.
        e.saetze.insert(id, satz);
        e.gewerkNotizen.insert(id, notiz);
        karte->inhalt()->addWidget(new ZuordnungsZeile(box, satz, notiz));
    }
    return karte;
}

// Adds one row per offered skill. Only the note is registered in Eingaben; tick and level reach
// the form through the handlers.
Karte *einstufungKarte(const Anfang &a, const Handler &h, Eingaben &e)
{
    auto *karte = new Karte({.titel = QStringLiteral("Eure Einstufung")});
    karte->inhalt()->addWidget(new Hinweis(
        QStringLiteral("Das ist eure Bewertung, nicht seine Selbstauskunft – im Portal sieht er davon nichts. Nur so könnt "
                       "ihr ehrlich «Grundkenntnisse» eintragen.")));
    for (const Skill &s : a.skills) {
        const SkillWahl wahl = a.skillWahlen.value(s.id);
        const qint64 id = s.id;
        auto *box = new Haken(s.name, wahl.aktiv, [h, id](bool an) { h.skill(id, an); });
        box->setObjectName(QStringLiteral("skill-%1").arg(id));
        auto *stufe = new Auswahlbox;
        for (const auto &[wert, label] : skillStufen)
            stufe->addItem(label.toString(), wert);
        // The level is looked up by its stored value, not by position. findData() returns -1 for a
        // level missing from skillStufen, and the box then shows no choice.
        stufe->setCurrentIndex(stufe->findData(wahl.stufe));
        stufe->setObjectName(QStringLiteral("stufe-%1").arg(id));
        stufe->setAccessibleName(QStringLiteral("Stufe ") + s.name);
        // activated comes only from a choice by the user, so the preselection above is not
        // reported back. The level is read from the item's data, as the index is just its place in
        // the list. With the box as context, the connection ends together with it.
        QObject::connect(stufe, &QComboBox::activated, stufe, [h, id, stufe](int index) {
            h.stufe(id, stufe->itemData(index).toInt());
        });
        auto *notiz = kleinesFeld(QStringLiteral("Anmerkung"), wahl.notiz, 140, false, QStringLiteral("skill-notiz-%1").arg(id));
        e.skillNotizen.insert(id, notiz);
        karte->inhalt()->addWidget(new ZuordnungsZeile(box, stufe, notiz));
    }
    karte->inhalt()->addSpacing(8);
    // The sentence is put together from text, link and full stop. Zero spacing lets the parts read
    // as one line, and the stretch at the end keeps them together on the left.
    auto *zeile = new QWidget;
    auto *fluss = new QHBoxLayout(zeile);
    fluss->setContentsMargins(0, 0, 0, 0);
    fluss->setSpacing(0);
    fluss->addWidget(textLabel(QStringLiteral("Skills pflegt ihr unter "), Schrift::klein()));
    // The link leaves the form, so its handler asks about unsaved input before it navigates.
    auto *verweis = new Verweis(QStringLiteral("Gewerke"), h.zuGewerken, KnopfEnde::ohne, 12.5);
    verweis->setObjectName(QStringLiteral("formular-gewerke"));
    fluss->addWidget(verweis);
    fluss->addWidget(textLabel(QStringLiteral("."), Schrift::klein()));
    fluss->addStretch(1);
    karte->inhalt()->addWidget(zeile);
    return karte;
}

Karte *notizKarte(const Anfang &a, Eingaben &e)
{
    auto *karte = new Karte({.titel = QStringLiteral("Interne Notiz")});
    // The key matters beyond its name: the form leaves the text under "notes" untrimmed, which
    // suits a field of several lines.
    karte->inhalt()->addWidget(textFeld(e, a, QStringLiteral("notes"),
                                        {.label = QStringLiteral("Interne Notiz"),
                                         .platzhalter = QStringLiteral("Nur für euch – der Freelancer sieht das nie."),
                                         .zeilen = 3}));
    return karte;
}

} // namespace

// Fixed widths line the columns up across rows, whatever the length of a name: 240 px for the
// tick, 10 px gap, 170 px for the middle and another 10 px gap, so the note starts at 430 px and
// takes the remaining width.
ZuordnungsZeile::ZuordnungsZeile(QWidget *haken, QWidget *mitte, QWidget *notiz, QWidget *parent) : QWidget(parent)
{
    auto *zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(0, 0, 0, 8);
    zeile->setSpacing(10);
    // The box sits in a holder of fixed width with a stretch behind it, so it keeps its natural
    // width at the left.
    auto *platz = new QWidget;
    platz->setFixedWidth(240);
    auto *platzLayout = new QHBoxLayout(platz);
    platzLayout->setContentsMargins(0, 0, 0, 0);
    platzLayout->addWidget(haken);
    platzLayout->addStretch(1);
    zeile->addWidget(platz);
    mitte->setFixedWidth(170);
    zeile->addWidget(mitte);
    zeile->addWidget(notiz, 1);
}

// Fills `e` as a side effect, so the caller may read the inputs only after this call. The page is
// returned without a parent; adding it to the caller's layout gives it one.
FormularSeite *baueFormular(const Anfang &a, const Handler &h, Eingaben &e)
{
    e.roll = new FormularSeite(formularBreite);
    QVBoxLayout *spalte = e.roll->spalte();

    auto *krumen = new Krumen(QStringLiteral("Freelancer"), h.zurListe, a.neu ? QStringLiteral("Anlegen") : a.name);
    // The head of the page supplies the error box, which the form later fills through e.fehler.
    e.fehler = e.roll->setzeKopf(krumen, a.neu ? QStringLiteral("Freelancer anlegen") : QStringLiteral("Freelancer bearbeiten"));
    spalte->addWidget(kontaktKarte(a, h, e));
    spalte->addWidget(anschriftKarte(a, e));
    spalte->addWidget(fahrenKarte(a, h, e));
    spalte->addWidget(gewerkeKarte(a, h, e));
    spalte->addWidget(einstufungKarte(a, h, e));
    spalte->addWidget(notizKarte(a, e));
    // Kept in `e` because the form switches the buttons' busy state during a save.
    e.knoepfe = new FormularKnoepfe({.onSpeichern = h.speichern, .onAbbrechen = h.abbrechen,
                                     .speichernText = a.neu ? QStringLiteral("Anlegen und einladen") : QStringLiteral("Speichern")});
    spalte->addWidget(e.knoepfe);

    return e.roll;
}

} // namespace quorvel::freelancer_formular
