/*
 * Builds the project section of the dashboard: a heading, a filter and a table, or a single card
 * when the firm has no project yet. The constructor creates both bodies once; zeige() stores the
 * new data and shows one of the two, while waehle() stores the chosen group. Both end in
 * zeigeListe(), which filters the stored projects again and hands the result to the table's row
 * stack, with a key for each row that tells whether it can stay. The list thus depends on nothing
 * but m_projekte and m_filter. Clicks leave the section through m_wege.
 */
#include "uebersicht_projekte.h"

#include "core/format.h"
#include "core/ui/farben.h"
#include "core/ui/hinweis.h"
#include "core/ui/karte.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/kasten.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/segmentwahl.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/thema.h"
#include "core/ui/verweis.h"
#include "core/ui/zeilenstapel.h"
#include "features/auth/presentation/nurmitrecht.h"
#include "features/uebersicht/models/uebersicht.h"
#include "features/uebersicht/presentation/uebersicht_teile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::uebersicht {

namespace {

constexpr int projekteFilterAbstand = 10;
// Two lines of text: what a row is counted as until it is built and measured.
constexpr int projekteZeilenHoehe = 54;

// "P-1043 Stadtfest Kassel" over "Kunde · Ort".
QWidget *uebersichtProduktionZelle(const UebersichtProjekt &p)
{
    auto *w = new QWidget;
    auto *spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(0, 0, 8, 0);
    spalte->setSpacing(2);
    auto *oben = new QHBoxLayout;
    oben->setSpacing(0);
    TextStil fett = Schrift::text();
    fett.schrift.setBold(true);
    oben->addWidget(textLabel(p.number + u' ', fett));
    auto *name = textLabel(p.name, Schrift::text());
    // With an Ignored width the label's text no longer sets a minimum for the column, so a long
    // name gives way instead of pushing the other columns aside. The number before it keeps its
    // own width.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    oben->addWidget(name, 1);
    spalte->addLayout(oben);
    QString unten = p.kunde.isEmpty() ? QStringLiteral("kein Kunde") : p.kunde;
    // The dot belongs to the place and is dropped with it: a customer "Stadtwerke" with the place
    // "Kassel" reads "Stadtwerke · Kassel", without a place just "Stadtwerke", and without a
    // customer "kein Kunde · Kassel".
    if (!p.ort.isEmpty())
        unten += QStringLiteral(" · ") + p.ort;
    auto *zweite = textLabel(unten, Schrift::klein());
    zweite->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    spalte->addWidget(zweite);
    return w;
}

// Without a start the text is "offen", even when an end is set. Without an end the start stands in
// for it, so the formatter gets a range of one day.
QString uebersichtZeitraum(const UebersichtProjekt &p)
{
    if (p.von.isEmpty())
        return QStringLiteral("offen");
    return format::zeitraum(p.von, p.bis.isEmpty() ? p.von : p.bis);
}

// The key covers every field the row shows, and the group. A field newly shown in the row has to
// be added here too, or a change to it alone would leave the old row on screen. The open items are
// joined with U+001F, because zeilenSchluessel() puts U+001E between the parts and the two levels
// must not mix.
QString uebersichtZeilenSchluessel(const UebersichtProjekt &p)
{
    return zeilenSchluessel(QString::number(p.id), {p.number, p.name, p.kunde, p.status, p.gruppe, p.von, p.bis, p.ort,
                                                    QString::number(p.standProzent), p.standOffen.join(u'\x1f')});
}

QWidget *uebersichtLinks(QWidget *kind)
{
    auto *w = new QWidget;
    auto *zeile = new QHBoxLayout(w);
    zeile->setContentsMargins(0, 0, 0, 0);
    // The stretch behind the widget takes up the spare width of the cell, so the widget stays at
    // the left edge.
    zeile->addWidget(kind);
    zeile->addStretch(1);
    return w;
}

} // namespace

// The list is built on the first call and shared by the table and each row. Its order is also the
// order of the cells that zeigeListe() passes to setzeZellen(), so a new column needs a new cell
// at the same place. The last one has no title because it holds just the button.
const QList<Spalte> &Projekte::spalten()
{
    static const QList<Spalte> spalten = {
        {.titel = QStringLiteral("Produktion"), .flex = 4},
        {.titel = QStringLiteral("Zeitraum"), .breite = 150},
        {.titel = QStringLiteral("Status"), .breite = 130},
        {.titel = QStringLiteral("Vorbereitung"), .flex = 3},
        {.titel = QString(), .breite = 110, .rechts = true},
    };
    return spalten;
}

Projekte::Projekte(ProviderContainer &container, QWidget *parent) : QWidget(parent), m_wege(container)
{
    setObjectName(QStringLiteral("uebersicht-projekte"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    m_abschnitt = new Abschnitt(QStringLiteral("Projekte"), QStringLiteral("Alle Projekte ›"),
                                [this] { m_wege.geheZu(Bereich::projekte); });
    m_abschnitt->link()->setObjectName(QStringLiteral("uebersicht-alle-projekte"));
    spalte->addWidget(m_abschnitt);

    // A firm without any project: the way to the first one.
    auto *ohne = new QWidget;
    auto *ohneZeile = new QHBoxLayout(ohne);
    ohneZeile->setContentsMargins(0, 0, 0, 0);
    ohneZeile->setSpacing(0);
    auto *ohneText = textLabel(QStringLiteral("Noch kein Projekt angelegt. "), Schrift::text());
    ohneText->setObjectName(QStringLiteral("uebersicht-kein-projekt"));
    ohneZeile->addWidget(ohneText);
    auto *erstes = new TextKnopf(QStringLiteral("Das erste anlegen"), [this] { m_wege.zeigeProjektFormular(); });
    erstes->setObjectName(QStringLiteral("uebersicht-erstes-projekt"));
    // Only the button depends on the right; the sentence before it stands outside the wrapper.
    ohneZeile->addWidget(new NurMitRecht(QStringLiteral("projects.edit"), erstes));
    ohneZeile->addStretch(1);
    m_ohneProjekte = new Karte({.titel = QStringLiteral("Projekte"), .kind = ohne});
    m_ohneProjekte->setObjectName(QStringLiteral("uebersicht-ohne-projekte"));
    spalte->addWidget(m_ohneProjekte);

    m_mitProjekten = new QWidget;
    auto *mit = new QVBoxLayout(m_mitProjekten);
    mit->setContentsMargins(0, 0, 0, 0);
    mit->setSpacing(projekteFilterAbstand);
    // The first text of each pair is the value that zeigeListe() compares with a project's group,
    // so it has to match the data letter for letter; "alle" alone is handled apart. Passing
    // m_filter makes the control start on the same choice as the list.
    m_filterWahl = new SegmentWahl({{QStringLiteral("alle"), QStringLiteral("Alle")},
                                    {QStringLiteral("vorbereitung"), QStringLiteral("In Vorbereitung")},
                                    {QStringLiteral("laufend"), QStringLiteral("Unterwegs")},
                                    {QStringLiteral("fertig"), QStringLiteral("Abgeschlossen")}},
                                   m_filter, [this](const QString &wert) { waehle(wert); },
                                   QStringLiteral("uebersicht-filter"));
    m_filterWahl->setObjectName(QStringLiteral("uebersicht-filter"));
    m_filterWahl->setAccessibleName(QStringLiteral("Projekte zeigen"));
    mit->addWidget(m_filterWahl, 0, Qt::AlignLeft);

    m_kasten = new TabellenKasten(spalten(), QStringLiteral("Keine Projekte in dieser Ansicht."),
                                  QStringLiteral("uebersicht-projekte"));
    mit->addWidget(m_kasten);
    spalte->addWidget(m_mitProjekten);
}

void Projekte::zeige(const Uebersicht &uebersicht)
{
    m_projekte = uebersicht.projekte;
    // This looks at all projects, not at the filtered ones: with three projects and none of them
    // "laufend", the filter stays visible and the table's box shows its empty text instead.
    const bool ohne = m_projekte.isEmpty();
    m_ohneProjekte->setVisible(ohne);
    m_mitProjekten->setVisible(!ohne);
    zeigeListe();
}

void Projekte::waehle(const QString &filter)
{
    // The filter is stored first, since zeigeListe() reads the choice from m_filter and not from
    // the control.
    m_filter = filter;
    m_filterWahl->setzeGewaehlt(filter);
    zeigeListe();
}

void Projekte::zeigeListe()
{
    QList<UebersichtProjekt> gezeigt;
    // std::as_const keeps the loop from detaching the implicitly shared list, which could copy it
    // for nothing. The projects keep the order in which the data brought them.
    for (const UebersichtProjekt &p : std::as_const(m_projekte)) {
        if (m_filter == u"alle" || p.gruppe == m_filter)
            gezeigt.append(p);
    }
    m_kasten->zeigeLeer(gezeigt.isEmpty());

    // The callbacks take the id by value: p belongs to a list that ends with this function, while
    // the row may be clicked long after. The object name set here is what zeile() searches for.
    const auto fuelle = [this](TabellenZeile *zeile, const UebersichtProjekt &p) {
        zeile->setObjectName(QStringLiteral("uebersicht-projekt-%1").arg(p.id));
        zeile->setAccessibleName(p.number + u' ' + p.name);
        auto *oeffnen = new Knopf({.text = QStringLiteral("öffnen"), .onPressed = [this, id = p.id] { m_wege.oeffneProjekt(id); },
                                   .klein = true});
        oeffnen->setObjectName(QStringLiteral("uebersicht-projekt-oeffnen-%1").arg(p.id));
        oeffnen->setAccessibleName(QStringLiteral("%1 öffnen").arg(p.number));
        zeile->setzeZellen({uebersichtProduktionZelle(p), new Zelle({.text = uebersichtZeitraum(p), .klein = true}),
                            uebersichtLinks(new Marke(format::statusText(p.status))), new Stand(p),
                            rechtsbuendig(oeffnen)});
        zeile->setzeOnTap([this, id = p.id] { m_wege.oeffneProjekt(id); });
    };
    // A row is kept while its project reads the same and built anew when anything changed, so
    // that a tick with unchanged data touches no row.
    tabelle()->zeilen()->setzeDaten<UebersichtProjekt>(
        gezeigt, [](const UebersichtProjekt &p) { return uebersichtZeilenSchluessel(p); },
        [fuelle](const UebersichtProjekt &p) {
            auto *zeile = new TabellenZeile(spalten(), {});
            fuelle(zeile, p);
            return zeile;
        },
        {}, [](const UebersichtProjekt &) { return 0; }, projekteZeilenHoehe);
}

KartenTabelle *Projekte::tabelle() const
{
    return m_kasten->tabelle();
}

TabellenZeile *Projekte::zeile(qint64 projektId) const
{
    // Among the rows built for the current filter (rows it dropped may not be deleted yet).
    const QString schluessel = QStringLiteral("uebersicht-projekt-%1").arg(projektId);
    // A project that the filter leaves out, or whose row is not built yet, ends in nullptr, so
    // callers have to check the result.
    for (QWidget *w : tabelle()->zeilen()->gebauteZeilen()) {
        if (w->objectName() == schluessel)
            return qobject_cast<TabellenZeile *>(w);
    }
    return nullptr;
}

} // namespace quorvel::uebersicht
