/*
 * Turns a calculated result into the rows of a card. The constructor creates the row container
 * once and hands over to zeige(), which empties it and builds all rows anew, so the card can be
 * refreshed with new figures at any time. No sums are formed here: revenue, costs, margin and
 * percentage are shown as they arrive. Each amount row decides for itself, whenever it is resized,
 * whether its amount stands beside or below the label.
 */
#include "ergebnis_karte.h"

#include "core/format.h"
#include "core/ui/farben.h"
#include "core/ui/kinder.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "core/ui/trenner.h"

#include <QBoxLayout>
#include <QResizeEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::kosten {

namespace {

constexpr qreal ergebnisSchrift = 13;
constexpr qreal ergebnisDbSchrift = 18;
constexpr int ergebnisHalbfett = 600;
constexpr int ergebnisLuecke = 8;

// U+2212 and a space: costs are taken off.
const QString ergebnisMinus = QStringLiteral("− ");

const QString ergebnisHinweis = QStringLiteral(
    "Gerechnet wird mit echten Ausgaben. Eigene Technik kostet im Projekt nichts – sein Umsatz steht voll im "
    "Deckungsbeitrag. Was danach an Miete, Lager, Versicherung und eurer Arbeitszeit abgeht, steht hier bewusst nicht.");

// A label at the left and an amount at the right; when the two do not fit side by side (a
// large margin at 18 px in the narrow side column), the amount moves below, still at the right.
class ErgebnisZeile final : public QWidget
{
public:
    ErgebnisZeile(const QString &schluessel, const QString &label, const QString &betrag, const TextStil &stil,
                  std::optional<QColor> betragFarbe)
    {
        setObjectName(QStringLiteral("ergebnis-") + schluessel);
        m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
        m_layout->setContentsMargins(0, 2, 0, 2);
        m_layout->setSpacing(ergebnisLuecke);
        m_label = textLabel(label, stil);
        m_label->setObjectName(QStringLiteral("ergebnis-") + schluessel + QStringLiteral("-text"));
        m_label->setWordWrap(true);
        // The stretch of 1 gives the label all spare width, which pushes the amount to the right
        // edge.
        m_layout->addWidget(m_label, 1, Qt::AlignTop);
        TextStil rechtsStil = stil;
        // The colour overrides only the amount; the label keeps the colour of the shared style.
        if (betragFarbe)
            rechtsStil.farbe = *betragFarbe;
        m_betrag = textLabel(betrag, rechtsStil);
        m_betrag->setObjectName(QStringLiteral("ergebnis-") + schluessel + QStringLiteral("-betrag"));
        m_betrag->setAlignment(Qt::AlignRight | Qt::AlignTop);
        m_layout->addWidget(m_betrag, 0, Qt::AlignTop | Qt::AlignRight);
    }

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        QWidget::resizeEvent(e);
        // Compares preferred widths with the row's own width, which is fully available because the
        // side margins are 0. With a label of 110 and an amount of 90, 208 are needed: at 207 the
        // amount moves below, at 208 it stays beside. The current direction plays no part in the
        // sum, so the row cannot flip back and forth at one width.
        const int noetig = m_label->sizeHint().width() + ergebnisLuecke + m_betrag->sizeHint().width();
        const auto richtung = noetig > width() ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
        if (m_layout->direction() != richtung)
            m_layout->setDirection(richtung);
    }

private:
    QBoxLayout *m_layout;
    QLabel *m_label;
    QLabel *m_betrag;
};

QWidget *ergebnisZeile(const QString &schluessel, const QString &label, const QString &betrag, const TextStil &stil,
                       std::optional<QColor> betragFarbe = std::nullopt)
{
    return new ErgebnisZeile(schluessel, label, betrag, stil, betragFarbe);
}

} // namespace

ErgebnisKarte::ErgebnisKarte(const Ergebnis &ergebnis, QWidget *parent)
    : Karte({.titel = QStringLiteral("Ergebnis")}, parent)
{
    setObjectName(QStringLiteral("karte-ergebnis"));
    // The rows get a container of their own, so that clearing them in zeige() leaves anything else
    // in the card's content area alone.
    auto *zeilen = new QWidget;
    m_zeilen = new QVBoxLayout(zeilen);
    m_zeilen->setContentsMargins(0, 0, 0, 0);
    m_zeilen->setSpacing(2);
    inhalt()->addWidget(zeilen);
    // Needs m_zeilen, so it has to come after the layout is set up.
    zeige(ergebnis);
}

void ErgebnisKarte::zeige(const Ergebnis &e)
{
    // Without this, a second call would append the new rows below the old ones.
    leereLayout(m_zeilen);
    const TextStil normal{thema::schrift(ergebnisSchrift), farbe::c(farbe::text)};
    const TextStil halbfett{thema::schrift(ergebnisSchrift, ergebnisHalbfett), farbe::c(farbe::text)};
    const TextStil gross{thema::schrift(ergebnisDbSchrift, ergebnisHalbfett), farbe::c(farbe::text)};

    m_zeilen->addWidget(ergebnisZeile(QStringLiteral("umsatz"), QStringLiteral("Umsatz netto"), format::euro(e.umsatz), normal));
    for (const ErgebnisArt &art : e.nachArt) {
        // Kinds without costs get no row, while the total below is shown even when it is 0.
        if (art.betrag == 0)
            continue;
        m_zeilen->addWidget(ergebnisZeile(QStringLiteral("art-") + art.art, art.label,
                                          ergebnisMinus + format::euro(art.betrag), normal));
    }
    // The total is taken from the result and not added up from the rows above, so both must
    // already agree in the data passed in.
    m_zeilen->addWidget(ergebnisZeile(QStringLiteral("kosten"), QStringLiteral("Kosten"),
                                      ergebnisMinus + format::euro(e.kosten), halbfett));
    m_zeilen->addWidget(new Trenner);
    // Stays empty for a margin of 0 or more, and the amount then keeps the normal text colour.
    std::optional<QColor> dbFarbe;
    if (e.db < 0)
        dbFarbe = farbe::c(farbe::fehler);
    m_zeilen->addWidget(ergebnisZeile(QStringLiteral("db"), QStringLiteral("Deckungsbeitrag"), format::euro(e.db), gross, dbFarbe));
    // A missing percentage is different from 0: a value of 0 is still printed as a percentage, and
    // only an absent one gives the sentence about missing revenue.
    const QString prozent = e.prozent ? format::zahl(*e.prozent, 1) + QStringLiteral(" % vom Umsatz.")
                                      : QStringLiteral("Ohne Umsatz kein Prozentsatz.");
    m_zeilen->addWidget(absatz(prozent, Schrift::klein(), QStringLiteral("ergebnis-prozent")));
    m_zeilen->addWidget(new Trenner);
    m_zeilen->addWidget(absatz(ergebnisHinweis, Schrift::klein(), QStringLiteral("ergebnis-hinweis")));
}

} // namespace quorvel::kosten
