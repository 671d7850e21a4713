#pragma once

#include "core/providers/provider.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <optional>

namespace quorvel {

// A white box with a letterhead's image centred inside, scaled to fit without cropping. It stays
// empty while the bytes load, when there are none and when they are no image; an image is
// decoded once per value and scaled once per size.
class BriefkopfBild : public QWidget
{
    Q_OBJECT
public:
    bool hatBild() const { return !m_bild.isNull(); }
    // A 1 px border in the outline colour with `innen` px between it and the image.
    void setzeRahmen(int innen);

protected:
    explicit BriefkopfBild(QWidget *parent);
    void zeigeBytes(const std::optional<QByteArray> &bytes);
    void paintEvent(QPaintEvent *) override;

private:
    QImage m_bild;
    QPixmap m_skaliert;
    std::optional<int> m_rahmen;
};

// A letterhead's logo in a box of `breite` × `hoehe`, the large rendition when `gross`.
class LogoBild : public BriefkopfBild
{
    Q_OBJECT
public:
    LogoBild(qint64 id, int breite, int hoehe, bool gross, QWidget *parent = nullptr,
             ProviderContainer &container = ProviderContainer::aktuell());
};

// The preview of letter-paper sheet `nummer` in a box of the proportions of an A4 page (210 : 297)
// `breite` wide; a new `stand` fetches it anew.
class BogenBild : public BriefkopfBild
{
    Q_OBJECT
public:
    BogenBild(qint64 id, int nummer, int stand, int breite, QWidget *parent = nullptr,
              ProviderContainer &container = ProviderContainer::aktuell());
};

} // namespace quorvel
