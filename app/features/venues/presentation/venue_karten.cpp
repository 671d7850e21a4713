#include "venue_karten.h"

#include "venue_marke.h"

#include "core/providers/beobachten.h"
#include "core/ui/farben.h"
#include "core/ui/karte.h"
#include "core/ui/kinder.h"
#include "core/ui/klickflaeche.h"
#include "core/ui/knopf.h"
#include "core/ui/ladekreis.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "core/ui/verweis.h"
#include "core/ui/zeilentext.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QVBoxLayout>

namespace quorvel::venues {

namespace {

constexpr int ladeHoehe = 60;
constexpr qreal bildEcke = 8;
constexpr int nummerSpalte = 74;

QLabel *waehlbar(const QString &schluessel)
{
    auto *label = absatz(QString(), Schrift::text(), schluessel);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

// One project that uses the venue; a click opens it.
class ProjektZeile final : public Klickflaeche
{
public:
    ProjektZeile(const VenueProjekt &p, std::function<void()> oeffne) : Klickflaeche(std::move(oeffne))
    {
        setObjectName(QStringLiteral("venue-projekt-%1").arg(p.id));
        setAccessibleName(p.nummer.isEmpty() ? p.name : p.nummer + u' ' + p.name);
        auto *nummer = textLabel(p.nummer, Schrift::nummer());
        nummer->setFixedWidth(nummerSpalte);
        auto *name = new ZeilenText(Schrift::text());
        name->setText(p.name);
        auto *l = new QHBoxLayout(this);
        l->setContentsMargins(6, 6, 6, 6);
        l->setSpacing(8);
        l->addWidget(nummer);
        l->addWidget(name, 1);
        if (p.hauptort)
            l->addWidget(new VenueMarke(QStringLiteral("Hauptort")));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        malHoverGrund(p, farbe::hoverZeile);
    }
};

} // namespace

// ---- SpeicherZeile

SpeicherZeile::SpeicherZeile(std::function<void()> speichern, QWidget *parent)
    : QWidget(parent), m_speichern(std::move(speichern))
{
    m_knopf = new Knopf({.text = QStringLiteral("Speichern"), .art = KnopfArt::primaer});
    m_knopf->setObjectName(QStringLiteral("venue-speichern-knopf"));
    m_nichtGespeichert = textLabel(QStringLiteral("Nicht gespeichert"), Schrift::klein());
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 4, 0, 0);
    l->setSpacing(12);
    l->addWidget(m_knopf);
    l->addWidget(m_nichtGespeichert);
    l->addStretch(1);
    zeige(false, false);
}

void SpeicherZeile::zeige(bool geaendert, bool laeuft)
{
    m_knopf->setzeText(laeuft ? QStringLiteral("Speichert …") : QStringLiteral("Speichern"));
    m_knopf->setzeAktion(geaendert && !laeuft ? m_speichern : std::function<void()>());
    m_nichtGespeichert->setVisible(geaendert && !laeuft);
}

bool SpeicherZeile::nichtGespeichert() const
{
    return m_nichtGespeichert->isVisibleTo(this);
}

// ---- KartenBild

KartenBild::KartenBild(KarteSchluessel schluessel, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_schluessel(std::move(schluessel))
{
    setObjectName(QStringLiteral("venue-karte"));
    setAccessibleName(QStringLiteral("Kartenbild"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    beobachte(
        this, venueKarteProvider(m_schluessel), [this](const AsyncValue<QByteArray> &wert) { zeige(wert); }, container);
}

void KartenBild::zeige(const AsyncValue<QByteArray> &wert)
{
    leereLayout(m_layout);
    m_bild = {};
    if (wert.hasValue()) {
        QImage bild;
        if (bild.loadFromData(wert.value()) && !bild.isNull()) {
            m_bild = QPixmap::fromImage(bild);
            setMinimumHeight(0);
        } else {
            zeigeZeile(QStringLiteral("Das Kartenbild ließ sich nicht darstellen."));
        }
    } else if (wert.hasError()) {
        zeigeZeile(QStringLiteral("Das Kartenbild ließ sich nicht laden."), QStringLiteral("venue-karte-fehler"));
    } else {
        auto *kreis = new Ladekreis(20);
        auto *stelle = new QWidget;
        stelle->setFixedHeight(ladeHoehe);
        auto *l = new QHBoxLayout(stelle);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(kreis, 0, Qt::AlignCenter);
        m_layout->addWidget(stelle);
    }
    updateGeometry();
    update();
}

void KartenBild::zeigeZeile(const QString &text, const QString &schluessel)
{
    m_layout->addWidget(absatz(text, Schrift::klein(), schluessel));
}

int KartenBild::heightForWidth(int breite) const
{
    if (m_bild.isNull() || m_bild.width() == 0)
        return QWidget::heightForWidth(breite);
    return breite * m_bild.height() / m_bild.width();
}

QSize KartenBild::sizeHint() const
{
    if (m_bild.isNull())
        return QWidget::sizeHint();
    return {m_bild.width(), m_bild.height()};
}

void KartenBild::paintEvent(QPaintEvent *)
{
    if (m_bild.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath rund;
    rund.addRoundedRect(QRectF(rect()), bildEcke, bildEcke);
    p.setClipPath(rund);
    p.drawPixmap(rect(), m_bild);
}

// ---- LageKarte

LageKarte::LageKarte(std::function<void(const QString &)> oeffneAdresse, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_oeffneAdresse(std::move(oeffneAdresse))
{
    auto *inhalt = new QWidget;
    auto *l = new QVBoxLayout(inhalt);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    m_anschrift = waehlbar(QStringLiteral("venue-anschrift"));
    m_telefon = waehlbar(QStringLiteral("venue-telefon-text"));
    l->addWidget(m_anschrift);
    l->addWidget(m_telefon);
    m_bildStelle = new QWidget;
    m_bildLayout = new QVBoxLayout(m_bildStelle);
    m_bildLayout->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_bildStelle);
    m_ohneBild = absatz(QStringLiteral("Ohne Position gibt es kein Kartenbild."), Schrift::klein(), QStringLiteral("venue-karte-fehlt"));
    l->addWidget(m_ohneBild);
    auto *osm = new Verweis(QStringLiteral("In OpenStreetMap öffnen"), [this] {
        if (m_oeffneAdresse && !m_osmAdresse.isEmpty())
            m_oeffneAdresse(m_osmAdresse);
    });
    osm->setObjectName(QStringLiteral("venue-osm"));
    m_osm = osm;
    l->addWidget(m_osm, 0, Qt::AlignLeft);
    l->addWidget(absatz(QStringLiteral("Karte: © OpenStreetMap-Mitwirkende"), Schrift::klein()));
    m_karte = new Karte({.titel = QStringLiteral("Lage"), .kind = inhalt});
    m_karte->setObjectName(QStringLiteral("venue-lage"));
    auto *aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->addWidget(m_karte);
}

void LageKarte::zeige(const VenueDetail &detail)
{
    const Venue &v = detail.venue;
    const QString anschrift = v.anschrift();
    m_anschrift->setText(anschrift);
    m_anschrift->setVisible(!anschrift.isEmpty());
    m_telefon->setText(v.phone);
    m_telefon->setVisible(!v.phone.isEmpty());

    const bool position = v.lat && v.lng;
    const bool bild = position && detail.karteUrl.has_value();
    if (bild) {
        const KarteSchluessel schluessel{v.id, venue_providers::karteVersion(*detail.karteUrl)};
        // The same version keeps the picture it has; a new one loads the new picture.
        if (!m_bild || !(m_bild->schluessel() == schluessel)) {
            leereLayout(m_bildLayout);
            m_bild = new KartenBild(schluessel, nullptr, m_container);
            m_bildLayout->addWidget(m_bild);
        }
    } else if (m_bild) {
        leereLayout(m_bildLayout);
        m_bild = nullptr;
    }
    m_bildStelle->setVisible(bild);
    m_ohneBild->setVisible(!bild);
    m_osmAdresse = position && detail.osmUrl && venue_seite::istWebAdresse(*detail.osmUrl) ? *detail.osmUrl : QString();
    m_osm->setVisible(!m_osmAdresse.isEmpty());
}

// ---- ProjekteKarte

ProjekteKarte::ProjekteKarte(std::function<void(qint64)> oeffne, QWidget *parent)
    : QWidget(parent), m_oeffne(std::move(oeffne))
{
    auto *inhalt = new QWidget;
    m_zeilen = new QVBoxLayout(inhalt);
    m_zeilen->setContentsMargins(0, 0, 0, 0);
    m_zeilen->setSpacing(0);
    m_karte = new Karte({.titel = QStringLiteral("Projekte"), .untertitel = QStringLiteral(" "), .kind = inhalt});
    m_karte->setObjectName(QStringLiteral("venue-projekte"));
    auto *aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->addWidget(m_karte);
}

void ProjekteKarte::zeige(const QList<VenueProjekt> &projekte)
{
    leereLayout(m_zeilen);
    m_karte->setzeUntertitel(projekte.isEmpty() ? QString() : QString::number(projekte.size()));
    if (projekte.isEmpty()) {
        m_zeilen->addWidget(absatz(QStringLiteral("Noch in keinem Projekt."), Schrift::klein(), QStringLiteral("venue-ohne-projekte")));
        return;
    }
    for (const VenueProjekt &p : projekte) {
        const qint64 id = p.id;
        m_zeilen->addWidget(new ProjektZeile(p, [this, id] {
            if (m_oeffne)
                m_oeffne(id);
        }));
    }
}

namespace venue_seite {

bool istWebAdresse(const QString &adresse)
{
    const QUrl url(adresse, QUrl::StrictMode);
    const QString schema = url.scheme().toLower();
    return url.isValid() && (schema == u"http" || schema == u"https") && !url.host().isEmpty();
}

} // namespace venue_seite
} // namespace quorvel::venues
