/*
 * Builds the availability page from a filter row, a legend and a body with the matrix. The filter
 * lives in belegungsFilterProvider, not in the widgets: a control writes a changed copy there, and
 * the page, which watches the provider, brings controls and legend in line with it. The loaded
 * data come separately through belegungProvider into an AsyncView, whose callback hands them to
 * the body together with the filter held at that moment. The body then chooses between the empty
 * hint and the matrix.
 */
#include "verfuegbarkeit_inhalt.h"

#include "belegungs_matrix.h"
#include "katalog_seite.h"
#include "verfuegbarkeit_providers.h"

#include "core/format.h"
#include "core/providers/beobachten.h"
#include "core/ui/asyncview.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/datumfeld.h"
#include "core/ui/farben.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/fokusring.h"
#include "core/ui/haken.h"
#include "core/ui/hinweis.h"
#include "core/ui/kasten.h"
#include "core/ui/listenkoerper.h"
#include "core/ui/schrift.h"
#include "core/ui/suchfeld.h"
#include "core/ui/thema.h"
#include "navigation/navigationcontroller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace quorvel::material {

using verfuegbarkeit::BelegungsFilter;

namespace {

constexpr int filterLuecke = 12;
// Pixels. With two gaps the three fields need 150 + 170 + 260 + 2 × 12 = 604 px to stand in one
// line.
constexpr int abBreite = 150;
constexpr int zeitraumBreite = 170;
constexpr int sucheBreite = 260;

// The keys are numbers of days written as text. The filter's tage is turned into such a key to
// select an entry and the chosen key is turned back into a number, so a new entry needs a plain
// whole number as its key.
const QList<AuswahlOption> zeitraumOptionen{
    {QStringLiteral("7"), QStringLiteral("1 Woche")},  {QStringLiteral("14"), QStringLiteral("2 Wochen")},
    {QStringLiteral("21"), QStringLiteral("3 Wochen")}, {QStringLiteral("30"), QStringLiteral("30 Tage")},
    {QStringLiteral("45"), QStringLiteral("45 Tage")},  {QStringLiteral("60"), QStringLiteral("60 Tage")},
};

// One key of the legend: a 12 × 12 square in the colour of its cells, and its label.
class LegendenSchluessel final : public QWidget
{
public:
    LegendenSchluessel(QRgb farbe, const QString &text) : m_farbe(farbe)
    {
        auto *layout = new QHBoxLayout(this);
        // The left margin of 18 px keeps the label clear of the painted square: 12 px for the
        // square and 6 px of gap.
        layout->setContentsMargins(18, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(textLabel(text, Schrift::klein()));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(farbe::c(m_farbe));
        // Centres the square vertically: at a height of 20 px it starts at y = 4.
        p.drawRoundedRect(QRectF(0, (height() - 12) / 2.0, 12, 12), 3, 3);
    }

private:
    QRgb m_farbe;
};

QString legendeFuer(const BelegungsFilter &filter)
{
    return format::zeitraum(filter.von, filter.bis())
           + QStringLiteral(" · Eine Zelle ist nur belegt, wenn an dem Tag etwas läuft. Eine Zahl steht nur bei Rot: "
                            "so viele fehlen. Die Belegung im Einzelnen zeigt der Tooltip.");
}

} // namespace

// ---------------------------------------------------------------- filter row

VerfuegbarkeitFilterzeile::VerfuegbarkeitFilterzeile(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("verfuegbarkeit-filter"));
    // Gives the controls their starting values only; later changes arrive through zeigeFilter().
    const BelegungsFilter filter = container.read(belegungsFilterProvider);
    m_ab = new DatumFeld({.label = QStringLiteral("Ab"),
                          .wert = filter.von,
                          .onChanged = [this](const std::optional<QString> &tag) {
                              // Without a date the matrix starts today.
                              aendere({.von = tag.value_or(BelegungsFilter::standard().von)});
                          },
                          .platzhalter = QStringLiteral("TT.MM.JJJJ"),
                          .jahreZurueck = 5});
    m_ab->setObjectName(QStringLiteral("verfuegbarkeit-ab"));
    m_ab->setFixedWidth(abBreite);
    m_zeitraum = new AuswahlFeld({.label = QStringLiteral("Zeitraum"),
                                  .wert = QString::number(filter.tage),
                                  .optionen = zeitraumOptionen,
                                  .onChanged = [this](const QString &wert) {
                                      // An empty choice is ignored, since toLongLong() would turn
                                      // it into a period of 0 days.
                                      if (!wert.isEmpty())
                                          aendere({.tage = wert.toLongLong()});
                                  },
                                  .unbekanntLeer = true});
    m_zeitraum->setObjectName(QStringLiteral("verfuegbarkeit-zeitraum"));
    m_zeitraum->setFixedWidth(zeitraumBreite);
    m_suche = new SuchFeld({.text = filter.suche,
                            .label = QStringLiteral("Artikel"),
                            .platzhalter = QStringLiteral("Name oder Artikelnummer"),
                            .mitAbstand = false},
                           [this](const QString &text) { aendere({.suche = text}); });
    m_suche->setObjectName(QStringLiteral("verfuegbarkeit-suche"));
    m_suche->setFixedWidth(sucheBreite);
    m_abziehen = new Haken(QStringLiteral("Angebote/Optionen abziehen"), filter.optionenAbziehen,
                           [this](bool an) { aendere({.optionenAbziehen = an}); });
    m_abziehen->setObjectName(QStringLiteral("verfuegbarkeit-abziehen"));
    m_engpaesse = new Haken(QStringLiteral("nur Engpässe"), filter.nurEngpaesse, [this](bool an) { aendere({.nurEngpaesse = an}); });
    m_engpaesse->setObjectName(QStringLiteral("verfuegbarkeit-engpaesse"));

    auto *fluss = new FliessLayout(filterLuecke, filterLuecke, this);
    fluss->setContentsMargins(0, 0, 0, 0);
    // The parts of a line differ in height; aligned at the bottom, the check boxes end level with
    // the fields.
    fluss->setzeUntenBuendig(true);
    fluss->addWidget(m_ab);
    fluss->addWidget(m_zeitraum);
    fluss->addWidget(m_suche);
    fluss->addWidget(hakenKasten(m_abziehen));
    fluss->addWidget(hakenKasten(m_engpaesse));
}

void VerfuegbarkeitFilterzeile::aendere(const BelegungsFilter::Aenderung &aenderung)
{
    // Starts from the filter held now, not from what the controls show, so a change touches just
    // the named member: choosing 14 days leaves search, first day and check boxes as they are.
    const BelegungsFilter neu = m_container.read(belegungsFilterProvider).mit(aenderung);
    m_container.read(belegungsFilterProvider.notifier()).setze(neu);
}

// Also runs after a change made in this row, because the page watches the same provider the row
// writes to.
void VerfuegbarkeitFilterzeile::zeigeFilter(const BelegungsFilter &filter)
{
    m_ab->setzeWert(filter.von);
    m_zeitraum->setzeWert(QString::number(filter.tage));
    // Writing the text back while someone types would disturb the input. With "kabel " typed and
    // "kabel" in the filter both are equal after trimming, so the field keeps its trailing blank.
    if (m_suche->text().trimmed() != filter.suche)
        m_suche->setzeText(filter.suche);
    m_abziehen->setzeAn(filter.optionenAbziehen);
    m_engpaesse->setzeAn(filter.nurEngpaesse);
}

// ---------------------------------------------------------------- body

VerfuegbarkeitKoerper::VerfuegbarkeitKoerper(std::function<void(qint64)> oeffne, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("verfuegbarkeit-koerper"));
    // The order in which the pages are added fixes their index: 0 is the empty hint, 1 the banner
    // with the matrix. zeige() and zeigtLeer() rely on these numbers.
    m_stapel = new QStackedLayout(this);

    auto *leerSeite = new QWidget;
    auto *leerLayout = new QVBoxLayout(leerSeite);
    leerLayout->setContentsMargins(verfuegbarkeit::Matrix::rand, 20, verfuegbarkeit::Matrix::rand, 20);
    m_leer = new LeerHinweis(QString());
    m_leer->setObjectName(QStringLiteral("leer-hinweis"));
    leerLayout->addWidget(m_leer);
    leerLayout->addStretch(1);
    m_stapel->addWidget(leerSeite);

    m_mitDaten = new QWidget;
    auto *spalte = new QVBoxLayout(m_mitDaten);
    spalte->setContentsMargins(verfuegbarkeit::Matrix::rand, 0, verfuegbarkeit::Matrix::rand, verfuegbarkeit::Matrix::rand);
    spalte->setSpacing(12);
    m_bannerText = textLabel(QString(), {thema::schrift(13), farbe::c(farbe::aufTertiaerContainer)});
    m_bannerText->setWordWrap(true);
    m_bannerText->setObjectName(QStringLiteral("unvollstaendig-text"));
    m_banner = new Kasten({.kind = m_bannerText, .grund = farbe::tertiaerContainer, .innen = {14, 10, 14, 10}});
    m_banner->setObjectName(QStringLiteral("unvollstaendig"));
    spalte->addWidget(m_banner);
    m_matrix = new verfuegbarkeit::Matrix(std::move(oeffne));
    // The stretch of 1 gives the matrix the height the banner leaves over; a hidden banner takes
    // up no room in the layout.
    spalte->addWidget(new FokusRingAuto(m_matrix), 1);
    m_stapel->addWidget(m_mitDaten);
}

// Works out the rows first, as they decide which page is shown. Data with articles can still end
// on the empty page when the filter leaves no row.
void VerfuegbarkeitKoerper::zeige(const verfuegbarkeit::Belegung &belegung, const BelegungsFilter &filter)
{
    QList<verfuegbarkeit::Zeile> zeilen = verfuegbarkeit::zeilen(belegung, filter);
    if (zeilen.isEmpty()) {
        m_leer->setText(filter.nurEngpaesse ? QStringLiteral("Keine Engpässe in diesem Zeitraum.")
                                            : QStringLiteral("Keine Artikel gefunden."));
        // The matrix is emptied as well, so that it does not keep the rows of an earlier filter
        // behind the hint. The banner is left as it was, which is why bannerText() asks for the
        // page too.
        m_matrix->zeige({}, filter);
        m_stapel->setCurrentIndex(0);
        return;
    }
    // The banner counts every article read, also those "nur Engpässe" leaves out.
    m_banner->setVisible(!belegung.vollstaendig());
    // The first number is the articles read, the second the total: 200 read out of 340 gives
    // "Gezeigt werden 200 von 340 Artikeln". The text is set even while the banner is hidden.
    m_bannerText->setText(QStringLiteral("Gezeigt werden %1 von %2 Artikeln. Grenz die Suche ein, damit hier nichts fehlt – "
                                         "ein Engpass in den übrigen bliebe sonst unbemerkt.")
                              .arg(belegung.artikel.size())
                              .arg(belegung.gesamt));
    // The rows are moved away here, so the test for an empty list has to come before.
    m_matrix->zeige(std::move(zeilen), filter);
    m_stapel->setCurrentIndex(1);
}

QString VerfuegbarkeitKoerper::bannerText() const
{
    // isVisibleTo(this) leaves aside whether the body itself is on screen; isVisible() would be
    // false as long as the page is not shown.
    return m_banner->isVisibleTo(this) && !zeigtLeer() ? m_bannerText->text() : QString();
}

bool VerfuegbarkeitKoerper::zeigtLeer() const
{
    // Also true before the first call of zeige(), because a stacked layout makes the first page
    // added its current one.
    return m_stapel->currentIndex() == 0;
}

// ---------------------------------------------------------------- page

VerfuegbarkeitInhalt::VerfuegbarkeitInhalt(QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("verfuegbarkeit-inhalt"));
    m_filterzeile = new VerfuegbarkeitFilterzeile(container);

    m_legende = textLabel(QString(), Schrift::klein());
    m_legende->setWordWrap(true);
    m_legende->setObjectName(QStringLiteral("verfuegbarkeit-legende"));
    auto *schluessel = new QWidget;
    auto *schluesselFluss = new FliessLayout(16, 6, schluessel);
    schluesselFluss->setContentsMargins(0, 0, 0, 0);
    // The squares explain the matrix only as long as their colours match those of its cells; a
    // colour changed there has to be changed here too.
    schluesselFluss->addWidget(new LegendenSchluessel(farbe::primaerContainer, QStringLiteral("fest")));
    schluesselFluss->addWidget(new LegendenSchluessel(farbe::tertiaerContainer, QStringLiteral("Angebot / Option")));
    schluesselFluss->addWidget(new LegendenSchluessel(farbe::flaecheHoch, QStringLiteral("gesperrt")));
    schluesselFluss->addWidget(new LegendenSchluessel(farbe::fehlerContainer, QStringLiteral("überbucht")));

    auto *oben = new QWidget;
    auto *obenLayout = new QVBoxLayout(oben);
    obenLayout->setContentsMargins(verfuegbarkeit::Matrix::rand, 16, verfuegbarkeit::Matrix::rand, 12);
    obenLayout->setSpacing(10);
    obenLayout->addWidget(m_filterzeile);
    obenLayout->addWidget(m_legende);
    obenLayout->addWidget(schluessel);

    // The click handler refers to the notifier itself, not to this local name, so the notifier has
    // to live as long as the body.
    NavigationController &navigation = container.read(navigationProvider.notifier());
    // The page's own until the first data put it into the view.
    m_koerper = new VerfuegbarkeitKoerper([&navigation](qint64 id) { navigation.zeigeArtikel(id); }, this);
    // The body already has the page as its parent but is in no layout yet. Left visible, it would
    // lie over the filters until data arrive.
    m_koerper->hide();
    // The callback returns the same body for each load instead of building a new one, so the width
    // that resizeEvent() gave the matrix is kept.
    auto *ansicht = new AsyncView<verfuegbarkeit::Belegung>(
        [this](const verfuegbarkeit::Belegung &belegung, QWidget *) {
            // The filter is read when the data arrive, not captured when the page is built, so the
            // rows follow the current settings.
            m_koerper->zeige(belegung, m_container.read(belegungsFilterProvider));
            m_koerper->show();
            return m_koerper;
        },
        QStringLiteral("Die Verfügbarkeit konnte nicht geladen werden."),
        [this] { m_container.invalidate(belegungProvider); });
    ansicht->setObjectName(QStringLiteral("verfuegbarkeit-ansicht"));

    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    spalte->addWidget(oben);
    spalte->addWidget(ansicht, 1);

    // Filter and data are watched separately: controls and legend follow a change of the filter
    // without waiting for the load.
    beobachte(
        this, belegungsFilterProvider,
        [this](const BelegungsFilter &filter) {
            m_filterzeile->zeigeFilter(filter);
            m_legende->setText(legendeFuer(filter));
        },
        container);
    // Comes last because the callback uses m_koerper, which has to exist by the time data are
    // delivered.
    ansicht->beobachte(belegungProvider, container);
}

QString VerfuegbarkeitInhalt::legendenText() const
{
    return m_legende->text();
}

void VerfuegbarkeitInhalt::resizeEvent(QResizeEvent *e)
{
    // Takes the width of the page, not of the body, which has no useful width before the view has
    // placed it. At 1000 px and a scroll bar of 16 px the matrix is told 984.
    QWidget::resizeEvent(e);
    // The rows' scroll bar takes room of its own beside the days.
    m_koerper->matrix()->setzeVerfuegbar(width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

} // namespace quorvel::material
