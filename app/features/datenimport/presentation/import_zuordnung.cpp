/*
 * Builds the view in which the columns of a waiting import are matched to fields, and keeps it in
 * step with the state of the page. The constructor lays out the widgets once from its own copy of
 * the overview; zeige then pushes the state into them, call after call. Input goes the other way,
 * through the callbacks of ImportAktionen, so the mapping is not changed here. Lambdas and field
 * controls hold pointers or references to those callbacks, so the ImportAktionen must outlive the
 * view. Only the preview is made and removed later, by zeige.
 */
#include "import_zuordnung.h"

#include "core/format.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/hinweis.h"
#include "core/ui/karte.h"
#include "core/ui/knopf.h"
#include "core/ui/optionspunkt.h"
#include "core/ui/schrift.h"
#include "core/ui/symbol.h"
#include "core/ui/thema.h"
#include "core/ui/trenner.h"
#include "import_texte.h"
#include "import_vorschau.h"

#include <QHBoxLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel {

namespace {

// One width for all field controls, so that those in wrapped lines stand under one another.
constexpr int importFeldBreite = 300;

QLabel *zuordnungText(const QString &text, const QString &schluessel = {})
{
    QLabel *label = absatz(text, Schrift::klein(), schluessel);
    return label;
}

// A required field "Name" becomes "Name *". Only the fixed line needs this, as the choice is told
// by its own pflicht option.
QString feldBeschriftung(const ImportFeld &feld)
{
    return feld.pflicht ? feld.label + QStringLiteral(" *") : feld.label;
}

// Gives the option value that stands for a column: 2 becomes "2", no column the empty text. It
// must match the values the FeldSteuerung constructor gives its options, or the current column
// would not be found among them.
QString spaltenWert(std::optional<qint64> spalte)
{
    return spalte ? QString::number(*spalte) : QString();
}

// The group names in the order in which they first occur, each with its fields in their order.
QList<std::pair<QString, QList<ImportFeld>>> gruppiert(const QList<ImportFeld> &felder)
{
    QList<std::pair<QString, QList<ImportFeld>>> gruppen;
    for (const ImportFeld &f : felder) {
        // A search through the list keeps the order of first occurrence, which a sorted map would
        // lose: fields of the groups B, A, B give B with two fields, then A with one.
        auto gruppe = std::find_if(gruppen.begin(), gruppen.end(), [&f](const auto &g) { return g.first == f.gruppe; });
        if (gruppe == gruppen.end())
            gruppen.append({f.gruppe, {f}});
        else
            gruppe->second.append(f);
    }
    return gruppen;
}

QLabel *gruppenKopf(const QString &gruppe)
{
    QFont schrift = thema::schrift(12, 600);
    schrift.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    QLabel *kopf = textLabel(gruppe.toUpper(), TextStil{schrift, farbe::c(farbe::primaer)});
    kopf->setContentsMargins(0, 8, 0, 4);
    return kopf;
}

} // namespace

namespace import_inhalt {

// The control of one field, 300 px wide: for a source that fixes the mapping a line whether
// the field is filled; otherwise the choice of its column, the column's example and the
// field's help.
class FeldSteuerung final : public QWidget
{
public:
    // Settles for the widget's whole life which of two shapes it has: for a fixed source only
    // m_fest is made, otherwise m_wahl and m_beispiel. The overview is kept by reference, so the
    // caller must pass one that lives as long as the control, as the view does with its member.
    FeldSteuerung(const ImportFeld &feld, const ImportUebersicht &uebersicht, const ImportAktionen &aktionen)
        : m_feld(feld), m_uebersicht(uebersicht)
    {
        setFixedWidth(importFeldBreite);
        auto *spalte = new QVBoxLayout(this);
        spalte->setContentsMargins(0, 0, 0, 0);
        spalte->setSpacing(2);
        if (uebersicht.fest) {
            m_fest = zuordnungText(QString(), QStringLiteral("import-feld-%1").arg(feld.feld));
            spalte->addWidget(m_fest);
            return;
        }
        // The empty value stands for no column; the other values are the column's index as text,
        // counted from 0. A header of three columns gives "", "0", "1" and "2".
        QList<AuswahlOption> optionen{{QString(), QStringLiteral("– nicht übernehmen –")}};
        for (qsizetype i = 0; i < uebersicht.kopf.size(); ++i)
            optionen.append({QString::number(i), buchstabe(i) + QStringLiteral(": ") + uebersicht.kopf.at(i)});
        // The lambda gets its own copy of the key, because feld refers into the grouped list,
        // which is gone once baueFelder has returned.
        const QString key = feld.feld;
        const ImportAktionen *a = &aktionen;
        m_wahl = new AuswahlFeld({.label = feld.label,
                                  .optionen = optionen,
                                  .onChanged =
                                      [a, key](const QString &wert) {
                                          // The empty value has to be caught first: toLongLong
                                          // would read it as 0, which is the first column.
                                          a->waehle(key, wert.isEmpty() ? std::nullopt : std::optional(wert.toLongLong()));
                                      },
                                  .pflicht = feld.pflicht});
        m_wahl->box()->setObjectName(QStringLiteral("import-feld-%1").arg(feld.feld));
        spalte->addWidget(m_wahl);
        m_beispiel = zuordnungText(QString(), QStringLiteral("import-beispiel-%1").arg(feld.feld));
        spalte->addWidget(m_beispiel);
        if (feld.hilfe)
            spalte->addWidget(zuordnungText(*feld.hilfe));
    }

    // Reads the field's column from the mapping and brings the control in line with it. The view
    // calls this for each control on every state it is given.
    void zeige(const ImportZuordnung &zuordnung, bool laeuft)
    {
        const std::optional<qint64> spalte = zuordnung.spalte(m_feld.feld);
        // For a fixed source the column only tells whether the field is filled. Nothing can be
        // chosen, so laeuft plays no part, and the widgets used below do not exist.
        if (m_fest) {
            m_fest->setText(feldBeschriftung(m_feld) + QStringLiteral(": ")
                            + (spalte ? QStringLiteral("✓ aus Rentman") : QStringLiteral("–")));
            return;
        }
        m_wahl->setzeWert(spaltenWert(spalte));
        m_wahl->box()->setEnabled(!laeuft);
        const QString beispiel = m_uebersicht.beispielWert(spalte);
        // An empty example would leave bare quotes, so the label is hidden then.
        m_beispiel->setText(QStringLiteral("z. B. «") + beispielKurz(beispiel) + QStringLiteral("»"));
        m_beispiel->setVisible(!beispiel.isEmpty());
    }

private:
    // A copy, since the list the field comes from lives only while the controls are being built.
    const ImportFeld m_feld;
    const ImportUebersicht &m_uebersicht;
    // Set for a fixed source only; it is null exactly when the two below are set.
    QLabel *m_fest = nullptr;
    AuswahlFeld *m_wahl = nullptr;
    QLabel *m_beispiel = nullptr;
};

} // namespace import_inhalt

// Builds everything from the copied overview, so the caller's own may go. The buttons have no
// action yet, the field controls show no column and no mode is marked, so a call of zeige has to
// follow before the view is of use.
ImportZuordnungsAnsicht::ImportZuordnungsAnsicht(const ImportUebersicht &uebersicht, const ImportAktionen &aktionen,
                                                 QWidget *parent)
    : QWidget(parent), m_uebersicht(uebersicht), m_aktionen(aktionen)
{
    setObjectName(QStringLiteral("import-zuordnung"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    spalte->addWidget(baueKopf());
    spalte->addWidget(baueInfo());
    // U+FE0E asks for the plain text form of the sign, so that it is not drawn as a colour emoji.
    for (const QString &hinweis : m_uebersicht.hinweise)
        spalte->addWidget(zuordnungText(QStringLiteral("\u2139\uFE0E ") + hinweis));
    spalte->addSpacing(10);
    spalte->addWidget(baueKarte());
    // The card is the last widget added here, so a preview that zeige appends to this layout
    // stands below it.
    m_vorschauStelle = spalte;
}

// Like the other build methods it makes its widget without a parent; adding it to a layout of the
// view gives it one, which then owns it.
QWidget *ImportZuordnungsAnsicht::baueKopf()
{
    auto *kopf = new QWidget;
    auto *zeile = new QHBoxLayout(kopf);
    zeile->setContentsMargins(0, 0, 0, 6);
    zeile->setSpacing(8);
    m_abbrechen = new TextKnopf(QStringLiteral("Abbrechen"), {});
    m_abbrechen->setzeSymbol(Symbol::links);
    m_abbrechen->setObjectName(QStringLiteral("import-zurueck-einstieg"));
    zeile->addWidget(m_abbrechen);
    auto *titel = textLabel(QStringLiteral("Import: ") + m_uebersicht.zielLabel, Schrift::titelGross());
    titel->setObjectName(QStringLiteral("import-titel"));
    // The title takes all the spare width, which keeps the button at the left edge.
    zeile->addWidget(titel, 1);
    return kopf;
}

QWidget *ImportZuordnungsAnsicht::baueInfo()
{
    auto *info = new QWidget;
    auto *zeile = new FliessLayout(12, 4, info);
    zeile->setContentsMargins(0, 0, 0, 6);
    QFont halbfett = thema::schrift(14, 600);
    QLabel *name = textLabel(m_uebersicht.name, TextStil{halbfett, farbe::c(farbe::text)});
    name->setObjectName(QStringLiteral("import-name"));
    zeile->addWidget(name);
    QLabel *zeilen = textLabel(format::anzahl(m_uebersicht.zeilen, u"Zeile", u"Zeilen"), Schrift::klein());
    zeilen->setObjectName(QStringLiteral("import-zeilen"));
    zeile->addWidget(zeilen);
    // With fewer than two sheets there is nothing to choose and m_blatt stays null, which zeige
    // has to check.
    if (m_uebersicht.blaetter.size() >= 2) {
        QList<KleinOption> optionen;
        const QFontMetrics masse(thema::schrift(13));
        // The widest whole option text counts, with "Blatt" and the quotes. A text of 200 px gives
        // a choice of 248 px; one of 400 px would need 448 and is held at 360.
        int breite = 0;
        for (qsizetype i = 0; i < m_uebersicht.blaetter.size(); ++i) {
            optionen.append({int(i), QStringLiteral("Blatt «") + m_uebersicht.blaetter.at(i) + QStringLiteral("»")});
            breite = std::max(breite, masse.horizontalAdvance(optionen.last().text));
        }
        // The lambda keeps a pointer and not a copy of the function, so it calls whatever blatt
        // holds at the time of the choice.
        const ImportAktionen *a = &m_aktionen;
        // As wide as the longest name and the chevron, up to a third of a line.
        m_blatt = new KleinAuswahl({.aktuell = int(m_uebersicht.blatt),
                                    .optionen = optionen,
                                    .onChanged = [a](int blatt) { a->blatt(blatt); },
                                    .breite = std::min(breite + 48, 360)});
        m_blatt->setObjectName(QStringLiteral("import-blatt"));
        m_blatt->setAccessibleName(QStringLiteral("Tabellenblatt"));
        zeile->addWidget(m_blatt);
    }
    return info;
}

Karte *ImportZuordnungsAnsicht::baueKarte()
{
    auto *karte = new Karte(
        {.titel = m_uebersicht.fest ? QStringLiteral("Übernommene Felder") : QStringLiteral("Spalten zuordnen")});
    karte->setObjectName(QStringLiteral("import-zuordnung-karte"));
    QVBoxLayout *inhalt = karte->inhalt();
    // A fixed source has no suggestion to check or change, so the advice is left out.
    if (!m_uebersicht.fest)
        inhalt->addWidget(new Hinweis(QStringLiteral(
            "Quorvel hat die Spalten nach ihren Namen vorgeschlagen. Bitte prüfen und bei Bedarf ändern. Felder ohne "
            "Spalte bleiben leer bzw. unverändert.")));
    inhalt->addWidget(baueFelder());
    inhalt->addWidget(new Trenner);
    inhalt->addWidget(textLabel(QStringLiteral("Wenn es einen Eintrag schon gibt"), Schrift::titel()));
    inhalt->addWidget(baueModi());
    inhalt->addSpacing(6);
    inhalt->addWidget(new Hinweis(import_inhalt::erkanntText(m_uebersicht.ziel)));

    auto *knoepfe = new QHBoxLayout;
    knoepfe->setSpacing(8);
    m_pruefen = new Knopf({.text = QStringLiteral("Prüfen"), .art = KnopfArt::tonal});
    m_pruefen->setObjectName(QStringLiteral("import-pruefen"));
    knoepfe->addWidget(m_pruefen);
    // Made without a text, because the text carries the counts of the last check; zeige sets it
    // before it shows the button.
    m_ausfuehren = new Knopf({.art = KnopfArt::primaer});
    m_ausfuehren->setObjectName(QStringLiteral("import-ausfuehren"));
    knoepfe->addWidget(m_ausfuehren);
    knoepfe->addStretch(1);
    inhalt->addLayout(knoepfe);
    return karte;
}

// Gives each group a flow widget of its own, so that a new group starts on a new line. Each
// control is also put into m_felder, the only way by which zeige reaches it: one missing there
// would stay without a value.
QWidget *ImportZuordnungsAnsicht::baueFelder()
{
    auto *felder = new QWidget;
    auto *spalte = new QVBoxLayout(felder);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    for (const auto &[gruppe, liste] : gruppiert(m_uebersicht.felder)) {
        // Fields with an empty group name form a block as well, but without a heading.
        if (!gruppe.isEmpty())
            spalte->addWidget(gruppenKopf(gruppe));
        auto *fluss = new QWidget;
        auto *layout = new FliessLayout(12, 4, fluss);
        layout->setContentsMargins(0, 0, 0, 8);
        for (const ImportFeld &feld : liste) {
            auto *steuerung = new import_inhalt::FeldSteuerung(feld, m_uebersicht, m_aktionen);
            m_felder.append(steuerung);
            layout->addWidget(steuerung);
            // Fields whose examples and help differ in height hang from the line's top.
            layout->setAlignment(steuerung, Qt::AlignTop);
        }
        spalte->addWidget(fluss);
    }
    return felder;
}

QWidget *ImportZuordnungsAnsicht::baueModi()
{
    auto *modi = new QWidget;
    auto *spalte = new QVBoxLayout(modi);
    spalte->setContentsMargins(0, 4, 0, 0);
    spalte->setSpacing(0);
    const ImportAktionen *a = &m_aktionen;
    for (const auto &[code, label] : m_uebersicht.modi) {
        const QString modus = code;
        // Made unmarked; choosing it only reports its code, and the mark follows when zeige is
        // called with the new mode.
        auto *punkt = new Optionspunkt(label, false, [a, modus] { a->modus(modus); });
        punkt->setObjectName(QStringLiteral("import-modus-%1").arg(code));
        // zeige compares this property with the mode of the state, so it must hold the bare code,
        // without the prefix of the object name.
        punkt->setProperty("modus", code);
        m_modi.append(punkt);
        spalte->addWidget(punkt);
    }
    return modi;
}

// Brings all widgets in line with the state and may be called after any change of it. While
// something runs, the three buttons get an empty function in place of their action, and the sheet
// and column choices are disabled.
void ImportZuordnungsAnsicht::zeige(const ImportInhaltZustand &z)
{
    const bool laeuft = z.laeuft;
    const ImportAktionen &a = m_aktionen;
    m_abbrechen->setzeAktion(laeuft ? std::function<void()>() : a.abbrechen);
    if (m_blatt) {
        // Puts back the sheet this view was made for, even if another was just chosen: a different
        // sheet comes with a new overview and so with a new view.
        m_blatt->setzeAktuell(int(m_uebersicht.blatt));
        m_blatt->setEnabled(!laeuft);
    }
    for (import_inhalt::FeldSteuerung *feld : std::as_const(m_felder))
        feld->zeige(z.zuordnung, laeuft);
    for (Optionspunkt *punkt : std::as_const(m_modi))
        punkt->setzeGewaehlt(punkt->property("modus").toString() == z.modus);

    m_pruefen->setzeAktion(laeuft ? std::function<void()>() : a.pruefen);
    // The result is tested first, as there is none before a check. The import button thus shows
    // only for a result worth importing, and the text below may read the result without another
    // test.
    const bool lohnt = z.ergebnis && z.ergebnis->lohnt();
    m_ausfuehren->setVisible(lohnt);
    // With 3 new and 1 changed entry the button reads "Jetzt importieren (3 neu, 1 geändert)".
    if (lohnt)
        m_ausfuehren->setzeText(QStringLiteral("Jetzt importieren (") + QString::number(z.ergebnis->angelegt)
                                + QStringLiteral(" neu, ") + QString::number(z.ergebnis->geaendert)
                                + QStringLiteral(" geändert)"));
    m_ausfuehren->setzeAktion(laeuft ? std::function<void()>() : a.ausfuehren);

    // Without a result the preview goes. The QPointer turns null on the delete, so doing this
    // again does nothing, and the number -1 makes the next result build a preview even if it has
    // the same number as the last one.
    if (!z.ergebnis) {
        delete m_vorschau;
        m_ergebnisNummer = -1;
        return;
    }
    // Only a new number rebuilds the preview; a call that changes just the filter or laeuft keeps
    // the widget. The old one is deleted first, which also takes it out of the layout, so two
    // previews do not stand there together.
    if (z.ergebnisNummer != m_ergebnisNummer) {
        delete m_vorschau;
        m_vorschau = new ImportVorschau(*z.ergebnis, m_aktionen);
        m_vorschauStelle->addWidget(m_vorschau);
        m_ergebnisNummer = z.ergebnisNummer;
    }
    // The preview exists at this point: it was built just now or by an earlier call with the same
    // number.
    m_vorschau->setzeFilter(z.filter);
}

} // namespace quorvel
