/*
 * Keeps a row of filter inputs in step with the filter held by freelancerFilterProvider, which is
 * the one place the filter lives. An input handler reads the present filter, derives a changed
 * copy with mit() and hands it to the notifier; the observer set up in the constructor then runs
 * zeigeFilter(), which brings both choice boxes in line with the stored filter. The trades arrive
 * from outside through setzeGewerke() and are kept, since the options are rebuilt on filter
 * changes too. Apart from this, resizeEvent() picks one of two grid arrangements by width.
 */
#include "freelancer_filterzeile.h"

#include "core/parse.h"
#include "core/providers/beobachten.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/suchfeld.h"
#include "features/freelancer/models/freelancer.h"
#include "freelancer_providers.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QResizeEvent>

namespace quorvel::freelancer_inhalt {

Filterzeile::Filterzeile(QWidget *parent, ProviderContainer &container) : QWidget(parent), m_container(container)
{
    // Gives the search field its first text. zeigeFilter() later sets the two choices but not the
    // search text, so a filter changed elsewhere leaves the words in the field alone.
    const FreelancerFilter filter = m_container.read(freelancerFilterProvider);
    m_suche = new SuchFeld({.text = filter.suche, .label = QStringLiteral("Suche"),
                            .platzhalter = QStringLiteral("Name, Firma, Ort")},
                           [this](const QString &suche) {
                               // Read again when the delayed call comes: a trade or status chosen
                               // during the wait is in this filter, while the copy from the
                               // constructor would bring back the old choice.
                               const FreelancerFilter jetzt = m_container.read(freelancerFilterProvider);
                               m_container.read(freelancerFilterProvider.notifier()).setze(jetzt.mit({.suche = suche}));
                           },
                           warteMs);
    m_suche->einzeilig()->setObjectName(QStringLiteral("freelancer-suche"));

    // Spaced like the search field, so that the three stand on one line.
    m_gewerk = new AuswahlFeld({.label = QStringLiteral("Gewerk"), .onChanged = [this](const QString &wert) {
        // The empty value is the option "alle". It needs the flag gewerkLoeschen, because an
        // Aenderung with gewerk unset leaves the trade as it is, as the search handler relies on.
        FreelancerFilter::Aenderung aenderung;
        if (wert.isEmpty())
            aenderung.gewerkLoeschen = true;
        else
            aenderung.gewerk = wert.toLongLong();
        m_container.read(freelancerFilterProvider.notifier())
            .setze(m_container.read(freelancerFilterProvider).mit(aenderung));
    }, .mitAbstand = true});
    m_gewerk->box()->setObjectName(QStringLiteral("freelancer-gewerk"));

    // The status options come from a fixed table and are set once; the trade options depend on the
    // list's answer and are built in zeigeFilter().
    QList<AuswahlOption> status{{QString(), QStringLiteral("alle")}};
    for (const CodeLabel &s : freelancerStatusListe)
        status.append({s.code.toString(), s.label.toString()});
    m_status = new AuswahlFeld({.label = QStringLiteral("Status"), .optionen = status,
                                .onChanged = [this](const QString &wert) {
        // Same rule as for the trade: empty clears through the flag, anything else is the status
        // code itself.
        FreelancerFilter::Aenderung aenderung;
        if (wert.isEmpty())
            aenderung.statusLoeschen = true;
        else
            aenderung.status = wert;
        m_container.read(freelancerFilterProvider.notifier())
            .setze(m_container.read(freelancerFilterProvider).mit(aenderung));
    }, .mitAbstand = true});
    m_status->box()->setObjectName(QStringLiteral("freelancer-status"));

    m_raster = new QGridLayout(this);
    m_raster->setContentsMargins(20, 14, 20, 0);
    m_raster->setHorizontalSpacing(10);
    m_raster->setVerticalSpacing(10);
    // m_einzeilig is still empty here, so this first call places the fields whatever its argument;
    // resizeEvent() corrects the arrangement once the width is known.
    ordne(true);

    // Comes last because zeigeFilter() uses both choice boxes.
    beobachte(this, freelancerFilterProvider, [this](const FreelancerFilter &) { zeigeFilter(); }, m_container);
}

Filterzeile::~Filterzeile() = default;

void Filterzeile::setzeGewerke(const QList<JsonObjekt> &gewerke)
{
    m_gewerke = gewerke;
    zeigeFilter();
}

// Rebuilds the trade options and then selects the filter's values. A trade that is filtered for
// but not offered still gets an option: with filter 7 and offered trades 3 and 5 the box holds
// "alle", 3, 5 and "Gewerk #7".
void Filterzeile::zeigeFilter()
{
    const FreelancerFilter filter = m_container.read(freelancerFilterProvider);
    QList<AuswahlOption> optionen{{QString(), QStringLiteral("alle")}};
    bool gewaehltDabei = false;
    for (const JsonObjekt &gewerk : std::as_const(m_gewerke)) {
        // The id is the option's value, so an entry without a readable one cannot be chosen and is
        // skipped; a missing name only shows as a dash.
        const std::optional<qint64> id = parse::asInt(gewerk["id"]);
        if (!id)
            continue;
        gewaehltDabei = gewaehltDabei || id == filter.gewerk;
        optionen.append({QString::number(*id), parse::asText(gewerk["name"]).value_or(QStringLiteral("–"))});
    }
    if (filter.gewerk && !gewaehltDabei)
        optionen.append({QString::number(*filter.gewerk), QStringLiteral("Gewerk #%1").arg(*filter.gewerk)});
    // Options first, so that the value set next is already among them.
    m_gewerk->setzeOptionen(optionen);
    m_gewerk->setzeWert(filter.gewerk ? QString::number(*filter.gewerk) : QString());
    m_status->setzeWert(filter.status.value_or(QString()));
}

void Filterzeile::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    ordne(e->size().width() >= einzeiligAb);
}

void Filterzeile::ordne(bool einzeilig)
{
    // Resizing on the same side of the threshold ends here, without touching the grid.
    if (m_einzeilig == einzeilig)
        return;
    m_einzeilig = einzeilig;
    // removeWidget() only takes the fields out of the grid; they stay children of this row and are
    // placed again below.
    for (QWidget *w : {static_cast<QWidget *>(m_suche), static_cast<QWidget *>(m_gewerk), static_cast<QWidget *>(m_status)})
        m_raster->removeWidget(w);
    // Stretch belongs to the columns and outlasts the removal. Without the reset, column 2 would
    // keep its factor 2 in the narrow arrangement, where it holds nothing.
    for (int i = 0; i < 3; ++i)
        m_raster->setColumnStretch(i, 0);
    if (einzeilig) {
        m_raster->addWidget(m_suche, 0, 0, Qt::AlignBottom);
        m_raster->addWidget(m_gewerk, 0, 1, Qt::AlignBottom);
        m_raster->addWidget(m_status, 0, 2, Qt::AlignBottom);
        m_raster->setColumnStretch(0, 3);
        m_raster->setColumnStretch(1, 2);
        m_raster->setColumnStretch(2, 2);
    } else {
        // The search spans both columns, so that it is as wide as the two choices beneath it.
        m_raster->addWidget(m_suche, 0, 0, 1, 2);
        m_raster->addWidget(m_gewerk, 1, 0);
        m_raster->addWidget(m_status, 1, 1);
        m_raster->setColumnStretch(0, 1);
        m_raster->setColumnStretch(1, 1);
    }
}

} // namespace quorvel::freelancer_inhalt
