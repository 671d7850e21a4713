/*
 * Edits the catalogue's filter through a row of fields that lays itself out in one line or
 * stacked, depending on its width. Each field's callback describes its change as a
 * MaterialFilter::Aenderung, and aendere() applies it to the filter in materialFilterProvider. In
 * the other direction zeigeFilter() writes a filter into the fields and keeps it in m_filter,
 * which the date callbacks and the network field's visibility rely on. The layout is decided by
 * einzeilig() and built by ordne(), again whenever a resize or the network field's appearance
 * changes the answer.
 */
#include "technik_filterzeile.h"

#include "katalog_seite.h"
#include "material_providers.h"

#include "core/ui/auswahlfeld.h"
#include "core/ui/datumfeld.h"
#include "core/ui/haken.h"
#include "core/ui/listenkoerper.h"
#include "core/ui/suchfeld.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quorvel::material {

namespace {

constexpr int luecke = 12;
constexpr int datumBreite = 150;

// Yields the option values of the network field: "1" for shared in the network, empty for all.
QString jaNein(bool wert)
{
    return wert ? QStringLiteral("1") : QString();
}

} // namespace

TechnikFilterzeile::TechnikFilterzeile(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_filter(container.read(materialFilterProvider))
{
    setObjectName(QStringLiteral("filterzeile"));
    // The search text is taken from the filter only here. zeigeFilter() leaves this field alone,
    // so it does not overwrite what is being typed.
    m_suche = new SuchFeld({.text = m_filter.suche, .label = QStringLiteral("Suche"),
                            .platzhalter = QStringLiteral("Name, Artikelnummer, Barcode"), .mitAbstand = false},
                           [this](const QString &text) { aendere({.suche = text}); });
    m_suche->setObjectName(QStringLiteral("filter-suche"));
    m_art = new AuswahlFeld({.label = QStringLiteral("Art"),
                             .optionen = {{QString(), QStringLiteral("alle")},
                                          {QStringLiteral("bulk"), QStringLiteral("Mengenartikel")},
                                          {QStringLiteral("serialized"), QStringLiteral("Einzelgeräte")},
                                          {QStringLiteral("kit"), QStringLiteral("Kombination")}},
                             .onChanged = [this](const QString &art) {
                                 // The empty option means no restriction. A change carries only
                                 // the members it sets, so clearing needs a flag of its own
                                 // instead of an empty value; category and hint work the same way.
                                 aendere(art.isEmpty() ? MaterialFilter::Aenderung{.artLoeschen = true}
                                                       : MaterialFilter::Aenderung{.art = art});
                             }});
    m_art->setObjectName(QStringLiteral("filter-art"));
    m_kategorie = katalog::kategorieFeld([this](std::optional<qint64> kategorie) {
        aendere(kategorie ? MaterialFilter::Aenderung{.kategorie = kategorie} : MaterialFilter::Aenderung{.kategorieLoeschen = true});
    });
    m_kategorie->setObjectName(QStringLiteral("filter-kategorie"));
    m_hinweis = new AuswahlFeld({.label = QStringLiteral("Hinweise"),
                                 .optionen = {{QString(), QStringLiteral("alle")},
                                              {QStringLiteral("knapp"), QStringLiteral("unter Mindestbestand")},
                                              {QStringLiteral("pruefung"), QStringLiteral("Prüfung fällig")}},
                                 .onChanged = [this](const QString &hinweis) {
                                     aendere(hinweis.isEmpty() ? MaterialFilter::Aenderung{.hinweisLoeschen = true}
                                                               : MaterialFilter::Aenderung{.hinweis = hinweis});
                                 }});
    m_hinweis->setObjectName(QStringLiteral("filter-hinweis"));
    // One date alone stands for a period of one day; clearing either clears both.
    m_von = new DatumFeld({.label = QStringLiteral("Frei von"),
                           .onChanged = [this](const std::optional<QString> &tag) {
                               // The other date comes from m_filter, the filter last shown, so
                               // zeigeFilter() has to follow each change. Otherwise a start on the
                               // 10th would be unknown when the 12th is chosen as the end, and the
                               // period would become the 12th alone. With both known, the 10th to
                               // the 12th results.
                               if (!tag)
                                   aendere({.zeitraumLoeschen = true});
                               else
                                   aendere({.von = tag, .bis = m_filter.bis ? m_filter.bis : tag});
                           },
                           .platzhalter = QStringLiteral("egal"),
                           .jahreZurueck = 5});
    m_von->setObjectName(QStringLiteral("filter-von"));
    m_bis = new DatumFeld({.label = QStringLiteral("bis"),
                           .onChanged = [this](const std::optional<QString> &tag) {
                               if (!tag)
                                   aendere({.zeitraumLoeschen = true});
                               else
                                   aendere({.von = m_filter.von ? m_filter.von : tag, .bis = tag});
                           },
                           .platzhalter = QStringLiteral("egal"),
                           .jahreZurueck = 5});
    m_bis->setObjectName(QStringLiteral("filter-bis"));
    m_netz = new AuswahlFeld({.label = QStringLiteral("Netz"),
                              .optionen = {{QString(), QStringLiteral("alle")}, {QStringLiteral("1"), QStringLiteral("im Netz freigegeben")}},
                              .onChanged = [this](const QString &wert) { aendere({.imNetz = !wert.isEmpty()}); }});
    m_netz->setObjectName(QStringLiteral("filter-netz"));
    auto *haken = new Haken(QStringLiteral("stillgelegte zeigen"), m_filter.stillgelegte,
                            [this](bool an) { aendere({.stillgelegte = an}); });
    haken->setObjectName(QStringLiteral("filter-stillgelegt"));
    // m_stillgelegt is the box around the tick, not the tick itself, which is why zeigeFilter()
    // looks for the Haken inside it.
    m_stillgelegt = hakenKasten(haken);

    for (AuswahlFeld *auswahl : {m_art, m_kategorie, m_hinweis, m_netz}) {
        // Without this a long entry, such as a category name, would set the field's minimum width
        // and with it the width that einzeilig() demands. Now four characters and the icon are
        // enough.
        auswahl->box()->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        auswahl->box()->setMinimumContentsLength(4);
    }

    // Before ordne(), because it settles whether the network field is shown, and einzeilig()
    // counts that field. While m_geordnet is false, zeigeNetz() does not lay anything out itself.
    zeigeFilter(m_filter);
    ordne(einzeilig());
}

// Tells whether the row is wide enough for one line: at least breitAb and at least what the fields
// need. With the network field there are eight fields, so 3 × 150 for the fixed ones and 7 × 12
// for the gaps make 534, plus the minimum widths of the other five. Without it the fixed part is
// 300 + 72 = 372.
bool TechnikFilterzeile::einzeilig() const
{
    // The share fields each need their label and a few letters of their choice; the others
    // their given width.
    int noetig = 0;
    int felder = 0;
    for (const QWidget *feld : {static_cast<const QWidget *>(m_suche), static_cast<const QWidget *>(m_art),
                                static_cast<const QWidget *>(m_kategorie), static_cast<const QWidget *>(m_hinweis),
                                static_cast<const QWidget *>(m_stillgelegt)}) {
        noetig += feld->minimumSizeHint().width();
        ++felder;
    }
    // isHidden() asks for the field's own state; isVisible() would also be false while the window
    // is not shown yet.
    const int feste = m_netz->isHidden() ? 2 : 3; // the two dates and the network field when offered
    noetig += feste * datumBreite;
    felder += feste;
    noetig += (felder - 1) * luecke;
    return width() >= std::max(breitAb, noetig);
}

void TechnikFilterzeile::aendere(const MaterialFilter::Aenderung &aenderung)
{
    // Starts from the provider's current filter rather than from m_filter, so a change made since
    // the last zeigeFilter() is not lost.
    const MaterialFilter neu = m_container.read(materialFilterProvider).mit(aenderung);
    m_container.read(materialFilterProvider.notifier()).setze(neu);
}

void TechnikFilterzeile::zeigeFilter(const MaterialFilter &filter)
{
    // Stored first, because zeigeNetz() below reads m_filter.
    m_filter = filter;
    m_art->setzeWert(filter.art.value_or(QString()));
    // The value depends on the loaded categories as well, so zeigeKategorien() sets it again when
    // the list arrives.
    m_kategorie->setzeWert(katalog::kategorieWert(filter.kategorie, m_kategorien));
    m_hinweis->setzeWert(filter.hinweis.value_or(QString()));
    m_von->setzeWert(filter.von);
    m_bis->setzeWert(filter.bis);
    m_netz->setzeWert(jaNein(filter.imNetz));
    m_stillgelegt->findChild<Haken *>()->setzeAn(filter.stillgelegte);
    // The filter has a say in the network field's visibility, so it is worked out again with the
    // right known so far.
    zeigeNetz(m_netzSehen);
}

void TechnikFilterzeile::zeigeKategorien(const QList<Kategorie> &kategorien)
{
    m_kategorien = kategorien;
    m_kategorie->setzeOptionen(katalog::kategorieOptionen(kategorien));
    // New options need the choice set again, and the filter may have been shown before these
    // categories were there.
    m_kategorie->setzeWert(katalog::kategorieWert(m_filter.kategorie, m_kategorien));
}

void TechnikFilterzeile::zeigeNetz(bool netzSehen)
{
    m_netzSehen = netzSehen;
    // An active network filter keeps the field visible even without the right, so that it can be
    // seen and switched off.
    const bool zeigen = netzSehen || m_filter.imNetz;
    // isVisibleTo() answers as if the row itself were shown, so the comparison also holds in a
    // hidden window. Before the first layout the state is set in any case.
    if (zeigen != m_netz->isVisibleTo(this) || !m_geordnet)
        m_netz->setVisible(zeigen);
    // Showing or hiding the field changes the needed width by 150 + 12 = 162, so the layout can
    // switch without a resize.
    if (m_geordnet && einzeilig() != m_breit)
        ordne(einzeilig());
}

void TechnikFilterzeile::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // Rebuilds only when the answer changes, not at each step of a resize.
    if (einzeilig() != m_breit)
        ordne(einzeilig());
}

// Replaces the whole layout. m_breit remembers the form chosen, against which later calls compare.
void TechnikFilterzeile::ordne(bool breit)
{
    m_breit = breit;
    m_geordnet = true;
    // A widget takes a new layout only when it has none. Deleting the old one also deletes its
    // nested rows, but the fields remain children of this widget and are placed again below. On
    // the first call there is nothing to delete.
    delete layout();
    const auto nebeneinander = [](const QList<QWidget *> &felder) {
        auto *reihe = new QHBoxLayout;
        reihe->setSpacing(luecke);
        for (QWidget *feld : felder)
            reihe->addWidget(feld, 1, Qt::AlignBottom);
        return reihe;
    };
    // In one line the shares decide the widths, not what the fields would like.
    for (QWidget *feld : {static_cast<QWidget *>(m_suche), static_cast<QWidget *>(m_art), static_cast<QWidget *>(m_kategorie),
                          static_cast<QWidget *>(m_hinweis)})
        feld->setSizePolicy(breit ? QSizePolicy::Ignored : QSizePolicy::Preferred, QSizePolicy::Preferred);
    // With the Ignored policy the layout no longer heeds the fields' minimum widths, which is why
    // einzeilig() adds them up itself.
    if (breit) {
        auto *zeile = new QHBoxLayout(this);
        zeile->setContentsMargins(0, 0, 0, 0);
        zeile->setSpacing(luecke);
        // Shares of 3 : 2 : 2 : 2 of what the fixed fields leave: 900 pixels become 300 for the
        // search and 200 for each choice.
        zeile->addWidget(m_suche, 3, Qt::AlignBottom);
        for (QWidget *feld : {static_cast<QWidget *>(m_art), static_cast<QWidget *>(m_kategorie), static_cast<QWidget *>(m_hinweis)})
            zeile->addWidget(feld, 2, Qt::AlignBottom);
        for (QWidget *feld : {static_cast<QWidget *>(m_von), static_cast<QWidget *>(m_bis), static_cast<QWidget *>(m_netz)}) {
            feld->setFixedWidth(datumBreite);
            zeile->addWidget(feld, 0, Qt::AlignBottom);
        }
        zeile->addWidget(m_stillgelegt, 0, Qt::AlignBottom);
        return;
    }
    for (QWidget *feld : {static_cast<QWidget *>(m_von), static_cast<QWidget *>(m_bis), static_cast<QWidget *>(m_netz)}) {
        // Undoes setFixedWidth() from an earlier one-line layout; otherwise these fields would
        // stay at 150 and not share the line's width.
        feld->setMinimumWidth(0);
        feld->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    // A hidden network field takes no room in its line, so the two dates then get half of it each.
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(luecke);
    spalte->addWidget(m_suche);
    spalte->addLayout(nebeneinander({m_art, m_kategorie, m_hinweis}));
    // The period and the network choice share a line, so that the list keeps its room in a low
    // window too.
    spalte->addLayout(nebeneinander({m_von, m_bis, m_netz}));
    spalte->addWidget(m_stillgelegt, 0, Qt::AlignLeft);
}

} // namespace quorvel::material
