/*
 * Paints a rounded card and stacks an optional header, a one-pixel rule and a body on it. The
 * constructor decides from its parameters which parts exist; the setters later change texts only
 * in parts made then. Painting goes from back to front: the card draws shadows and fill, the child
 * widgets their content, and a border widget raised above them the outline. Card and border both
 * take their area from flaeche(), which leaves a strip free at the bottom.
 */
#include "karte.h"

#include "farben.h"
#include "schrift.h"
#include "thema.h"
#include "zeichnen.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quorvel {

namespace {
// Used by the layout margin and by flaeche(), so that the content and the painted card end at the
// same height.
constexpr int abstandUnten = 10;
} // namespace

// Title and subtitle on one baseline, each cut with an ellipsis when they do not fit.
class Karte::Titelzeile final : public QWidget
{
public:
    Titelzeile(bool kompakt, QWidget *parent)
        : QWidget(parent), m_titelSchrift(thema::schrift(kompakt ? 13.5 : 15, 600)), m_unterSchrift(thema::schrift(13))
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void setze(const QString &titel, const QString &untertitel)
    {
        m_titel = titel;
        m_untertitel = untertitel;
        // The texts are painted, not held in labels, so assistive technology gets them through
        // this name.
        setAccessibleName(untertitel.isEmpty() ? titel : titel + QLatin1Char(' ') + untertitel);
        updateGeometry();
        update();
    }
    QString titel() const { return m_titel; }

    QSize sizeHint() const override
    {
        const QFontMetrics t(m_titelSchrift);
        const QFontMetrics u(m_unterSchrift);
        int breite = breiteVon(m_titelSchrift, m_titel);
        if (!m_untertitel.isEmpty())
            breite += 7 + breiteVon(m_unterSchrift, m_untertitel);
        return {breite, std::max(t.height(), u.height())};
    }
    // With no minimum width a layout can make the line narrower than its texts; paintEvent then
    // cuts them.
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QFontMetrics t(m_titelSchrift);
        const QFontMetrics u(m_unterSchrift);
        // Centres the taller font's line and puts both texts on one baseline: in a height of 24,
        // with heights 20 and 17 and ascents 16 and 13, it lies at (24 - 20) / 2 + 16 = 18.
        const int grundlinie = (height() - std::max(t.height(), u.height())) / 2 + std::max(t.ascent(), u.ascent());
        const int titelBreite = breiteVon(m_titelSchrift, m_titel);
        const int unterBreite = m_untertitel.isEmpty() ? 0 : breiteVon(m_unterSchrift, m_untertitel) + 7;
        int fuerTitel = titelBreite;
        if (titelBreite + unterBreite > width()) {
            // Both share the width; a short one leaves the rest to the other.
            const int haelfte = width() / 2;
            // At width 200, a title of 180 beside a subtitle of 67 (gap included) gets max(100,
            // 133) = 133. Beside a subtitle of 187 it gets half, 100. A title of 60 keeps its 60
            // and leaves the rest to the subtitle.
            fuerTitel = std::min(titelBreite, std::max(haelfte, width() - unterBreite));
        }
        p.setFont(m_titelSchrift);
        p.setPen(farbe::c(farbe::text));
        const QString titel = titelBreite <= fuerTitel ? m_titel : t.elidedText(m_titel, Qt::ElideRight, fuerTitel);
        p.drawText(0, grundlinie, titel);
        if (!m_untertitel.isEmpty()) {
            // Measured from the title as drawn: an elided title may be narrower than its share,
            // and the subtitle gains those pixels.
            const int x = breiteVon(m_titelSchrift, titel) + 7;
            p.setFont(m_unterSchrift);
            p.setPen(farbe::c(farbe::textSekundaer));
            const int rest = std::max(0, width() - x);
            p.drawText(x, grundlinie,
                       breiteVon(m_unterSchrift, m_untertitel) <= rest ? m_untertitel
                                                                       : u.elidedText(m_untertitel, Qt::ElideRight, rest));
        }
    }

private:
    // Whole pixels, rounded up, so that a text measured to fit is never cut.
    static int breiteVon(const QFont &schrift, const QString &text)
    {
        // A width of 41.2 counts as 42.
        return int(std::ceil(QFontMetricsF(schrift).horizontalAdvance(text)));
    }

    QFont m_titelSchrift;
    QFont m_unterSchrift;
    QString m_titel;
    QString m_untertitel;
};

// The border over the content, so that content without inner spacing stays inside the rounded
// outline.
class Karte::Rahmen final : public QWidget
{
public:
    Rahmen(bool eckenDecken, QWidget *parent) : QWidget(parent), m_eckenDecken(eckenDecken)
    {
        // The border lies over the whole card and would otherwise take the clicks meant for the
        // content.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        // Only around the part to paint: a card may be far taller than the screen.
        const QRectF ganz = zeichnen::sichtbarerTeil(QRectF(rect()), e->rect(), thema::radiusKarte);
        if (ganz.isEmpty())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A pen of 1 px is centred on its path; half a pixel inwards, the line fills whole pixels
        // and stays inside the widget.
        const QRectF r = ganz.adjusted(0.5, 0.5, -0.5, -0.5);
        if (m_eckenDecken) {
            // The rectangle minus the rounded card leaves just the corners, which are painted over
            // content that reaches into them.
            QPainterPath aussen;
            aussen.addRect(ganz);
            QPainterPath karte;
            karte.addRoundedRect(r, thema::radiusKarte, thema::radiusKarte);
            p.fillPath(aussen.subtracted(karte), zeichnen::hintergrundHinter(parentWidget()));
        }
        p.setPen(QPen(farbe::c(farbe::rand), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r, thema::radiusKarte, thema::radiusKarte);
    }

private:
    bool m_eckenDecken;
};

Karte::Karte(KartenParameter parameter, QWidget *parent) : QWidget(parent), m_p(std::move(parameter))
{
    setProperty("quorvelFlaeche", farbe::c(farbe::flaeche));
    auto *haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, abstandUnten);
    haupt->setSpacing(0);

    const int kopfH = m_p.kompakt ? 12 : 18;
    const int kopfV = m_p.kompakt ? 9 : 13;
    // Only a title makes a header; without one m_titel stays null, which the setters test.
    if (!m_p.titel.isEmpty()) {
        auto *kopf = new QWidget(this);
        kopf->setObjectName(QStringLiteral("karte-kopf"));
        auto *zeile = new QHBoxLayout(kopf);
        zeile->setContentsMargins(kopfH, kopfV, kopfH, kopfV);
        zeile->setSpacing(10);
        m_titel = new Titelzeile(m_p.kompakt, kopf);
        m_titel->setObjectName(QStringLiteral("karte-titelzeile"));
        m_titel->setze(m_p.titel, m_p.untertitel);
        zeile->addWidget(m_titel, 1);
        if (m_p.aktion)
            zeile->addWidget(m_p.aktion, 0, Qt::AlignVCenter);
        haupt->addWidget(kopf);
        auto *regel = new QWidget(this);
        regel->setObjectName(QStringLiteral("karte-regel"));
        regel->setFixedHeight(1);
        regel->setAutoFillBackground(true);
        QPalette pal = regel->palette();
        pal.setColor(QPalette::Window, farbe::c(farbe::trennlinie));
        regel->setPalette(pal);
        haupt->addWidget(regel);
    } else if (m_p.aktion) {
        auto *zeile = new QHBoxLayout;
        // No bottom margin here, since the body below brings its own top margin, unless
        // ohneInnenabstand removes that too.
        zeile->setContentsMargins(kopfH, kopfV, kopfH, 0);
        zeile->addStretch(1);
        zeile->addWidget(m_p.aktion);
        haupt->addLayout(zeile);
    }

    auto *koerper = new QWidget(this);
    koerper->setObjectName(QStringLiteral("karte-inhalt"));
    m_inhalt = new QVBoxLayout(koerper);
    m_inhalt->setSpacing(0);
    if (m_p.ohneInnenabstand)
        m_inhalt->setContentsMargins(0, 0, 0, 0);
    else if (m_p.kompakt)
        m_inhalt->setContentsMargins(12, 11, 12, 11);
    else
        m_inhalt->setContentsMargins(18, 18, 18, 18);
    if (m_p.titel.isEmpty() && !m_p.untertitel.isEmpty()) {
        m_untertitelOben = textLabel(m_p.untertitel, TextStil{thema::schrift(13), farbe::c(farbe::textSekundaer)}, koerper);
        m_untertitelOben->setWordWrap(true);
        m_inhalt->addWidget(m_untertitelOben);
        m_inhalt->addSpacing(10);
    }
    if (m_p.kind)
        m_inhalt->addWidget(m_p.kind);
    haupt->addWidget(koerper, 1);

    // In no layout, so that it can overlap the other children; resizeEvent gives it its geometry.
    m_rahmen = new Rahmen(m_p.ohneInnenabstand, this);
    m_rahmen->raise();
}

// m_p keeps both texts because setze() takes them together: changing one passes on the stored
// other. Without a header the title is only stored.
void Karte::setzeTitel(const QString &titel)
{
    m_p.titel = titel;
    if (m_titel)
        m_titel->setze(titel, m_p.untertitel);
}

void Karte::setzeUntertitel(const QString &untertitel)
{
    m_p.untertitel = untertitel;
    if (m_titel)
        m_titel->setze(m_p.titel, untertitel);
    else if (m_untertitelOben)
        m_untertitelOben->setText(untertitel);
}

// A widget of 300 x 110 has a card of 300 x 100.
QRectF Karte::flaeche() const
{
    return QRectF(0, 0, width(), height() - abstandUnten);
}

void Karte::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = flaeche();
    // The card covers the inside of its shadows; of a tall card only the part to paint is drawn.
    zeichnen::schatten(p, r, thema::radiusKarte, farbe::schattenKarteNah, 1, 2, e->rect(), true);
    zeichnen::schatten(p, r, thema::radiusKarte, farbe::schattenKarteFern, 2, 8, e->rect(), true);
    p.setPen(Qt::NoPen);
    p.setBrush(farbe::c(farbe::flaeche));
    p.drawRoundedRect(zeichnen::sichtbarerTeil(r, e->rect(), thema::radiusKarte), thema::radiusKarte,
                      thema::radiusKarte);
}

void Karte::resizeEvent(QResizeEvent *)
{
    m_rahmen->setGeometry(flaeche().toRect());
}

// ChildAdded can arrive while the child is still being constructed, so the raise is queued and
// runs from the event loop. The null test covers children the constructor adds before the border
// exists.
bool Karte::event(QEvent *e)
{
    // Whatever is added later goes below the border.
    if (e->type() == QEvent::ChildAdded && m_rahmen)
        QMetaObject::invokeMethod(m_rahmen, &QWidget::raise, Qt::QueuedConnection);
    return QWidget::event(e);
}

} // namespace quorvel
