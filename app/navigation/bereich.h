/*
 * Describes the sidebar's areas and the project page's tabs as two constant tables, each indexed
 * by the value of its enum. The lookup functions read a row directly without searching, which
 * works only while rows and enumerators stand in the same order; a static_assert per table checks
 * this at compile time. A new entry therefore needs an enumerator, a row at the same position and
 * a larger array size.
 */
#pragma once

#include <QString>
#include <QStringView>

#include <array>

namespace quorvel {

// The areas of the sidebar, in their order.
enum class Bereich {
    uebersicht,
    projekte,
    belege,
    auswertung,
    verfuegbarkeit,
    material,
    kategorien,
    dienstleistungen,
    verkaufsware,
    kunden,
    lieferanten,
    venues,
    freelancer,
    schaltplan,
    netz,
    finanzen,
    benutzer,
    vorlagen,
    briefkoepfe,
    einstellungen,
    protokoll,
};

// The views point at string literals, which live as long as the program, so rows can be copied and
// handed on freely.
struct BereichDaten
{
    Bereich bereich;
    QStringView schluessel; // the stable name in keys ("bereich-kunden")
    QStringView label;
    bool eingerueckt; // an indented sub-entry of the entry above
    bool verwaltung;  // listed in the administration group
    QStringView recht; // the right the area needs
};

// Every area in sidebar order with its label, placement and right.
inline constexpr std::array<BereichDaten, 21> bereiche{{
    {Bereich::uebersicht, u"uebersicht", u"Übersicht", false, false, u"dashboard.view"},
    {Bereich::projekte, u"projekte", u"Projekte", false, false, u"projects.view"},
    {Bereich::belege, u"belege", u"Dokumente", true, false, u"projects.view"},
    {Bereich::auswertung, u"auswertung", u"Auswertung", true, false, u"projects.view"},
    {Bereich::verfuegbarkeit, u"verfuegbarkeit", u"Verfügbarkeit", false, false, u"availability.view"},
    {Bereich::material, u"material", u"Technik", false, false, u"items.view"},
    {Bereich::kategorien, u"kategorien", u"Kategorien", true, false, u"items.view"},
    {Bereich::dienstleistungen, u"dienstleistungen", u"Dienstleistungen", false, false, u"items.view"},
    {Bereich::verkaufsware, u"verkaufsware", u"Verkaufsware", false, false, u"items.view"},
    {Bereich::kunden, u"kunden", u"Kunden", false, false, u"customers.view"},
    {Bereich::lieferanten, u"lieferanten", u"Lieferanten", false, false, u"lieferanten.view"},
    {Bereich::venues, u"venues", u"Venues", false, false, u"venues.view"},
    {Bereich::freelancer, u"freelancer", u"Freelancer", false, false, u"crew.view"},
    {Bereich::schaltplan, u"schaltplan", u"Schaltplan", false, false, u"schaltplan.view"},
    {Bereich::netz, u"netz", u"Netz", false, false, u"netz.view"},
    {Bereich::finanzen, u"finanzen", u"Finanzen", false, false, u"finance.view"},
    {Bereich::benutzer, u"benutzer", u"Benutzer", false, true, u"users.manage"},
    {Bereich::vorlagen, u"vorlagen", u"E-Mail-Vorlagen", false, true, u"documents.send"},
    {Bereich::briefkoepfe, u"briefkoepfe", u"Briefköpfe", false, true, u"settings.manage"},
    {Bereich::einstellungen, u"einstellungen", u"Einstellungen", false, true, u"settings.manage"},
    {Bereich::protokoll, u"protokoll", u"Protokoll", false, true, u"log.view"},
}};

// Row i must carry the enumerator with value i: projekte is 1, so it has to stand in row 1, and
// swapping it with belege stops the build. A size raised without a new row fails too, because the
// empty row holds the value 0. The loop covers only the rows, so an enumerator added at the end
// needs its row as well.
static_assert([] {
    for (size_t i = 0; i < bereiche.size(); ++i) {
        if (static_cast<size_t>(bereiche[i].bereich) != i)
            return false;
    }
    return true;
}(), "bereiche follows the order of Bereich");

// Expects a declared enumerator, since the index is not checked. The reference points into the
// constant table and stays valid.
constexpr const BereichDaten &bereichDaten(Bereich b)
{
    return bereiche[static_cast<size_t>(b)];
}

inline QString bereichLabel(Bereich b)
{
    return bereichDaten(b).label.toString();
}

inline QString bereichSchluessel(Bereich b)
{
    return bereichDaten(b).schluessel.toString();
}

// A right does not identify an area: projekte, belege and auswertung all need projects.view.
inline QString bereichRecht(Bereich b)
{
    return bereichDaten(b).recht.toString();
}

// The tabs of the project page, in their order.
enum class Reiter {
    positionen,
    zeitplan,
    venues,
    personal,
    belege,
    unterlagen,
    schaltplaene,
    postfach,
    nachberechnen,
    zoll,
};

// Unlike an area, a tab carries no right of its own here.
struct ReiterDaten
{
    Reiter reiter;
    QStringView schluessel; // as the traffic light's points name the tab
    QStringView label;
};

// The key and the label can differ: belege is shown as "Dokumente", as in the sidebar.
inline constexpr std::array<ReiterDaten, 10> reiterListe{{
    {Reiter::positionen, u"positionen", u"Positionen"},
    {Reiter::zeitplan, u"zeitplan", u"Zeitplan"},
    {Reiter::venues, u"venues", u"Venues"},
    {Reiter::personal, u"personal", u"Personal"},
    {Reiter::belege, u"belege", u"Dokumente"},
    {Reiter::unterlagen, u"unterlagen", u"Unterlagen/Dispo"},
    {Reiter::schaltplaene, u"schaltplaene", u"Schaltpläne"},
    {Reiter::postfach, u"postfach", u"Postfach"},
    {Reiter::nachberechnen, u"nachberechnen", u"Nachberechnen"},
    {Reiter::zoll, u"zoll", u"Zoll"},
}};

// The same check as for the areas: the last of the ten rows has index 9 and must be zoll.
static_assert([] {
    for (size_t i = 0; i < reiterListe.size(); ++i) {
        if (static_cast<size_t>(reiterListe[i].reiter) != i)
            return false;
    }
    return true;
}(), "reiterListe follows the order of Reiter");

// As with bereichDaten, the value of r is the row's index and must be a declared enumerator.
constexpr const ReiterDaten &reiterDaten(Reiter r)
{
    return reiterListe[static_cast<size_t>(r)];
}

inline QString reiterLabel(Reiter r)
{
    return reiterDaten(r).label.toString();
}

} // namespace quorvel
