/*
 * Lays out the detailed calendar: a head with the visible range, jump buttons, refresh and zoom,
 * and below it the name column beside the day grid, with a legend at the end. The state belongs to
 * the KalenderDiagramm; the controls call into it, and its two signals bring changes back. New
 * data goes through zeigeDaten to the rows, while a change of position, zoom or refresh state goes
 * through zeigeLage to the head and a repaint. In the other direction, the grid area reports its
 * width to the diagram on every resize.
 */
#include "kalender_detail.h"

#include "kalender_diagramm.h"
#include "kalender_farben.h"
#include "kalender_raster.h"

#include "core/ui/farben.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/segmentwahl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

// The grid's place beside the name column: its width is the visible width of the grid.
class RasterFlaeche final : public QWidget
{
public:
    explicit RasterFlaeche(KalenderDiagramm *diagramm) : m_diagramm(diagramm)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

protected:
    // Only the layout knows how much width is left beside the name column, so the diagram is told
    // from here, on the first layout as well as on later changes.
    void resizeEvent(QResizeEvent *e) override
    {
        QWidget::resizeEvent(e);
        m_diagramm->rasterAusgelegt(width());
    }

private:
    KalenderDiagramm *m_diagramm;
};

// A sample of a bar kind in the legend.
class LegendenProbe final : public QWidget
{
public:
    explicit LegendenProbe(const kalender_farben::BalkenFarbe &f) : m_f(f) { setFixedSize(14, 10); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(farbe::c(m_f.rand), 1));
        p.setBrush(farbe::c(m_f.fuellung));
        // The half pixel inset puts the 1 px outline on whole pixels inside the 14 × 10 widget; on
        // the bare rectangle half of the line would be cut off at the edges.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    }

private:
    kalender_farben::BalkenFarbe m_f;
};

// Sample and text share one widget per entry, so the flow layout wraps them together. The entries
// come from balkenArten, so a kind added there shows up here by itself.
QWidget *legende()
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("kalender-legende"));
    auto *fluss = new FliessLayout(14, 6, w);
    fluss->setContentsMargins(0, 0, 0, 0);
    for (const kalender_farben::BalkenFarbe &f : kalender_farben::balkenArten()) {
        auto *eintrag = new QWidget;
        auto *zeile = new QHBoxLayout(eintrag);
        zeile->setContentsMargins(0, 0, 0, 0);
        zeile->setSpacing(5);
        zeile->addWidget(new LegendenProbe(f));
        zeile->addWidget(textLabel(f.legende, Schrift::klein()));
        fluss->addWidget(eintrag);
    }
    return w;
}

} // namespace

// The diagram is not owned here, yet the button callbacks and both child columns use the pointer,
// so it has to outlive their use of it.
KalenderDetail::KalenderDetail(KalenderDiagramm *diagramm, QWidget *parent) : QWidget(parent), m_diagramm(diagramm)
{
    setObjectName(QStringLiteral("kalender-detail"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);

    auto *kopf = new QWidget;
    auto *fluss = new FliessLayout(8, 6, kopf);
    fluss->setContentsMargins(16, 12, 16, 12);
    TextStil titel = Schrift::beschriftung();
    titel.schrift.setWeight(QFont::DemiBold);
    fluss->addWidget(textLabel(QStringLiteral("Technik und Personal"), titel));
    m_bereich = textLabel(QStringLiteral("–"), Schrift::klein());
    m_bereich->setObjectName(QStringLiteral("kalender-bereich"));
    fluss->addWidget(m_bereich);
    // The date is read when the button is pressed, so it follows a calendar loaded later.
    auto *heute = new Knopf({.text = QStringLiteral("Heute"),
                             .onPressed = [this] { m_diagramm->springeZu(m_diagramm->kalender().heute); },
                             .klein = true});
    heute->setObjectName(QStringLiteral("kalender-heute"));
    fluss->addWidget(heute);
    auto *durch = new Knopf({.text = QStringLiteral("Zur Durchführung"),
                             .onPressed =
                                 [this] {
                                     // Jumps to the start of the first phase whose art is "durch",
                                     // in the order of the list; without such a phase it goes to
                                     // today.
                                     const Kalender &k = m_diagramm->kalender();
                                     for (const KalenderPhase &ph : k.phasen) {
                                         if (ph.art == u"durch")
                                             return m_diagramm->springeZu(ph.von);
                                     }
                                     m_diagramm->springeZu(k.heute);
                                 },
                             .klein = true});
    durch->setObjectName(QStringLiteral("kalender-durchfuehrung"));
    fluss->addWidget(durch);
    m_aktualisieren = new Knopf({.text = QStringLiteral("Aktualisieren"),
                                 .onPressed = [this] { m_diagramm->aktualisieren(); },
                                 .klein = true,
                                 .tooltip = QStringLiteral("Belegung durch andere Projekte neu holen")});
    m_aktualisieren->setObjectName(QStringLiteral("kalender-aktualisieren"));
    fluss->addWidget(m_aktualisieren);
    // The keys are the zoom values as text: choosing "14" calls setzeZoom(14), and zeigeLage turns
    // the value back into "14" to mark the segment. A further zoom step needs a key that survives
    // this round trip.
    m_zoom = new SegmentWahl({{QStringLiteral("7"), QStringLiteral("1 Woche")},
                              {QStringLiteral("14"), QStringLiteral("2 Wochen")},
                              {QStringLiteral("21"), QStringLiteral("3 Wochen")}},
                             QString::number(diagramm->zoom()),
                             [this](const QString &wert) { m_diagramm->setzeZoom(wert.toInt()); },
                             QStringLiteral("kalender-zoom"));
    fluss->addWidget(m_zoom);
    spalte->addWidget(kopf);

    auto *linie = new QWidget;
    linie->setFixedHeight(1);
    // A plain QWidget does not fill its background by itself; without this the palette colour
    // below would not show.
    linie->setAutoFillBackground(true);
    QPalette pal = linie->palette();
    pal.setColor(QPalette::Window, farbe::c(farbe::rand));
    linie->setPalette(pal);
    spalte->addWidget(linie);

    auto *koerper = new QWidget;
    auto *kSpalte = new QVBoxLayout(koerper);
    kSpalte->setContentsMargins(16, 12, 16, 12);
    kSpalte->setSpacing(0);
    auto *reihe = new QHBoxLayout;
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(0);
    // The name column keeps its own width and the grid takes the rest through its stretch factor.
    m_namen = new NamenSpalte(diagramm);
    reihe->addWidget(m_namen, 0, Qt::AlignTop);
    m_raster = new RasterFlaeche(diagramm);
    m_raster->setObjectName(QStringLiteral("kalender-rasterflaeche"));
    // Day head, rows and scroll bar share this column without margins, so all three are as wide as
    // the area that reports its width.
    auto *rSpalte = new QVBoxLayout(m_raster);
    rSpalte->setContentsMargins(0, 0, 0, 0);
    rSpalte->setSpacing(0);
    m_tagKopf = new TagKopf(diagramm);
    rSpalte->addWidget(m_tagKopf);
    m_zeilen = new RasterZeilen(diagramm);
    rSpalte->addWidget(m_zeilen);
    m_leiste = new QScrollBar(Qt::Horizontal);
    m_leiste->setObjectName(QStringLiteral("kalender-leiste"));
    // Keeps the bar out of the tab order and stops a click on it from taking the keyboard focus.
    m_leiste->setFocusPolicy(Qt::NoFocus);
    rSpalte->addWidget(m_leiste);
    reihe->addWidget(m_raster, 1);
    kSpalte->addLayout(reihe);
    kSpalte->addSpacing(10);
    kSpalte->addWidget(legende());
    spalte->addWidget(koerper);

    // The signals only report later changes, so both methods are also called once by hand to show
    // the present state.
    connect(diagramm, &KalenderDiagramm::datenGeaendert, this, &KalenderDetail::zeigeDaten);
    connect(diagramm, &KalenderDiagramm::geaendert, this, &KalenderDetail::zeigeLage);
    zeigeDaten();
    zeigeLage();
}

// Both columns get the same list, which keeps each name level with its grid row.
void KalenderDetail::zeigeDaten()
{
    const QList<RasterReihe> reihen = rasterReihen(m_diagramm->kalender());
    m_namen->setzeReihen(reihen);
    m_zeilen->setzeReihen(reihen);
}

// Reads everything afresh from the diagram and keeps no copy, so it can be called at any time and
// as often as needed.
void KalenderDetail::zeigeLage()
{
    m_bereich->setText(bereichText());
    m_zoom->setzeGewaehlt(QString::number(m_diagramm->zoom()));
    const bool laeuft = m_diagramm->aktualisiertGerade();
    m_aktualisieren->setzeText(laeuft ? QStringLiteral("holt …") : QStringLiteral("Aktualisieren"));
    // During a refresh the button has no action, so a second press does not start another one. The
    // action is put back when the diagram reports the end through geaendert.
    if (laeuft)
        m_aktualisieren->setzeAktion({});
    else
        m_aktualisieren->setzeAktion([this] { m_diagramm->aktualisieren(); });
    // The day head and the rows are repainted together, as both depend on the position.
    m_tagKopf->update();
    m_zeilen->update();
}

// Turns offset and visible width into days. With an offset of 280, a day width of 40 and a visible
// width of 560, f is 7 and w is 14: the range runs from day 7 to day 20 after k.von and is given
// as 14 days.
QString KalenderDetail::bereichText() const
{
    const std::optional<int> versatz = m_diagramm->versatz();
    const double tb = m_diagramm->tagBreite();
    // Before the layout or the data is ready there is no range, and the dash stands in for it. The
    // check also protects the access to versatz and the divisions by tb below.
    if (!versatz || m_diagramm->sichtBreite() <= 0 || !m_diagramm->hatZeitraum() || tb <= 0)
        return QStringLiteral("–");
    const Kalender &k = m_diagramm->kalender();
    const double f = *versatz / tb;
    const double w = m_diagramm->sichtBreite() / tb;
    const QString erster = kalender::plusTage(k.von, int(std::round(f)));
    // The last day is counted in, hence w - 1. The limit keeps it inside the calendar: with 10
    // days in all, f 0 and w 14, the result is day 9 instead of 13.
    const QString letzter = kalender::plusTage(k.von, int(std::min(double(k.gesamt() - 1), std::round(f + w - 1))));
    // Taken from the width alone, so the number stays the same while scrolling between two days;
    // in the example with 10 days it is capped at 10.
    const int anzahl = int(std::min(double(k.gesamt()), std::round(w)));
    return kalender::kurzDatum(erster) + QStringLiteral(" – ") + kalender::kurzDatum(letzter) + QStringLiteral(" · ")
           + QString::number(anzahl) + (anzahl == 1 ? QStringLiteral(" Tag") : QStringLiteral(" Tage"));
}

} // namespace quorvel
