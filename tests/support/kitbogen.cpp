/*
 * Builds a gallery of the kit's controls with German sample texts: two columns and a full-width
 * area below them, filled by the two functions that baueKitbogen calls in turn. abschnitt picks
 * the place for a section and returns its layout, into which the fill function then puts the
 * controls. The columns are balanced by their heights at the moment of that call, so a section
 * should be filled before the next one is started. Rows and controls made without a parent get one
 * from the layout they are added to.
 */
#include "kitbogen.h"

#include "kitbogen2.h"

#include "core/ui/farben.h"
#include "core/ui/karte.h"
#include "core/ui/knopf.h"
#include "core/api/apiexception.h"
#include "core/format.h"
#include "core/ui/aktion.h"
#include "core/ui/asyncview.h"
#include "core/ui/aufklapper.h"
#include "core/ui/beschreibungsliste.h"
#include "core/ui/formular_knoepfe.h"
#include "core/ui/haken.h"
#include "core/ui/hinweis.h"
#include "core/ui/marke.h"
#include "core/ui/quorvelzeichen.h"
#include "core/ui/reiterleiste.h"
#include "core/ui/schalterchip.h"
#include "core/ui/schrift.h"
#include "core/ui/telefontext.h"
#include "core/ui/verweis.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace quorvel::test {

// Nests the layouts: haupt holds the two columns side by side, then m_breit, then a stretch that
// takes spare height. abschnitt depends on the three layout pointers set here, which have no
// initial value in the class.
Kitbogen::Kitbogen()
{
    setObjectName(QStringLiteral("kitbogen"));
    // A plain child widget does not fill its background by default. With this it paints the Window
    // colour set below, also when the sheet is placed inside another widget.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, farbe::c(farbe::seite));
    setPalette(p);
    auto *haupt = new QVBoxLayout(this);
    // Room at the bottom for the snack bar.
    haupt->setContentsMargins(28, 24, 28, 96);
    haupt->setSpacing(22);
    auto *spalten = new QHBoxLayout;
    spalten->setSpacing(28);
    m_links = new QVBoxLayout;
    m_rechts = new QVBoxLayout;
    for (auto *spalte : {m_links, m_rechts}) {
        spalte->setSpacing(22);
        // The stretch stays the last item of its column and pushes the sections to the top;
        // abschnitt counts on it when it inserts at count() - 1.
        spalte->addStretch(1);
        // Equal factors share the width evenly, as far as the minimum widths of the contents
        // allow.
        spalten->addLayout(spalte, 1);
    }
    haupt->addLayout(spalten);
    m_breit = new QVBoxLayout;
    m_breit->setSpacing(22);
    haupt->addLayout(m_breit);
    haupt->addStretch(1);
}

// Wraps heading and content in one widget, so that a section is placed and measured as a unit. The
// sheet owns the widget and the widget owns the returned layout, so the caller must not delete
// either.
QVBoxLayout *Kitbogen::abschnitt(const QString &titel, bool breit)
{
    auto *kasten = new QWidget(this);
    auto *layout = new QVBoxLayout(kasten);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // The text itself is changed, so the label holds "KNÖPFE" and not "Knöpfe"; a search for the
    // heading by its text has to allow for that.
    auto *ueberschrift = textLabel(titel.toUpper(), TextStil{Schrift::klein().schrift, farbe::c(farbe::textSekundaer)}, kasten);
    QFont f = ueberschrift->font();
    // Absolute spacing adds the same 0.6 px after each letter at any font size. It is set on a
    // copy of the font, which takes effect only through setFont below.
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    f.setWeight(QFont::DemiBold);
    ueberschrift->setFont(f);
    layout->addWidget(ueberschrift);
    if (breit) {
        m_breit->addWidget(kasten);
    } else {
        const auto hoehe = [](QVBoxLayout *l) { return l->sizeHint().height(); };
        // The size hints cover what the columns hold so far. Both start equal and the tie goes
        // left; if the left one then asks for 300 px and the right one still for 0, the next
        // section goes right.
        QVBoxLayout *spalte = hoehe(m_links) <= hoehe(m_rechts) ? m_links : m_rechts;
        // With two sections and the stretch count() is 3, so the new section goes in at index 2,
        // below the others and above the stretch.
        spalte->insertWidget(spalte->count() - 1, kasten);
    }
    return layout;
}

std::unique_ptr<Kitbogen> baueKitbogen()
{
    auto bogen = std::make_unique<Kitbogen>();
    // The order shapes the sheet: the sections of part 1 take their places first, and those added
    // later are balanced against the heights they leave.
    fuelleKitbogenTeil1(*bogen);
    fuelleKitbogenTeil2(*bogen);
    return bogen;
}

namespace {

// Lines the controls up from the left. None of them has a stretch factor, so the closing stretch
// takes the spare width and they keep their preferred size. The row has no parent yet; the caller
// must hand it to a layout, which gives it one.
QWidget *reihe(std::initializer_list<QWidget *> widgets)
{
    auto *w = new QWidget;
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    for (QWidget *k : widgets)
        l->addWidget(k);
    l->addStretch(1);
    return w;
}

} // namespace

void fuelleKitbogenTeil1(Kitbogen &bogen)
{
    // Passed wherever a control should have a handler but pressing it should change nothing on the
    // sheet.
    const auto nichts = [] {};

    auto *knoepfe = bogen.abschnitt(QStringLiteral("Knöpfe"));
    knoepfe->addWidget(reihe({
        new Knopf({.text = QStringLiteral("Speichern"), .onPressed = nichts, .art = KnopfArt::primaer}),
        new Knopf({.text = QStringLiteral("Bearbeiten"), .onPressed = nichts, .ende = KnopfEnde::dialog}),
        new Knopf({.text = QStringLiteral("Löschen"), .onPressed = nichts, .art = KnopfArt::gefahr, .ende = KnopfEnde::dialog}),
    }));
    // The first and last button leave onPressed unset, so buttons without an action stand beside
    // one that has an action; the last one also gives its reason as a tooltip.
    knoepfe->addWidget(reihe({
        new Knopf({.text = QStringLiteral("Speichern"), .art = KnopfArt::primaer}),
        new Knopf({.text = QStringLiteral("Zum Projekt"), .onPressed = nichts, .ende = KnopfEnde::weiter}),
        new Knopf({.text = QStringLiteral("Nicht möglich"), .tooltip = QStringLiteral("Dafür fehlt das Recht.")}),
    }));
    knoepfe->addWidget(reihe({
        new Knopf({.text = QStringLiteral("Klein"), .onPressed = nichts, .klein = true}),
        new Knopf({.text = QStringLiteral("Neuer Artikel"), .onPressed = nichts, .art = KnopfArt::primaer, .ende = KnopfEnde::dialog, .klein = true}),
        new Knopf({.text = QStringLiteral("Entfernen"), .onPressed = nichts, .art = KnopfArt::gefahr, .klein = true}),
        new TextKnopf(QStringLiteral("Abbrechen"), nichts),
    }));
    // The chips appear in both states: the first is built with true, the other two with false.
    knoepfe->addWidget(reihe({
        new Verweis(QStringLiteral("Alle Dokumente"), nichts, KnopfEnde::weiter),
        new Verweis(QStringLiteral("Kunde bearbeiten"), nichts, KnopfEnde::dialog, 12.5),
        new SchalterChip(QStringLiteral("Technik"), true, nichts),
        new SchalterChip(QStringLiteral("Dienstleistung"), false, nichts),
        new SchalterChip(QStringLiteral("Nur Engpässe"), false, nichts),
    }));
    knoepfe->addWidget(new FormularKnoepfe({.onSpeichern = nichts,
                                            .onAbbrechen = nichts,
                                            .ende = {new Knopf({.text = QStringLiteral("Vorschau"), .onPressed = nichts, .ende = KnopfEnde::dialog})}}));

    auto *karten = bogen.abschnitt(QStringLiteral("Karten"));
    // Each row pairs a label with a value widget, so plain text, phone numbers of different length
    // and a badge can be compared in one list.
    auto *kontakt = new Beschreibungsliste({
        {QStringLiteral("Ansprechpartner"), Beschreibungsliste::text(QStringLiteral("Jana Reuter"))},
        {QStringLiteral("Telefon"), new TelefonText(QStringLiteral("030 1234567"))},
        {QStringLiteral("Notfall"), new TelefonText(QStringLiteral("110"))},
        {QStringLiteral("Status"), new StatusMarke(QStringLiteral("Bestätigt"), MarkenArt::ok)},
    });
    karten->addWidget(new Karte({.titel = QStringLiteral("Ansprechpartner"),
                                 .untertitel = QStringLiteral("3 Einträge"),
                                 .aktion = new Knopf({.text = QStringLiteral("Hinzufügen"), .onPressed = nichts, .ende = KnopfEnde::dialog, .klein = true}),
                                 .kind = kontakt}));
    // A card takes a single widget as its kind, so the two texts are stacked in a container first.
    // Zero margins and spacing keep the container from adding distances of its own.
    auto *kompaktInhalt = new QWidget;
    auto *kompaktLayout = new QVBoxLayout(kompaktInhalt);
    kompaktLayout->setContentsMargins(0, 0, 0, 0);
    kompaktLayout->setSpacing(0);
    kompaktLayout->addWidget(new Hinweis(QStringLiteral("Ein erklärender Absatz in der Hinweisschrift, der umbricht, wenn er länger wird als die Karte breit ist.")));
    kompaktLayout->addWidget(textLabel(QStringLiteral("Inhalt einer kompakten Karte."), Schrift::text()));
    karten->addWidget(new Karte({.kompakt = true, .titel = QStringLiteral("Kompakte Karte mit einem langen Titel, der abgeschnitten wird"), .untertitel = QStringLiteral("Untertitel"), .kind = kompaktInhalt}));
    // This card leaves titel unset, which shows a head made of a subtitle and an action only,
    // around the hint for an empty list.
    karten->addWidget(new Karte({.untertitel = QStringLiteral("Untertitel ohne Titel steht über dem Inhalt."),
                                 .aktion = new Verweis(QStringLiteral("Alle anzeigen"), nichts, KnopfEnde::weiter),
                                 .kind = new LeerHinweis(QStringLiteral("Noch keine Dokumente."))}));

    auto *marken = bogen.abschnitt(QStringLiteral("Marken und Meldungen"));
    auto *markenReihe = new QWidget;
    auto *mr = new QHBoxLayout(markenReihe);
    mr->setContentsMargins(0, 0, 0, 0);
    mr->setSpacing(6);
    // Text and colour kind are both looked up from the status code, so a status added to the list
    // shows up here without a change to the sheet.
    for (const QStringView code : format::projektStatus)
        mr->addWidget(new StatusMarke(format::statusText(code.toString()), marke::projektStatusArt(code.toString())));
    mr->addStretch(1);
    marken->addWidget(markenReihe);
    // The same five kinds return below as Meldung boxes, so a change to the colours can be judged
    // on both controls at once.
    marken->addWidget(reihe({
        new StatusMarke(QStringLiteral("neutral"), MarkenArt::neutral),
        new StatusMarke(QStringLiteral("ok"), MarkenArt::ok),
        new StatusMarke(QStringLiteral("warn"), MarkenArt::warn),
        new StatusMarke(QStringLiteral("fehler"), MarkenArt::fehler),
        new StatusMarke(QStringLiteral("info"), MarkenArt::info),
    }));
    marken->addWidget(new Meldung(QStringLiteral("Das Angebot wurde noch nicht verschickt."), MarkenArt::info));
    marken->addWidget(new Meldung(QStringLiteral("Für drei Positionen reicht der Bestand nicht."), MarkenArt::warn,
                                  new Knopf({.text = QStringLiteral("Anzeigen"), .onPressed = nichts, .klein = true})));
    marken->addWidget(new Meldung(QStringLiteral("Keine Verbindung zum Server möglich."), MarkenArt::fehler));
    marken->addWidget(new Meldung(QStringLiteral("Alles erledigt."), MarkenArt::ok));
    marken->addWidget(new Meldung(QStringLiteral("Ein neutraler Hinweis."), MarkenArt::neutral));

    auto *reiter = bogen.abschnitt(QStringLiteral("Reiterleiste"));
    // There are four titles but only three Plakette entries, the last of them with true in place
    // of false.
    reiter->addWidget(new ReiterLeiste({QStringLiteral("Übersicht"), QStringLiteral("Seriennummern"), QStringLiteral("Prüfungen"), QStringLiteral("Zubehör")},
                                       {QStringLiteral("uebersicht")}, 0, [](int) {},
                                       {Plakette{false, QStringLiteral("12")}, Plakette{false, QStringLiteral("4")}, Plakette{true, QStringLiteral("2")}}));
    // An empty widget serves as a spacer: with the section's spacing of 8 on both sides, the two
    // bars stand 8 + 6 + 8 = 22 px apart.
    auto *hell = new QWidget;
    hell->setFixedHeight(6);
    reiter->addWidget(hell);
    QStringList viele;
    // The titles are plain char literals with umlauts, so they need fromUtf8; read as Latin-1,
    // "Verfügbarkeit" would be garbled.
    for (const char *t : {"Firma", "Preise und Nummern", "Angebote", "Mailversand", "Verfügbarkeit", "Dateien", "Netz", "Import"})
        viele << QString::fromUtf8(t);
    auto *ueber = new ReiterLeiste(viele, {}, 2, [](int) {}, {std::nullopt, std::nullopt, Plakette{false, QStringLiteral("3")}});
    // The cap makes eight titles share 520 px however wide the column is, which shows the bar when
    // space is short.
    ueber->setMaximumWidth(520);
    reiter->addWidget(ueber);

    auto *schrift = bogen.abschnitt(QStringLiteral("Schrift und Zeichen"));
    auto *kopf = new QWidget;
    auto *kl = new QHBoxLayout(kopf);
    kl->setContentsMargins(0, 0, 0, 0);
    kl->setSpacing(8);
    kl->addWidget(new QuorvelZeichen(20));
    kl->addWidget(textLabel(QStringLiteral("Quorvel"), Schrift::titel()));
    kl->addSpacing(20);
    kl->addWidget(new QuorvelZeichen(48));
    kl->addStretch(1);
    schrift->addWidget(kopf);
    schrift->addWidget(textLabel(QStringLiteral("Großer Titel 17"), Schrift::titelGross()));
    schrift->addWidget(textLabel(QStringLiteral("Kleiner Titel 15"), Schrift::titel()));
    schrift->addWidget(textLabel(QStringLiteral("Fließtext 14 – äöü ß"), Schrift::text()));
    schrift->addWidget(textLabel(QStringLiteral("Hinweistext 12,5"), Schrift::klein()));
    auto *zahlen = new QWidget;
    auto *zl = new QGridLayout(zahlen);
    zl->setContentsMargins(0, 0, 0, 0);
    zl->setHorizontalSpacing(24);
    const QStringList nummern{QStringLiteral("P-2026-0112"), QStringLiteral("R-2026-1001"), QStringLiteral("A-2025-0978")};
    const QStringList betraege{QStringLiteral("1.111,11 €"), QStringLiteral("88.000,00 €"), QStringLiteral("7,50 €")};
    // Both lists are read with the same index, so each needs three entries and the bound must
    // change with them. The first number gets the primary colour, the other two the secondary text
    // colour.
    for (int i = 0; i < 3; ++i) {
        zl->addWidget(textLabel(nummern[i], Schrift::nummer(i == 0 ? farbe::c(farbe::primaer) : farbe::c(farbe::textSekundaer))), i, 0);
        auto *betrag = textLabel(betraege[i], Schrift::zahl());
        // Right alignment puts the last digits of the amounts under each other, so that differing
        // digit widths in the number font would show.
        betrag->setAlignment(Qt::AlignRight);
        zl->addWidget(betrag, i, 1);
    }
    // The empty third column takes the spare width; otherwise the numbers and amounts would be
    // pulled apart across the section.
    zl->setColumnStretch(2, 1);
    schrift->addWidget(zahlen);

    auto *aufklapper = bogen.abschnitt(QStringLiteral("Aufklapper"));
    auto *liste = new QWidget;
    auto *ll = new QVBoxLayout(liste);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->setSpacing(0);
    ll->addWidget(new AufklapperEintrag(textLabel(QStringLiteral("P-2026-0112  Sommerfest Stadtwerke"), Schrift::text()), nichts));
    ll->addWidget(new AufklapperEintrag(textLabel(QStringLiteral("P-2026-0113  Messe Halle 4"), Schrift::text()), nichts, true));
    ll->addWidget(new AufklapperEintrag(textLabel(QStringLiteral("P-2026-0120  Gala im Schloss"), Schrift::text()), nichts));
    auto *flaecheHalter = new QWidget;
    // The holder has no layout, so it does not learn its child's size and needs a height of its
    // own. The panel starts at y = 4, which leaves it 156 of the 160 px.
    flaecheHalter->setMinimumHeight(160);
    auto *flaeche = new AufklapperFlaeche(liste, 8, 6, 360, flaecheHalter);
    flaeche->move(0, 4);
    // No layout sizes the panel, so its height is taken from its size hint here, after the list
    // has been filled.
    flaeche->resize(360, flaeche->sizeHint().height());
    aufklapper->addWidget(flaecheHalter);

    auto *async = bogen.abschnitt(QStringLiteral("Async-Ansicht"));
    auto *zustaende = new QWidget;
    auto *zl2 = new QHBoxLayout(zustaende);
    zl2->setContentsMargins(0, 0, 0, 0);
    zl2->setSpacing(12);
    // Makes one view per state, so that loading, reloading and failed can stand side by side. The
    // value is set last, when builder and size are in place.
    const auto baueAnsicht = [](const AsyncValue<QString> &wert) {
        auto *ansicht = new AsyncView<QString>(
            [](const QString &text, QWidget *bisher) {
                // bisher is the widget to reuse, or null when a label has to be made. The cast
                // holds because this builder returns nothing but QLabels; one that returned
                // another type would need a check here.
                auto *label = static_cast<QLabel *>(bisher);
                if (!label) {
                    label = textLabel(QString(), Schrift::text());
                    label->setWordWrap(true);
                    label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
                }
                label->setText(text);
                return label;
            },
            QStringLiteral("Die Daten liessen sich nicht laden."), [] {});
        // The same fixed height for each view keeps the three states comparable, whatever their
        // content asks for.
        ansicht->setFixedHeight(130);
        ansicht->setzeWert(wert);
        return ansicht;
    };
    // The error state takes an exception pointer; make_exception_ptr supplies one without a throw
    // and catch.
    const auto fehler = std::make_exception_ptr(ApiException(0, QStringLiteral("network_error")));
    zl2->addWidget(new Karte({.kompakt = true, .titel = QStringLiteral("Lädt"), .kind = baueAnsicht(AsyncValue<QString>::loading())}), 1);
    // Starts from a value and then marks it as reloading, unlike the first card, which has no
    // value to show yet.
    zl2->addWidget(new Karte({.kompakt = true, .titel = QStringLiteral("Neu ladend"),
                              .kind = baueAnsicht(AsyncValue<QString>::data(QStringLiteral("Der letzte Wert bleibt stehen.")).reloading())}), 1);
    zl2->addWidget(new Karte({.kompakt = true, .titel = QStringLiteral("Fehler"), .kind = baueAnsicht(AsyncValue<QString>::error(fehler))}), 1);
    async->addWidget(zustaende);

    auto *eingaben = bogen.abschnitt(QStringLiteral("Eingaben im Thema"));
    auto *feld = new QLineEdit;
    feld->setPlaceholderText(QStringLiteral("Suchen …"));
    auto *fehlerFeld = new QLineEdit(QStringLiteral("12,5x"));
    // A dynamic property does nothing by itself; the look depends on a style that reads it. Style
    // sheets evaluate it when the widget is polished, so a later change would need a repolish.
    fehlerFeld->setProperty("fehler", true);
    auto *aus = new QLineEdit(QStringLiteral("Gesperrt"));
    aus->setEnabled(false);
    eingaben->addWidget(reihe({feld, fehlerFeld, aus}));
    auto *auswahl = new QComboBox;
    auswahl->addItems({QStringLiteral("Bestätigt"), QStringLiteral("Option")});
    // Both check boxes get an empty callback, one built with true and one with false.
    auto *an = new Haken(QStringLiteral("Mit Zubehör"), true, {});
    auto *fortschritt = new QProgressBar;
    // The default range is 0 to 100, so the bar stands at 60 %.
    fortschritt->setValue(60);
    fortschritt->setTextVisible(false);
    fortschritt->setFixedWidth(120);
    eingaben->addWidget(reihe({auswahl, an, new Haken(QStringLiteral("Nur aktive"), false, {}), fortschritt}));

    // The snack bar of the sheet's window, at its bottom.
    aktion::meldeMitRueckweg(&bogen, QStringLiteral("Position „Bühne 8×4 m“ gelöscht."), nichts);
}

} // namespace quorvel::test
