/*
 * Shows a log as an area filter, a record count and a paged table, all driven by two providers.
 * The filter and the paging buttons only write the chosen area and page number to
 * protokollWahlProvider; neither touches the table itself. Loaded pages arrive through
 * protokollProvider, whose value goes to the count label and to the AsyncView, and the view's
 * builder hands the page to ProtokollTabelle::zeige. That table remembers the number of the page
 * it last received, and paging counts on from there.
 */
#include "protokoll_inhalt.h"

#include "uebersicht_providers.h"

#include "core/format.h"
#include "core/providers/beobachten.h"
#include "core/ui/asyncview.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/hinweis.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/zeilenstapel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int protokollBereichBreite = 260;
constexpr int protokollZeilenHoehe = 40;

// The first part of an option is what the filter writes into the selection, the second is the
// label on screen. The list is built on the first call and shared afterwards.
const QList<AuswahlOption> &protokollBereiche()
{
    static const QList<AuswahlOption> bereiche{
        {QString(), QStringLiteral("alle")},
        {QStringLiteral("user"), QStringLiteral("Benutzer")},
        {QStringLiteral("item"), QStringLiteral("Technik")},
        {QStringLiteral("category"), QStringLiteral("Kategorien")},
        {QStringLiteral("customer"), QStringLiteral("Kunden")},
        {QStringLiteral("project"), QStringLiteral("Projekte")},
        {QStringLiteral("document"), QStringLiteral("Dokumente")},
        {QStringLiteral("settings"), QStringLiteral("Einstellungen")},
    };
    return bereiche;
}

// The header, the table area and every row are built from this one list, which keeps their columns
// aligned. protokollZellen returns its cells in the same order, so a column added, removed or
// moved here needs the same change there.
const QList<Spalte> &protokollSpalten()
{
    static const QList<Spalte> spalten{
        {.titel = QStringLiteral("Zeitpunkt"), .breite = 150},
        {.titel = QStringLiteral("Benutzer"), .flex = 2},
        {.titel = QStringLiteral("Bereich"), .flex = 2},
        {.titel = QStringLiteral("Aktion"), .flex = 2},
        {.titel = QStringLiteral("Einzelheiten"), .flex = 5},
        {.titel = QStringLiteral("IP"), .breite = 120},
    };
    return spalten;
}

// "Aktion" and "IP": small, monospaced, figures of equal width.
QWidget *protokollMono(const QString &text)
{
    // Only the size comes from the small style; font and colour stay those of the number style.
    // The small font must be sized in points, because pointSizeF returns -1 for a font sized in
    // pixels.
    TextStil stil = Schrift::nummer(farbe::c(farbe::textSekundaer));
    stil.schrift.setPointSizeF(Schrift::klein().schrift.pointSizeF());
    QLabel *label = textLabel(text, stil);
    label->setWordWrap(true);
    return label;
}

// Six cells for the six columns of protokollSpalten, in that order. An empty user name becomes a
// dash, while empty details or an empty IP are passed on as they are.
QList<QWidget *> protokollZellen(const Protokolleintrag &e)
{
    return {new Zelle({.text = e.zeitpunktText(), .klein = true}),
            new Zelle({.text = e.userName.isEmpty() ? QStringLiteral("–") : e.userName, .klein = true}),
            new Zelle({.text = e.bereichText(), .klein = true}),
            protokollMono(e.action),
            new Zelle({.text = e.details, .klein = true}),
            protokollMono(e.ip)};
}

// The body once a page is there: the table with the paging line, or the empty text.
class ProtokollTabelle final : public QWidget
{
public:
    explicit ProtokollTabelle(ProviderContainer &container) : m_container(container)
    {
        setObjectName(QStringLiteral("protokoll-tabelle"));
        // Both bodies are built once and zeige switches between them. The empty text is added
        // first, so it is the current one until zeige runs.
        m_seiten = new QStackedLayout(this);
        m_leer = new QWidget;
        auto *leerSpalte = new QVBoxLayout(m_leer);
        leerSpalte->setContentsMargins(0, 0, 0, 0);
        auto *leer = new LeerHinweis(QStringLiteral("Keine Einträge."));
        leer->setObjectName(QStringLiteral("protokoll-leer"));
        leerSpalte->addWidget(leer);
        leerSpalte->addStretch(1);
        m_seiten->addWidget(m_leer);

        m_stapel = new ZeilenStapel;
        m_blaettern = new QWidget;
        m_blaettern->setObjectName(QStringLiteral("protokoll-blaettern"));
        auto *zeile = new QHBoxLayout(m_blaettern);
        zeile->setContentsMargins(0, 12, 0, 12);
        zeile->setSpacing(12);
        zeile->addStretch(1);
        // The buttons pass just a direction: newer records lie on lower page numbers, hence -1
        // here and 1 for "älter".
        m_neuer = new TextKnopf(QStringLiteral("neuer"), [this] { blaettere(-1); });
        m_neuer->setObjectName(QStringLiteral("protokoll-neuer"));
        zeile->addWidget(m_neuer);
        m_seite = textLabel(QString(), Schrift::klein());
        m_seite->setObjectName(QStringLiteral("protokoll-seite"));
        zeile->addWidget(m_seite);
        m_aelter = new TextKnopf(QStringLiteral("älter"), [this] { blaettere(1); });
        m_aelter->setObjectName(QStringLiteral("protokoll-aelter"));
        zeile->addWidget(m_aelter);
        zeile->addStretch(1);
        m_bereich = new TabellenBereich(protokollSpalten(), {new TabellenKopf(protokollSpalten()), m_stapel, m_blaettern});
        m_seiten->addWidget(m_bereich);
    }

    // Can be called again on the same widget for each new page; it swaps the contents and rebuilds
    // nothing around them.
    void zeige(const Protokollseite &seite)
    {
        // Stored ahead of the check for an empty page, so that blaettere counts from the page
        // delivered last in either case.
        m_page = seite.page;
        if (seite.rows.isEmpty()) {
            m_seiten->setCurrentWidget(m_leer);
            // Takes the rows of the previous page out of the hidden table. There is no record to
            // key or build, so both functions can be empty.
            m_stapel->setzeDaten<Protokolleintrag>({}, {}, {});
            return;
        }
        m_seiten->setCurrentWidget(m_bereich);
        // Rows are kept by their place on the page and what they show.
        QList<std::pair<int, Protokolleintrag>> zeilen;
        // The size before the append is the record's place on the page: 0 for the first, 1 for the
        // second.
        for (const Protokolleintrag &e : seite.rows)
            zeilen.append({int(zeilen.size()), e});
        m_stapel->setzeDaten<std::pair<int, Protokolleintrag>>(
            zeilen,
            [page = seite.page](const std::pair<int, Protokolleintrag> &z) {
                // The key joins page, place and contents, so two records with equal contents on
                // one page still differ by their place. The separator keeps neighbouring fields
                // apart: "ab" and "c" would otherwise give the same key as "a" and "bc".
                const Protokolleintrag &e = z.second;
                return QStringList{QString::number(page), QString::number(z.first), e.createdAt, e.userName, e.entity,
                                   QString::number(e.entityId), e.action, e.details, e.ip}
                    .join(u'\x1f');
            },
            [](const std::pair<int, Protokolleintrag> &z) -> QWidget * {
                return new TabellenZeile(protokollSpalten(), protokollZellen(z.second));
            },
            {}, {}, protokollZeilenHoehe);
        // On page 1 of 3 only "älter" shows, on page 2 both buttons, on page 3 only "neuer". With
        // a single page the whole line is hidden.
        m_blaettern->setVisible(seite.pages > 1);
        m_neuer->setVisible(seite.page > 1);
        m_aelter->setVisible(seite.page < seite.pages);
        m_seite->setText(QStringLiteral("Seite %1 von %2").arg(seite.page).arg(seite.pages));
    }

private:
    // Keeps the area of the current selection but counts from m_page, the page on screen. Two
    // calls before the next zeige therefore ask for the same page: from 2, both ask for 3. No
    // range is checked here; zeige hides the button that would lead below 1 or past the last page.
    void blaettere(int richtung)
    {
        auto &wahl = m_container.read(protokollWahlProvider.notifier());
        wahl.setze({wahl.state().bereich, m_page + richtung});
    }

    // Held by reference, so the container has to outlive the table.
    ProviderContainer &m_container;
    QStackedLayout *m_seiten;
    QWidget *m_leer;
    TabellenBereich *m_bereich;
    ZeilenStapel *m_stapel;
    QWidget *m_blaettern;
    TextKnopf *m_neuer;
    QLabel *m_seite;
    TextKnopf *m_aelter;
    qint64 m_page = 1;
};

} // namespace

ProtokollInhalt::ProtokollInhalt(QWidget *parent, ProviderContainer &container) : QWidget(parent)
{
    setObjectName(QStringLiteral("protokoll-inhalt"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(20, 16, 20, 0);
    spalte->setSpacing(12);

    auto *kopf = new QHBoxLayout;
    kopf->setSpacing(12);
    // Starts with the area the provider already holds, so filter and table agree from the
    // beginning. The lambdas below capture the container by reference, and it must outlive this
    // widget.
    auto *bereich = new AuswahlFeld({.label = QStringLiteral("Bereich"),
                                     .wert = container.read(protokollWahlProvider).bereich,
                                     .optionen = protokollBereiche(),
                                     .onChanged = [&container](const QString &wert) {
                                         // A new area starts again at page 1, since the old page
                                         // number may not exist among the records of that area.
                                         container.read(protokollWahlProvider.notifier()).setze({wert, 1});
                                     }});
    bereich->setObjectName(QStringLiteral("protokoll-bereich"));
    bereich->setFixedWidth(protokollBereichBreite);
    kopf->addWidget(bereich, 0, Qt::AlignBottom);
    kopf->addStretch(1);
    auto *anzahl = textLabel(QString(), Schrift::klein());
    anzahl->setObjectName(QStringLiteral("protokoll-anzahl"));
    // Hidden until the first value brings a total, so no empty label shows before that.
    anzahl->hide();
    kopf->addWidget(anzahl, 0, Qt::AlignBottom);
    spalte->addLayout(kopf);

    auto *ansicht = new AsyncView<Protokollseite>(
        [&container](const Protokollseite &seite, QWidget *bisher) -> QWidget * {
            // The cast relies on this builder returning nothing but a ProtokollTabelle. When there
            // is no earlier widget a new table is made; otherwise the same one is filled again.
            auto *tabelle = static_cast<ProtokollTabelle *>(bisher);
            if (!tabelle)
                tabelle = new ProtokollTabelle(container);
            tabelle->zeige(seite);
            return tabelle;
        },
        QStringLiteral("Das Protokoll konnte nicht geladen werden."), [&container] { container.invalidate(protokollProvider); },
        true);
    ansicht->setObjectName(QStringLiteral("protokoll-ansicht"));
    spalte->addWidget(ansicht, 1);

    // Brings the filter into line when the selection is changed from elsewhere.
    beobachte(this, protokollWahlProvider, [bereich](const ProtokollWahl &wahl) { bereich->setzeWert(wahl.bereich); }, container);
    beobachte(this, protokollProvider, [ansicht, anzahl](const AsyncValue<Protokollseite> &wert) {
        // The count stays while the next page loads.
        if (wert.hasValue()) {
            anzahl->setText(format::anzahl(wert.value().total, u"Eintrag", u"Einträge"));
            anzahl->show();
        }
        // Passed on in every state, not just with a value, so that the view can also show loading
        // and errors.
        ansicht->setzeWert(wert);
    }, container);
}

} // namespace quorvel
