/*
 * Fills two table cards of the dashboard: the equipment shortages and the crew's assignments. Both
 * work alike: zeige() leaves early when the list is the one already shown, otherwise it keeps a
 * copy, pairs each entry with its position and passes the pairs to the table's row stack, along
 * with one function for a row's key and one that builds the row. The column lists serve both the
 * table and its rows, so cells must follow their order. Clicks leave through m_wege, with ids
 * copied into the actions.
 */
#include "uebersicht_karten.h"

#include "core/format.h"
#include "core/ui/farben.h"
#include "core/ui/karte.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/thema.h"
#include "core/ui/verweis.h"
#include "core/ui/zeilenstapel.h"
#include "features/uebersicht/presentation/uebersicht_teile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::uebersicht {

namespace {

constexpr int engpaesseOben = 4;
constexpr int kritischEinzug = 12;
constexpr int crewUnten = 16;
// What a row is counted as until it is built and measured: one line, or two.
constexpr int engpassZeilenHoehe = 50;
constexpr int crewZeilenHoehe = 54;

// Wraps a cell to give it a left margin. The shortages need it where the left-aligned critical day
// follows the right-aligned "Fehlt", whose figures would otherwise sit close to the date.
QWidget *kartenEingerueckt(QWidget *kind, int links)
{
    auto *w = new QWidget;
    auto *zeile = new QHBoxLayout(w);
    zeile->setContentsMargins(links, 0, 0, 0);
    zeile->addWidget(kind);
    return w;
}

// One line or two: the second appears only when a trade is given, so that an empty label takes no
// height. Both labels ignore their preferred width, so a long text does not push the column wider.
QWidget *crewAufgabe(const Einsatzzeile &z)
{
    auto *w = new QWidget;
    // Fills its column, whatever the texts would like.
    w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(0, 0, 8, 0);
    spalte->setSpacing(2);
    auto *funktion = textLabel(z.funktion, Schrift::text());
    funktion->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    spalte->addWidget(funktion);
    if (!z.gewerk.isEmpty()) {
        auto *gewerk = textLabel(z.gewerk, Schrift::klein());
        gewerk->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        spalte->addWidget(gewerk);
    }
    return w;
}

// For an open place the name is not read; a red "unbesetzt" stands in its cell.
QWidget *crewName(const Einsatzzeile &z)
{
    if (z.offen) {
        auto *offen = textLabel(QStringLiteral("unbesetzt"), {thema::schrift(12, 600), farbe::c(rot)});
        offen->setObjectName(QStringLiteral("crew-unbesetzt"));
        return offen;
    }
    return new Zelle({.text = z.name, .fett = true, .einzeilig = true});
}

} // namespace

// Without a start the answer is "offen", even if an end is given. Without an end the start serves
// as both, so the period covers that single day.
QString crewWann(const Einsatzzeile &z)
{
    if (z.von.isEmpty())
        return QStringLiteral("offen");
    return format::zeitraum(z.von, z.bis.isEmpty() ? z.von : z.bis);
}

// ---- Engpaesse

const QList<Spalte> &Engpaesse::spalten()
{
    // Built once and handed out by reference, so the head and the rows share the same widths. The
    // fixed columns take 70 + 60 + 60 + 120 + 110 = 420 px, and article and project have equal
    // shares in the rest. The last column has no title, as it holds the button.
    static const QList<Spalte> spalten = {
        {.titel = QStringLiteral("Artikel"), .flex = 3},
        {.titel = QStringLiteral("Projekt"), .flex = 3},
        {.titel = QStringLiteral("Gebucht"), .breite = 70, .rechts = true},
        {.titel = QStringLiteral("Frei"), .breite = 60, .rechts = true},
        {.titel = QStringLiteral("Fehlt"), .breite = 60, .rechts = true},
        {.titel = QStringLiteral("Kritischer Tag"), .breite = 120},
        {.titel = QString(), .breite = 110, .rechts = true},
    };
    return spalten;
}

Engpaesse::Engpaesse(ProviderContainer &container, QWidget *parent) : QWidget(parent), m_wege(container)
{
    setObjectName(QStringLiteral("uebersicht-engpaesse"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, engpaesseOben, 0, 0);
    spalte->setSpacing(0);
    // Made before the card, which takes it as its content. The subtitle "0" stands only until
    // zeige() puts in the number of shortages.
    m_tabelle = new KartenTabelle(spalten());
    m_tabelle->setObjectName(QStringLiteral("uebersicht-engpaesse-tabelle"));
    m_karte = new Karte({.titel = QStringLiteral("Zu wenig Technik in den nächsten 14 Tagen"),
                         .untertitel = QStringLiteral("0"),
                         .ohneInnenabstand = true,
                         .kind = m_tabelle});
    m_karte->setObjectName(QStringLiteral("uebersicht-engpaesse-karte"));
    spalte->addWidget(m_karte);
}

void Engpaesse::zeige(const Uebersicht &u)
{
    // Has to come before the early return: the page hides this section at first, and an empty
    // first list equals the empty m_engpaesse. There is no text for an empty table here, the whole
    // section disappears instead.
    setVisible(!u.engpaesse.isEmpty());
    // Equal data alone is not enough to skip the work; the table must also hold as many rows as
    // the list has entries.
    if (u.engpaesse == m_engpaesse && m_tabelle->zeilen()->anzahl() == m_engpaesse.size())
        return;
    m_engpaesse = u.engpaesse;
    m_karte->setzeUntertitel(QString::number(m_engpaesse.size()));
    QList<std::pair<qsizetype, Engpass>> zeilen;
    // The position goes into the key and the object names, so two shortages with the same values
    // still differ. It also means that an entry which moves up or down gets another key.
    for (qsizetype i = 0; i < m_engpaesse.size(); ++i)
        zeilen.append({i, m_engpaesse.at(i)});
    using Eintrag = std::pair<qsizetype, Engpass>;
    m_tabelle->zeilen()->setzeDaten<Eintrag>(
        zeilen,
        [](const Eintrag &e) {
            const Engpass &p = e.second;
            // Covers the position and all fields the row below shows or uses in its actions. A
            // field added to the row belongs here too, so that a change in it changes the key.
            return zeilenSchluessel(QString::number(e.first), {QString::number(p.itemId), p.name, p.project, QString::number(p.projectId),
                                                     QString::number(p.needed), QString::number(p.free),
                                                     QString::number(p.kurz), p.worstDay});
        },
        [this](const Eintrag &e) {
            // p refers into the entry, which need not outlive the building of the row, so both
            // actions copy the id they need.
            const Engpass &p = e.second;
            auto *artikel = new Zelle({.text = p.name, .einzeilig = true,
                                       .onTap = [this, id = p.itemId] { m_wege.zeigeArtikel(id); }});
            artikel->setObjectName(QStringLiteral("uebersicht-engpass-artikel-%1").arg(e.first));
            auto *projekt = new Knopf({.text = QStringLiteral("Projekt"),
                                       .onPressed = [this, id = p.projectId] { m_wege.oeffneProjekt(id); },
                                       .klein = true});
            projekt->setObjectName(QStringLiteral("uebersicht-engpass-projekt-%1").arg(e.first));
            // The visible text is the same in each row; the project's name tells the buttons apart
            // for a screen reader.
            projekt->setAccessibleName(QStringLiteral("Projekt ") + p.project);
            // Seven cells for the seven columns of spalten(), in the same order. The row has no
            // action of its own: the article's name and the button lead to different places.
            auto *zeile = new TabellenZeile(
                spalten(),
                {artikel, new Zelle({.text = p.project, .klein = true, .einzeilig = true}),
                 new Zelle({.zahl = true, .text = QString::number(p.needed), .rechts = true}),
                 new Zelle({.zahl = true, .text = QString::number(p.free), .rechts = true}),
                 new Zelle({.zahl = true, .text = QString::number(p.kurz), .fett = true, .rechts = true,
                            .farbe = farbe::c(rot)}),
                 kartenEingerueckt(new Zelle({.text = format::datum(p.worstDay), .klein = true}), kritischEinzug),
                 rechtsbuendig(projekt)});
            zeile->setObjectName(QStringLiteral("uebersicht-engpass-%1").arg(e.first));
            return zeile;
        },
        {}, [](const Eintrag &) { return 0; }, engpassZeilenHoehe);
}

TabellenZeile *Engpaesse::zeile(int i) const
{
    // The cast gives null when the stack returns null or some other widget for i, so callers have
    // to check the result.
    return qobject_cast<TabellenZeile *>(m_tabelle->zeilen()->zeile(i));
}

// ---- Crew

const QList<Spalte> &Crew::spalten()
{
    static const QList<Spalte> spalten = {
        {.titel = QStringLiteral("Name"), .flex = 3},
        {.titel = QStringLiteral("Aufgabe"), .flex = 3},
        {.titel = QStringLiteral("Projekt"), .flex = 3},
        {.titel = QStringLiteral("Wann"), .breite = 120},
    };
    return spalten;
}

Crew::Crew(ProviderContainer &container, QWidget *parent) : QWidget(parent), m_wege(container)
{
    setObjectName(QStringLiteral("uebersicht-crew"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, crewUnten);
    spalte->setSpacing(0);
    m_abschnitt = new Abschnitt(QStringLiteral("Wer im Einsatz ist"), QStringLiteral("Freelancer ›"),
                                [this] { m_wege.geheZu(Bereich::freelancer); });
    m_abschnitt->link()->setObjectName(QStringLiteral("uebersicht-freelancer"));
    spalte->addWidget(m_abschnitt);

    m_kasten = new TabellenKasten(spalten(), QStringLiteral("In den nächsten drei Wochen ist niemand eingeplant."),
                                  QStringLiteral("uebersicht-crew"));
    spalte->addWidget(m_kasten);
}

KartenTabelle *Crew::tabelle() const
{
    return m_kasten->tabelle();
}

void Crew::zeige(const Uebersicht &u)
{
    // An empty first list equals the empty m_crew. Without m_gezeigt the call would end here and
    // zeigeLeer() would not run for it.
    if (m_gezeigt && u.crew == m_crew)
        return;
    m_gezeigt = true;
    m_crew = u.crew;
    m_kasten->zeigeLeer(m_crew.isEmpty());
    using Eintrag = std::pair<qsizetype, Einsatzzeile>;
    QList<Eintrag> zeilen;
    for (qsizetype i = 0; i < m_crew.size(); ++i)
        zeilen.append({i, m_crew.at(i)});
    // Also called with an empty list, so that the stack's data matches m_crew when the last
    // assignment goes.
    tabelle()->zeilen()->setzeDaten<Eintrag>(
        zeilen,
        [](const Eintrag &e) {
            const Einsatzzeile &z = e.second;
            // Holds the position and the fields used by the row, among them offen as "1" or an
            // empty string, since it decides between name and "unbesetzt".
            return zeilenSchluessel(QString::number(e.first), {z.name, z.offen ? QStringLiteral("1") : QString(), z.funktion, z.gewerk,
                                                     z.projekt, QString::number(z.pid), z.von, z.bis});
        },
        [this](const Eintrag &e) {
            const Einsatzzeile &z = e.second;
            // Unlike a shortage, the row as a whole is clickable and opens the project, so the
            // cells need no actions.
            auto *zeile = new TabellenZeile(spalten(),
                                            {crewName(z), crewAufgabe(z),
                                             new Zelle({.text = z.projekt, .klein = true, .einzeilig = true}),
                                             new Zelle({.text = crewWann(z), .klein = true})},
                                            [this, pid = z.pid] { m_wege.oeffneProjekt(pid); });
            zeile->setObjectName(QStringLiteral("uebersicht-crew-%1").arg(e.first));
            // Names the row as one link. An open place begins with "unbesetzt", as its cell does,
            // followed by the task and the project.
            zeile->setAccessibleName((z.offen ? QStringLiteral("unbesetzt") : z.name) + QStringLiteral(", ") + z.funktion
                                     + QStringLiteral(", ") + z.projekt);
            return zeile;
        },
        {}, [](const Eintrag &) { return 0; }, crewZeilenHoehe);
}

TabellenZeile *Crew::zeile(int i) const
{
    // As with the shortages, null when there is no TabellenZeile for i.
    return qobject_cast<TabellenZeile *>(tabelle()->zeilen()->zeile(i));
}

} // namespace quorvel::uebersicht
