/*
 * Builds the control line of one PDF sheet and ties it to the page's shared choice. The drop-down
 * and the switch write into the BlattWahl of their sheet, while the two buttons pass on nothing
 * but whether to save, so the fetching side has to take format and orientation from that same
 * choice. setzeFormate fills the drop-down, at the end of the constructor and again whenever the
 * offered formats change.
 */
#include "pdf_zeile.h"

#include "core/ui/auswahlfeld.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/knopf.h"
#include "core/ui/schalterchip.h"
#include "core/ui/schrift.h"

#include <QLabel>

namespace quorvel {

namespace {

// The same label width for both sheets lets their controls start at the same place, one line below
// the other.
constexpr int pdfLabelBreite = 92;
constexpr int pdfFormatBreite = 96;
constexpr int pdfAbstand = 8;

} // namespace

namespace schaltplan {

QStringList angeboteneFormate(const SchaltplanListe &liste)
{
    if (!liste.formate.isEmpty())
        return liste.formate;
    return {QStringLiteral("A4"), QStringLiteral("A3"), QStringLiteral("A2"), QStringLiteral("A1"), QStringLiteral("A0")};
}

QString gezeigtesFormat(const QString &gespeichert, const QStringList &angeboten)
{
    // An empty offer leaves the stored format alone, which also keeps first() from being called on
    // an empty list. Stored "A1" with "A4" and "A3" on offer gives "A4".
    if (angeboten.contains(gespeichert) || angeboten.isEmpty())
        return gespeichert;
    return angeboten.first();
}

} // namespace schaltplan

PdfZeile::PdfZeile(SchaltplanBlatt blatt, std::shared_ptr<SchaltplanWahl> wahl, const QStringList &formate,
                   std::function<void(bool)> holen, QWidget *parent)
    : QWidget(parent), m_blatt(blatt), m_wahl(std::move(wahl))
{
    const bool zeichnung = blatt == SchaltplanBlatt::zeichnung;
    const QString label = zeichnung ? QStringLiteral("Zeichnung") : QStringLiteral("Patchplan");
    // Stem of the object names of the line and its controls, such as "pdf-zeichnung-format"; it
    // keeps the two sheets' lines apart.
    const QString schluessel = QStringLiteral("pdf-") + (zeichnung ? QStringLiteral("zeichnung") : QStringLiteral("patchplan"));
    setObjectName(schluessel);

    auto *fluss = new FliessLayout(pdfAbstand, pdfAbstand, this);
    fluss->setContentsMargins(0, 0, 0, 0);
    auto *name = textLabel(label, Schrift::beschriftung());
    name->setFixedWidth(pdfLabelBreite);
    fluss->addWidget(name);

    m_format = new KleinAuswahl({.onChanged =
                                     [this](int index) {
                                         // The index counts in m_formate, so that list and the
                                         // options must be replaced together. The range test drops
                                         // -1, the index for no selection.
                                         if (index >= 0 && index < m_formate.size())
                                             m_wahl->fuer(m_blatt).format = m_formate.at(index);
                                     },
                                 .breite = pdfFormatBreite});
    m_format->setObjectName(schluessel + QStringLiteral("-format"));
    m_format->setAccessibleName(QStringLiteral("Format: ") + label);
    fluss->addWidget(m_format);

    // From here on the choice is reached through m_wahl, as the parameter `wahl` was moved from in
    // the initialiser list. A click flips the stored value first and then sets the chip from it,
    // so the two agree.
    m_hoch = new SchalterChip(QStringLiteral("hochkant"), m_wahl->fuer(blatt).hoch, [this] {
        BlattWahl &w = m_wahl->fuer(m_blatt);
        w.hoch = !w.hoch;
        m_hoch->setzeAn(w.hoch);
    });
    m_hoch->setObjectName(schluessel + QStringLiteral("-hochkant"));
    m_hoch->setAccessibleName(label + QStringLiteral(" hochkant"));
    fluss->addWidget(m_hoch);

    // `holen` is captured by value because the buttons outlive the constructor's parameter.
    auto *ansehen = new Knopf({.text = QStringLiteral("Ansehen"), .onPressed = [holen] { holen(false); }, .art = KnopfArt::primaer});
    ansehen->setObjectName(schluessel + QStringLiteral("-ansehen"));
    ansehen->setAccessibleName(label + QStringLiteral(" ansehen"));
    fluss->addWidget(ansehen);
    auto *sichern = new Knopf({.text = QStringLiteral("Sichern"), .onPressed = [holen] { holen(true); }});
    sichern->setObjectName(schluessel + QStringLiteral("-sichern"));
    sichern->setAccessibleName(label + QStringLiteral(" sichern"));
    fluss->addWidget(sichern);

    // Comes last because it needs m_format to exist.
    setzeFormate(formate);
}

void PdfZeile::setzeFormate(const QStringList &formate)
{
    m_formate = formate;
    BlattWahl &w = m_wahl->fuer(m_blatt);
    // The replacement is written back, so the former format is forgotten: stored "A1" becomes "A4"
    // when "A4" and "A3" are offered, and stays "A4" if a later list has "A1" again.
    w.format = schaltplan::gezeigtesFormat(w.format, formate);
    QList<KleinOption> optionen;
    for (int i = 0; i < formate.size(); ++i)
        optionen.append({i, formate.at(i)});
    m_format->setzeOptionen(optionen);
    // With an empty list indexOf gives -1 and nothing is selected; with a format listed twice the
    // first place is taken.
    m_format->setzeAktuell(int(formate.indexOf(w.format)));
}

} // namespace quorvel
