/*
 * Draws the containers around the chart's overview and detail. KalenderRahmen paints border, fill
 * and the rule under its head itself and leaves the room for them through its layout margins.
 * KalenderStreifen is a card without state of its own: a click on its head flips the open flag in
 * the KalenderDiagramm, whose geaendert signal then leads back to zeige, which sets text, chevron
 * and visibility.
 */
#include "kalender_rahmen.h"

#include "kalender_diagramm.h"

#include "core/ui/farben.h"
#include "core/ui/klickflaeche.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "core/ui/zeilentext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int rahmenRadius = 8;

// The head of the strip card: the whole row opens and closes the card.
class StreifenKopf final : public Klickflaeche
{
public:
    explicit StreifenKopf(std::function<void()> onKlick) : Klickflaeche(std::move(onKlick))
    {
        setzeFokusRadius(thema::radiusKarte);
    }

protected:
    // Paints only the hover ground; the texts of the head are child widgets and appear above it.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        malHoverGrund(p, farbe::hoverZeile);
    }
};

} // namespace

// The margin of 1 px keeps the children off the painted border. Without a body there is only the
// head, and m_koerper stays null.
KalenderRahmen::KalenderRahmen(QWidget *kopf, QWidget *koerper, QWidget *parent)
    : QWidget(parent), m_kopf(kopf), m_koerper(koerper)
{
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(1, 1, 1, 1);
    spalte->setSpacing(0);
    spalte->addWidget(kopf);
    if (koerper) {
        // The rule above the body is drawn by paintEvent in the 1 px the body keeps free.
        auto *platz = new QWidget;
        auto *l = new QVBoxLayout(platz);
        l->setContentsMargins(0, 1, 0, 0);
        l->addWidget(koerper);
        // From here on m_koerper is the holder, not the widget passed in, so hiding it also takes
        // away the pixel row kept for the rule.
        m_koerper = platz;
        spalte->addWidget(platz);
    }
}

void KalenderRahmen::setzeKoerperSichtbar(bool sichtbar)
{
    if (m_koerper)
        m_koerper->setVisible(sichtbar);
    update();
}

bool KalenderRahmen::koerperSichtbar() const
{
    // Asks for the explicit hiding, not isVisible(), which would also be false while a parent is
    // not shown yet.
    return m_koerper && !m_koerper->isHidden();
}

void KalenderRahmen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(farbe::c(farbe::rand), 1));
    p.setBrush(farbe::c(farbe::flaeche));
    // The inset of half a pixel puts the 1 px pen onto whole pixels and inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), rahmenRadius, rahmenRadius);
    if (koerperSichtbar()) {
        // The middle of the pixel row that the holder keeps free at its top.
        const qreal y = m_koerper->y() + 0.5;
        p.drawLine(QPointF(1, y), QPointF(width() - 1, y));
    }
}

KalenderStreifen::KalenderStreifen(KalenderDiagramm *diagramm, QWidget *koerper, QWidget *parent)
    : Karte({.ohneInnenabstand = true}, parent), m_diagramm(diagramm), m_koerper(koerper)
{
    setObjectName(QStringLiteral("kalender-streifen"));
    m_kopf = new StreifenKopf([this] { m_diagramm->setzeStreifenOffen(!m_diagramm->streifenOffen()); });
    m_kopf->setObjectName(QStringLiteral("kalender-streifen-kopf"));
    auto *zeile = new QHBoxLayout(m_kopf);
    zeile->setContentsMargins(16, 12, 16, 12);
    zeile->setSpacing(10);
    TextStil titel = Schrift::beschriftung();
    titel.schrift.setWeight(QFont::DemiBold);
    zeile->addWidget(textLabel(QStringLiteral("Projektübersicht"), titel));
    m_text = new ZeilenText(Schrift::klein());
    m_text->setObjectName(QStringLiteral("kalender-streifen-text"));
    zeile->addWidget(m_text, 1);
    m_pfeil = textLabel(QString(), Schrift::text());
    m_pfeil->setObjectName(QStringLiteral("kalender-streifen-pfeil"));
    zeile->addWidget(m_pfeil);
    inhalt()->addWidget(m_kopf);
    auto *rahmen = new QWidget;
    auto *l = new QVBoxLayout(rahmen);
    l->setContentsMargins(16, 12, 16, 12);
    l->addWidget(koerper);
    auto *linie = new QWidget;
    linie->setFixedHeight(1);
    linie->setAutoFillBackground(true);
    QPalette pal = linie->palette();
    pal.setColor(QPalette::Window, farbe::c(farbe::trennlinie));
    linie->setPalette(pal);
    // Replaces the widget passed in by a wrapper around separator line and padded content, so all
    // of it folds together.
    m_koerper = new QWidget;
    auto *kl = new QVBoxLayout(m_koerper);
    kl->setContentsMargins(0, 0, 0, 0);
    kl->setSpacing(0);
    kl->addWidget(linie);
    kl->addWidget(rahmen);
    inhalt()->addWidget(m_koerper);
    connect(diagramm, &KalenderDiagramm::geaendert, this, &KalenderStreifen::zeige);
    // Called once by hand, since the connection only reports later changes; head, text, chevron
    // and body must all exist by now.
    zeige();
}

QString KalenderStreifen::kopfText() const
{
    return m_text->text();
}

QString KalenderStreifen::pfeil() const
{
    return m_pfeil->text();
}

// Reads everything anew from the chart, so it may run after any change. The accessible name
// repeats the text line, because the head is one single control.
void KalenderStreifen::zeige()
{
    const bool offen = m_diagramm->streifenOffen();
    m_text->setText(m_diagramm->zeitraumText() + QStringLiteral(" · ") + m_diagramm->zaehlText());
    m_pfeil->setText(offen ? QStringLiteral("▾") : QStringLiteral("▸"));
    m_kopf->setzeAufgeklappt(offen);
    m_kopf->setAccessibleName(QStringLiteral("Projektübersicht ") + m_text->text());
    m_koerper->setVisible(offen);
}

} // namespace quorvel
