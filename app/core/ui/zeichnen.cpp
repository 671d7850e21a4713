#include "zeichnen.h"

#include "farben.h"

#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace quorvel::zeichnen {

namespace {

// Blurs `n` values `schritt` apart from `anfang` with a box of radius `r`. The line is the first
// half of one that is symmetric about its last value: beyond it the values come back in mirror
// order, and before its start they count as 0. `puffer` holds the values between r zeros and
// the mirrored ones, so that the window slides without a check at the ends; the division by the
// box's width is a multiplication, exact for sums of values up to 255.
void verwischeLinie(int *anfang, int n, std::ptrdiff_t schritt, int r, std::vector<int> &puffer)
{
    const int teiler = 2 * r + 1;
    std::fill_n(puffer.begin(), r, 0);
    for (int i = 0; i < n; ++i)
        puffer[r + i] = anfang[i * schritt];
    for (int j = 0; j <= r; ++j)
        puffer[r + n + j] = n - 2 - j >= -r ? puffer[r + n - 2 - j] : 0;
    const std::uint64_t kehrwert = (std::uint64_t(1) << 32) / unsigned(teiler) + 1;
    int summe = 0;
    for (int i = 0; i < teiler; ++i)
        summe += puffer[i];
    for (int i = 0; i < n; ++i) {
        anfang[i * schritt] = int((std::uint64_t(summe) * kehrwert) >> 32);
        summe += puffer[i + teiler] - puffer[i];
    }
}

// Three passes of a box blur come close to a Gaussian. Works on the alpha values alone of the
// top left quarter (`q` by `q`, row by row) of a picture that is symmetric about the quarter's
// last row and column, so that a quarter of the work gives the whole. Only those in `belegt`
// are not 0 (it reaches the quarter's last row and column): each pass blurs only the lines that
// hold more than 0, over the part that can become more than 0, which the pass widens by `r` for
// the next one.
void verwische(std::vector<int> &alpha, int q, int r, QRect belegt)
{
    if (r <= 0 || belegt.isEmpty())
        return;
    std::vector<int> puffer(q + 2 * r + 1);
    const QRect bild(0, 0, q, q);
    for (int durchgang = 0; durchgang < 3; ++durchgang) {
        const QRect zeilen = belegt.adjusted(-r, 0, 0, 0) & bild;
        for (int y = zeilen.top(); y <= zeilen.bottom(); ++y)
            verwischeLinie(alpha.data() + std::size_t(y) * q + zeilen.left(), zeilen.width(), 1, r, puffer);
        belegt = zeilen.adjusted(0, -r, 0, 0) & bild;
        for (int x = belegt.left(); x <= belegt.right(); ++x)
            verwischeLinie(alpha.data() + std::size_t(belegt.top()) * q + x, belegt.height(), q, r, puffer);
    }
}

struct SchattenBild
{
    QImage bild;
    int rand; // blur reach outside the rectangle
    int ecke; // side of a corner piece
    // Along an edge the shadow does not change: each edge as a tile that is repeated without
    // scaling, and the colour inside.
    QPixmap oben, unten, links, rechts;
    QColor innen;
};

struct SchattenArt
{
    int radius;
    QRgb farbe;
    qreal unschaerfe;
    bool operator==(const SchattenArt &) const = default;
};

size_t qHash(const SchattenArt &a, size_t seed = 0)
{
    return qHashMulti(seed, a.radius, a.farbe, a.unschaerfe);
}

// A line of `bild` (one pixel wide or high) repeated across a tile of `groesse`, as long as the
// line the other way: copied row by row.
QPixmap kachel(const QImage &bild, const QRect &linie, QSize groesse)
{
    QImage teil(groesse, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < groesse.height(); ++y) {
        auto *ziel = reinterpret_cast<QRgb *>(teil.scanLine(y));
        const int zeile = linie.height() == 1 ? linie.top() : linie.top() + y;
        const auto *quelle = reinterpret_cast<const QRgb *>(bild.constScanLine(zeile)) + linie.left();
        if (linie.width() == 1)
            std::fill_n(ziel, groesse.width(), *quelle);
        else
            std::copy_n(quelle, groesse.width(), ziel);
    }
    return QPixmap::fromImage(std::move(teil));
}

const SchattenBild &schattenBild(int radius, QRgb farbe, qreal unschaerfe)
{
    static QHash<SchattenArt, SchattenBild> ablage;
    const SchattenArt art{radius, farbe, unschaerfe};
    auto it = ablage.find(art);
    if (it != ablage.end())
        return *it;

    // The blur radius of a box shadow is about twice its sigma; three box passes of radius r
    // give a sigma of about r.
    const qreal sigma = unschaerfe * 0.57735 + 0.5;
    const int r = std::max(1, int(std::lround(sigma * 0.9)));
    const int rand = int(std::ceil(sigma * 3));
    const int ecke = rand + radius + 1;
    const int seite = 2 * ecke + 1;
    // The picture is symmetric about its middle row and column: its top left quarter, up to
    // and with the middle, is worked out and mirrored.
    const int q = ecke + 1;
    QImage viertel(q, q, QImage::Format_ARGB32_Premultiplied);
    viertel.fill(Qt::transparent);
    {
        QPainter p(&viertel);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(rand, rand, seite - 2 * rand, seite - 2 * rand), radius, radius);
    }
    std::vector<int> alpha(std::size_t(q) * q);
    int oben = q;
    int links = q;
    for (int y = 0; y < q; ++y) {
        const auto *zeile = reinterpret_cast<const QRgb *>(viertel.constScanLine(y));
        for (int x = 0; x < q; ++x) {
            alpha[std::size_t(y) * q + x] = qAlpha(zeile[x]);
            if (qAlpha(zeile[x])) {
                oben = std::min(oben, y);
                links = std::min(links, x);
            }
        }
    }
    verwische(alpha, q, r, oben < q ? QRect(QPoint(links, oben), QPoint(q - 1, q - 1)) : QRect());
    // The pixel of each blurred alpha value in the shadow's colour.
    const QColor c = farbe::c(farbe);
    const int rot = c.red(), gruen = c.green(), blau = c.blue(), deckkraft = c.alpha();
    std::array<QRgb, 256> pixel;
    for (int wert = 0; wert < 256; ++wert) {
        const int a = wert * deckkraft / 255;
        pixel[wert] = qRgba(rot * a / 255, gruen * a / 255, blau * a / 255, a);
    }
    QImage bild(seite, seite, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < q; ++y) {
        const int *werte = alpha.data() + std::size_t(y) * q;
        auto *zeile = reinterpret_cast<QRgb *>(bild.scanLine(y));
        for (int x = 0; x < q; ++x)
            zeile[x] = zeile[seite - 1 - x] = pixel[werte[x]];
        if (y < q - 1)
            std::copy_n(zeile, seite, reinterpret_cast<QRgb *>(bild.scanLine(seite - 1 - y)));
    }
    constexpr int laenge = 64;
    return *ablage.insert(art, SchattenBild{.bild = bild,
                                            .rand = rand,
                                            .ecke = ecke,
                                            .oben = kachel(bild, QRect(ecke, 0, 1, ecke), QSize(laenge, ecke)),
                                            .unten = kachel(bild, QRect(ecke, seite - ecke, 1, ecke), QSize(laenge, ecke)),
                                            .links = kachel(bild, QRect(0, ecke, ecke, 1), QSize(ecke, laenge)),
                                            .rechts = kachel(bild, QRect(seite - ecke, ecke, ecke, 1), QSize(ecke, laenge)),
                                            .innen = bild.pixelColor(ecke, ecke)});
}

} // namespace

void schatten(QPainter &p, const QRectF &rechteck, qreal radius, QRgb farbe, qreal dy, qreal unschaerfe,
              const QRect &freigelegt, bool innenVerdeckt)
{
    const SchattenBild &s = schattenBild(int(std::lround(radius)), farbe, unschaerfe);
    const QRectF ziel = rechteck.translated(0, dy).adjusted(-s.rand, -s.rand, s.rand, s.rand);
    const QRectF sicht = ziel & QRectF(freigelegt);
    if (sicht.isEmpty())
        return;
    const qreal e = s.ecke;
    if (ziel.width() < 2 * e || ziel.height() < 2 * e) {
        p.drawImage(ziel, s.bild);
        return;
    }
    // Each of the nine pieces only where it meets the exposed part.
    const qreal n = s.bild.width();
    const qreal l = ziel.left(), t = ziel.top(), r = ziel.right(), b = ziel.bottom();
    const auto ecke = [&](QPointF ort, QPointF quelle) {
        if (QRectF(ort, QSizeF(e, e)).intersects(sicht))
            p.drawImage(ort, s.bild, QRectF(quelle, QSizeF(e, e)));
    };
    ecke({l, t}, {0, 0});
    ecke({r - e, t}, {n - e, 0});
    ecke({l, b - e}, {0, n - e});
    ecke({r - e, b - e}, {n - e, n - e});
    // Tile by tile: one call over a tall strip would have Qt's raster engine spread the work
    // over its thread pool, which costs more than the few pixels of an edge. Along an edge
    // the tile is the same everywhere; across it, the part under the exposed area is taken.
    const auto kante = [&](const QRectF &ort, const QPixmap &kachel) {
        const QRectF teil = ort & sicht;
        if (teil.isEmpty())
            return;
        if (kachel.width() < kachel.height()) {
            for (qreal y = teil.top(); y < teil.bottom(); y += kachel.height()) {
                const qreal h = std::min<qreal>(kachel.height(), teil.bottom() - y);
                p.drawPixmap(QRectF(teil.left(), y, teil.width(), h), kachel,
                             QRectF(teil.left() - ort.left(), 0, teil.width(), h));
            }
        } else {
            for (qreal x = teil.left(); x < teil.right(); x += kachel.width()) {
                const qreal w = std::min<qreal>(kachel.width(), teil.right() - x);
                p.drawPixmap(QRectF(x, teil.top(), w, teil.height()), kachel,
                             QRectF(0, teil.top() - ort.top(), w, teil.height()));
            }
        }
    };
    const qreal breite = ziel.width() - 2 * e;
    const qreal hoehe = ziel.height() - 2 * e;
    kante(QRectF(l + e, t, breite, e), s.oben);
    kante(QRectF(l + e, b - e, breite, e), s.unten);
    kante(QRectF(l, t + e, e, hoehe), s.links);
    kante(QRectF(r - e, t + e, e, hoehe), s.rechts);
    const QRectF innen(l + e, t + e, breite, hoehe);
    const auto fuelle = [&](qreal oben, qreal unten) {
        const QRectF teil = QRectF(innen.left(), oben, innen.width(), unten - oben) & sicht;
        if (unten > oben && !teil.isEmpty())
            fuelleInBaendern(p, teil, s.innen);
    };
    if (!innenVerdeckt) {
        fuelle(innen.top(), innen.bottom());
        return;
    }
    // The inside lies within the rectangle's straight sides; only where the offset moves it
    // above or below the rectangle can it be seen.
    fuelle(innen.top(), std::min(innen.bottom(), rechteck.top()));
    fuelle(std::max(innen.top(), rechteck.bottom()), innen.bottom());
}

void fuelleInBaendern(QPainter &p, const QRectF &rechteck, const QBrush &pinsel)
{
    constexpr qreal band = 64;
    for (qreal y = rechteck.top(); y < rechteck.bottom(); y += band)
        p.fillRect(QRectF(rechteck.left(), y, rechteck.width(), std::min(band, rechteck.bottom() - y)), pinsel);
}

void fuelleInBaendern(QPainter &p, const QPainterPath &pfad, const QBrush &pinsel)
{
    constexpr int band = 12;
    const QRect flaeche = pfad.boundingRect().toAlignedRect();
    for (int y = flaeche.top(); y <= flaeche.bottom(); y += band) {
        p.save();
        p.setClipRect(QRect(flaeche.left(), y, flaeche.width(), band), Qt::IntersectClip);
        p.fillPath(pfad, pinsel);
        p.restore();
    }
}

void fuelleAbgerundet(QPainter &p, const QRectF &rechteck, qreal radius, const QBrush &pinsel)
{
    const QTransform geraet = p.deviceTransform();
    const QRectF imGeraet = geraet.mapRect(rechteck);
    const bool aufDemRaster = geraet.type() <= QTransform::TxTranslate && imGeraet == QRectF(imGeraet.toRect());
    const qreal k = std::ceil(radius);
    if (!aufDemRaster || radius <= 0 || rechteck.height() <= 2 * k || rechteck.width() < 2 * radius) {
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(pinsel);
        p.drawRoundedRect(rechteck, radius, radius);
        p.restore();
        return;
    }
    // The curves with the control points of Qt's own rounded rectangle, so that the corners'
    // pixels come out the same; each piece is closed along a pixel row.
    constexpr qreal kappa = 0.5522847498;
    const qreal c = (1 - kappa) * radius;
    const qreal x1 = rechteck.left(), x2 = rechteck.right(), y1 = rechteck.top(), y2 = rechteck.bottom();
    QPainterPath oben;
    oben.moveTo(x1, y1 + k);
    oben.lineTo(x1, y1 + radius);
    oben.cubicTo(x1, y1 + c, x1 + c, y1, x1 + radius, y1);
    oben.lineTo(x2 - radius, y1);
    oben.cubicTo(x2 - c, y1, x2, y1 + c, x2, y1 + radius);
    oben.lineTo(x2, y1 + k);
    oben.closeSubpath();
    QPainterPath unten;
    unten.moveTo(x2, y2 - k);
    unten.lineTo(x2, y2 - radius);
    unten.cubicTo(x2, y2 - c, x2 - c, y2, x2 - radius, y2);
    unten.lineTo(x1 + radius, y2);
    unten.cubicTo(x1 + c, y2, x1, y2 - c, x1, y2 - radius);
    unten.lineTo(x1, y2 - k);
    unten.closeSubpath();
    p.fillPath(oben, pinsel);
    fuelleInBaendern(p, rechteck.adjusted(0, k, 0, -k), pinsel);
    p.fillPath(unten, pinsel);
}

void fuelleVerlauf(QPainter &p, const QRect &bereich, const QLinearGradient &verlauf)
{
    if (bereich.isEmpty())
        return;
    // Along a row the gradient moves on by d.x per pixel, from row to row by d.y: row y is the
    // line of row 0 moved by y * d.y / d.x pixels. Only whole pixels are copied, without
    // scaling: a painter that scales (a screen of another pixel ratio) or turns is filled as is.
    const QPointF d = verlauf.finalStop() - verlauf.start();
    const QTransform geraet = p.deviceTransform();
    const bool verschiebtGanz = geraet.type() <= QTransform::TxTranslate && geraet.dx() == std::floor(geraet.dx())
                                && geraet.dy() == std::floor(geraet.dy());
    const qreal k = d.x() != 0 ? d.y() / d.x() : 0;
    const qreal weite = std::abs(k) * bereich.height();
    if (!verschiebtGanz || d.x() == 0 || weite > 8 * (bereich.width() + bereich.height())
        || verlauf.spread() != QGradient::PadSpread || verlauf.coordinateMode() != QGradient::LogicalMode) {
        fuelleInBaendern(p, bereich, verlauf);
        return;
    }
    const auto versatz = [k](int y) { return int(std::lround(y * k)); };
    const int von = bereich.left() + std::min(versatz(bereich.top()), versatz(bereich.bottom()));
    const int bis = bereich.right() + std::max(versatz(bereich.top()), versatz(bereich.bottom()));
    bool deckend = true;
    for (const QGradientStop &halt : verlauf.stops())
        deckend = deckend && halt.second.alpha() == 255;
    // Pixel i of the line is the gradient at (von + i, 0) in the painter's coordinates.
    QImage linie(bis - von + 1, 1, deckend ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    {
        QPainter l(&linie);
        l.setCompositionMode(QPainter::CompositionMode_Source);
        l.translate(-von, 0);
        l.fillRect(QRect(von, 0, linie.width(), 1), verlauf);
    }
    // The rows are put together a band at a time, each laid on in one call: a call per row
    // costs more than copying its pixels. A band stays small enough for memory at hand.
    constexpr int band = 16;
    QImage streifen(bereich.width(), std::min(band, bereich.height()), linie.format());
    const auto *quelle = reinterpret_cast<const QRgb *>(linie.constBits());
    auto *ziel = reinterpret_cast<QRgb *>(streifen.bits());
    const qsizetype zeilenLaenge = streifen.bytesPerLine() / qsizetype(sizeof(QRgb));
    for (int y0 = bereich.top(); y0 <= bereich.bottom(); y0 += band) {
        const int zeilen = std::min(band, bereich.bottom() + 1 - y0);
        for (int i = 0; i < zeilen; ++i)
            std::copy_n(quelle + bereich.left() + versatz(y0 + i) - von, bereich.width(),
                        ziel + i * zeilenLaenge);
        if (zeilen == streifen.height())
            p.drawImage(QPoint(bereich.left(), y0), streifen);
        else
            p.drawImage(QPoint(bereich.left(), y0), streifen, QRect(0, 0, bereich.width(), zeilen));
    }
}

QRectF sichtbarerTeil(const QRectF &rechteck, const QRect &freigelegt, qreal radius)
{
    const qreal rand = 2 * radius + 2;
    const QRectF weit = QRectF(freigelegt).adjusted(-rand, -rand, rand, rand);
    QRectF teil = rechteck;
    teil.setLeft(std::max(teil.left(), weit.left()));
    teil.setTop(std::max(teil.top(), weit.top()));
    teil.setRight(std::min(teil.right(), weit.right()));
    teil.setBottom(std::min(teil.bottom(), weit.bottom()));
    return teil.isValid() ? teil : QRectF();
}

bool zeigtFokus(const QWidget *w)
{
    return w->hasFocus() && w->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

QColor hintergrundHinter(const QWidget *w)
{
    for (const QWidget *v = w ? w->parentWidget() : nullptr; v; v = v->parentWidget()) {
        if (v->autoFillBackground())
            return v->palette().color(v->backgroundRole());
        if (v->property("quorvelFlaeche").isValid())
            return v->property("quorvelFlaeche").value<QColor>();
        if (qobject_cast<const QDialog *>(v))
            return farbe::c(farbe::flaeche);
        if (v->isWindow())
            return v->palette().color(QPalette::Window);
    }
    return farbe::c(farbe::seite);
}

bool ohneStilPoliert(QWidget *w, const QEvent *e)
{
    if (e->type() != QEvent::Polish)
        return false;
    w->setAttribute(Qt::WA_WState_Polished);
    return true;
}

} // namespace quorvel::zeichnen

namespace quorvel {

Schattenwurf::Schattenwurf(QWidget *ziel, qreal radius, QList<Schicht> schichten)
    : QWidget(ziel->parentWidget()), m_ziel(ziel), m_radius(radius), m_schichten(std::move(schichten))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    for (const auto &s : m_schichten)
        m_rand = std::max(m_rand, int(std::ceil((s.unschaerfe * 0.57735 + 0.5) * 3 + std::abs(s.dy))));
    ziel->installEventFilter(this);
    connect(ziel, &QObject::destroyed, this, &QObject::deleteLater);
    folge();
}

bool Schattenwurf::event(QEvent *e)
{
    return zeichnen::ohneStilPoliert(this, e) || QWidget::event(e);
}

bool Schattenwurf::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_ziel) {
        switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
        case QEvent::ParentChange:
            folge();
            break;
        default:
            break;
        }
    }
    return false;
}

void Schattenwurf::folge()
{
    if (!m_ziel)
        return;
    if (parentWidget() != m_ziel->parentWidget()) {
        setParent(m_ziel->parentWidget());
    }
    if (!parentWidget() || m_ziel->isWindow() || m_ziel->isHidden()) {
        hide();
        return;
    }
    setGeometry(m_ziel->geometry().adjusted(-m_rand, -m_rand, m_rand, m_rand));
    stackUnder(m_ziel);
    show();
}

void Schattenwurf::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    const QRectF ziel = QRectF(rect()).adjusted(m_rand, m_rand, -m_rand, -m_rand);
    for (const auto &s : m_schichten)
        zeichnen::schatten(p, ziel, m_radius, s.farbe, s.dy, s.unschaerfe, e->rect(), true);
}

} // namespace quorvel
