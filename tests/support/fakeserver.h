#pragma once

#include "support/formulardaten.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include <functional>
#include <memory>
#include <vector>

namespace quorvel::test {

// The firm's server as the tests (and the demo) see it: HTTPS on 127.0.0.1 with a port the
// system chooses, HTTP/1.1, a certificate for "localhost" from a CA of its own.
//
//     FakeServer server;
//     server.route("GET", "/api/v1/projekte/*", [](const FakeServer::Anfrage &a) {
//         return FakeServer::Antwort::json(R"({"id":)" + a.platzhalter.at(0).toUtf8() + "}");
//     });
//     // the client under test talks to server.adresse() and trusts server.caZertifikate()
//     …
//     server.warteAufAnfragen(1);
//     QCOMPARE(server.letzteAnfrage().header("Authorization"), "Bearer t0k");
//
// Every request is logged before it is answered. Unknown routes answer 404 with
// {"error":"not_found","messages":[]}. Delays are real time (milliseconds), not the FakeUhr.
class FakeServer
{
public:
    using Teil = FormularTeil;

    struct Anfrage
    {
        QByteArray methode; // "GET", "POST", …
        QString pfad;       // decoded, without the query: "/api/v1/projekte/12"
        QString rohPfad;    // as sent, percent-encoded: "/api/v1/import/a%2Fb/blatt"
        QUrlQuery query;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body; // exactly as sent; tests of key order read this
        QJsonDocument json; // the body parsed, null when it is no JSON
        QList<Teil> teile;  // the parts of a multipart/form-data body, in order
        QStringList platzhalter; // what the route's placeholders matched, in order
        int verbindung = 0;      // the connection it came on: 1 for the first the server took, …

        // The value of a header, whatever its case; empty when it is missing.
        QByteArray header(QByteArrayView name) const;
        bool hatHeader(QByteArrayView name) const;
        // The parts with this name, in order (a field may come more than once).
        QList<Teil> teileNamens(const QString &name) const;
        // The query decoded, as "key=value" pairs in the order sent, joined by "&".
        QString abfrage() const;
        // The multipart parts in order: "name=value" for a field, "name@file" for a file.
        QStringList teileKurz() const;
        // The members of a JSON object body as "key=value" pairs (values as text), in the order sent.
        QStringList koerperWerte() const;
    };

    // Holds answers back until the test opens it: a download that is still on its way while the
    // test does something else, and arrives when the test says so.
    struct Schleuse
    {
        // Sends every answer held back, and from now on answers at once.
        void oeffne();

        bool offen = false;
        std::vector<std::function<void()>> wartend;
    };

    struct Antwort
    {
        enum class Art {
            Normal,
            Haengen,   // never answers; the connection stays open until the server dies
            Abbrechen, // drops the connection after reading the request
            Teilweise, // sends status, headers and the first `teilBytes` of the body, then stalls
            Tropfen,   // sends status and headers, then the body one byte every `tropfenMs`
        };

        int status = 200;
        QByteArray typ; // Content-Type; none when empty
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers; // further headers, e.g. Location
        int verzoegerungMs = 0;                        // real time before anything is sent
        Art art = Art::Normal;
        qsizetype teilBytes = 0;
        int tropfenMs = 0;
        std::shared_ptr<Schleuse> schleuse; // held back while it is closed

        // JSON given as text, so that the key order is the test's.
        static Antwort json(const QByteArray &json, int status = 200);
        static Antwort text(const QString &text, int status = 200);
        static Antwort daten(const QByteArray &daten, const QByteArray &typ, int status = 200);
        static Antwort leer(int status = 204);
        // The server's error form: {"error":code,"messages":[…]}.
        static Antwort fehler(int status, const QString &code, const QStringList &meldungen = {});
        static Antwort umleitung(const QString &ziel, int status = 302);
        static Antwort haengen();
        static Antwort abbrechen();

        Antwort mitHeader(const QByteArray &name, const QByteArray &wert) const;
        Antwort verzoegert(int ms) const;
        Antwort teilweise(qsizetype bytes) const;
        // The body trickles in: one byte every `ms` milliseconds of real time, while the client
        // keeps the connection.
        Antwort tropfend(int ms) const;
        Antwort nachSchleuse(std::shared_ptr<Schleuse> schleuse) const;
    };

    using Handler = std::function<Antwort(const Anfrage &)>;

    // Port 0 lets the system choose. Throws when the port cannot be bound.
    explicit FakeServer(quint16 port = 0);
    ~FakeServer(); // closes every connection, also hanging ones
    FakeServer(const FakeServer &) = delete;
    FakeServer &operator=(const FakeServer &) = delete;

    // "https://localhost:<port>", the name the certificate carries.
    QString adresse() const;
    quint16 port() const;
    // The CA that signed the server's certificate; the client under test trusts it.
    QList<QSslCertificate> caZertifikate() const;

    // Answers `methode` on `pfad` (the full path, without query). A segment "*" or "{name}"
    // matches any one segment; its value goes to Anfrage::platzhalter. A route with the same
    // method and path replaces the earlier one; of several matching routes the one with
    // fewer placeholders wins, then the later one.
    void route(const QByteArray &methode, const QString &pfad, Handler handler);
    void route(const QByteArray &methode, const QString &pfad, const Antwort &antwort);
    // The answer to requests no route matches (404 not_found unless set).
    void sonst(Handler handler);

    QList<Anfrage> anfragen() const;
    Anfrage letzteAnfrage() const; // an empty Anfrage when none came
    // The requests that reached `pfad` (decoded, without the query) in order, and the last of
    // them. A page that asks for several things at once gets them in any order: read the one
    // path, not the server's last request.
    QList<Anfrage> anfragenNach(const QString &pfad) const;
    Anfrage letzteAnfrage(const QString &pfad) const;
    void leereLog();
    // Spins the event loop until `anzahl` requests are in the log; fails the test after `ms`
    // milliseconds of real time.
    void warteAufAnfragen(int anzahl, int ms = 10000) const;

private:
    struct Zustand;
    std::unique_ptr<Zustand> m_z;
};

// Accepts TCP connections and never says a word, not even the TLS handshake: the client's
// connect time-out is the only way out.
class StummerServer
{
public:
    StummerServer();
    ~StummerServer();
    StummerServer(const StummerServer &) = delete;
    StummerServer &operator=(const StummerServer &) = delete;

    QString adresse() const; // "https://localhost:<port>"
    int verbindungen() const; // connections accepted so far

private:
    struct Zustand;
    std::unique_ptr<Zustand> m_z;
};

// Completes the TLS handshake and then reads nothing more: a request whose body does not fit
// into the buffers on the way stops half sent, and only the client's send limit ends it.
class TauberServer
{
public:
    TauberServer();
    ~TauberServer();
    TauberServer(const TauberServer &) = delete;
    TauberServer &operator=(const TauberServer &) = delete;

    QString adresse() const; // "https://localhost:<port>"
    QList<QSslCertificate> caZertifikate() const;
    int verbindungen() const; // connections whose handshake completed

private:
    struct Zustand;
    std::unique_ptr<Zustand> m_z;
};

} // namespace quorvel::test
