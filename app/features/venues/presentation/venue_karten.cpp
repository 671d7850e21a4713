/*
 * Provides the save row, the map picture, the location card and the project list of the venue
 * page. The widgets are built without data and filled through zeige, which can be called again
 * whenever the data changes. LageKarte decides from the venue detail whether a KartenBild is
 * needed; that widget then watches its provider and feeds each value into its own zeige. Saving,
 * opening a project and opening an address are left to callbacks handed in by the host.
 */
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

#include <QFontMetrics>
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

// The number column: as wide as the longest project number needs, at least the column's 74 px,
// so that every number stands whole and the names line up.
int nummerBreite(const QList<VenueProjekt> &projekte)
{
    // Has to be the font ProjektZeile uses for its number, otherwise the measured width would not
    // fit the drawn text.
    const QFontMetrics fm(Schrift::nummer().schrift);
    int breite = nummerSpalte;
    // One pixel is added to the measured text: a number 90 px wide gives 91, while a list whose
    // numbers need 73 px or less stays at 74.
    for (const VenueProjekt &p : projekte)
        breite = std::max(breite, fm.horizontalAdvance(p.nummer) + 1);
    return breite;
}

// A label whose text can be selected with mouse or keyboard, for address and phone number. It
// starts empty and is filled by LageKarte::zeige.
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
    // The width comes from outside because it depends on the whole list, not on this one project.
    ProjektZeile(const VenueProjekt &p, int nummerBreite, std::function<void()> oeffne) : Klickflaeche(std::move(oeffne))
    {
        setObjectName(QStringLiteral("venue-projekt-%1").arg(p.id));
        // Without a number the name stands alone, so the accessible name does not begin with a
        // space.
        setAccessibleName(p.nummer.isEmpty() ? p.name : p.nummer + u' ' + p.name);
        auto *nummer = textLabel(p.nummer, Schrift::nummer());
        nummer->setFixedWidth(nummerBreite);
        auto *name = new ZeilenText(Schrift::text());
        name->setText(p.name);
        auto *l = new QHBoxLayout(this);
        l->setContentsMargins(6, 6, 6, 6);
        l->setSpacing(8);
        l->addWidget(nummer);
        // The name takes all the spare width, which pushes the "Hauptort" mark to the right edge.
        l->addWidget(name, 1);
        if (p.hauptort)
            l->addWidget(new VenueMarke(QStringLiteral("Hauptort")));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Paints only the hover background; number, name and mark are child widgets that draw
        // themselves.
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
    // Starts as unchanged and idle: the button has no action and the note is hidden.
    zeige(false, false);
}

// The button gets its action only when there are changes and no save is running, so a click during
// "Speichert …" cannot start a second one. The note follows the same condition.
void SpeicherZeile::zeige(bool geaendert, bool laeuft)
{
    m_knopf->setzeText(laeuft ? QStringLiteral("Speichert …") : QStringLiteral("Speichern"));
    m_knopf->setzeAktion(geaendert && !laeuft ? m_speichern : std::function<void()>());
    m_nichtGespeichert->setVisible(geaendert && !laeuft);
}

bool SpeicherZeile::nichtGespeichert() const
{
    // isVisibleTo asks whether the note would show once this row does, so the answer is right even
    // while the page itself is hidden.
    return m_nichtGespeichert->isVisibleTo(this);
}

// ---- KartenBild

// The picture itself: as wide as the card, as high as its proportions ask, corners rounded.
class KartenBild::Bild final : public QWidget
{
public:
    Bild()
    {
        QSizePolicy politik(QSizePolicy::Preferred, QSizePolicy::Preferred);
        politik.setHeightForWidth(true);
        setSizePolicy(politik);
    }

    // A new picture may have other proportions, so the layout is told to ask for the height again.
    // The explicit repaint covers the case where the size stays the same.
    void setze(QPixmap bild)
    {
        m_bild = std::move(bild);
        updateGeometry();
        update();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override
    {
        // Multiplies before dividing to keep integer precision: a 600 × 300 picture at width 400
        // gives 400 * 300 / 600 = 200. Without a picture the height is 0, which also avoids a
        // division by zero.
        return m_bild.width() > 0 ? breite * m_bild.height() / m_bild.width() : 0;
    }
    QSize sizeHint() const override { return {m_bild.width(), heightForWidth(m_bild.width())}; }
    // Lets the layout make the picture narrower than its pixel width; otherwise a large picture
    // could hold the card open.
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath rund;
        rund.addRoundedRect(QRectF(rect()), bildEcke, bildEcke);
        // The clip has to be set before drawing, as it is what rounds the corners. The picture
        // fills the whole rectangle and keeps its proportions as long as the layout grants the
        // height from heightForWidth.
        p.setClipPath(rund);
        p.drawPixmap(rect(), m_bild);
    }

private:
    QPixmap m_bild;
};

KartenBild::KartenBild(KarteSchluessel schluessel, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_schluessel(std::move(schluessel))
{
    setObjectName(QStringLiteral("venue-karte"));
    setAccessibleName(QStringLiteral("Kartenbild"));
    m_laedt = new QWidget;
    m_laedt->setFixedHeight(ladeHoehe);
    auto *mitte = new QHBoxLayout(m_laedt);
    mitte->setContentsMargins(0, 0, 0, 0);
    mitte->addWidget(new Ladekreis(20), 0, Qt::AlignCenter);
    m_bild = new Bild;
    m_zeile = absatz(QString(), Schrift::klein());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_laedt);
    layout->addWidget(m_bild);
    layout->addWidget(m_zeile);
    // Comes last because the callback writes to the spinner, the picture and the text line, which
    // must all exist by then.
    beobachte(
        this, venueKarteProvider(m_schluessel), [this](const AsyncValue<QByteArray> &wert) { zeige(wert); }, container);
}

bool KartenBild::zeigtBild() const
{
    return m_bild->isVisibleTo(this);
}

// Shows exactly one of three things: the spinner, the picture or a line of text.
void KartenBild::zeige(const AsyncValue<QByteArray> &wert)
{
    QString zeile;
    QString schluessel;
    QImage bild;
    // The value is asked for before the error, so a state that holds both still shows its picture.
    if (wert.hasValue()) {
        // Bytes that arrived but are no readable image get their own sentence. The object name
        // "venue-karte-fehler" is kept for a failed load.
        if (!bild.loadFromData(wert.value()) || bild.isNull())
            zeile = QStringLiteral("Das Kartenbild ließ sich nicht darstellen.");
    } else if (wert.hasError()) {
        zeile = QStringLiteral("Das Kartenbild ließ sich nicht laden.");
        schluessel = QStringLiteral("venue-karte-fehler");
    }
    const bool laedt = !wert.hasValue() && !wert.hasError();
    const bool gezeigt = !laedt && zeile.isEmpty();
    // An empty pixmap replaces the old picture in the other two states, so no outdated map is
    // kept.
    m_bild->setze(gezeigt ? QPixmap::fromImage(bild) : QPixmap());
    m_laedt->setVisible(laedt);
    m_bild->setVisible(gezeigt);
    m_zeile->setText(zeile);
    m_zeile->setObjectName(schluessel);
    m_zeile->setVisible(!zeile.isEmpty());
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
    // The picture has its own holder, so zeige can swap it without disturbing its place between
    // the phone number and the link.
    m_bildStelle = new QWidget;
    m_bildLayout = new QVBoxLayout(m_bildStelle);
    m_bildLayout->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_bildStelle);
    m_ohneBild = absatz(QStringLiteral("Ohne Position gibt es kein Kartenbild."), Schrift::klein(), QStringLiteral("venue-karte-fehlt"));
    l->addWidget(m_ohneBild);
    // The address is read at the click, not when the link is built, so zeige can change it without
    // replacing the link.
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
        // The key joins the venue id with a version taken from the picture's address, so another
        // venue or a new version gives a different key.
        const KarteSchluessel schluessel{v.id, venue_providers::karteVersion(*detail.karteUrl)};
        // The same version keeps the picture it has; a new one loads the new picture.
        if (!m_bild || !(m_bild->schluessel() == schluessel)) {
            leereLayout(m_bildLayout);
            m_bild = new KartenBild(schluessel, nullptr, m_container);
            m_bildLayout->addWidget(m_bild);
        }
    } else if (m_bild) {
        leereLayout(m_bildLayout);
        // Has to be reset together with the layout, because the next zeige asks m_bild for its
        // key.
        m_bild = nullptr;
    }
    m_bildStelle->setVisible(bild);
    m_ohneBild->setVisible(!bild);
    // The address passes only with a position and as a web address. Otherwise it is empty, which
    // hides the link and also stops its click handler.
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

// Rebuilds all rows on each call; an empty list shows a sentence and no count.
void ProjekteKarte::zeige(const QList<VenueProjekt> &projekte)
{
    leereLayout(m_zeilen);
    m_karte->setzeUntertitel(projekte.isEmpty() ? QString() : QString::number(projekte.size()));
    if (projekte.isEmpty()) {
        m_zeilen->addWidget(absatz(QStringLiteral("Noch in keinem Projekt."), Schrift::klein(), QStringLiteral("venue-ohne-projekte")));
        return;
    }
    // Measured once over the whole list before the first row is built, so every row gets the same
    // number column.
    const int breite = nummerBreite(projekte);
    for (const VenueProjekt &p : projekte) {
        // The id is copied because the row's callback outlives the list passed in.
        const qint64 id = p.id;
        m_zeilen->addWidget(new ProjektZeile(p, breite, [this, id] {
            if (m_oeffne)
                m_oeffne(id);
        }));
    }
}

namespace venue_seite {

// All three conditions must hold: strict parsing succeeds, the scheme is http or https, and there
// is a host. A bare path fails for lack of a scheme, and a mailto address because of its scheme.
bool istWebAdresse(const QString &adresse)
{
    const QUrl url(adresse, QUrl::StrictMode);
    const QString schema = url.scheme().toLower();
    return url.isValid() && (schema == u"http" || schema == u"https") && !url.host().isEmpty();
}

} // namespace venue_seite
} // namespace quorvel::venues
