#pragma once

#include "support/fakeserver.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace quorvel::test {

// A keyed write as the firm's server carries it out: the first request with a key is carried
// out (counted) and its answer kept; a repetition with that key gets the kept answer and
// changes nothing; a request without a key is always a new change. Disturbances put before the
// next answers show what the client must survive without doing a thing twice.
//
//     EinmalRoute anlegen(server, "POST", "/api/v1/technik/schnell", Antwort::json(R"({"id":5})"));
//     anlegen.stoere({EinmalRoute::Stoerung::verbindungWeg});
//     … press twice …
//     QCOMPARE(anlegen.ausgefuehrt(), 1);
//     QCOMPARE(anlegen.schluessel().at(0), anlegen.schluessel().at(1));
class EinmalRoute
{
public:
    enum class Stoerung {
        keine,
        zeitueberschreitung, // carries it out, then never answers
        verbindungWeg,       // carries it out, then drops the connection
        serverfehler,        // carries it out, then a proxy's HTML page with 502
        inArbeit,            // "in_arbeit" (409): still at work on it, nothing carried out yet
        unlesbar,            // carries it out, then a 200 with an HTML page
        abgelehnt,           // "validation" (422): refused, nothing carried out
    };

    EinmalRoute(FakeServer &server, const QByteArray &methode, const QString &pfad, FakeServer::Antwort erfolg);

    // The disturbances of the next requests, in order; later requests are answered normally. A
    // dropped connection goes on dropping every request until the next call (Qt sends a request
    // once more by itself when its connection drops).
    void stoere(QList<Stoerung> naechste);
    // The answer of a request that is carried out from now on.
    void antworte(FakeServer::Antwort erfolg);

    // How many changes were carried out.
    int ausgefuehrt() const;
    // The keys of all requests, in order (empty for a request without one).
    QList<QByteArray> schluessel() const;
    // The bodies of the changes carried out, in order.
    QList<QByteArray> koerper() const;

private:
    struct Zustand;
    std::shared_ptr<Zustand> m_z;
};

} // namespace quorvel::test
