#pragma once

#include "venuetest.h"

#include "support/widgets.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace quorvel::test {

inline const QByteArray projektVenueNutzer =
    R"({"id":1,"name":"Vera","role":"dispo","rechte":["projects.view","projects.edit","venues.view","venues.edit"]})";

// The venues of project 7: the main place «Stadthalle» (501, venue 11), «Festzelt» (502, venue
// 12, on the dispatch sheet) and «Reithalle» (503, venue 13, hidden, its copy older than the
// venue), a phase at 502 and a milestone following the main place.
inline const QByteArray zweiOrteJson = R"({"projekt_id":7,"venues":[
 {"id":501,"venue_id":11,"hauptort":true,"in_dispo":false,"kopie":{"name":"Stadthalle","street":"Hauptstr. 1","zip":"34117","city":"Kassel","country":"DE","phone":"0561 100","access_info":"Tor 2"},"kopiert_am":"2024-05-03T10:00:00","venue_status":"aktiv"},
 {"id":502,"venue_id":12,"hauptort":false,"in_dispo":true,"kopie":{"name":"Festzelt","street":"Auestr. 9","zip":"1010","city":"Wien","country":"AT"},"venue_status":"aktiv"},
 {"id":503,"venue_id":13,"hauptort":false,"in_dispo":false,"kopie":{"name":"Reithalle","city":"Kassel"},"kopiert_am":"",
  "unterschiede":[{"feld":"street","kopie":"","venue":"Am Ring 3"},{"feld":"tor","kopie":"Nord","venue":"Süd"},{"feld":"city","kopie":"Kassel","venue":"Baunatal","bezeichnung":"Stadt"}],
  "venue_status":"aktiv"}],
 "zoll_id":0,"mail_id":502,
 "eintraege":[{"typ":"phase","id":71,"name":"Aufbau","von":"2026-06-02","bis":"2026-06-03","venue_id":502},
              {"typ":"meilenstein","id":73,"name":"Abnahme","von":"2026-06-04","bis":"2026-06-04","venue_id":501},
              {"typ":"phase","id":72,"name":"Show","von":"2026-06-04","bis":"2026-06-05"}]})";

// The texts shown below `wurzel`, badges included, in the order the widgets were made.
inline QStringList sichtbareTexte(QWidget *wurzel)
{
    QStringList texte;
    for (QWidget *w : wurzel->findChildren<QWidget *>()) {
        const QString text = angezeigterText(w);
        if (w->isVisibleTo(wurzel) && !text.isEmpty())
            texte.append(text);
    }
    return texte;
}

inline const QString venuesPfad = QStringLiteral("/api/v1/projekte/7/venues");

} // namespace quorvel::test
