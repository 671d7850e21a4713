// The controls of the quick entry and how they stand.
#include "schnelleingabe.h"

#include "positionen_liste_state.h"

#include "core/format.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/farben.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/kinder.h"
#include "core/ui/haken.h"
#include "core/ui/kleinfeld.h"
#include "core/ui/lesefolge.h"
#include "core/ui/knopf.h"
#include "core/ui/querrollen.h"
#include "core/ui/schalterchip.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "core/ui/verweis.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quorvel::positionen_inhalt {

using schnell::HinzuArt;

namespace {

// ordne puts the controls beside the search field from this width on: 980 still gives one row, 979
// gives two.
constexpr int breitGrenze = 980;
constexpr int zahlBreite = 56;
constexpr int zeitraumBreite = 200;
constexpr QRgb ortGrau = 0xFF5D6B7D;
constexpr QRgb ortBlau = 0xFF1F52B0;
constexpr QRgb plusBlau = 0xFF2D6CDF;
const QString tageTipp = QStringLiteral(
    "Tage – nur bei einer Dienstleistung (Menge × Tage × Tagessatz); leer heißt 1, auch halbe: 1,5");

} // namespace

// ---------------------------------------------------------------- building

void Schnelleingabe::baueOben()
{
    // The layout is built with the widget as its parent, which installs it, so baueOben and
    // baueUnten exclude each other: a widget takes one top-level layout.
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(18, 12, 18, 11);
    spalte->setSpacing(6);
    m_ersteReihe = new QHBoxLayout;
    m_ersteReihe->setContentsMargins(0, 0, 0, 0);
    m_ersteReihe->setSpacing(6);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(4);
    // One chip for each entry of schnell::arten(), in that order. The pairs kept in m_artChips let
    // zeigeSteuerung switch the chips later, so a click has to change nothing but the kind.
    for (const schnell::ArtDaten &d : schnell::arten()) {
        const HinzuArt art = d.art;
        auto *chip = new SchalterChip(d.text, art == m_art, [this, art] { setzeArt(art); }, this);
        chip->setObjectName(d.schluessel);
        chips->addWidget(chip);
        m_artChips.append({art, chip});
    }
    m_ersteReihe->addLayout(chips);
    m_ersteReihe->addSpacing(2);
    m_suche = new KleinFeld({.onChanged = [this](const QString &t) { getippt(t); }}, this);
    m_suche->setObjectName(QStringLiteral("schnell-suche"));
    m_suche->setAccessibleName(QStringLiteral("Hinzufügen"));
    m_ersteReihe->addWidget(m_suche, 1);

    // Quantity, days, period and option share one container, so that ordne can move them between
    // the two rows in one step.
    m_steuerung = new QWidget(this);
    auto *fluss = new FliessLayout(6, 6, m_steuerung);
    fluss->setContentsMargins(0, 0, 0, 0);
    fluss->addWidget(mengeFeld(m_steuerung));
    fluss->addWidget(tageFeld(m_steuerung));
    // Entry 0 is the project period and entry i + 1 is m_phasen.at(i), the numbering that
    // zeigeSteuerung builds. With two phases, index 2 gives the id of m_phasen.at(1), while 0 or 3
    // gives phase id 0, which stands for the project period. The marked row goes back to the first
    // before the refresh.
    m_zeitraum = new KleinAuswahl({.onChanged = [this](int index) {
                                       m_phaseId = index > 0 && index <= m_phasen.size() ? m_phasen.at(index - 1).id : 0;
                                       m_index = 0;
                                       aktualisiere();
                                   },
                                   .breite = zeitraumBreite},
                                  m_steuerung);
    m_zeitraum->setObjectName(QStringLiteral("schnell-zeitraum"));
    m_zeitraum->setAccessibleName(QStringLiteral("Zeitraum"));
    fluss->addWidget(m_zeitraum);
    // The tick lives in m_option until einfuegen reads it; a successful insertion clears both the
    // box and the member.
    m_optionHaken = new Haken(QStringLiteral("Option"), false, [this](bool an) { m_option = an; }, m_steuerung);
    m_optionHaken->setObjectName(QStringLiteral("schnell-option"));
    fluss->addWidget(m_optionHaken);
    m_ersteReihe->addWidget(m_steuerung);
    spalte->addLayout(m_ersteReihe);
    m_zweiteReihe = new QVBoxLayout;
    m_zweiteReihe->setContentsMargins(0, 0, 0, 0);
    spalte->addLayout(m_zweiteReihe);

    auto *ort = new QHBoxLayout;
    ort->setContentsMargins(0, 0, 0, 0);
    ort->setSpacing(8);
    // Where the entry goes wraps between words in a narrow card.
    m_ort = absatz(QString(), TextStil{thema::schrift(12.5), farbe::c(ortGrau)}, QStringLiteral("hz-ort"), this);
    ort->addWidget(m_ort, 1);
    m_aufheben = new Verweis(QStringLiteral("Markierung aufheben"), [this] { m_state.markiere(std::nullopt); },
                             KnopfEnde::ohne, 12.5, this);
    m_aufheben->setObjectName(QStringLiteral("hz-aufheben"));
    ort->addWidget(m_aufheben, 0, Qt::AlignTop);
    spalte->addLayout(ort);
}

// "Neuer Artikel", "Neue Dienstleistung", "Neue Verkaufsware": shown only for "Neu", made when
// that is first chosen, in their place after the search field, in the tree as in the Tab chain.
void Schnelleingabe::baueNeuKnoepfe()
{
    // Made without a parent, since setWidget below hands it to the scroll area, which then owns
    // it.
    auto *knoepfe = new QWidget;
    auto *neu = new QHBoxLayout(knoepfe);
    neu->setContentsMargins(0, 0, 0, 0);
    neu->setSpacing(6);
    // Each button starts neuAnlegen with its two flags and an empty name, because the search field
    // is hidden for this kind. The flags are captured by value, as the click comes long after this
    // lambda is gone.
    const auto neuKnopf = [this, neu](const QString &text, const QString &schluessel, bool dienst, bool verkauf) {
        auto *k = new Knopf({.text = text,
                             .onPressed = [this, dienst, verkauf] {
                                 m_scope.starte([this, dienst, verkauf] { return neuAnlegen(dienst, QString(), verkauf); });
                             },
                             .ende = KnopfEnde::dialog,
                             .klein = true});
        k->setObjectName(schluessel);
        neu->addWidget(k);
        return k;
    };
    neuKnopf(QStringLiteral("Neuer Artikel"), QStringLiteral("hz-neu-artikel"), false, false);
    neuKnopf(QStringLiteral("Neue Dienstleistung"), QStringLiteral("hz-neu-dienst"), true, false);
    // The one button that is kept in a member: zeigeSteuerung shows or hides it according to
    // m_preisartKennt.
    m_neuVerkauf = neuKnopf(QStringLiteral("Neue Verkaufsware"), QStringLiteral("hz-neu-verkauf"), false, true);
    neu->addStretch(1);
    // A row that scrolls sideways when the buttons do not fit.
    auto *roller = new QScrollArea(this);
    roller->setObjectName(QStringLiteral("hz-neu"));
    roller->setFrameShape(QFrame::NoFrame);
    roller->setWidgetResizable(true);
    roller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    roller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    roller->setFocusPolicy(Qt::NoFocus);
    roller->setFixedHeight(32);
    roller->viewport()->setAutoFillBackground(false);
    roller->setWidget(knoepfe);
    knoepfe->setAutoFillBackground(false);
    rolleQuer(roller);
    // stackUnder needs siblings. The scroll area and m_steuerung are both children of this widget,
    // even though their layouts are nested.
    roller->stackUnder(m_steuerung);
    // The same stretch as the search field has. zeigeSteuerung shows one of the two at a time, so
    // the visible one gets the free width of the row.
    m_ersteReihe->insertWidget(m_ersteReihe->indexOf(m_suche) + 1, roller, 1);
    m_neuKnoepfe = roller;
    // Qt's Tab order follows the order of creation, and these buttons are made after the other
    // fields, so their place in the chain has to be set explicitly.
    stelleInLesefolge(roller, tabFelderIn(roller));
}

void Schnelleingabe::baueUnten()
{
    // The change order gets a single row without kind chips, period, option box or m_steuerung.
    // Code shared with the project's form must therefore test m_oben or the pointer before it
    // touches those. The placeholder is set here because zeigeSteuerung returns early for this
    // form.
    auto *reihe = new QHBoxLayout(this);
    reihe->setContentsMargins(18, 11, 18, 12);
    reihe->setSpacing(6);
    reihe->addWidget(textLabel(QStringLiteral("+"), TextStil{thema::schrift(18, 600), farbe::c(plusBlau)}, this));
    m_suche = new KleinFeld({.platzhalter = QStringLiteral("Artikel suchen … (Name, Hersteller, Nummer) – Enter fügt ein"),
                             .onChanged = [this](const QString &t) { getippt(t); }},
                            this);
    m_suche->setObjectName(QStringLiteral("schnell-suche"));
    m_suche->setAccessibleName(QStringLiteral("Hinzufügen"));
    reihe->addWidget(m_suche, 1);
    reihe->addWidget(mengeFeld(this));
    reihe->addWidget(tageFeld(this));
}

// Used by both forms; the parent decides whether the field moves with m_steuerung. The created
// field is also kept in m_mengeFeld, which einfuegen sets back to 1.
QWidget *Schnelleingabe::mengeFeld(QWidget *parent)
{
    m_mengeFeld = new KleinFeld({.text = QStringLiteral("1"),
                                 .breite = zahlBreite,
                                 .onChanged = [this](const QString &t) {
                                     // Text that is no whole number, such as "abc" or an empty
                                     // field, gives 0, and einfuegen refuses any quantity below 1.
                                     m_menge = schnell::mengeAus(t);
                                     // The stock badges follow the quantity.
                                     zeigeListe();
                                 },
                                 .zahl = true,
                                 .rechts = true},
                                parent);
    m_mengeFeld->setObjectName(QStringLiteral("schnell-menge"));
    m_mengeFeld->setAccessibleName(QStringLiteral("Menge"));
    return m_mengeFeld;
}

QWidget *Schnelleingabe::tageFeld(QWidget *parent)
{
    // There is no change callback: einfuegen reads and checks the text at the moment of insertion,
    // so a half-typed number disturbs nothing before that.
    m_tageFeld = new KleinFeld({.platzhalter = QStringLiteral("Tage"), .breite = zahlBreite, .zahl = true, .rechts = true},
                               parent);
    m_tageFeld->setObjectName(QStringLiteral("schnell-tage"));
    m_tageFeld->setAccessibleName(QStringLiteral("Tage"));
    m_tageFeld->setToolTip(tageTipp);
    return m_tageFeld;
}

void Schnelleingabe::ordne()
{
    if (!m_oben)
        return;
    const bool breit = width() >= breitGrenze;
    // Without a change of side there is nothing to move, so dragging the window edge does not
    // rebuild the rows at each step.
    if (breit == m_breit && m_steuerung->parentWidget())
        return;
    m_breit = breit;
    // Adding a widget to a layout takes it out of the one it was in, so no removal is needed
    // before either call.
    if (breit)
        m_ersteReihe->addWidget(m_steuerung);
    else
        m_zweiteReihe->addWidget(m_steuerung);
}

void Schnelleingabe::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    ordne();
}

void Schnelleingabe::paintEvent(QPaintEvent *)
{
    // A thin rule below the project's line, above the change order's.
    QPainter p(this);
    p.fillRect(QRect(0, m_oben ? height() - 1 : 0, width(), 1), farbe::c(farbe::trennlinie));
}


// Brings the project's controls in line with the kind, the permissions and the phases. Everything
// is set from the members on each call, so it can be repeated after any change to them.
void Schnelleingabe::zeigeSteuerung()
{
    if (!m_oben)
        return;
    const bool neu = m_art == HinzuArt::neu;
    // Each chip is set, not just the clicked one, so the chip of the previous kind goes out.
    for (const auto &[art, chip] : std::as_const(m_artChips)) {
        chip->setzeAn(art == m_art);
        if (art == HinzuArt::neu)
            setzeSichtbar(chip, m_darfAnlegen);
    }
    setzeSichtbar(m_suche, !neu);
    m_suche->setPlaceholderText(schnell::artDaten(m_art).hinweis);
    if (neu && !m_neuKnoepfe)
        baueNeuKnoepfe();
    // The sale button is made together with the row, so this one check covers both pointers.
    if (m_neuKnoepfe) {
        setzeSichtbar(m_neuKnoepfe, neu);
        setzeSichtbar(m_neuVerkauf, m_preisartKennt);
    }
    // Equipment shows quantity and period, a service also the days, goods for sale the quantity
    // alone, and "Neu" just the period. Hiding the period for sales matches einfuegen, which sends
    // phase id 0 for them.
    setzeSichtbar(m_mengeFeld, !neu);
    setzeSichtbar(m_tageFeld, m_art == HinzuArt::dienst);
    setzeSichtbar(m_zeitraum, m_art != HinzuArt::verkauf);
    // Entry 0 is the project period and each phase gets its position plus one, as the callback in
    // baueOben expects. If no phase carries m_phaseId, entry 0 is shown.
    QList<KleinOption> optionen{{0, QStringLiteral("Projektzeitraum")}};
    int aktuell = 0;
    for (int i = 0; i < m_phasen.size(); ++i) {
        const ZeitplanEintrag &p = m_phasen.at(i);
        optionen.append({i + 1, QStringLiteral("%1 (%2)").arg(p.name, format::zeitraum(p.von, p.bis))});
        if (p.id == m_phaseId)
            aktuell = i + 1;
    }
    // The options go in first, because the current entry is a number among them.
    m_zeitraum->setzeOptionen(optionen);
    m_zeitraum->setzeAktuell(aktuell);
}

// Text, colour and the link for lifting the mark all follow the list's state, so this has to run
// again after the mark changes.
void Schnelleingabe::zeigeOrt()
{
    const bool markiert = m_state.wirksameMarke().has_value();
    m_ort->setText(m_state.ortText());
    TextStil{thema::schrift(12.5), farbe::c(markiert ? ortBlau : ortGrau)}.wendeAn(m_ort);
    setzeSichtbar(m_aufheben, markiert);
}

} // namespace quorvel::positionen_inhalt
