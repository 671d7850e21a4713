/*
 * Fills the picker's panel and keeps its size in step with its content. New content comes in
 * through zeige(), which throws away the old rows, builds headings and entries for the new groups,
 * decides between list, empty text and bare field, and ends by placing the panel again.
 * platziere() measures what is visible at that moment and cuts it to the height the window allows;
 * m_hoechstens carries that limit to later calls of zeige(). A click on an entry hands the
 * project's id to the callback given at construction.
 */
#include "projekt_waehler_panel.h"

#include "core/ui/farben.h"
#include "core/ui/fokusring.h"
#include "core/ui/kleinfeld.h"
#include "core/ui/marke.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "core/ui/zeilentext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int panelInnen = 6;
constexpr int feldHoehePanel = 34;
constexpr int gruppenHoehe = 320;
constexpr int unterDemFeld = 8;
constexpr int ueberGruppe = 10;

// One hit: number, name line (cut with an ellipsis) and the status as the server wrote it.
QWidget *trefferZeile(const ProjektVorschlag &v)
{
    auto *w = new QWidget;
    auto *zeile = new QHBoxLayout(w);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(8);
    zeile->addWidget(textLabel(v.nummer, Schrift::nummer()));
    auto *name = new ZeilenText(TextStil{thema::schrift(13.5), farbe::c(farbe::text)});
    name->setText(v.namenszeile());
    // The stretch factor gives the name all the width that number and status leave, so it is the
    // name that gets shortened.
    zeile->addWidget(name, 1);
    if (!v.status.isEmpty())
        zeile->addWidget(new StatusMarke(v.status, marke::projektStatusArtAusText(v.status)));
    return w;
}

// The first heading drops the 10 pixels above it, because the gap under the search field already
// separates it; later ones need them to stand off from the rows before.
QLabel *gruppenTitel(const QString &titel, bool erste)
{
    QFont schrift = thema::schrift(11, 600);
    schrift.setLetterSpacing(QFont::AbsoluteSpacing, 0.55);
    auto *label = textLabel(titel, TextStil{schrift, farbe::c(farbe::textSekundaer)});
    label->setObjectName(QStringLiteral("projekt-waehler-gruppe"));
    label->setContentsMargins(10, erste ? 0 : ueberGruppe, 10, 4);
    return label;
}

} // namespace

namespace projekt_waehler {

// A button at x 900, y 50, 30 high, in a window of 1000 by 700 gives width 420, greatest height
// 700 − 80 − 14 = 606 and y 80; x is pulled left from 900 to 566, so that 14 pixels stay free on
// the right. In a window 300 wide the width shrinks to 272 and x becomes 14.
Platz platz(const QRect &knopf, const QSize &fenster)
{
    Platz p;
    p.breite = std::clamp(fenster.width() - 28, 0, 420);
    p.hoechstens = std::max(0, fenster.height() - (knopf.y() + knopf.height()) - 14);
    // std::clamp needs its upper bound to be no less than its lower one; the max keeps that true
    // in a window too narrow for both margins.
    const int rechts = std::max(14, fenster.width() - p.breite - 14);
    p.x = std::clamp(knopf.x(), 14, rechts);
    p.y = knopf.y() + knopf.height();
    return p;
}

} // namespace projekt_waehler

ProjektWaehlerPanel::ProjektWaehlerPanel(std::function<void(qint64)> onWaehlen, QWidget *fenster)
    : AufklapperFlaeche(nullptr, 8, panelInnen, std::nullopt, fenster), m_onWaehlen(std::move(onWaehlen))
{
    setObjectName(QStringLiteral("projekt-waehler"));
    m_suche = new KleinFeld({.hoehe = feldHoehePanel,
                             .schriftgroesse = 13.5,
                             .platzhalter = QStringLiteral("Nummer, Projekt oder Kunde")});
    m_suche->setObjectName(QStringLiteral("projekt-waehler-suche"));
    m_suche->setAccessibleName(QStringLiteral("Projekt suchen"));
    inhalt()->addWidget(new FokusRingAuto(m_suche));
    m_abstand = new QWidget;
    m_abstand->setFixedHeight(unterDemFeld);
    inhalt()->addWidget(m_abstand);

    m_bereich = new QScrollArea;
    m_bereich->setFrameShape(QFrame::NoFrame);
    m_bereich->setFocusPolicy(Qt::NoFocus); // the keys of the search field move through the hits
    // The column follows the width of the viewport, so rows shorten their names instead of running
    // out sideways, where no scroll bar would reach them.
    m_bereich->setWidgetResizable(true);
    m_bereich->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_bereich->viewport()->setAutoFillBackground(false);
    auto *spalte = new QWidget;
    m_gruppen = new QVBoxLayout(spalte);
    m_gruppen->setContentsMargins(0, 0, 0, 0);
    m_gruppen->setSpacing(0);
    m_bereich->setWidget(spalte);
    spalte->setAutoFillBackground(false); // setWidget turned it on
    inhalt()->addWidget(m_bereich);

    m_nichts = textLabel(QString(), TextStil{thema::schrift(13), farbe::c(farbe::textSekundaer)});
    m_nichts->setObjectName(QStringLiteral("projekt-waehler-leer"));
    m_nichts->setWordWrap(true);
    m_nichts->setContentsMargins(10, 2, 10, 6);
    inhalt()->addWidget(m_nichts);
    zeige(std::nullopt, QString());
    // Hidden explicitly, since Qt would otherwise show this child together with its window.
    hide();
}

void ProjektWaehlerPanel::leere()
{
    // The list only points at the entries, which the loop below deletes, so it is emptied first.
    m_eintraege.clear();
    while (QLayoutItem *item = m_gruppen->takeAt(0)) {
        // A layout item taken out does not delete its widget; both have to go.
        delete item->widget();
        delete item;
    }
}

void ProjektWaehlerPanel::zeige(const std::optional<QList<projekt_waehler::Gruppe>> &gruppen, const QString &query)
{
    leere();
    const bool mitTreffern = gruppen && !gruppen->isEmpty();
    m_abstand->setVisible(gruppen.has_value());
    m_bereich->setVisible(mitTreffern);
    m_nichts->setVisible(gruppen && !mitTreffern);
    // An empty query means that the suggestions came back empty, not that a search failed to
    // match, hence the two texts.
    m_nichts->setText(query.isEmpty() ? QStringLiteral("Nichts mehr zu öffnen – alles offene steht schon in der Leiste.")
                                      : QStringLiteral("Nichts gefunden."));
    if (mitTreffern) {
        bool erste = true;
        for (const projekt_waehler::Gruppe &g : *gruppen) {
            if (!g.titel.isEmpty()) {
                QLabel *titel = gruppenTitel(g.titel, erste);
                m_gruppen->addWidget(titel);
                titel->show(); // at once, so that the panel is measured with it
                erste = false;
            }
            for (const ProjektVorschlag &v : g.eintraege) {
                // Copied out, because the click comes long after the caller's list of groups may
                // be gone.
                const qint64 id = v.id;
                auto *eintrag = new AufklapperEintrag(trefferZeile(v), [this, id] { m_onWaehlen(id); });
                eintrag->setObjectName(QStringLiteral("projekt-waehler-treffer-%1").arg(id));
                eintrag->setAccessibleName(v.nummer + u' ' + v.namenszeile());
                m_gruppen->addWidget(eintrag);
                eintrag->show();
                m_eintraege.append(eintrag);
            }
            // A group without a heading uses up the first place too, so a heading that follows its
            // rows gets its gap.
            erste = false;
        }
    }
    // Position and width stay as they are; only the height is worked out anew for the changed
    // content.
    platziere({x(), y(), width(), m_hoechstens});
}

void ProjektWaehlerPanel::markiere(int zeile)
{
    // Sets every row, so the previous mark is cleared in the same pass; −1 matches no row and
    // clears them all.
    for (int i = 0; i < m_eintraege.size(); ++i)
        m_eintraege[i]->setzeMarkiert(i == zeile);
}

void ProjektWaehlerPanel::platziere(const projekt_waehler::Platz &platz)
{
    m_hoechstens = platz.hoechstens;
    // The groups take what they need, at most 320 and no more than the window leaves.
    m_gruppen->parentWidget()->adjustSize();
    // isVisible() is also false while the panel itself is hidden, so the groups count towards the
    // height only when platziere() runs on a shown panel.
    const int bedarfGruppen = m_bereich->isVisible() ? m_gruppen->sizeHint().height() : 0;
    // Groups needing 500 get an area of 320 with a scroll bar; groups needing 200 get exactly 200
    // and none.
    m_bereich->setVerticalScrollBarPolicy(bedarfGruppen > gruppenHoehe ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    m_bereich->setFixedHeight(std::min(gruppenHoehe, bedarfGruppen));
    setFixedWidth(platz.breite);
    // The wrapping empty text makes the height depend on the width. Without such a dependency
    // heightForWidth() gives −1, and the size hint is used instead.
    const int bedarf = heightForWidth(platz.breite);
    const int hoehe = std::min(bedarf > 0 ? bedarf : sizeHint().height(), platz.hoechstens);
    setGeometry(platz.x, platz.y, platz.breite, std::max(0, hoehe));
    // The panel shares its parent with the window's other contents and must lie above them.
    raise();
}

QStringList ProjektWaehlerPanel::texte() const
{
    QStringList texte;
    for (QLabel *label : findChildren<QLabel *>()) {
        // isVisibleTo() disregards whether the panel itself is shown, so the answer is the same
        // while it is closed.
        if ((label->objectName() == u"projekt-waehler-gruppe" || label == m_nichts) && label->isVisibleTo(this))
            texte.append(label->text());
    }
    return texte;
}

} // namespace quorvel
