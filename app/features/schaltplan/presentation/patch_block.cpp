/*
 * Builds the widget of one device from its PatchBlock, all of it in the constructor; there is no
 * way to update it later. A heading line comes first, then either a short note or a table in a
 * sideways scroller. The table head and its rows take their columns from the one list in
 * spalten(), and patchZellen supplies the cells to match. Widgets are made without a parent and
 * get one when they are put into a layout or container.
 */
#include "patch_block.h"

#include "core/ui/farben.h"
#include "core/ui/querroller.h"
#include "core/ui/schrift.h"
#include "core/ui/tabelle.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/thema.h"
#include "core/ui/zeilentext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// A fixed column's width holds the cell's inner spacing (12 px each side).
constexpr double patchInnen = 24;

// The cells must stand in the order of spalten(), one for each of its eight columns: a column
// added or moved there needs the same change here. A problem row shows it in the last cell alone,
// whose note turns bold and takes the error colour.
QList<QWidget *> patchZellen(const PatchZeile &z)
{
    const bool problem = z.istProblem();
    return {new Zelle({.text = z.port, .fett = true}),
            new Zelle({.text = z.richtung, .klein = true}),
            new Zelle({.text = z.gegen}),
            new Zelle({.text = z.signal, .klein = true}),
            new Zelle({.text = z.stecker, .klein = true}),
            new Zelle({.text = z.kabel, .klein = true}),
            new Zelle({.text = z.laenge, .rechts = true}),
            new Zelle({.text = z.hinweis,
                       .fett = problem,
                       .klein = true,
                       .farbe = farbe::c(problem ? farbe::fehler : farbe::text)})};
}

} // namespace

// Built at the first call and kept for the life of the program, so the returned reference stays
// valid. Fixed widths are given without the inner spacing: a column of 90 px in full is entered as
// 90 - 24 = 66.
const QList<Spalte> &PatchBlockAnsicht::spalten()
{
    static const QList<Spalte> liste{
        {.titel = QStringLiteral("Anschluss"), .flex = 2},
        {.titel = QStringLiteral("Richtung"), .breite = 90 - patchInnen},
        {.titel = QStringLiteral("Gegenstelle"), .flex = 3},
        {.titel = QStringLiteral("Signal"), .breite = 110 - patchInnen},
        {.titel = QStringLiteral("Stecker"), .flex = 2},
        {.titel = QStringLiteral("Kabel"), .breite = 80 - patchInnen},
        {.titel = QStringLiteral("Länge (m)"), .breite = 90 - patchInnen, .rechts = true},
        {.titel = QStringLiteral("Hinweis"), .flex = 3},
    };
    return liste;
}

PatchBlockAnsicht::PatchBlockAnsicht(const PatchBlock &block, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("patch-block"));
    setAccessibleName(block.name);
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 8, 0, 8);
    spalte->setSpacing(6);

    auto *kopf = new QHBoxLayout;
    kopf->setSpacing(8);
    auto *name = textLabel(block.name, TextStil{thema::schrift(14, 600), farbe::c(farbe::text)});
    name->setObjectName(QStringLiteral("patch-block-name"));
    kopf->addWidget(name);
    auto *modell = new ZeilenText(Schrift::klein());
    modell->setText(block.modell);
    modell->setObjectName(QStringLiteral("patch-block-modell"));
    // The stretch gives the model all width the name leaves over.
    kopf->addWidget(modell, 1);
    spalte->addLayout(kopf);

    if (block.offen) {
        auto *keine = textLabel(QStringLiteral("Keine Verbindung."), Schrift::klein());
        keine->setObjectName(QStringLiteral("patch-block-offen"));
        spalte->addWidget(keine);
        // Leaving here keeps m_tabelle null and m_zeilen empty, which is how a caller can tell a
        // device without a table. The flag alone decides: a block with offen false and no rows
        // still gets a table, with just its head.
        return;
    }
    auto *tabelle = new QWidget;
    auto *zeilen = new QVBoxLayout(tabelle);
    zeilen->setContentsMargins(0, 0, 0, 0);
    zeilen->setSpacing(0);
    zeilen->addWidget(new TabellenKopf(spalten()));
    for (const PatchZeile &z : block.zeilen) {
        auto *zeile = new TabellenZeile(spalten(), patchZellen(z));
        m_zeilen.append(zeile);
        zeilen->addWidget(zeile);
    }
    // The minimum width follows from spalten(): the fixed columns take 90 + 110 + 80 + 90 = 370
    // px, the four share columns 4 * 120 = 480 px, together 850. It has to be worked out anew when
    // a column changes.
    m_tabelle = new QuerRoller(tabelle, mindestBreite, 0, false);
    m_tabelle->setObjectName(QStringLiteral("patch-tabelle"));
    spalte->addWidget(m_tabelle);
}

} // namespace quorvel
