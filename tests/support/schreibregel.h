#pragma once

#include "support/einmalroute.h"

#include <QMetaType>
#include <QString>

#include <functional>

namespace quorvel::test {

class ApiZugang;
class FakeUhr;

// The one rule of every write, as a table that a family of writes runs through its own screen:
// after a time-out, a dropped connection, a 5xx, "in_arbeit" and a declined repetition the next
// press sends the same key; after a definite refusal or a changed body a new one; an answer that
// cannot be read counts as done. Against an EinmalRoute, each intended change is carried out once.
//
//     void schreibregel_data() { schreibregel::tabelle(); }
//     void schreibregel()
//     {
//         KontaktUmgebung u;                       // the family's page and its EinmalRoute
//         schreibregel::pruefe({.route = u.route, …, .druecke = [&] { … }, .bereit = [&] { … }});
//     }
namespace schreibregel {

enum class Fall {
    zeitueberschreitung, // no answer within the limit; the repetition is declined
    verbindungWeg,       // carried out, the answer lost; the repetition is declined
    serverfehler,        // carried out, then a proxy's 502
    inArbeit,            // "in_arbeit"; the repetition is declined
    inArbeitErneut,      // "in_arbeit"; "Erneut versuchen"
    abgelehnt,           // a definite refusal
    geaendert,           // the answer lost, then the user changes what is sent
    unlesbar,            // carried out, its 200 answer an HTML page
};

// The rows, in the column "fall". A family without the retry question has no "inArbeitErneut";
// one whose body the user cannot change has no "geaendert".
void tabelle(bool mitFrage = true, bool aenderbar = true);

struct Familie
{
    EinmalRoute &route;
    FakeServer &server;
    const ApiZugang &zugang;
    FakeUhr &uhr;
    qint64 grenzeMs = 15000;  // the write's receive limit
    bool frage = true;        // asks whether to repeat after no answer or "in_arbeit"
    std::function<void()> druecke;   // one press of the user, with any confirmation before it
    std::function<void()> aendere;   // changes what the next press sends
    std::function<bool()> bereit;    // the screen takes the next press (its busy state is over)
    std::function<QString()> meldung; // the text of the window's snack bar
};

// Runs the current row against `f` and checks keys and changes.
void pruefe(const Familie &f);

} // namespace schreibregel

} // namespace quorvel::test

Q_DECLARE_METATYPE(quorvel::test::schreibregel::Fall)
