/*
 * Shows the documents as a table under two filter fields and keeps both in step with their
 * providers. A choice in a field writes a new BelegFilter to belegFilterProvider, and BelegeInhalt
 * watches that provider as well as belegListeProvider to refresh the fields. Each list value goes
 * to a BelegTabelle, which is reused from one value to the next and gives its row stack a source
 * that builds cells through belegZellen on demand. From a row the user reaches the document, its
 * project or its PDF.
 */
#include "belege_inhalt.h"

#include "core/format.h"
#include "core/providers/beobachten.h"
#include "core/ui/asyncview.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/hinweis.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/kinder.h"
#include "core/ui/listenkoerper.h"
#include "core/ui/schrift.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/zeilenstapel.h"
#include "features/belege/presentation/beleg_providers.h"
#include "features/belege/presentation/beleg_teile.h"
#include "features/projekte/presentation/projekt_oeffnen.h"
#include "navigation/navigationcontroller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QStringList>
#include <QVBoxLayout>

#include <vector>

namespace quorvel {

namespace {

// In a window too narrow for nine columns side by side, the kind stands under the number, the
// project under the customer and the gross amount under the net one.
const QList<Spalte> &belegSpalten()
{
    // The order must match the cells that belegZellen returns, nine of each. The last column has
    // no title and holds the PDF button.
    static const QList<Spalte> spalten{
        {.titel = QStringLiteral("Nummer"), .breite = 120},
        {.titel = QStringLiteral("Art"), .breite = 130, .darunter = true},
        {.titel = QStringLiteral("Kunde"), .flex = 2},
        {.titel = QStringLiteral("Projekt"), .flex = 3, .darunter = true},
        {.titel = QStringLiteral("Datum"), .breite = 90},
        {.titel = QStringLiteral("Netto"), .breite = 105, .rechts = true, .abstand = 10},
        {.titel = QStringLiteral("Brutto"), .breite = 105, .rechts = true, .abstand = 10, .darunter = true},
        {.titel = QStringLiteral("Status"), .breite = 95},
        {.breite = 64, .rechts = true},
    };
    return spalten;
}

// Builds the cells of one row. `scope` and `pdf` belong to the table and its owner, and the cells
// keep using them after this call, so both must outlive the row.
QList<QWidget *> belegZellen(const BelegZeile &b, ProviderContainer &container, TaskScope *scope, Laeufe &pdf)
{
    ProviderContainer *c = &container;
    const qint64 projektId = b.projectId;
    // Number and name are joined by a space only when both exist: "12" and "Umbau" give "12
    // Umbau", a name alone gives "Umbau". If nothing results, the cell shows "–".
    QString projekt = b.projectNumber.value_or(QString());
    if (b.projectName)
        projekt += (projekt.isEmpty() ? QString() : QStringLiteral(" ")) + *b.projectName;
    // The cell gets a tap action only with a text to show and a positive project id; otherwise the
    // function stays empty.
    QWidget *projektZelle = new Zelle({.text = projekt.isEmpty() ? QStringLiteral("–") : projekt,
                                       .klein = true,
                                       .onTap = projekt.isEmpty() || projektId <= 0
                                           ? std::function<void()>()
                                           : [c, scope, projektId] {
                                                 // Opening a project is a coroutine, so it runs in
                                                 // the table's scope and not in one tied to this
                                                 // cell. The id is captured by value because `b` may
                                                 // be gone when the tap comes.
                                                 scope->starte([c, projektId] {
                                                     return projekt_oeffnen::oeffneProjektMitKarte(*c, projektId);
                                                 });
                                             }});
    projektZelle->setObjectName(QStringLiteral("beleg-projekt-%1").arg(b.id));
    // One cell for each entry of belegSpalten(), in that order. A missing customer reads "–", a
    // missing net amount is formatted as 0.
    return {
        belege::nummerMitVermerk(b.id, b.number, b.vermerk, farbe::c(farbe::text)),
        new Zelle({.text = b.typeLabel, .klein = true}),
        new Zelle({.text = b.company.value_or(QStringLiteral("–")), .klein = true}),
        projektZelle,
        new Zelle({.text = format::datum(b.docDate), .klein = true}),
        new Zelle({.zahl = true, .text = format::euro(b.totalNet.value_or(0)), .rechts = true}),
        new Zelle({.zahl = true, .text = format::euro(b.totalGross), .fett = true, .rechts = true}),
        new belege::StatusMarke(b.status, QString(), true),
        new belege::PdfKnopf(b.id, beleg::belegDateiname(b.type, b.number), pdf, nullptr, container),
    };
}

// The table of the area, or its empty state. Rows are kept by the document's id and built as
// they come into view; a tick refills only the rows whose document changed.
class BelegTabelle final : public QWidget
{
public:
    // Both pages are built once and stay in the stack; zeige only switches between them. Container
    // and PDF runs are held by reference and must outlive the table.
    BelegTabelle(ProviderContainer &container, Laeufe &pdf) : m_container(container), m_pdf(pdf)
    {
        m_seiten = new QStackedLayout(this);
        m_leer = new QWidget;
        auto *leerSpalte = new QVBoxLayout(m_leer);
        leerSpalte->setContentsMargins(20, 8, 20, 0);
        auto *leer = new LeerHinweis(QStringLiteral("Noch keine Dokumente. Dokumente entstehen im Projekt."));
        leer->setObjectName(QStringLiteral("belege-leer"));
        leerSpalte->addWidget(leer);
        leerSpalte->addStretch(1);
        m_seiten->addWidget(m_leer);
        m_stapel = new ZeilenStapel;
        // Head and rows get the same column list, so that they line up.
        m_bereich = new TabellenBereich(belegSpalten(), {new TabellenKopf(belegSpalten()), m_stapel});
        m_bereich->setObjectName(QStringLiteral("belege-tabelle"));
        m_seiten->addWidget(m_bereich);
    }

    // Can be called again with each new list. The source is replaced for an empty list too, so no
    // rows of the previous one remain behind the empty page.
    void zeige(const BelegListe &liste)
    {
        m_seiten->setCurrentWidget(liste.belege.isEmpty() ? m_leer : static_cast<QWidget *>(m_bereich));
        // The closures below run after this call has returned, so they capture these pointers by
        // value instead of referring to locals.
        ProviderContainer *c = &m_container;
        TaskScope *scope = &m_scope;
        Laeufe *pdf = &m_pdf;
        // One height class per row, in list order: 1 with a non-empty note, 0 without. Three
        // documents of which the second has a note give 0, 1, 0.
        std::vector<int> klassen;
        klassen.reserve(liste.belege.size());
        for (const BelegZeile &b : liste.belege)
            klassen.push_back(b.vermerk && !b.vermerk->isEmpty() ? 1 : 0);
        ZeilenStapel::Quelle quelle = zeilenQuelle<BelegZeile>(
            liste.belege, QStringLiteral("beleg-zeile-"), belegSpalten(), [](const BelegZeile &b) { return b.id; },
            [c, scope, pdf](const BelegZeile &b) {
                // Only the id is captured for the click, which keeps the closure independent of
                // the lifetime of `b`.
                const qint64 id = b.id;
                return ZeilenInhalt{belegZellen(b, *c, scope, *pdf),
                                    [c, id] { c->read(navigationProvider.notifier()).zeigeBeleg(id); }, false,
                                    b.typeLabel + u' ' + b.number};
            });
        // The vector moves into the closure because the source outlives this call. It is indexed
        // without a check, so it needs exactly one entry per row of the list.
        quelle.hoehenKlasse = [klassen = std::move(klassen)](int i) { return klassen[size_t(i)]; };
        m_stapel->setzeQuelle(std::move(quelle));
    }

private:
    ProviderContainer &m_container;
    Laeufe &m_pdf;
    TaskScope m_scope{QStringLiteral("Projekt öffnen")};
    QStackedLayout *m_seiten;
    QWidget *m_leer;
    TabellenBereich *m_bereich;
    ZeilenStapel *m_stapel;
};

// "alle" always comes first, so the field has an option even before the server's kinds are known.
// Two kinds give three options.
QList<AuswahlOption> artOptionen(const QList<Belegart> &arten)
{
    QList<AuswahlOption> optionen{{QString(), QStringLiteral("alle")}};
    for (const Belegart &a : arten)
        optionen.append({a.wert, a.text});
    return optionen;
}

// Unlike a kind, a status has no separate label: the same string is value and text.
QList<AuswahlOption> statusOptionen(const QStringList &status)
{
    QList<AuswahlOption> optionen{{QString(), QStringLiteral("alle")}};
    for (const QString &s : status)
        optionen.append({s, s});
    return optionen;
}

} // namespace

BelegeInhalt::BelegeInhalt(QWidget *parent, ProviderContainer &container) : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("belege-inhalt"));
    // Must be set before the table is built, since the builder below dereferences it.
    m_pdf = belege::pdfLaeufe(this);
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);

    auto *kopf = new QVBoxLayout;
    kopf->setContentsMargins(20, 16, 20, 12);
    kopf->setSpacing(12);
    kopf->addWidget(textLabel(QStringLiteral("Dokumente"), Schrift::titelGross()));
    m_filter = new QHBoxLayout;
    m_filter->setSpacing(12);
    // The stretch goes in first; zeigeFilter later inserts the fields at 0 and 1, to the left of
    // it.
    m_filter->addStretch(1);
    kopf->addLayout(m_filter);
    spalte->addLayout(kopf);

    auto *ansicht = new AsyncView<BelegListe>(
        [this](const BelegListe &liste, QWidget *bisher) -> QWidget * {
            // Reusing the previous widget keeps the table and its row stack across reloads. The
            // cast holds because this builder returns nothing but a BelegTabelle.
            auto *tabelle = bisher ? static_cast<BelegTabelle *>(bisher) : new BelegTabelle(m_container, *m_pdf);
            tabelle->zeige(liste);
            return tabelle;
        },
        QStringLiteral("Die Dokumente konnten nicht geladen werden."),
        [this] { m_container.invalidate(belegListeProvider); }, true);
    ansicht->beobachte(belegListeProvider, m_container);
    spalte->addWidget(ansicht, 1);

    // Creates the fields at once, before a list has arrived.
    zeigeFilter(nullptr);
    beobachte(this, belegListeProvider, [this](const AsyncValue<BelegListe> &wert) {
        // While there is no value, the fields keep the options they have.
        if (const BelegListe *liste = wert.valueOrNull())
            zeigeFilter(liste);
    }, m_container);
    beobachte(this, belegFilterProvider, [this](const BelegFilter &) {
        // A named copy is needed: valueOrNull returns a pointer, which must stay valid during
        // zeigeFilter.
        const AsyncValue<BelegListe> liste = m_container.read(belegListeProvider);
        zeigeFilter(liste.valueOrNull());
    }, m_container);
}

// The first call creates both fields, later calls only refresh their options and selection. A null
// `liste` stands for a list parsed from an empty JSON object.
void BelegeInhalt::zeigeFilter(const BelegListe *liste)
{
    // Declared outside the conditional so that the reference `l` stays valid to the end of the
    // method.
    const BelegListe vorgabe = BelegListe::fromJson(JsonWert::objekt());
    const BelegListe &l = liste ? *liste : vorgabe;
    const BelegFilter filter = m_container.read(belegFilterProvider);
    const auto setze = [this](BelegFilter neu) { m_container.read(belegFilterProvider.notifier()).setze(std::move(neu)); };
    // m_art also tells for both fields whether they exist, because m_status is created in the same
    // branch.
    if (!m_art) {
        m_art = auswahlMitBreite(QStringLiteral("Dokumentart"), filter.art, artOptionen(l.arten), [this, setze](const QString &art) {
            // The filter is read again at the moment of the choice. A copy captured at creation
            // would bring back old values: after choosing a kind, choosing a status would undo the
            // kind.
            BelegFilter neu = m_container.read(belegFilterProvider);
            neu.art = art;
            setze(neu);
        });
        m_art->setObjectName(QStringLiteral("belege-filter-art"));
        m_filter->insertWidget(0, m_art);
        m_status = auswahlMitBreite(QStringLiteral("Status"), filter.status, statusOptionen(l.statusFilter),
                                    [this, setze](const QString &status) {
                                        BelegFilter neu = m_container.read(belegFilterProvider);
                                        neu.status = status;
                                        setze(neu);
                                    });
        m_status->setObjectName(QStringLiteral("belege-filter-status"));
        m_filter->insertWidget(1, m_status);
        return;
    }
    // Options and selection are set together, so the selection is applied against the new options.
    m_art->setzeOptionenUndWert(artOptionen(l.arten), filter.art);
    m_status->setzeOptionenUndWert(statusOptionen(l.statusFilter), filter.status);
}

} // namespace quorvel
