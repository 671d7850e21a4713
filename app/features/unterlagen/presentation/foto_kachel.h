#pragma once

#include "core/providers/provider.h"
#include "features/unterlagen/models/unterlagen.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

namespace quorvel::unterlagen {

// A photo as a tile 180 wide ("foto-<id>"): the picture area 180 × 130 (the preview cropped to
// cover it, a spinner while it loads, "ohne Vorschau" without one), who sent it, date, size and
// dimensions, the note, the conversion note, where it is and "Löschen" for those who may edit.
// A click on the picture (or Return on it) opens the full picture.
class FotoKachel final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int breite = 180;
    static constexpr int bildHoehe = 130;

    FotoKachel(qint64 projektId, const Foto &foto, bool bear, ProviderContainer &container, QWidget *parent = nullptr);

    // "14.06.25 21:40": when it was taken, else when it was uploaded.
    static QString datumText(const Foto &foto);
    // The date, the size and the dimensions, joined by " · ".
    static QString angabenText(const Foto &foto);
    // "auf der NAS" or "noch nicht abgeholt", with " · Rechte bestätigt <date>".
    static QString standText(const Foto &foto);

    // What the picture area shows: "laedt", "bild", "fehler" or "ohne".
    QString vorschau() const;

private:
    class Bild;

    void loeschen();
    static QCoro::Task<> _loesche(QPointer<FotoKachel> kachel);

    qint64 m_projektId;
    Foto m_foto;
    ProviderContainer &m_container;
    Bild *m_bild;
};

} // namespace quorvel::unterlagen
