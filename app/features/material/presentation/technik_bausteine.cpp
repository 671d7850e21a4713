/*
 * Loads, scales and paints article pictures, and holds the catalogue's breadcrumb, its common
 * write path and a size formatter. For a picture, setze() subscribes to the bytes, zeigeBytes()
 * stores them, dekodiere() turns them into a pixmap for the current size and paintEvent() draws
 * that or a placeholder. A resize leads back to dekodiere() with the stored bytes, and all picture
 * widgets share one cache of finished pixmaps. technikAendern() awaits the write first and has the
 * catalogue read anew only afterwards.
 */
#include "technik_bausteine.h"

#include "material_providers.h"

#include "core/format.h"
#include "navigation/navigationcontroller.h"
#include "core/ui/aktion.h"
#include "core/ui/farben.h"
#include "core/ui/symbol.h"
#include "core/ui/verweis.h"

#include <QCache>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace quorvel::material {

namespace {

// In logical pixels: zuschnitt() multiplies it by the pixel density, the placeholder uses it as it
// is.
constexpr qreal bildRadius = 6;

// Decoded pictures by their bytes, variant and size, so that rows built again as the list
// scrolls do not decode anew. A null picture marks bytes that are no picture.
QCache<QString, QPixmap> &bildSpeicher()
{
    // The limit counts bytes, matching the cost of four per pixel given in dekodiere(). A picture
    // of 100 by 100 pixels costs 40,000, so about 1,677 of them fit before the least recently used
    // ones are dropped.
    static QCache<QString, QPixmap> speicher(64 * 1024 * 1024);
    return speicher;
}

// Scales to device pixels and rounds the corners. A picture of 400×200 for a box of 100×100 at
// density 1 becomes 200×100 when filling, of which the middle 100×100 from x = 50 is kept;
// otherwise it becomes 100×50 and the result is smaller than the box.
QPixmap zuschnitt(const QImage &bild, QSize groesse, qreal dichte, bool fuellen)
{
    const QSize pixel = groesse * dichte;
    QImage skaliert = bild.scaled(pixel, fuellen ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio,
                                  Qt::SmoothTransformation);
    if (fuellen) {
        const QRect mitte((skaliert.width() - pixel.width()) / 2, (skaliert.height() - pixel.height()) / 2,
                          pixel.width(), pixel.height());
        skaliert = skaliert.copy(mitte);
    }
    QPixmap ergebnis(skaliert.size());
    ergebnis.fill(Qt::transparent);
    QPainter p(&ergebnis);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath rund;
    rund.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(skaliert.size())), bildRadius * dichte, bildRadius * dichte);
    p.setClipPath(rund);
    p.drawImage(0, 0, skaliert);
    p.end();
    // Set only after painting, which works in device pixels here; with the ratio set earlier the
    // painter would scale the coordinates once more.
    ergebnis.setDevicePixelRatio(dichte);
    return ergebnis;
}

} // namespace

// ---------------------------------------------------------------- ArtikelBild

ArtikelBild::ArtikelBild(qint64 id, std::optional<QString> datei, bool klein, std::optional<double> breite,
                         std::optional<double> hoehe, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_klein(klein), m_breite(breite), m_hoehe(hoehe)
{
    // Stands before setze() because dekodiere() scales to width() and height(). With only one of
    // the two measures the layout decides the size.
    if (m_breite && m_hoehe)
        setFixedSize(qRound(*m_breite), qRound(*m_hoehe));
    setAccessibleName(QStringLiteral("Bild"));
    setze(id, datei);
}

int ArtikelBild::symbolGroesse(std::optional<double> breite, std::optional<double> hoehe)
{
    const std::optional<double> mass = breite ? breite : hoehe;
    if (!mass)
        return 0;
    // A width of 40 gives 20, a width of 100 gives 32 instead of 50, and a width of 10 gives 12
    // instead of 5.
    return std::clamp(qRound(*mass / 2), 12, 32);
}

void ArtikelBild::setze(qint64 id, const std::optional<QString> &datei)
{
    // An empty name counts as no picture, so that both compare as equal below.
    const std::optional<QString> name = datei && !datei->isEmpty() ? datei : std::nullopt;
    // m_gesetzt lets the first call through even when id and name equal the members' initial
    // values.
    if (m_gesetzt && id == m_id && name == m_datei)
        return;
    m_gesetzt = true;
    m_id = id;
    m_datei = name;
    // The old subscription is given up before the bytes and the picture are cleared; without a
    // name the widget ends up with none.
    m_abo = Abo();
    m_bytes.clear();
    m_bild = QPixmap();
    update();
    if (!m_datei)
        return;
    QPointer<ArtikelBild> selbst(this);
    m_abo = m_container.listen(
        artikelBildProvider(BildSchluessel{*m_datei, m_id, m_klein}),
        [selbst](const AsyncValue<QByteArray> &wert) {
            // A state without a value, such as loading or an error, is passed on as empty bytes
            // and so shows the placeholder.
            if (selbst)
                selbst->zeigeBytes(wert.hasValue() ? wert.value() : QByteArray());
        },
        true);
}

void ArtikelBild::zeigeBytes(const QByteArray &bytes)
{
    // The same bytes are decoded again only while there is no picture, for instance because the
    // widget had no size before.
    if (bytes == m_bytes && !m_bild.isNull())
        return;
    m_bytes = bytes;
    dekodiere();
}

void ArtikelBild::dekodiere()
{
    m_bild = QPixmap();
    if (m_bytes.isEmpty() || width() <= 0 || height() <= 0) {
        if (!m_bytes.isEmpty() && !(m_breite && m_hoehe)) {
            // Without a size of its own the picture's size is wanted for the layout.
            const QImage bild = QImage::fromData(m_bytes);
            if (!bild.isNull())
                m_bild = QPixmap::fromImage(bild);
            // The layout asks sizeHint() again and now gets the picture's own size. Once it gives
            // the widget room, resizeEvent() decodes anew for that size.
            updateGeometry();
        }
        update();
        return;
    }
    const qreal dichte = devicePixelRatioF();
    // The density belongs to the key because the same box needs other pixels on a screen with
    // another ratio.
    const QString schluessel = QStringLiteral("%1|%2|%3x%4|%5")
                                   .arg(qHash(m_bytes))
                                   .arg(m_klein ? 'k' : 'g')
                                   .arg(width())
                                   .arg(height())
                                   .arg(dichte);
    if (const QPixmap *fertig = bildSpeicher().object(schluessel)) {
        // Copied at once, since the cache owns the object and may delete it at a later insert. The
        // copy shares its pixels.
        m_bild = *fertig;
    } else {
        const QImage bild = QImage::fromData(m_bytes);
        if (!bild.isNull()) {
            // A large picture without a fixed box is first fitted into the current size: 400×200
            // in 300×300 gives a target of 300×150.
            const QSize ziel = m_klein || (m_breite && m_hoehe) ? size() : bild.size().scaled(size(), Qt::KeepAspectRatio);
            m_bild = zuschnitt(bild, ziel, dichte, m_klein);
        }
        // At least 1, so that null pictures count towards the limit too. The cache takes ownership
        // of the new pixmap and may drop it right away, which does not touch m_bild.
        const int kosten = std::max<qsizetype>(1, m_bild.width() * m_bild.height() * 4);
        bildSpeicher().insert(schluessel, new QPixmap(m_bild), kosten);
    }
    if (!(m_breite && m_hoehe))
        updateGeometry();
    update();
}

QSize ArtikelBild::sizeHint() const
{
    if (m_breite && m_hoehe)
        return {qRound(*m_breite), qRound(*m_hoehe)};
    // Device pixels back to logical ones: 200 pixels at ratio 2 ask for 100.
    if (!m_bild.isNull())
        return (QSizeF(m_bild.size()) / m_bild.devicePixelRatio()).toSize();
    return {qRound(m_breite.value_or(0)), qRound(m_hoehe.value_or(0))};
}

void ArtikelBild::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (!m_bytes.isEmpty())
        dekodiere();
}

void ArtikelBild::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!m_bild.isNull()) {
        const QSizeF bild = QSizeF(m_bild.size()) / m_bild.devicePixelRatio();
        const QSizeF platz = bild.scaled(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF ziel(QPointF((width() - platz.width()) / 2, (height() - platz.height()) / 2), platz);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The target is in logical units, but the source rectangle is in the pixmap's own pixels,
        // hence its undivided size.
        p.drawPixmap(ziel, m_bild, QRectF(QPointF(0, 0), QSizeF(m_bild.size())));
        return;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(farbe::c(farbe::flaecheHoch));
    p.drawRoundedRect(QRectF(rect()), bildRadius, bildRadius);
    const int symbol = symbolGroesse(m_breite, m_hoehe);
    if (symbol > 0) {
        const QRectF feld((width() - symbol) / 2.0, (height() - symbol) / 2.0, symbol, symbol);
        zeichneSymbol(p, Symbol::bild, feld, farbe::c(farbe::rand));
    }
}

// ---------------------------------------------------------------- TechnikKrumen

namespace {

// Used for both the label and the link's target, so the two cannot differ. A service wins over a
// good for sale.
Bereich krumenBereich(bool dienst, bool verkauf)
{
    if (dienst)
        return Bereich::dienstleistungen;
    return verkauf ? Bereich::verkaufsware : Bereich::material;
}

} // namespace

TechnikKrumen::TechnikKrumen(const QString &titel, bool dienst, bool verkauf, QWidget *parent,
                             ProviderContainer &container)
    : Krumen(bereichLabel(krumenBereich(dienst, verkauf)), {}, titel, parent)
{
    const Bereich bereich = krumenBereich(dienst, verkauf);
    // The container is captured by reference and has to outlive the breadcrumb.
    verweis()->setzeAktion([this, bereich, &container] {
        m_scope.starte([bereich, &container] { return navigation::geheZuNachFrage(bereich, container); });
    });
}

// ---------------------------------------------------------------- technikAendern

QCoro::Task<std::optional<ArtikelVoll>> technikAendern(QWidget *kontext, ProviderContainer &container,
                                                       TechnikAenderung aenderung)
{
    // The widget may be destroyed during the write, so it is looked at afterwards only through
    // this pointer.
    const QPointer<QWidget> ort(kontext);
    // Held for the whole coroutine, because the write works on a reference to the repository.
    const std::shared_ptr<TechnikRepository> repository = container.read(technikRepositoryProvider);
    QCoro::Task<ArtikelVoll> schreiben = aenderung(*repository);
    // Done, but its answer unreadable: the article is read again as after a success.
    std::optional<ArtikelVoll> neu =
        co_await aktion::mitFehleranzeige(kontext, std::move(schreiben), [&container] { technikNeuLaden(container); });
    if (!neu)
        co_return std::nullopt;
    // Runs even when the widget is gone, since other screens show the article too; only the
    // message needs the widget.
    technikNeuLaden(container);
    if (ort && neu->meldung && !neu->meldung->isEmpty())
        aktion::melde(ort, *neu->meldung);
    co_return neu;
}

// ---------------------------------------------------------------- bytesLesbar

QString bytesLesbar(qint64 bytes)
{
    constexpr qint64 kilo = 1024;
    constexpr qint64 mega = 1024 * 1024;
    if (bytes < kilo)
        return format::anzahl(bytes, u"Byte", u"Bytes");
    // Rounding to whole kB can reach the next unit's edge: 1,048,575 bytes are 1023.999 kB and
    // appear as 1.024 kB.
    if (bytes < mega)
        return format::zahl(double(bytes) / kilo, 0) + QStringLiteral(" kB");
    // Only exact multiples go without a decimal: 2,097,152 bytes give 2 MB, 1,572,864 give 1,5 MB.
    return format::zahl(double(bytes) / mega, bytes % mega == 0 ? 0 : 1) + QStringLiteral(" MB");
}

} // namespace quorvel::material
