/*
 * Lays out the page of one plan inside a vertical scroller: heading texts, the portal button, a
 * PDF line for each sheet and the patch list. The plan's data is read once, in the constructor, so
 * another plan needs a new view; setzeFormate is the one later change. Both PDF lines share the
 * page's choice, and clicks leave through the callbacks in Aktionen. The device blocks are not
 * built here directly but by a ZeilenStapel, which asks for them through a source.
 */
#include "schaltplan_ansicht.h"

#include "patch_block.h"
#include "pdf_zeile.h"

#include "core/format.h"
#include "core/ui/farben.h"
#include "core/ui/knopf.h"
#include "core/ui/rollseite.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "core/ui/zeilenstapel.h"

#include <QLabel>
#include <QVBoxLayout>

#include <memory>

namespace quorvel {

namespace {

constexpr int ansichtRandSeite = 20;
constexpr int ansichtRandOben = 16;
constexpr int ansichtRandUnten = 28;
// A block of this many rows is about this high before it is measured.
constexpr int ansichtBlockKopf = 44;
// Height assumed for one connector row, used with the head above for the first estimate of a
// block.
constexpr int ansichtZeilenHoehe = 41;

} // namespace

QString SchaltplanAnsicht::zahlenZeile(const SchaltplanDetail &d)
{
    // Devices are counted by blocks, cables by halved rows. Three blocks with 1, 1 and 0 rows, the
    // last one marked offen, give 3 devices, 2 / 2 = 1 cable and " · 1 ohne Verbindung"; that part
    // is dropped when the number is 0.
    QString text = format::anzahl(d.patchplan.size(), u"Gerät", u"Geräte") + QStringLiteral(", ") + QString::number(d.verbindungen())
                   + QStringLiteral(" Kabel");
    if (const int ohne = d.ohneVerbindung())
        text += QStringLiteral(" · ") + QString::number(ohne) + QStringLiteral(" ohne Verbindung");
    return text + QStringLiteral(" · zuletzt geändert ") + format::datum(d.geaendert);
}

SchaltplanAnsicht::SchaltplanAnsicht(const SchaltplanDetail &d, std::shared_ptr<SchaltplanWahl> wahl,
                                     const QStringList &formate, Aktionen aktionen, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("schaltplan-ansicht"));
    auto *inhalt = new QWidget;
    auto *spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(ansichtRandSeite, ansichtRandOben, ansichtRandSeite, ansichtRandUnten);
    spalte->setSpacing(4);

    auto *name = absatz(d.name, Schrift::titelGross(), QStringLiteral("plan-name"));
    spalte->addWidget(name);
    const bool vorlage = !d.projekt;
    // Template and project differ in weight, slant and colour together, so the kind can be told
    // without relying on colour.
    QFont projektSchrift = thema::schrift(14, vorlage ? 400 : 600);
    projektSchrift.setItalic(vorlage);
    auto *projekt = absatz(d.projektZeile(),
                           TextStil{projektSchrift, farbe::c(vorlage ? farbe::textSekundaer : farbe::primaer)},
                           QStringLiteral("plan-projekt"));
    spalte->addWidget(projekt);
    spalte->addWidget(absatz(zahlenZeile(d), Schrift::klein(), QStringLiteral("plan-zahlen")));

    auto *portal = new TextKnopf(QStringLiteral("Diesen Plan im Portal öffnen"), aktionen.imPortal);
    portal->setObjectName(QStringLiteral("plan-portal"));
    portal->setAccessibleName(QStringLiteral("Diesen Plan im Portal öffnen"));
    // Aligned left, the button keeps its own width and is not stretched across the column.
    spalte->addWidget(portal, 0, Qt::AlignLeft);
    spalte->addSpacing(8);

    // Copied out so that the two lambdas hold this one callback and not a reference to the
    // parameter, which is gone by the time of a click.
    auto holen = aktionen.holen;
    // `wahl` is copied into both lines, not moved, because both must write to the same object.
    m_zeichnung = new PdfZeile(SchaltplanBlatt::zeichnung, wahl, formate, [holen](bool sichern) {
        holen(SchaltplanBlatt::zeichnung, sichern);
    });
    m_patchplan = new PdfZeile(SchaltplanBlatt::patchplan, wahl, formate, [holen](bool sichern) {
        holen(SchaltplanBlatt::patchplan, sichern);
    });
    spalte->addWidget(m_zeichnung);
    spalte->addSpacing(6);
    spalte->addWidget(m_patchplan);
    spalte->addSpacing(18);

    auto *ueberschrift = textLabel(QStringLiteral("Patchplan"), Schrift::titel());
    ueberschrift->setObjectName(QStringLiteral("patchplan-ueberschrift"));
    spalte->addWidget(ueberschrift);
    if (d.patchplan.isEmpty()) {
        spalte->addWidget(absatz(QStringLiteral("Noch keine Geräte im Plan."), Schrift::klein(), QStringLiteral("plan-leer")));
    } else {
        m_bloecke = new ZeilenStapel;
        m_bloecke->setObjectName(QStringLiteral("patch-bloecke"));
        // The callbacks below can run after the constructor has returned, when `d` may no longer
        // exist. They therefore share ownership of a copy of the list, which lives as long as one
        // of them does.
        auto bloecke = std::make_shared<QList<PatchBlock>>(d.patchplan);
        ZeilenStapel::Quelle quelle;
        quelle.anzahl = int(bloecke->size());
        // The position is enough as a key because the copied list does not change while the view
        // exists. Device names would not do, as two devices may share one.
        quelle.schluessel = [](int i) { return QString::number(i); };
        quelle.baue = [bloecke](int i) -> QWidget * { return new PatchBlockAnsicht(bloecke->at(i)); };
        // Blocks of as many connectors are about as high; a device without connections is low.
        quelle.hoehenKlasse = [bloecke](int i) { return bloecke->at(i).offen ? -1 : int(bloecke->at(i).zeilen.size()); };
        // One starting value for blocks of all sizes, that of a device with four connectors: 44 +
        // 4 * 41 = 208 px.
        quelle.geschaetzteHoehe = ansichtBlockKopf + 4 * ansichtZeilenHoehe;
        m_bloecke->setzeQuelle(std::move(quelle));
        spalte->addWidget(m_bloecke);
    }
    // Takes up spare height, so that a short plan stays at the top of the page.
    spalte->addStretch(1);

    auto *rolle = new RollSeite(inhalt);
    rolle->setObjectName(QStringLiteral("schaltplan-ansicht-rolle"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(rolle);
}

// Each line checks its own stored format against the list. With "A4" and "A3" on offer, a sheet
// stored as "A1" changes to "A4", while one stored as "A3" keeps it.
void SchaltplanAnsicht::setzeFormate(const QStringList &formate)
{
    m_zeichnung->setzeFormate(formate);
    m_patchplan->setzeFormate(formate);
}

} // namespace quorvel
