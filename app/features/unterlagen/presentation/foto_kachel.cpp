/*
 * Shows one photo as a tile, with its picture, its details and, for those who may edit, a delete
 * button. The constructor builds the whole tile from the Foto it is given; after that only the
 * picture area changes, as the watched preview provider reports loading, a value or an error and
 * Bild::zeige takes over the new state. Opening and deleting run as tasks in a scope outside the
 * tile, so they hold a QPointer to it and copies of what they need, because the tile may be gone
 * before they finish.
 */
#include "foto_kachel.h"

#include "unterlagen_karten.h"

#include "core/async/taskscope.h"
#include "core/providers/beobachten.h"
#include "core/ui/aktion.h"
#include "core/ui/farben.h"
#include "core/ui/klickflaeche.h"
#include "core/ui/knopf.h"
#include "core/ui/ladekreis.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVBoxLayout>

namespace quorvel::unterlagen {

using namespace unterlagen_karten;

namespace {

constexpr qreal kachelEcke = 6;
constexpr int kachelKreis = 18;
constexpr qreal kachelWerSchrift = 12.5;

QString kachelKey(const char *was, qint64 id)
{
    return QStringLiteral("foto-%1-%2").arg(QLatin1String(was)).arg(id);
}

} // namespace

// The picture area: a control of its own, so that it takes the focus and opens with Return.
class FotoKachel::Bild final : public Klickflaeche
{
public:
    Bild(std::function<void()> oeffne, QString ohneText) : Klickflaeche(std::move(oeffne)), m_ohneText(std::move(ohneText))
    {
        setFixedSize(breite, bildHoehe);
        setzeFokusRadius(kachelEcke);
        m_kreis = new Ladekreis(kachelKreis, this);
        m_kreis->setzeStrich(2);
        // Centred by hand, as the area has a fixed size and no layout: (180 - 18) / 2 = 81 from
        // the left, (130 - 18) / 2 = 56 from the top.
        m_kreis->move((breite - kachelKreis) / 2, (bildHoehe - kachelKreis) / 2);
        m_kreis->hide();
    }

    // The state decides what paintEvent draws. A call without an image keeps the old pixmap, but
    // it is not drawn unless the state is "bild".
    void zeige(const QString &stand, const QImage &bild = {})
    {
        m_stand = stand;
        m_kreis->setVisible(stand == u"laedt");
        if (!bild.isNull()) {
            // Scaled once to cover the area (twice its size for sharp screens), the middle kept.
            const QSize ziel = QSize(breite, bildHoehe) * 2;
            // Expanding makes one side fit exactly and the other stick out, and the copy cuts the
            // surplus evenly. For the target of 360 × 260, a picture of 400 × 300 becomes 360 ×
            // 270, and the cut starts at y = (270 - 260) / 2 = 5.
            const QImage bedeckt = bild.scaled(ziel, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            const QRect mitte((bedeckt.width() - ziel.width()) / 2, (bedeckt.height() - ziel.height()) / 2, ziel.width(),
                              ziel.height());
            m_pixmap = QPixmap::fromImage(bedeckt.copy(mitte));
        }
        update();
    }

    const QString &stand() const { return m_stand; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath rund;
        rund.addRoundedRect(QRectF(rect()), kachelEcke, kachelEcke);
        // Filled before anything else, so the area has its rounded background in every state, also
        // behind a preview with transparent parts.
        p.fillPath(rund, farbe::c(farbe::flaecheHoch));
        if (m_stand == u"bild" && !m_pixmap.isNull()) {
            // Without the clip the square corners of the pixmap would cover the rounded ones.
            p.setClipPath(rund);
            p.drawPixmap(rect(), m_pixmap);
            if (hervorgehoben())
                p.fillPath(rund, QColor(0, 0, 0, 20));
            return;
        }
        // The spinner is a child widget and paints itself, so only the background is needed here.
        if (m_stand == u"laedt")
            return;
        const TextStil stil = Schrift::klein();
        p.setFont(stil.schrift);
        p.setPen(stil.farbe);
        const QString text = m_stand == u"fehler" ? QStringLiteral("ohne Vorschau") : m_ohneText;
        p.drawText(rect().adjusted(6, 6, -6, -6), Qt::AlignCenter | Qt::TextWordWrap, text);
    }

private:
    QString m_ohneText;
    QString m_stand;
    QPixmap m_pixmap;
    Ladekreis *m_kreis;
};

FotoKachel::FotoKachel(qint64 projektId, const Foto &foto, bool bear, ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_projektId(projektId), m_foto(foto), m_container(container)
{
    const qint64 id = foto.id;
    setObjectName(QStringLiteral("foto-%1").arg(id));
    setFixedWidth(breite);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    // The text for a photo without a preview names its format when known: "heic" gives "HEIC"
    // above "ohne Vorschau".
    const QString ohne =
        (foto.origFormat ? foto.origFormat->toUpper() : QStringLiteral("Datei")) + QStringLiteral("\nohne Vorschau");
    m_bild = new Bild([this] {
        // The repository, the ids and the name are copied into the task, so the download does not
        // read from the tile. The true passed to foto asks for the full picture, not the preview.
        const auto repository = m_container.read(unterlagenRepositoryProvider);
        laufScope().starte([kontext = QPointer<QWidget>(this), repository, pid = m_projektId, fid = m_foto.id,
                            name = m_foto.fileName] {
            return aktion::dateiLadenUndOeffnen(kontext, [repository, pid, fid] { return repository->foto(pid, fid, true); },
                                                name);
        }, QStringLiteral("Foto nicht geöffnet"));
    }, ohne);
    m_bild->setObjectName(kachelKey("bild", id));
    m_bild->setAccessibleName(QStringLiteral("Foto ") + (foto.fileName.isEmpty() ? QString::number(id) : foto.fileName)
                              + QStringLiteral(" öffnen"));
    layout->addWidget(m_bild);
    layout->addSpacing(4);

    auto *wer = textLabel(foto.wer(), TextStil{thema::schrift(kachelWerSchrift, 600), farbe::c(farbe::text)});
    wer->setObjectName(kachelKey("wer", id));
    wer->setWordWrap(true);
    layout->addWidget(wer);
    auto *angaben = absatz(angabenText(foto), Schrift::klein(), kachelKey("angaben", id));
    layout->addWidget(angaben);
    if (foto.note && !foto.note->isEmpty())
        layout->addWidget(absatz(u'«' + *foto.note + u'»', Schrift::klein(), kachelKey("notiz", id)));
    if (foto.convertNote && !foto.convertNote->isEmpty()) {
        TextStil stil = Schrift::klein();
        stil.farbe = farbe::c(farbe::tertiaer);
        layout->addWidget(absatz(*foto.convertNote, stil, kachelKey("umwandlung", id)));
    }
    layout->addWidget(absatz(standText(foto), Schrift::klein(), kachelKey("stand", id)));
    if (bear) {
        layout->addSpacing(4);
        // The local variable hides the method of the same name, hence this-> in the handler.
        auto *loeschen = new Knopf({.text = QStringLiteral("Löschen"), .onPressed = [this] { this->loeschen(); },
                                    .art = KnopfArt::gefahr, .klein = true});
        loeschen->setObjectName(kachelKey("loeschen", id));
        loeschen->setAccessibleName(QStringLiteral("Foto löschen"));
        layout->addWidget(loeschen, 0, Qt::AlignLeft);
    }

    // With no preview on the server nothing is requested or watched. The area can still be
    // clicked, and that loads the full picture.
    if (!foto.hatVorschau) {
        m_bild->zeige(QStringLiteral("ohne"));
        return;
    }
    m_bild->zeige(QStringLiteral("laedt"));
    beobachte(
        this, fotoVorschauProvider(FotoSchluessel{projektId, id}),
        [bild = m_bild](const AsyncValue<QByteArray> &wert) {
            // The value is asked for before the error, so a preview that is there gets shown.
            // Bytes that do not decode as an image end in the same state as a failed request.
            if (wert.hasValue()) {
                QImage vorschau;
                if (vorschau.loadFromData(wert.value()) && !vorschau.isNull())
                    bild->zeige(QStringLiteral("bild"), vorschau);
                else
                    bild->zeige(QStringLiteral("fehler"));
            } else if (wert.hasError()) {
                bild->zeige(QStringLiteral("fehler"));
            } else {
                bild->zeige(QStringLiteral("laedt"));
            }
        },
        container);
}

QString FotoKachel::vorschau() const
{
    return m_bild->stand();
}

QString FotoKachel::datumText(const Foto &foto)
{
    // The upload time serves as a fallback and is shown as a date only, without the time of day.
    if (!foto.takenAt)
        return kurzDatum(foto.createdAt);
    const QString &t = *foto.takenAt;
    // The time is cut out by position: "2025-06-14T21:40:00" has "21:40" at characters 11 to 15,
    // so at least 16 are needed. A bare date has 10 and gives no time; trimmed() then removes the
    // space left at the end.
    const QString zeit = t.size() >= 16 ? t.mid(11, 5) : QString();
    return (kurzDatum(t) + u' ' + zeit).trimmed();
}

QString FotoKachel::angabenText(const Foto &foto)
{
    // A size the server left empty leaves no dangling " · ".
    QStringList teile{datumText(foto)};
    if (!foto.groesse.isEmpty())
        teile.append(foto.groesse);
    // The width alone decides, as 0 is what a missing one was read as. With all parts the line
    // reads like "14.06.25 21:40 · 2 MB · 4000×3000".
    if (foto.width > 0)
        teile.append(QStringLiteral("%1×%2").arg(foto.width).arg(foto.height));
    return teile.join(QStringLiteral(" · "));
}

QString FotoKachel::standText(const Foto &foto)
{
    QString text = foto.abgeholt ? QStringLiteral("auf der NAS") : QStringLiteral("noch nicht abgeholt");
    if (foto.rightsOk)
        text += QStringLiteral(" · Rechte bestätigt ") + kurzDatum(foto.rightsAt);
    return text;
}

void FotoKachel::loeschen()
{
    laufScope().starte([kachel = QPointer<FotoKachel>(this)] { return _loesche(kachel); },
                       QStringLiteral("Foto nicht gelöscht"));
}

// Static and given a QPointer, because a member coroutine would go on using this after the
// question, even if the tile had been destroyed meanwhile.
QCoro::Task<> FotoKachel::_loesche(QPointer<FotoKachel> kachel)
{
    const bool ja = co_await aktion::frageNach(kachel, QStringLiteral("Löschen"), QStringLiteral("Dieses Foto löschen?"),
                                               QStringLiteral("Foto löschen"), true);
    // The tile is checked again after the wait: the list may have been rebuilt while the question
    // was open, and then nothing is deleted.
    if (!ja || !kachel)
        co_return;
    const auto repository = kachel->m_container.read(unterlagenRepositoryProvider);
    // Container and project id are taken from the tile now, while it is known to exist. The
    // container is only referenced, so it has to outlive the task.
    ProviderContainer &container = kachel->m_container;
    const qint64 projektId = kachel->m_projektId;
    co_await _ausfuehren(kachel, container, projektId, repository->fotoLoeschen(projektId, kachel->m_foto.id));
}

} // namespace quorvel::unterlagen
