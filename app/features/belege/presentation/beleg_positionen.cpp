// The positions card and the dispatch note of a document's page.

#include "beleg_karten.h"

#include "core/format.h"
#include "core/ui/farben.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/karte.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/kinder.h"
#include "core/ui/schrift.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/thema.h"
#include "core/ui/verweis.h"
#include "core/ui/zeilenstapel.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace quorvel::beleg_karten {

namespace {

constexpr QRgb kopfGrund = 0xFFF4F6F9;
// At 0.6 the row of a set part is still readable but steps back behind the full rows around it.
constexpr qreal teilDeckung = 0.6;
constexpr int teilEinzug = 22;
constexpr int vermerkKurz = 2; // addresses shown of a long line
// Must stay above vermerkKurz, because the link counts the difference: with 4 and 2 the smallest
// text is "+ 2 weitere", while a line of three addresses is shown whole.
constexpr int vermerkLang = 4; // from this many the line is shortened

// The columns by the width each takes in the row (the 5 px inner spacing of the compact header
// on either side included); the name takes the rest, at least 180, so that the table needs 686
// and scrolls sideways below that.
constexpr int zellRand = 5;
constexpr int bezeichnungMindest = 180;
// The one column list for the header, the rows and the minimum width, so that all three line up.
// It is built on first use and then handed out by reference. Its eight entries are the number that
// the spans in positionsZeile have to add up to.
const QList<Spalte> &positionsSpalten()
{
    // The values entered are content widths without the spacing: MENGE takes 56 in the row, so 56
    // - 2 * 5 = 46 stands here. With the spacing the columns come to 180 + 56 + 64 + 56 + 60 + 96
    // + 70 + 104 = 686.
    static const QList<Spalte> spalten{
        {.titel = QStringLiteral("BEZEICHNUNG"), .flex = 1, .mindest = bezeichnungMindest - 2 * zellRand},
        {.titel = QStringLiteral("MENGE"), .breite = 56 - 2 * zellRand, .rechts = true},
        {.titel = QStringLiteral("EINHEIT"), .breite = 64 - 2 * zellRand},
        {.titel = QStringLiteral("TAGE"), .breite = 56 - 2 * zellRand, .rechts = true},
        {.titel = QStringLiteral("FAKTOR"), .breite = 60 - 2 * zellRand, .rechts = true},
        {.titel = QStringLiteral("EINZEL"), .breite = 96 - 2 * zellRand, .rechts = true},
        {.titel = QStringLiteral("RABATT"), .breite = 70 - 2 * zellRand, .rechts = true},
        {.titel = QStringLiteral("GESAMT"), .breite = 104 - 2 * zellRand, .rechts = true},
    };
    return spalten;
}

// A row of the positions table whose cells may span columns, with the table's rule below it
// and, for a heading, the grey ground.
class PositionsZeile final : public QWidget
{
public:
    explicit PositionsZeile(std::optional<QRgb> grund = std::nullopt) : m_grund(grund)
    {
        // The side margin is the same zellRand that positionenKarte passes on for the minimum
        // width. The two have to change together, or that width no longer fits the rows.
        m_zellen = new ZellenLayout(positionsSpalten(), QMargins(zellRand, 8, zellRand, 8), this);
    }

    // Cells go in from left to right, `spanne` being the number of columns one takes. The spans of
    // a row must add up to eight, as 1 + 1 + 1 + 5 for a set part or 1 + 7 for a free text. The
    // row returns itself so that calls can be chained.
    PositionsZeile *mit(QWidget *zelle, int spanne = 1)
    {
        m_zellen->fuegeZelleHinzu(zelle, spanne);
        return this;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (m_grund)
            p.fillRect(rect(), farbe::c(*m_grund));
        // Painted after the ground, which fills the whole rectangle and would otherwise cover the
        // rule of a heading.
        p.fillRect(QRect(0, height() - 1, width(), 1), farbe::c(farbe::trennlinie));
    }

private:
    ZellenLayout *m_zellen;
    std::optional<QRgb> m_grund;
};

Zelle *zahlZelle(const QString &text, bool fett = false)
{
    return new Zelle({.zahl = true, .text = text, .fett = fett, .rechts = true});
}

Zelle *kleineZelle(const QString &text)
{
    return new Zelle({.text = text, .klein = true});
}

// The name (13) with the description below it in small grey type.
QWidget *bezeichnung(const BelegPosition &p, const QString &vorsatz = {}, int einzug = 0)
{
    auto *name = textLabel(vorsatz + p.name, TextStil{thema::schrift(13), farbe::c(farbe::text)});
    name->setWordWrap(true);
    QList<QWidget *> teile{name};
    if (!p.description.isEmpty()) {
        QLabel *text = textLabel(p.description, Schrift::klein());
        text->setWordWrap(true);
        teile.append(text);
    }
    // The indent is a left margin of the whole block, so a set part's description moves in
    // together with its name.
    QWidget *w = untereinander(teile, 2);
    w->setContentsMargins(einzug, 0, 0, 0);
    return w;
}

// The checks run from the strongest kind down: a heading first, then a set part, then free text,
// and what is left is a priced position. A part is therefore shown as a part whatever its line
// type, unless that is "group", and its prices are left out.
QWidget *positionsZeile(const BelegPosition &p)
{
    if (p.lineType == QLatin1String("group"))
        return (new PositionsZeile(kopfGrund))->mit(new Zelle({.text = p.name, .fett = true}), 8);
    if (p.isPart) {
        auto *zeile = (new PositionsZeile)
                          ->mit(bezeichnung(p, QStringLiteral("• "), teilEinzug))
                          ->mit(zahlZelle(format::mengeAlsText(p.quantity.wert())))
                          ->mit(kleineZelle(p.unit))
                          ->mit(kleineZelle(QStringLiteral("im Set enthalten")), 5);
        // The row takes ownership of the effect, which fades all it shows, the cells as well as
        // the rule.
        auto *deckung = new QGraphicsOpacityEffect(zeile);
        deckung->setOpacity(teilDeckung);
        zeile->setGraphicsEffect(deckung);
        return zeile;
    }
    if (p.lineType == QLatin1String("text"))
        return (new PositionsZeile)->mit(bezeichnung(p))->mit(kleineZelle(QStringLiteral("Freitext")), 7);
    const QString strich = format::strich.toString();
    const bool dienstMitTagen = p.dienst && p.days.has_value();
    // For a service with days a quantity of 1 says nothing beyond the days, so the cell stays
    // empty. The tolerance absorbs rounding: 1.004 still counts as 1, 1.01 is printed.
    const bool mengeLeer = dienstMitTagen && std::abs(p.quantity.wert() - 1) < 0.005;
    // A factor of 1 becomes a dash only where no day calculation needs explaining, or for a
    // service with days. Other positions with days print it even when it is 1. Here 1.0004 counts
    // as 1, but 1.001 does not.
    const bool faktorLeer = (p.ohneTage() || dienstMitTagen) && std::abs(p.factor - 1) < 0.0005;
    return (new PositionsZeile)
        ->mit(bezeichnung(p))
        ->mit(zahlZelle(mengeLeer ? QString() : format::mengeAlsText(p.quantity.wert())))
        ->mit(kleineZelle(p.unit))
        ->mit(zahlZelle(p.ohneTage() || !p.days ? strich : format::zahl(p.days, 2)))
        ->mit(zahlZelle(faktorLeer ? strich : format::zahl(p.factor, 2)))
        ->mit(zahlZelle(format::zahl(p.unitPrice, 2) + QStringLiteral(" €")))
        ->mit(zahlZelle(p.discountPercent > 0 ? format::zahl(p.discountPercent, 2) + QStringLiteral(" %") : strich))
        ->mit(zahlZelle(format::zahl(p.net, 2) + QStringLiteral(" €"), true));
}

} // namespace

QWidget *positionenKarte(const Beleg &b)
{
    // The rows use the compact header's spacing too, so the table needs only what its cells take.
    const double mindestBreite = tabelle::mindestTabellenBreite(positionsSpalten(), zellRand);
    auto *tabelle = new KartenTabelle(positionsSpalten(), true, mindestBreite);
    tabelle->setObjectName(QStringLiteral("positionen-tabelle"));
    QList<QWidget *> zeilen;
    // The rows keep the order of the document's lines; headings and set parts are entries of that
    // list like the others and are not regrouped.
    for (const BelegPosition &p : b.lines)
        zeilen.append(positionsZeile(p));
    tabelle->zeilen()->setzeZeilen(zeilen);
    auto *k = new Karte({.titel = QStringLiteral("Positionen zum Zeitpunkt der Erstellung")});
    k->setObjectName(QStringLiteral("beleg-positionen"));
    k->inhalt()->addWidget(tabelle);
    return k;
}

// A missing text and an empty one both give an empty list, which versandVermerk takes as "no
// copies". The text "x, , y," gives the two entries x and y.
QStringList vermerkTeile(const std::optional<QString> &text)
{
    QStringList teile;
    for (const QString &t : text.value_or(QString()).split(u',')) {
        if (!t.trimmed().isEmpty())
            teile << t.trimmed();
    }
    return teile;
}

// `schluessel` is both the object name and the key in `offen`. That set is not owned: it may be
// null, and otherwise has to outlive the line, because the link writes to it later.
VermerkZeile::VermerkZeile(const QString &schluessel, const QString &label, QStringList adressen, const QString &zusatz,
                           const QString &tooltip, QSet<QString> *offen, QWidget *parent)
    : QWidget(parent), m_label(label), m_adressen(std::move(adressen)), m_zusatz(zusatz), m_offenMerker(offen)
{
    // The open state and the object name have to be in place before zeige() runs, which decides by
    // the first whether to shorten and names the link after the second.
    m_offen = offen && offen->contains(schluessel);
    setObjectName(schluessel);
    setToolTip(tooltip);
    m_fluss = new FliessLayout(4, 2, this);
    m_fluss->setContentsMargins(0, 0, 0, 0);
    zeige();
}

// Put together from the data, not from the labels, so it has to follow the same rules as zeige().
// Five addresses under "An" read "An a, b + 3 weitere" while folded and list all five once open.
QString VermerkZeile::text() const
{
    QString t = m_label + u' ' + sichtbareAdressen().join(QStringLiteral(", "));
    if (!m_offen && m_adressen.size() >= vermerkLang)
        t += QStringLiteral(" + ") + QString::number(m_adressen.size() - vermerkKurz) + QStringLiteral(" weitere");
    if (!m_zusatz.isEmpty())
        t += QStringLiteral(" (") + m_zusatz + u')';
    return t;
}

QStringList VermerkZeile::sichtbareAdressen() const
{
    if (!m_offen && m_adressen.size() >= vermerkLang)
        return m_adressen.mid(0, vermerkKurz);
    return m_adressen;
}

// Builds the pieces from the current state, at the start and again after expanding. The layout is
// emptied first, or the second run would append the line to the old one.
void VermerkZeile::zeige()
{
    leereLayout(m_fluss);
    TextStil fett = Schrift::klein();
    fett.farbe = farbe::c(farbe::text);
    fett.schrift.setWeight(QFont::Bold);
    m_fluss->addWidget(textLabel(m_label, fett));
    // Each address a piece of its own, so that the line wraps between addresses in a narrow card.
    const QStringList adressen = sichtbareAdressen();
    for (qsizetype i = 0; i < adressen.size(); ++i) {
        // The comma belongs to the label before it, so a wrapped line never starts with one; the
        // last address gets none.
        QLabel *adresse = textLabel(adressen.at(i) + (i + 1 < adressen.size() ? QStringLiteral(",") : QString()), Schrift::klein());
        adresse->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_fluss->addWidget(adresse);
    }
    if (!m_offen && m_adressen.size() >= vermerkLang) {
        // The handler runs at some later click, so it holds a guarded pointer that turns null if
        // the line is gone by then.
        QPointer<VermerkZeile> selbst(this);
        auto *mehr = new Verweis(QStringLiteral("+ ") + QString::number(m_adressen.size() - vermerkKurz)
                                     + QStringLiteral(" weitere"),
                                 [selbst] {
                                     // Expanded for good: the line never folds again.
                                     if (selbst) {
                                         // Set before zeige(), which reads it to show all
                                         // addresses and leave the link out.
                                         selbst->m_offen = true;
                                         // Noting the key lets the constructor of a rebuilt line
                                         // start open. Without a set the expansion lasts only as
                                         // long as this widget.
                                         if (selbst->m_offenMerker)
                                             selbst->m_offenMerker->insert(selbst->objectName());
                                         selbst->zeige();
                                     }
                                 },
                                 KnopfEnde::ohne, 12.5);
        mehr->setObjectName(objectName() + QStringLiteral("-mehr"));
        m_fluss->addWidget(mehr);
    }
    if (!m_zusatz.isEmpty())
        m_fluss->addWidget(textLabel(QStringLiteral("(") + m_zusatz + u')', Schrift::klein()));
}

// Without copies the stored text is shown as it is, unsplit and never shortened. As soon as there
// is a CC or BCC, each kind gets a VermerkZeile of its own. The recipient carries the same object
// name in both forms.
QWidget *versandVermerk(const Beleg &b, QSet<QString> *offen)
{
    const QStringList cc = vermerkTeile(b.sentCc);
    const QStringList bcc = vermerkTeile(b.sentBcc);
    if (cc.isEmpty() && bcc.isEmpty()) {
        QLabel *an = textLabel(b.sentTo.value_or(QString()), Schrift::klein());
        an->setWordWrap(true);
        an->setObjectName(QStringLiteral("beleg-versand-an"));
        return an;
    }
    const auto zeile = [offen](const QString &label, const QStringList &adressen, const QString &zusatz,
                               const QString &tipp, const char *schluessel) -> QWidget * {
        return new VermerkZeile(QString::fromLatin1(schluessel), label, adressen, zusatz, tipp, offen);
    };
    // The "An" line is there even if "sent_to" yields no address; only the copy lines depend on
    // having entries.
    QList<QWidget *> zeilen{zeile(QStringLiteral("An"), vermerkTeile(b.sentTo), {}, {}, "beleg-versand-an")};
    if (!cc.isEmpty())
        zeilen.append(zeile(QStringLiteral("CC"), cc, {}, {}, "beleg-versand-cc"));
    if (!bcc.isEmpty())
        zeilen.append(zeile(QStringLiteral("BCC"), bcc, QStringLiteral("nur intern sichtbar"),
                            QStringLiteral("Für die anderen Empfänger unsichtbar"), "beleg-versand-bcc"));
    return untereinander(zeilen, 2);
}

} // namespace quorvel::beleg_karten
