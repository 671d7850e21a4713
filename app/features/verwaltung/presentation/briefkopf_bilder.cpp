/*
 * Draws the images of letterheads. LogoBild and BogenBild fix their size, watch a provider for the
 * bytes and pass what arrives to zeigeBytes, which decodes it. paintEvent then fits the image to
 * the box and keeps the scaled pixmap until the image, the frame, the size or the pixel ratio
 * changes.
 */
#include "briefkopf_bilder.h"

#include "briefkopf_providers.h"

#include "core/providers/beobachten.h"
#include "core/ui/farben.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

#include <cmath>

namespace quorvel {

namespace {

constexpr double a4Breite = 210;
constexpr double a4Hoehe = 297;

// Screen readers meet the box as one image named by its accessible name.
QAccessibleInterface *bildZugang(const QString &, QObject *o)
{
    // Null for other objects tells Qt to go on to the other accessibility factories.
    if (auto *bild = qobject_cast<BriefkopfBild *>(o))
        return new QAccessibleWidget(bild, QAccessible::Graphic);
    return nullptr;
}

} // namespace

BriefkopfBild::BriefkopfBild(QWidget *parent) : QWidget(parent)
{
    // The static makes the factory register once per process, however many boxes are created.
    static const bool angemeldet = [] {
        QAccessible::installFactory(bildZugang);
        return true;
    }();
    (void)angemeldet;
    // Qt no longer clears the background, so paintEvent has to fill the whole box before it may
    // return early.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BriefkopfBild::setzeRahmen(int innen)
{
    // The frame takes room from the image, so the pixmap scaled for the old area is dropped.
    m_rahmen = innen;
    m_skaliert = QPixmap();
    update();
}

void BriefkopfBild::zeigeBytes(const std::optional<QByteArray> &bytes)
{
    QImage bild;
    // Bytes that are no image leave the box empty, without a message.
    if (!bytes || !bild.loadFromData(*bytes))
        bild = QImage();
    m_bild = bild;
    m_skaliert = QPixmap();
    update();
}

void BriefkopfBild::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), farbe::c(farbe::flaeche));
    QRect flaeche = rect();
    if (m_rahmen) {
        p.setPen(farbe::c(farbe::textSekundaer));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        // With `innen` 4 each side loses 1 + 4 px: a box of 60 × 32 leaves 50 × 22 for the image.
        flaeche = rect().adjusted(1 + *m_rahmen, 1 + *m_rahmen, -1 - *m_rahmen, -1 - *m_rahmen);
    }
    if (m_bild.isNull() || flaeche.isEmpty())
        return;
    const qreal dpr = devicePixelRatioF();
    const QSize ziel = m_bild.size().scaled(flaeche.size(), Qt::KeepAspectRatio);
    // The pixmap is kept in device pixels: an image of 200 × 100 in an area of 60 × 32 is shown at
    // 60 × 30, and at a pixel ratio of 2 it is stored as 120 × 60.
    if (m_skaliert.isNull() || m_skaliert.size() != ziel * dpr) {
        m_skaliert = QPixmap::fromImage(m_bild.scaled(ziel * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_skaliert.setDevicePixelRatio(dpr);
    }
    const QSize gezeigt = m_skaliert.deviceIndependentSize().toSize();
    p.drawPixmap(flaeche.x() + (flaeche.width() - gezeigt.width()) / 2,
                 flaeche.y() + (flaeche.height() - gezeigt.height()) / 2, m_skaliert);
}

LogoBild::LogoBild(qint64 id, int breite, int hoehe, bool gross, QWidget *parent, ProviderContainer &container)
    : BriefkopfBild(parent)
{
    setObjectName(QStringLiteral("logo-bild"));
    setFixedSize(breite, hoehe);
    beobachte(
        this, briefkopfLogoProvider(LogoSchluessel{gross, id}),
        [this](const AsyncValue<std::optional<QByteArray>> &wert) {
            // Loading and failure both come without a value and empty the box.
            zeigeBytes(wert.hasValue() ? wert.value() : std::nullopt);
        },
        container);
}

BogenBild::BogenBild(qint64 id, int nummer, int stand, int breite, QWidget *parent, ProviderContainer &container)
    : BriefkopfBild(parent)
{
    setObjectName(QStringLiteral("bogen-bild"));
    // The height follows from the width: 100 gives 141.43, rounded to 141.
    setFixedSize(breite, int(std::lround(breite * a4Hoehe / a4Breite)));
    beobachte(
        this, briefkopfBogenProvider(BogenSchluessel{id, nummer, stand}),
        [this](const AsyncValue<std::optional<QByteArray>> &wert) {
            zeigeBytes(wert.hasValue() ? wert.value() : std::nullopt);
        },
        container);
}

} // namespace quorvel
