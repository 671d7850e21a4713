#include "zeichnen.h"

#include "farben.h"

#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <cmath>
#include <vector>

namespace quorvel::zeichnen {

namespace {

// Three passes of a box blur come close to a Gaussian.
void verwische(QImage &bild, int r)
{
    if (r <= 0)
        return;
    const int b = bild.width();
    const int h = bild.height();
    std::vector<int> puffer(std::max(b, h));
    for (int durchgang = 0; durchgang < 3; ++durchgang) {
        for (int y = 0; y < h; ++y) {
            auto *zeile = reinterpret_cast<QRgb *>(bild.scanLine(y));
            for (int x = 0; x < b; ++x)
                puffer[x] = qAlpha(zeile[x]);
            int summe = 0;
            for (int x = -r; x <= r; ++x)
                summe += (x >= 0 && x < b) ? puffer[x] : 0;
            for (int x = 0; x < b; ++x) {
                zeile[x] = qRgba(0, 0, 0, summe / (2 * r + 1));
                const int weg = x - r;
                const int neu = x + r + 1;
                summe -= (weg >= 0) ? puffer[weg] : 0;
                summe += (neu < b) ? puffer[neu] : 0;
            }
        }
        for (int x = 0; x < b; ++x) {
            for (int y = 0; y < h; ++y)
                puffer[y] = qAlpha(reinterpret_cast<const QRgb *>(bild.constScanLine(y))[x]);
            int summe = 0;
            for (int y = -r; y <= r; ++y)
                summe += (y >= 0 && y < h) ? puffer[y] : 0;
            for (int y = 0; y < h; ++y) {
                reinterpret_cast<QRgb *>(bild.scanLine(y))[x] = qRgba(0, 0, 0, summe / (2 * r + 1));
                const int weg = y - r;
                const int neu = y + r + 1;
                summe -= (weg >= 0) ? puffer[weg] : 0;
                summe += (neu < h) ? puffer[neu] : 0;
            }
        }
    }
}

struct SchattenBild
{
    QImage bild;
    int rand;  // blur reach outside the rectangle
    int ecke;  // side of a corner piece
};

const SchattenBild &schattenBild(int radius, QRgb farbe, qreal unschaerfe)
{
    static QHash<QString, SchattenBild> ablage;
    const QString schluessel = QStringLiteral("%1/%2/%3").arg(radius).arg(farbe).arg(unschaerfe);
    auto it = ablage.find(schluessel);
    if (it != ablage.end())
        return *it;

    // The blur radius of a box shadow is about twice its sigma; three box passes of radius r
    // give a sigma of about r.
    const qreal sigma = unschaerfe * 0.57735 + 0.5;
    const int r = std::max(1, int(std::lround(sigma * 0.9)));
    const int rand = int(std::ceil(sigma * 3));
    const int ecke = rand + radius + 1;
    const int seite = 2 * ecke + 1;
    QImage bild(seite, seite, QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::transparent);
    {
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(rand, rand, seite - 2 * rand, seite - 2 * rand), radius, radius);
    }
    verwische(bild, r);
    const QColor c = farbe::c(farbe);
    for (int y = 0; y < seite; ++y) {
        auto *zeile = reinterpret_cast<QRgb *>(bild.scanLine(y));
        for (int x = 0; x < seite; ++x) {
            const int a = qAlpha(zeile[x]) * c.alpha() / 255;
            zeile[x] = qRgba(c.red() * a / 255, c.green() * a / 255, c.blue() * a / 255, a);
        }
    }
    return *ablage.insert(schluessel, SchattenBild{bild, rand, ecke});
}

} // namespace

void schatten(QPainter &p, const QRectF &rechteck, qreal radius, QRgb farbe, qreal dy, qreal unschaerfe)
{
    const SchattenBild &s = schattenBild(int(std::lround(radius)), farbe, unschaerfe);
    const QRectF ziel = rechteck.translated(0, dy).adjusted(-s.rand, -s.rand, s.rand, s.rand);
    const qreal e = s.ecke;
    if (ziel.width() < 2 * e || ziel.height() < 2 * e) {
        p.drawImage(ziel, s.bild);
        return;
    }
    const qreal n = s.bild.width();
    const qreal l = ziel.left(), t = ziel.top(), r = ziel.right(), b = ziel.bottom();
    const auto teil = [&](QRectF z, QRectF q) { p.drawImage(z, s.bild, q); };
    teil(QRectF(l, t, e, e), QRectF(0, 0, e, e));
    teil(QRectF(r - e, t, e, e), QRectF(n - e, 0, e, e));
    teil(QRectF(l, b - e, e, e), QRectF(0, n - e, e, e));
    teil(QRectF(r - e, b - e, e, e), QRectF(n - e, n - e, e, e));
    teil(QRectF(l + e, t, ziel.width() - 2 * e, e), QRectF(e, 0, 1, e));
    teil(QRectF(l + e, b - e, ziel.width() - 2 * e, e), QRectF(e, n - e, 1, e));
    teil(QRectF(l, t + e, e, ziel.height() - 2 * e), QRectF(0, e, e, 1));
    teil(QRectF(r - e, t + e, e, ziel.height() - 2 * e), QRectF(n - e, e, e, 1));
    teil(QRectF(l + e, t + e, ziel.width() - 2 * e, ziel.height() - 2 * e), QRectF(e, e, 1, 1));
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

void Schattenwurf::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRectF ziel = QRectF(rect()).adjusted(m_rand, m_rand, -m_rand, -m_rand);
    for (const auto &s : m_schichten)
        zeichnen::schatten(p, ziel, m_radius, s.farbe, s.dy, s.unschaerfe);
}

} // namespace quorvel
