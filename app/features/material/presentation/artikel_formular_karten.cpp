/*
 * Builds the widgets of the article form, card by card, and holds no values of its own. Each
 * builder takes opening values from Anfang, connects the callbacks in Handler and records in
 * Eingaben the widgets that the form reads, hides or relabels later. baueFormular joins the cards
 * into one column for a service and two for an article, and leaves the entries of parts it does
 * not build unset. The form has to call it before touching any of those entries.
 */
#include "artikel_formular_karten.h"

#include "artikel_karten.h"
#include "hersteller_auswahl.h"
#include "technik_bausteine.h"

#include "core/format.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/feld.h"
#include "core/ui/feldhuelle.h"
#include "core/ui/feldrandknopf.h"
#include "core/ui/formular_knoepfe.h"
#include "core/ui/formularseite.h"
#include "core/ui/haken.h"
#include "core/ui/karte.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/optionspunkt.h"
#include "core/ui/reihe.h"
#include "core/ui/schalterchip.h"
#include "core/ui/schrift.h"
#include "core/ui/symbol.h"
#include "core/ui/zweispalten.h"
#include "core/parse.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::material {

// Shows a chosen file but does not remember it: the path stays with the owner, who reports every
// change through setzeDatei(). The buttons call the owner's functions and change nothing here
// themselves.
DateiKnopf::DateiKnopf(const QString &text, std::function<void()> onWaehlen, std::function<void()> onAufheben,
                       QWidget *parent)
    : QWidget(parent), m_text(text)
{
    auto *zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(4);
    m_knopf = new Knopf({.text = text, .onPressed = std::move(onWaehlen), .symbol = Symbol::klammer});
    m_knopf->setMaximumWidth(300);
    zeile->addWidget(m_knopf);
    m_aufheben = new FeldRandKnopf(symbolIcon(Symbol::schliessen), QStringLiteral("Auswahl aufheben"), std::move(onAufheben));
    zeile->addWidget(m_aufheben);
    zeile->addStretch(1);
    // No file is chosen at the start, so there is nothing to clear yet.
    m_aufheben->hide();
}

void DateiKnopf::setzeDatei(const std::optional<QString> &pfad)
{
    // The button shows only the file name, and the tooltip the full path. Without a path the first
    // label returns and the clear button disappears.
    m_knopf->setzeText(pfad ? artikel_karten::dateiname(*pfad) : m_text);
    m_knopf->setToolTip(pfad.value_or(QString()));
    m_aufheben->setVisible(pfad.has_value());
}

void DateiKnopf::setzeGesperrt(bool gesperrt)
{
    // Both are locked, so that the choice cannot be changed or cleared while a request runs.
    m_knopf->setEnabled(!gesperrt);
    m_aufheben->setEnabled(!gesperrt);
}

namespace artikel_formular {

namespace {

// A service has a single column and gets the narrower page; the wider one leaves room for two
// columns.
constexpr int breiteZweispaltig = 1240;
constexpr int breiteDienst = 820;

// Turns the pairs that preisartOptionen() returns into the option type that the selector takes.
QList<AuswahlOption> optionenAus(const QList<std::pair<QString, QString>> &paare)
{
    QList<AuswahlOption> optionen;
    for (const auto &[wert, text] : paare)
        optionen.append({wert, text});
    return optionen;
}

// The text field of a key, starting with the key's text; it carries the key.
Feld *f(Eingaben &e, const Anfang &a, const QString &schluessel, FeldParameter p)
{
    // Overwrites whatever text the caller passed, so the opening value has a single source.
    p.text = a.vorher[schluessel];
    auto *feld = new Feld(std::move(p));
    feld->setObjectName(schluessel);
    // The form finds its fields through this map, to read their text and to hide or relabel them.
    // A field left out of it would keep sending its opening value, whatever was typed.
    e.felder.insert(schluessel, feld);
    return feld;
}

// A check box row with its hint below.
QWidget *hakenFeld(Eingaben &e, const Anfang &a, const Handler &h, const QString &schluessel, const QString &label,
                   const QString &hinweis = {})
{
    // The handlers are captured by value because the form's Handler object is a local of its
    // constructor and is gone when the user clicks.
    auto *box = new Haken(label, a.vorher.haken(schluessel), [h, schluessel](bool an) { h.haken(schluessel, an); });
    box->setObjectName(schluessel);
    e.haken.insert(schluessel, box);
    auto *zeile = new QWidget;
    auto *spalte = new QVBoxLayout(zeile);
    spalte->setContentsMargins(0, 0, 0, 12);
    spalte->setSpacing(2);
    spalte->addWidget(box);
    // The left margin of 26 indents the hint below the check box; without a hint no empty label is
    // added.
    if (!hinweis.isEmpty()) {
        QLabel *zeileUnten = artikel_karten::klein(hinweis);
        zeileUnten->setContentsMargins(26, 0, 0, 0);
        spalte->addWidget(zeileUnten);
    }
    // The whole row is recorded besides the box, so that zeigeArt() can hide a check box together
    // with its hint.
    e.hakenZeilen.insert(schluessel, zeile);
    return zeile;
}

AuswahlFeld *auswahl(const QString &schluessel, AuswahlFeldParameter p)
{
    // Choices are not put into e.felder. Their value reaches the form through onChanged, so a
    // choice without a handler would never be saved.
    p.mitAbstand = true;
    auto *feld = new AuswahlFeld(std::move(p));
    // The name goes on the inner box, the part the user operates, and not on the frame with label
    // and hint.
    feld->box()->setObjectName(schluessel);
    return feld;
}

// The unit of a service: the field and four chips that put their word into it.
QWidget *einheitFeld(Eingaben &e, const Anfang &a)
{
    Feld *einheit = f(e, a, QStringLiteral("unit"),
                      {.label = QStringLiteral("Einheit"), .platzhalter = QStringLiteral("z.B. Tag"),
                       .hinweis = QStringLiteral("Worin abgerechnet wird. Steht in der Liste hinter dem Satz."), .max = 20});
    auto *w = new QWidget;
    auto *spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    spalte->addWidget(einheit);
    auto *chips = new QHBoxLayout;
    chips->setContentsMargins(0, 0, 0, 12);
    chips->setSpacing(6);
    for (const QString &wort : {QStringLiteral("Tag"), QStringLiteral("Stunde"), QStringLiteral("Pauschale"), QStringLiteral("km")}) {
        // The chip only writes into the field and stays unselected, so any other unit can still be
        // typed. No handler is needed, because the form reads the field's text when it saves.
        auto *chip = new SchalterChip(wort, false, [einheit, wort] { einheit->setzeText(wort); });
        chip->setzeKlein(true);
        chip->setObjectName(QStringLiteral("einheit-") + wort);
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    // The negative spacing pulls the chips 8 pixels up towards the field they belong to.
    spalte->addSpacing(-8);
    spalte->addLayout(chips);
    return w;
}

// The explanation is indented by the same 26 pixels as the hints of the check boxes, so it reads
// as part of the choice above it.
QWidget *radioZeile(Optionspunkt *punkt, const QString &zeile)
{
    auto *w = new QWidget;
    auto *spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(0, 0, 0, 8);
    spalte->setSpacing(2);
    spalte->addWidget(punkt);
    QLabel *text = artikel_karten::klein(zeile);
    text->setContentsMargins(26, 0, 0, 0);
    spalte->addWidget(text);
    return w;
}

QWidget *gebautGruppe(Eingaben &e, const Anfang &a, const Handler &h)
{
    // Only "1" selects the first point. Any other value, an empty one included, selects the
    // second, the same test that zeigeArt() uses.
    const QString gebaut = a.vorher[QStringLiteral("is_assembled")];
    // The callbacks report "1" or "0" to the form, which then sets both points through zeigeArt().
    // Nothing here links the two, so without that call both could appear chosen.
    e.gebautJa = new Optionspunkt(QStringLiteral("Als ein Gerät – wirklich zusammengebaut"), gebaut == u"1",
                                  [h] { h.gebaut(QStringLiteral("1")); });
    e.gebautJa->setObjectName(QStringLiteral("komb-gebaut"));
    e.gebautNein = new Optionspunkt(QStringLiteral("Beim Einfügen in ihre Teile auflösen"), gebaut != u"1",
                                    [h] { h.gebaut(QStringLiteral("0")); });
    e.gebautNein->setObjectName(QStringLiteral("komb-aufloesen"));
    auto *w = new QWidget;
    auto *spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(0, 0, 0, 6);
    spalte->setSpacing(0);
    spalte->addWidget(new Beschriftung(QStringLiteral("Wie wird sie vermietet?"), true));
    spalte->addWidget(radioZeile(e.gebautJa, QStringLiteral("Ein Case, ein Rack, ein Kamerakoffer: eine Position im Angebot, "
                                                          "der Inhalt steht auf der Packliste. Was darin fest verbaut ist, "
                                                          "lässt sich einzeln nicht mehr vermieten.")));
    spalte->addWidget(radioZeile(e.gebautNein, QStringLiteral("Eine Zusammenstellung auf dem Papier – das, was früher «Set» "
                                                            "hiess. Die Teile stehen einzeln im Angebot und bleiben einzeln "
                                                            "vermietbar.")));
    // Recorded as a whole, so the question, both points and their explanations show only for a
    // kit.
    e.gebaut = w;
    return w;
}

Karte *grunddaten(Eingaben &e, const Anfang &a, const Handler &h)
{
    auto *karte = new Karte({.titel = QStringLiteral("Grunddaten")});
    QVBoxLayout *inhalt = karte->inhalt();
    // The manufacturer does not go through f(): its input is shared between this card, the
    // selector and the form, which reads the text directly from it. The card as parent owns it.
    e.hersteller = new Eingabetext(a.vorher[QStringLiteral("manufacturer")], karte);
    e.herstellerAuswahl = new HerstellerAuswahl(e.hersteller, a.optionen.hersteller);
    // The cursor starts in the name only for a new article; an existing one opens without moving
    // the focus there.
    Feld *name = f(e, a, QStringLiteral("name"),
                   {.label = QStringLiteral("Bezeichnung"), .platzhalter = QStringLiteral("ohne den Hersteller, z.B. PXW-FX30"),
                    .autofocus = a.neu, .pflicht = true});
    inhalt->addWidget(new Reihe({e.herstellerAuswahl, name}));
    inhalt->addWidget(new FeldHinweis(
        QStringLiteral("Einen neuen Hersteller über «Neuer Hersteller …» eintragen – beim nächsten Artikel steht er dann in der "
                       "Liste. Auf Angebot und Lieferschein erscheinen beide zusammen: «Sony PXW-FX30».")));
    Feld *sku = f(e, a, QStringLiteral("sku"), {.label = QStringLiteral("Artikelnummer"), .platzhalter = QStringLiteral("z.B. CAM-001")});
    // A service has a unit instead of category, kind and stock. The entries set in the other
    // branch therefore stay unset for it, and zeigeArt() returns early for that reason.
    if (a.dienst) {
        inhalt->addWidget(new Reihe({sku, einheitFeld(e, a)}));
    } else {
        // The first entry carries no id, so an article can be without a category.
        QList<AuswahlOption> kategorien{{QString(), QStringLiteral("– ohne –")}};
        // The depth in the tree becomes leading dashes: depth 0 shows the plain name, depth 2 puts
        // "— — " before it. The order is taken from the options as it is.
        for (const Kategorie &k : a.optionen.kategorien)
            kategorien.append({QString::number(k.id), QStringLiteral("— ").repeated(int(k.depth)) + k.name});
        inhalt->addWidget(new Reihe({sku, auswahl(QStringLiteral("category_id"),
                                                  {.label = QStringLiteral("Kategorie"), .wert = a.vorher[QStringLiteral("category_id")],
                                                   .optionen = kategorien, .onChanged = h.kategorie})}));
        // Each change goes to h.art, which adapts the stock field, the kit's choices and the price
        // modes.
        auto *art = auswahl(QStringLiteral("kind"),
                            {.label = QStringLiteral("Artikelart"),
                             .wert = a.vorher[QStringLiteral("kind")],
                             .optionen = {{QStringLiteral("bulk"), QStringLiteral("Mengenartikel")},
                                          {QStringLiteral("serialized"), QStringLiteral("Einzelgeräte")},
                                          {QStringLiteral("kit"), QStringLiteral("Kombination")}},
                             .onChanged = h.art,
                             .hinweis = QStringLiteral("Mengenartikel: ein Bestandswert. Einzelgeräte: jede Einheit mit eigener "
                                                       "Seriennummer. Kombination: mehrere Artikel zusammen – entweder wirklich "
                                                       "zusammengebaut (ein Case, ein Rack) oder eine Zusammenstellung, die beim "
                                                       "Einfügen in ihre Teile zerfällt."),
                             .pflicht = true});
        // The stock field sits in a holder of its own. When zeigeArt() hides the field, the holder
        // remains as the second part of the row beside the kind.
        e.bestandPlatz = new QWidget;
        auto *platz = new QVBoxLayout(e.bestandPlatz);
        platz->setContentsMargins(0, 0, 0, 0);
        platz->addWidget(f(e, a, QStringLiteral("stock_qty"),
                           {.label = QStringLiteral("Bestand (Stück)"),
                            .hinweis = QStringLiteral("Bei Einzelgeräten ergibt sich der Bestand automatisch aus der Geräteliste – "
                                                      "bei einer Kombination mit eigenen Geräten genauso."),
                            .zahl = true}));
        // The stretch takes the spare height, so the field stays at the top beside a taller
        // neighbour.
        platz->addStretch(1);
        inhalt->addWidget(new Reihe({art, e.bestandPlatz}));
        // The empty widget fills the second place in the row, so this field does not have it to
        // itself.
        inhalt->addWidget(new Reihe(
            {f(e, a, QStringLiteral("min_stock"),
               {.label = QStringLiteral("Mindestbestand"), .platzhalter = QStringLiteral("leer = keine Warnung"),
                .hinweis = QStringLiteral("Fällt der Bestand darunter (bei Einzelgeräten: die einsatzbereiten Geräte), zeigen "
                                          "Übersicht und Technikliste einen Hinweis."),
                .zahl = true}),
             new QWidget}));
        // The kit's group and its two check boxes are built for every kind and not only for kits,
        // because the kind can change while the form is open. zeigeArt() decides which of them
        // show.
        inhalt->addWidget(gebautGruppe(e, a, h));
        inhalt->addWidget(hakenFeld(e, a, h, QStringLiteral("track_units"),
                                    QStringLiteral("Einzelgeräte führen (Seriennummer, Prüftermin, Defekte)"),
                                    QStringLiteral("Dann ist jedes Exemplar der Kombination ein Gerät wie jedes andere – so lässt "
                                                   "sich sagen, welches Case gerade unterwegs ist. Ohne Haken zählt nur die Menge.")));
        inhalt->addWidget(hakenFeld(e, a, h, QStringLiteral("content_on_docs"),
                                    QStringLiteral("Inhalt auf Angebot und Rechnung zeigen"),
                                    QStringLiteral("Ohne Haken steht auf dem Dokument nur die Kombination mit ihrem Preis – das "
                                                   "reicht den meisten Kunden. Lieferschein und Packliste zeigen den Inhalt immer, "
                                                   "damit im Lager nichts liegen bleibt.")));
    }
    // Shared by articles and services, hence outside the branch above.
    inhalt->addWidget(f(e, a, QStringLiteral("short_desc"),
                        {.label = QStringLiteral("Kurzbeschreibung (erscheint auf Angebot und Lieferschein)"), .max = 255}));
    inhalt->addWidget(f(e, a, QStringLiteral("notes"), {.label = QStringLiteral("Interne Notiz"), .zeilen = 3}));
    return karte;
}

Karte *preise(Eingaben &e, const Anfang &a, const Handler &h)
{
    auto *karte = new Karte({.titel = QStringLiteral("Preise")});
    QVBoxLayout *inhalt = karte->inhalt();
    // Tells whether the values carry price modes at all. If not, selector, explanation and cost
    // price are left out, and the form leaves cost_price and price_mode out of what it sends.
    const bool kennt = a.vorher.kenntPreisart();
    if (kennt) {
        // The options fit the kind at opening; zeigePreisart() replaces them when the kind
        // changes. The name differs from the key price_mode under which the form sends the value.
        e.preisart = auswahl(QStringLiteral("preisart-wahl"),
                             {.label = QStringLiteral("Preisart"), .wert = a.vorher.preisart(),
                              .optionen = optionenAus(preisartOptionen(a.dienst, a.vorher[QStringLiteral("kind")])),
                              .onChanged = h.preisart});
        inhalt->addWidget(e.preisart);
        // The explanation depends only on whether this is a service, which is fixed for the life
        // of the form, so it is set once.
        e.preisartHinweis = artikel_karten::klein(preisartHinweis(a.dienst));
        e.preisartHinweis->setContentsMargins(0, 0, 0, 12);
        inhalt->addWidget(e.preisartHinweis);
    }
    // The labels of both prices are only a start: zeigePreisart() sets them again right after
    // building and on each change of mode. A service in mode "flat", for instance, gets the flat
    // price label on price_day.
    inhalt->addWidget(new Reihe({f(e, a, QStringLiteral("price_day"), {.label = QStringLiteral("Tagespreis (netto)"), .zahl = true}),
                                 f(e, a, QStringLiteral("vat_percent"), {.label = QStringLiteral("MwSt. %"), .zahl = true}),
                                 f(e, a, QStringLiteral("price_sale"), {.label = QStringLiteral("Verkaufspreis (optional)"), .zahl = true})}));
    inhalt->addWidget(f(e, a, QStringLiteral("purchase_price"),
                        {.label = QStringLiteral("Wiederbeschaffungswert (für Versicherung / Ersatz)"), .zahl = true}));
    // A service has no such field even when it knows price modes; the form then passes on the
    // value it opened with.
    if (kennt && !a.dienst)
        inhalt->addWidget(f(e, a, QStringLiteral("cost_price"),
                            {.label = QStringLiteral("Einkaufspreis je Stück (netto, für den Deckungsbeitrag bei Verkaufsware)"),
                             .hinweis = QStringLiteral("Wird beim Einfügen in ein Projekt in die Position übernommen und danach "
                                                       "nicht mehr verändert. Nicht zu verwechseln mit dem Wiederbeschaffungswert."),
                             .zahl = true}));
    // The factor is written into the text once, at building. Newer options handed to the form
    // later do not change this line.
    inhalt->addWidget(artikel_karten::klein(QStringLiteral("Der Tagespreis wird mit der Mietstaffel aus den Einstellungen multipliziert "
                                                           "– aktuell z.B. ")
                                            + format::zahl(a.optionen.faktor3Tage, 2)
                                            + QStringLiteral(" × Tagespreis bei 3 Miettagen.")));
    return karte;
}

Karte *zumietung(Eingaben &e, const Anfang &a, const Handler &h)
{
    auto *karte = new Karte({.titel = QStringLiteral("Zumietung")});
    QVBoxLayout *inhalt = karte->inhalt();
    inhalt->addWidget(hakenFeld(e, a, h, QStringLiteral("is_subhire"), QStringLiteral("Diesen Artikel gibt es bei mir gar nicht selbst"),
                                QStringLiteral("Gehört einer anderen Firma. Er führt deshalb keinen eigenen Bestand und taucht nie "
                                               "als Fehlbestand auf.")));
    // The entry without an id stands for a supplier not yet decided. The others carry the id as
    // text, the form in which the values are compared and sent.
    QList<AuswahlOption> lieferanten{{QString(), QStringLiteral("– offen –")}};
    for (const Lieferant &l : a.optionen.lieferanten)
        lieferanten.append({QString::number(l.id), l.name});
    // An empty list would leave the user without a clue, so the hint then says where suppliers are
    // marked.
    const QString lieferantHinweis = a.optionen.lieferanten.isEmpty()
        ? QStringLiteral("Noch keine Firma als Lieferant gekennzeichnet – bei den Kunden das Häkchen «Auch Lieferant» setzen.")
        : QStringLiteral("Die Liste zeigt Kunden mit dem Häkchen «Auch Lieferant».");
    inhalt->addWidget(new Reihe(
        {auswahl(QStringLiteral("supplier_id"), {.label = QStringLiteral("Von wem zumieten (bei Engpass)"),
                                                 .wert = a.vorher[QStringLiteral("supplier_id")], .optionen = lieferanten,
                                                 .onChanged = h.lieferant, .hinweis = lieferantHinweis}),
         f(e, a, QStringLiteral("purchase_day_rate"),
           {.label = QStringLiteral("Einkauf je Tag (netto)"),
            .hinweis = QStringLiteral("Was ihr zahlt. Im Projekt lässt sich das je Position überschreiben."), .zahl = true}),
         f(e, a, QStringLiteral("subhire_stock_qty"),
           {.label = QStringLiteral("Verfügbare Menge beim Lieferanten"),
            .hinweis = QStringLiteral("Wie viele Stück er selbst hat. Leer heisst «unbekannt» – dann wird damit nicht gerechnet."),
            .zahl = true, .max = 4})}));
    inhalt->addWidget(artikel_karten::ueberschrift(QStringLiteral("Angebot des Vermieters")));
    inhalt->addSpacing(6);
    // A new article has no stored data. The empty object lets the lookups below run without a
    // second case for it.
    const JsonObjekt roh = a.voll ? a.voll->artikel.roh : JsonObjekt();
    const bool hinterlegt = parse::asBool(roh["hat_angebot"]);
    if (hinterlegt) {
        // A stored offer whose name is missing or empty is still announced, under a general word.
        const QString name = parse::asText(roh["offer_name"]).value_or(QString());
        inhalt->addWidget(artikel_karten::klein(QStringLiteral("Hinterlegt: ") + (name.isEmpty() ? QStringLiteral("Angebot") : name)));
        inhalt->addSpacing(6);
    }
    // Choosing a file only keeps its path in the form; it is sent together with the values on
    // saving. A service never gets this button, so its entry stays unset.
    e.angebot = new DateiKnopf(QStringLiteral("Datei wählen …"), h.angebotWaehlen, h.angebotAufheben);
    e.angebot->knopf()->setObjectName(QStringLiteral("angebot-waehlen"));
    inhalt->addWidget(e.angebot);
    inhalt->addSpacing(6);
    // The remark about replacing the file appears only when an offer was stored at opening.
    inhalt->addWidget(artikel_karten::klein(QStringLiteral("PDF, PNG oder JPG, höchstens ") + a.maxText + QStringLiteral(". ")
                                            + (hinterlegt ? QStringLiteral("Eine neue Datei ersetzt die alte. ") : QString())
                                            + QStringLiteral("Liegt geschützt im Speicher, kein Kunde kommt daran.")));
    return karte;
}

Karte *technik(Eingaben &e, const Anfang &a)
{
    // These are plain text fields read on saving, so this card needs no handlers.
    auto *karte = new Karte({.titel = QStringLiteral("Technische Angaben & Lager")});
    karte->inhalt()->addWidget(new Reihe(
        {f(e, a, QStringLiteral("weight_kg"), {.label = QStringLiteral("Gewicht (kg)"), .zahl = true}),
         f(e, a, QStringLiteral("power_watt"), {.label = QStringLiteral("Leistung (W)"), .zahl = true}),
         f(e, a, QStringLiteral("barcode"), {.label = QStringLiteral("Barcode")}),
         f(e, a, QStringLiteral("location"), {.label = QStringLiteral("Lagerplatz"), .platzhalter = QStringLiteral("z.B. Regal C3")})}));
    return karte;
}

Karte *bild(Eingaben &e, const Anfang &a, const Handler &h)
{
    auto *karte = new Karte({.titel = QStringLiteral("Bild")});
    QVBoxLayout *inhalt = karte->inhalt();
    // Empty for a new article as well as for one without a picture; both cases lead to the upload
    // wording below.
    const std::optional<QString> gespeichert = a.voll ? a.voll->bild() : std::nullopt;
    if (a.voll) {
        // Created for each existing article, even without a picture, and then hidden. If a later
        // reading brings a picture, zeigeBild() can show it without rebuilding the card.
        e.bildAnzeige = new ArtikelBild(a.voll->artikel.id, gespeichert, false, std::nullopt, std::nullopt, nullptr, *a.container);
        e.bildAnzeige->setContentsMargins(0, 0, 0, 12);
        e.bildAnzeige->setVisible(gespeichert.has_value());
        inhalt->addWidget(e.bildAnzeige);
    }
    // Kept in Eingaben because zeigeBild() changes the wording when a picture is added or removed.
    e.bildZeile = artikel_karten::klein(gespeichert ? QStringLiteral("Bild ersetzen") : QStringLiteral("Bild hochladen"));
    inhalt->addWidget(e.bildZeile);
    inhalt->addSpacing(6);
    // Built for services too, which is why the form uses this entry without a null check, unlike
    // the one for the offer.
    e.bild = new DateiKnopf(QStringLiteral("Bild wählen …"), h.bildWaehlen, h.bildAufheben);
    e.bild->knopf()->setObjectName(QStringLiteral("bild-waehlen"));
    inhalt->addWidget(e.bild);
    inhalt->addSpacing(6);
    inhalt->addWidget(artikel_karten::klein(QStringLiteral("JPG, PNG oder WEBP, bis ") + a.maxText
                                            + QStringLiteral(". Den Ausschnitt für die Vorschau im Katalog wählt das Programm "
                                                             "automatisch aus der Bildmitte – von Hand zuschneiden geht im Portal.")));
    return karte;
}

Karte *status(Eingaben &e, const Anfang &a, const Handler &h)
{
    // The check boxes here report to the same h.haken as those of the kit. They share one map in
    // the form, so each key has to be unique across all cards.
    auto *karte = new Karte({.titel = QStringLiteral("Status")});
    QVBoxLayout *inhalt = karte->inhalt();
    inhalt->addWidget(hakenFeld(e, a, h, QStringLiteral("is_active"), QStringLiteral("Aktiv (im Katalog auswählbar)")));
    inhalt->addWidget(hakenFeld(e, a, h, QStringLiteral("web_visible"), QStringLiteral("Im Mietkatalog der Webseite zeigen")));
    inhalt->addWidget(hakenFeld(e, a, h, QStringLiteral("web_highlight"), QStringLiteral("Als Highlight im Shop zeigen"),
                                QStringLiteral("Erscheint auf der VodEdev-Seite in einer eigenen Reihe, solange keine Kategorie "
                                               "ausgewählt ist. Wirkt nur zusammen mit „im Mietkatalog zeigen\".")));
    // Only "auto" and "rot" can be chosen; green and yellow are explained in the hint but are not
    // values of this field. The number of days comes from the options, and both word forms are
    // passed so that the text fits one day as well as several.
    inhalt->addWidget(auswahl(QStringLiteral("web_status"),
                              {.label = QStringLiteral("Ampel auf der Webseite"),
                               .wert = a.vorher[QStringLiteral("web_status")],
                               .optionen = {{QStringLiteral("auto"), QStringLiteral("automatisch aus der Belegung")},
                                            {QStringLiteral("rot"), QStringLiteral("Rot – nicht verfügbar")}},
                               .onChanged = h.ampel,
                               .hinweis = QStringLiteral("Grün, solange im laufenden Monat etwas frei ist. Gelb, wenn an mehr als ")
                                   + format::anzahl(a.optionen.ampelGelbTage, u"Tag", u"Tagen")
                                   + QStringLiteral(" nichts mehr frei ist. Rot setzt ihr selbst – etwa bei Reparatur oder "
                                                    "Untervermietung.")}));
    // The field stays visible whatever the light is set to, so a note can be kept while the choice
    // is "auto".
    inhalt->addWidget(f(e, a, QStringLiteral("web_note"),
                        {.label = QStringLiteral("Hinweis bei Rot"), .platzhalter = QStringLiteral("z.B. in Reparatur bis Ende Oktober"),
                         .hinweis = QStringLiteral("Erscheint neben der roten Ampel auf der Webseite. Darf leer bleiben."), .max = 140}));
    return karte;
}

} // namespace

// Used for the first build and again whenever the kind or mode changes, so both always offer the
// same choices. The kind has no effect for a service.
QList<std::pair<QString, QString>> preisartOptionen(bool dienst, const QString &art)
{
    if (dienst)
        return {{QStringLiteral("day"), QStringLiteral("Tagessatz – Menge × Tage × Preis")},
                {QStringLiteral("flat"), QStringLiteral("Pauschal – Menge × Pauschalpreis, ohne Tage")}};
    QList<std::pair<QString, QString>> optionen{{QStringLiteral("day"), QStringLiteral("Vermietung – Tagespreis × Mietstaffel")}};
    // Only these two kinds can be sold; a kit or an unknown kind is left with rental. The handler
    // for the kind in the form makes the same test before it resets "sale" to "day", so the two
    // conditions must change together.
    if (art == u"bulk" || art == u"serialized")
        optionen.append({QStringLiteral("sale"), QStringLiteral("Verkauf – Menge × Verkaufspreis, ohne Tage, Faktor und Zeitraum")});
    return optionen;
}

QString preisartHinweis(bool dienst)
{
    if (dienst)
        return QStringLiteral("«Pauschal»: der Pauschalpreis steht im Feld «Tagespreis» unten; in der Position bleiben Tage und "
                              "Faktor leer.");
    return QStringLiteral("«Verkauf» gilt für Artikel mit Bestand oder Seriennummern (nicht für Kombinationen und Zumietware): in "
                          "der Position zählt der Verkaufspreis, die Ware blockiert die Vermietung nicht und kommt nicht zurück. "
                          "Bestand und Mindestbestand pflegt ihr von Hand.");
}

// Fills e while building and returns the page, which the caller puts into its layout. The options
// are read once here, so categories and suppliers show the state at opening.
FormularSeite *baueFormular(const Anfang &a, const Handler &h, Eingaben &e)
{
    e.roll = new FormularSeite(a.dienst ? breiteDienst : breiteZweispaltig);
    QVBoxLayout *spalte = e.roll->spalte();
    // The service is tested before the good for sale, so it wins if both flags are set. An
    // existing article gets one heading whatever it is.
    const QString ueberschrift = !a.neu ? QStringLiteral("Artikel bearbeiten")
        : a.dienst                      ? QStringLiteral("Neue Dienstleistung")
        : a.verkauf                     ? QStringLiteral("Neue Verkaufsware")
                                        : QStringLiteral("Neuer Artikel");
    // The trail names the article itself when editing, but repeats the heading for a new one,
    // which has no name yet. The error box comes with the page head, so messages appear above all
    // cards.
    e.fehler = e.roll->setzeKopf(new TechnikKrumen(a.neu ? ueberschrift : a.titel, a.dienst, a.verkauf, nullptr, *a.container),
                                 ueberschrift);

    // The cards stand in the order in which they are listed. Sub-hire and technical data are left
    // out for a service, and the form keeps the opening values of their fields.
    QList<QWidget *> haupt{grunddaten(e, a, h), preise(e, a, h)};
    if (!a.dienst) {
        haupt.append(zumietung(e, a, h));
        haupt.append(technik(e, a));
    }
    // Must exist before the list below is built, since that list takes the pointer as its last
    // entry.
    e.knoepfe = new FormularKnoepfe({.onSpeichern = h.speichern, .onAbbrechen = h.abbrechen,
                                     .speichernText = a.neu ? QStringLiteral("Anlegen") : QStringLiteral("Speichern")});
    const QList<QWidget *> seite{bild(e, a, h), status(e, a, h), e.knoepfe};
    if (a.dienst) {
        spalte->addWidget(untereinander(haupt + seite));
    } else {
        // Set only for an article. For a service the entry stays unset, and zweispaltig() then
        // answers false.
        e.spalten = new ZweiSpalten(untereinander(haupt), untereinander(seite), 900, 360);
        spalte->addWidget(e.spalten);
    }

    if (!a.neu) {
        // Both buttons are built for each existing article, whatever its rights or picture.
        // zeigeBild() uses them without a null check and decides which one shows, so it can react
        // to a later reading.
        e.bildEntfernen = new Knopf({.text = QStringLiteral("Bild entfernen"), .onPressed = h.bildEntfernen, .art = KnopfArt::gefahr});
        e.bildEntfernen->setObjectName(QStringLiteral("bild-entfernen"));
        e.loeschen = new Knopf({.text = QStringLiteral("Artikel löschen"), .onPressed = h.loeschen, .art = KnopfArt::gefahr});
        e.loeschen->setObjectName(QStringLiteral("artikel-loeschen"));
        spalte->addSpacing(16);
        // The row comes after the columns and spans the page, apart from the save and cancel
        // buttons.
        spalte->addWidget(artikel_karten::fliesszeile({e.bildEntfernen, e.loeschen}, 10, 6, Qt::AlignLeft));
    }
    return e.roll;
}

} // namespace artikel_formular
} // namespace quorvel::material
