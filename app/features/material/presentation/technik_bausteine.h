#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "core/ui/krumen.h"
#include "features/material/models/artikelvoll.h"

#include <QCoro/QCoroTask>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <optional>

// The small pieces that the catalogue's screens share.
namespace quorvel::material {

class TechnikRepository;

// An article's picture, small (lists: the whole box filled, cropped) or large (shown whole), on
// a light grey placeholder while it loads, without a picture and when the bytes are no picture.
// The bytes come from artikelBildProvider; each picture is decoded once per size.
class ArtikelBild : public QWidget
{
    Q_OBJECT
public:
    ArtikelBild(qint64 id, std::optional<QString> datei, bool klein, std::optional<double> breite = std::nullopt,
                std::optional<double> hoehe = std::nullopt, QWidget *parent = nullptr,
                ProviderContainer &container = ProviderContainer::aktuell());

    // The picture of another article or a new picture name (a row kept by its key).
    void setze(qint64 id, const std::optional<QString> &datei);
    bool zeigtBild() const { return !m_bild.isNull(); }
    // The placeholder symbol's side: half of the width (else the height), 12 to 32; 0 without both.
    static int symbolGroesse(std::optional<double> breite, std::optional<double> hoehe);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void zeigeBytes(const QByteArray &bytes);
    void dekodiere();

    ProviderContainer &m_container;
    qint64 m_id = 0;
    std::optional<QString> m_datei;
    bool m_klein;
    std::optional<double> m_breite;
    std::optional<double> m_hoehe;
    QByteArray m_bytes;
    QPixmap m_bild;
    bool m_gesetzt = false;
    Abo m_abo;
};

// The breadcrumb above the article page, the article form and the category tree: "Technik",
// "Dienstleistungen" (`dienst`) or "Verkaufsware" (`verkauf` without `dienst`), " › " and the
// title. The link asks the leave guard before it goes to that area.
class TechnikKrumen : public Krumen
{
    Q_OBJECT
public:
    TechnikKrumen(const QString &titel, bool dienst, bool verkauf, QWidget *parent = nullptr,
                  ProviderContainer &container = ProviderContainer::aktuell());

private:
    TaskScope m_scope{QStringLiteral("Zurück zur Technik gescheitert")};
};

// A change of one article: the write through `aenderung` with the standard error display; on
// success every catalogue screen reads again and the answer's message is shown while `kontext`
// is still there. Nothing when the write failed (then nothing is reloaded).
using TechnikAenderung = std::function<QCoro::Task<ArtikelVoll>(TechnikRepository &)>;
QCoro::Task<std::optional<ArtikelVoll>> technikAendern(QWidget *kontext, ProviderContainer &container,
                                                       TechnikAenderung aenderung);

// A size in German: "1023 Bytes", "1.024 kB", "1 MB", "1,5 MB".
QString bytesLesbar(qint64 bytes);

} // namespace quorvel::material
