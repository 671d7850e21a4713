/*
 * Runs a scriptable HTTPS server inside the test process, and two further servers that leave a
 * client stuck. A request passes from FakeHttpServer to Zustand::bearbeite, which copies it into
 * an Anfrage; beantworte finds the route, logs the request and calls the handler, and sende writes
 * the bytes. Delays, gates and the random hold-up can put time between these steps, so sockets
 * travel as QPointer and are checked again before writing. It all runs on the event loop, so a
 * test that blocks without spinning it gets no answer.
 */
#include "fakeserver.h"

#include "core/json/jsonwert.h"
#include "support/formulardaten.h"
#include "support/testzertifikate.h"
#include "support/warte.h"

#include <QAbstractHttpServer>
#include <QHttpServerRequest>
#include <QJsonArray>
#include <QMetaEnum>
#include <QPointer>
#include <QRandomGenerator>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <exception>
#include <stdexcept>
#include <vector>

namespace quorvel::test {

namespace {

// QAbstractHttpServer parses the requests; routing and answering are ours, so that a route can
// be replaced, a placeholder matched and an answer delayed, dropped or cut short. Answers are
// written to the socket directly: QHttpServerResponder knows only the statuses of its table,
// and QFuture routes crash in Qt 6.4.
class FakeHttpServer final : public QAbstractHttpServer
{
public:
    using Bearbeiter = std::function<void(const QHttpServerRequest &, QTcpSocket *)>;
    explicit FakeHttpServer(Bearbeiter bearbeiter) : m_bearbeiter(std::move(bearbeiter)) {}

protected:
    // True tells the base class that the request is taken care of, even when the answer comes
    // later or not at all.
    bool handleRequest(const QHttpServerRequest &anfrage, QTcpSocket *socket) override
    {
        m_bearbeiter(anfrage, socket);
        return true;
    }
    void missingHandler(const QHttpServerRequest &, QTcpSocket *) override {}

private:
    Bearbeiter m_bearbeiter;
};

// A status outside the list still gets a word, so the status line keeps its form; clients go by
// the number.
QByteArray fakeGrund(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 413: return "Payload Too Large";
    case 422: return "Unprocessable Entity";
    case 423: return "Locked";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Status";
    }
}

// The enum's keys are written like "Get", so they are raised to "GET" to match the upper case that
// route() stores.
QByteArray fakeMethode(QHttpServerRequest::Method methode)
{
    const char *name = QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(methode));
    return name ? QByteArray(name).toUpper() : QByteArray("UNKNOWN");
}

// Only a whole segment counts: "{id}" is a placeholder, "{id}.pdf" is literal text.
bool fakeIstPlatzhalter(const QString &segment)
{
    return segment == QLatin1String("*") || (segment.startsWith(QLatin1Char('{')) && segment.endsWith(QLatin1Char('}')));
}

} // namespace

// ---------------------------------------------------------------------------------------------

QString FakeServer::Anfrage::abfrage() const
{
    // Meant for comparing, not for parsing again: a decoded value may itself hold "&" or "=",
    // which then looks like a separator.
    QStringList paare;
    for (const auto &[schluessel, wert] : query.queryItems(QUrl::FullyDecoded))
        paare.append(schluessel + u'=' + wert);
    return paare.join(u'&');
}

QStringList FakeServer::Anfrage::teileKurz() const
{
    QStringList liste;
    // A part with an empty file name is shown as a plain field, even if it came from a file input.
    for (const Teil &t : teile)
        liste.append(t.dateiname.isEmpty() ? t.name + u'=' + QString::fromUtf8(t.daten) : t.name + u'@' + t.dateiname);
    return liste;
}

// The first match wins when a header was sent more than once.
QByteArray FakeServer::Anfrage::header(QByteArrayView name) const
{
    for (const auto &[schluessel, wert] : headers) {
        if (QByteArrayView(schluessel).compare(name, Qt::CaseInsensitive) == 0)
            return wert;
    }
    return {};
}

// Tells a header sent with an empty value from one not sent at all, which header() cannot do.
bool FakeServer::Anfrage::hatHeader(QByteArrayView name) const
{
    for (const auto &kopf : headers) {
        if (QByteArrayView(kopf.first).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QStringList FakeServer::Anfrage::koerperWerte() const
{
    QStringList paare;
    // Reads the body anew instead of using the parsed json member, because QJsonObject sorts its
    // keys and the order sent would be lost.
    for (const auto &[schluessel, wert] : JsonWert::ausJson(body).toMap())
        paare.append(schluessel + u'=' + wert.alsText());
    return paare;
}

QList<FakeServer::Teil> FakeServer::Anfrage::teileNamens(const QString &name) const
{
    QList<Teil> gefunden;
    for (const Teil &teil : teile) {
        if (teil.name == name)
            gefunden.append(teil);
    }
    return gefunden;
}

// ---------------------------------------------------------------------------------------------

FakeServer::Antwort FakeServer::Antwort::json(const QByteArray &json, int status)
{
    return daten(json, "application/json", status);
}

FakeServer::Antwort FakeServer::Antwort::text(const QString &text, int status)
{
    return daten(text.toUtf8(), "text/plain; charset=utf-8", status);
}

FakeServer::Antwort FakeServer::Antwort::daten(const QByteArray &daten, const QByteArray &typ, int status)
{
    Antwort a;
    a.status = status;
    a.typ = typ;
    a.body = daten;
    return a;
}

FakeServer::Antwort FakeServer::Antwort::leer(int status)
{
    Antwort a;
    a.status = status;
    return a;
}

// QJsonDocument writes only arrays and objects. The code is therefore wrapped in an array to be
// quoted and escaped, and the brackets are cut off again: ["in_arbeit"] leaves "in_arbeit" with
// its quotes.
FakeServer::Antwort FakeServer::Antwort::fehler(int status, const QString &code, const QStringList &meldungen)
{
    // Built by hand so that "error" comes first, as the server sends it.
    const QByteArray codeJson = QJsonDocument(QJsonArray{code}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    const QByteArray meldungenJson = QJsonDocument(QJsonArray::fromStringList(meldungen)).toJson(QJsonDocument::Compact);
    return json("{\"error\":" + codeJson + ",\"messages\":" + meldungenJson + "}", status);
}

FakeServer::Antwort FakeServer::Antwort::umleitung(const QString &ziel, int status)
{
    return leer(status).mitHeader("Location", ziel.toUtf8());
}

FakeServer::Antwort FakeServer::Antwort::haengen()
{
    Antwort a;
    a.art = Art::Haengen;
    return a;
}

FakeServer::Antwort FakeServer::Antwort::abbrechen()
{
    Antwort a;
    a.art = Art::Abbrechen;
    return a;
}

// Like the other modifiers it returns a changed copy, so calls can be chained and a kept answer
// reused. A name given twice is sent twice, not replaced.
FakeServer::Antwort FakeServer::Antwort::mitHeader(const QByteArray &name, const QByteArray &wert) const
{
    Antwort a = *this;
    a.headers.append({name, wert});
    return a;
}

FakeServer::Antwort FakeServer::Antwort::verzoegert(int ms) const
{
    Antwort a = *this;
    a.verzoegerungMs = ms;
    return a;
}

// Sets the same field as tropfend(), so of the two the last call decides the kind of answer. A
// delay or a header can be combined with either.
FakeServer::Antwort FakeServer::Antwort::teilweise(qsizetype bytes) const
{
    Antwort a = *this;
    a.art = Art::Teilweise;
    a.teilBytes = bytes;
    return a;
}

FakeServer::Antwort FakeServer::Antwort::tropfend(int ms) const
{
    Antwort a = *this;
    a.art = Art::Tropfen;
    // At least one millisecond, so tropfend(0) still sends byte by byte through the timer.
    a.tropfenMs = std::max(ms, 1);
    return a;
}

FakeServer::Antwort FakeServer::Antwort::nachSchleuse(std::shared_ptr<Schleuse> schleuse) const
{
    Antwort a = *this;
    a.schleuse = std::move(schleuse);
    return a;
}

// The gate is marked open and its list emptied before anything is sent, so the loop runs over a
// list that nobody else changes. The answers go out in the order they were held back, and a second
// call finds nothing to send.
void FakeServer::Schleuse::oeffne()
{
    offen = true;
    const auto liste = std::exchange(wartend, {});
    for (const auto &senden : liste)
        senden();
}

// ---------------------------------------------------------------------------------------------

struct FakeServer::Zustand
{
    // The segments are stored with placeholders already turned into "*", and the method in upper
    // case. nr grows with each route() call and settles ties in finde().
    struct Route
    {
        QByteArray methode;
        QStringList segmente;
        int platzhalter = 0;
        quint64 nr = 0;
        Handler handler;
    };

    TestZertifikate zertifikate;
    std::unique_ptr<QAbstractHttpServer> http;
    quint16 port = 0;
    std::vector<Route> routen;
    quint64 naechsteNr = 0;
    Handler sonst;
    QList<Anfrage> log;
    // Holds only connections that may still be alive, for the destructor to abort. The list below
    // keeps its dead entries, because a position there is a connection's number.
    QList<QPointer<QTcpSocket>> sockets;
    QList<QPointer<QTcpSocket>> verbindungen; // every connection a request came on, in order
    // QUORVEL_FAKESERVER_STREUUNG=<ms> holds every request for a random time up to that before
    // it is logged and answered, so that requests sent together arrive in another order: a test
    // that passes only in one order shows itself.
    const int streuungMs = qEnvironmentVariableIntValue("QUORVEL_FAKESERVER_STREUUNG");

    // `rohPfad` percent-encoded, as sent: each segment is decoded on its own, so that an encoded
    // "/" stays inside its segment, as on a real server.
    const Route *finde(const QByteArray &methode, const QString &rohPfad, QStringList &werte) const
    {
        QStringList segmente = rohPfad.split(QLatin1Char('/'));
        for (QString &segment : segmente)
            segment = QUrl::fromPercentEncoding(segment.toUtf8());
        const Route *beste = nullptr;
        for (const Route &r : routen) {
            if (r.methode != methode || r.segmente.size() != segmente.size())
                continue;
            QStringList gefunden;
            bool passt = true;
            for (qsizetype i = 0; passt && i < segmente.size(); ++i) {
                if (fakeIstPlatzhalter(r.segmente[i]) && !segmente[i].isEmpty())
                    gefunden.append(segmente[i]);
                else
                    passt = r.segmente[i] == segmente[i];
            }
            if (passt && (!beste || r.platzhalter < beste->platzhalter
                          || (r.platzhalter == beste->platzhalter && r.nr > beste->nr))) {
                beste = &r;
                // Written only for a better match, so the values of a route that loses do not
                // reach the caller.
                werte = gefunden;
            }
        }
        // Points into routen and is valid only until that vector changes; null means that no route
        // matched.
        return beste;
    }

    // Copies what it needs out of the request, because a held-up answer is worked out after this
    // call has returned.
    void bearbeite(const QHttpServerRequest &roh, QTcpSocket *socket)
    {
        Anfrage a;
        a.methode = fakeMethode(roh.method());
        a.pfad = roh.url().path(QUrl::FullyDecoded);
        a.rohPfad = roh.url().path(QUrl::FullyEncoded);
        a.query = roh.query();
        a.headers = roh.headers();
        a.body = roh.body();
        if (!a.body.isEmpty())
            a.json = QJsonDocument::fromJson(a.body);
        // Only the compared copy is put in lower case. The header goes on as sent, since the
        // boundary in it is case-sensitive.
        const QByteArray inhaltstyp = a.header("Content-Type");
        if (inhaltstyp.trimmed().toLower().startsWith("multipart/form-data"))
            a.teile = leseFormulardaten(inhaltstyp, a.body);

        QPointer<QTcpSocket> ziel(socket);
        // Reused connections keep their number, and a new one gets the next: the third stays 3
        // after the first two have closed. A deleted socket's entry turns null and so cannot match
        // a new socket at the same address.
        a.verbindung = int(verbindungen.indexOf(ziel)) + 1;
        if (a.verbindung == 0) {
            verbindungen.append(ziel);
            a.verbindung = int(verbindungen.size());
        }
        // Clears out dead sockets and this one before it is appended, so a connection with many
        // requests is listed once.
        sockets.removeIf([socket](const QPointer<QTcpSocket> &s) { return !s || s == socket; });
        sockets.append(ziel);
        if (streuungMs > 0) {
            // The upper bound of bounded() is exclusive, so a setting of 20 gives 0 to 20 ms. With
            // the HTTP server as its context the timer dies with it and cannot call into a
            // destroyed state.
            QTimer::singleShot(int(QRandomGenerator::global()->bounded(streuungMs + 1)), Qt::PreciseTimer, http.get(),
                               [this, a, ziel]() mutable { beantworte(std::move(a), ziel); });
            return;
        }
        beantworte(std::move(a), ziel);
    }

    void beantworte(Anfrage a, const QPointer<QTcpSocket> &ziel)
    {
        // The placeholders are filled in before the request is logged, so the log shows them.
        // Logging before the handler runs also counts requests whose handler throws or whose
        // answer hangs.
        const Route *route = finde(a.methode, a.rohPfad, a.platzhalter);
        log.append(a);

        Antwort antwort;
        try {
            if (route)
                antwort = route->handler(a);
            else if (sonst)
                antwort = sonst(a);
            else
                antwort = Antwort::fehler(404, QStringLiteral("not_found"));
        } catch (const std::exception &e) {
            // An exception must not cross Qt's event loop; the test sees a 500 and the warning.
            qWarning("Fake-Server: Handler für %s %s warf: %s", a.methode.constData(), qPrintable(a.pfad), e.what());
            antwort = Antwort::fehler(500, QStringLiteral("fake_server"), {QString::fromUtf8(e.what())});
        }

        // The gate is taken out of the answer before the lambda copies it; otherwise gate, lambda
        // and answer would own one another and never be freed. A held answer goes out when the
        // gate opens, without its delay being added.
        if (antwort.schleuse && !antwort.schleuse->offen) {
            const std::shared_ptr<Schleuse> schleuse = std::exchange(antwort.schleuse, nullptr);
            schleuse->wartend.push_back([ziel, antwort] { sende(ziel, antwort); });
            return;
        }
        // A hanging answer without a delay fits neither branch: nothing is written and the
        // connection simply stays open.
        if (antwort.art == Antwort::Art::Normal && antwort.verzoegerungMs <= 0) {
            sende(ziel, antwort);
        } else if (antwort.art != Antwort::Art::Haengen || antwort.verzoegerungMs > 0) {
            // Queued even without a delay: the socket is in the middle of emitting readyRead.
            QTimer::singleShot(std::max(antwort.verzoegerungMs, 0), Qt::PreciseTimer, http.get(),
                               [ziel, antwort] { sende(ziel, antwort); });
        }
    }

    // The client may have gone away during a delay, so a deleted or closed socket ends the matter
    // quietly.
    static void sende(const QPointer<QTcpSocket> &socket, const Antwort &a)
    {
        if (!socket || socket->state() != QAbstractSocket::ConnectedState)
            return;
        switch (a.art) {
        case Antwort::Art::Haengen:
            return;
        case Antwort::Art::Abbrechen:
            socket->abort();
            return;
        case Antwort::Art::Normal:
        case Antwort::Art::Teilweise:
        case Antwort::Art::Tropfen:
            break;
        }
        QByteArray text = "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + fakeGrund(a.status) + "\r\n";
        if (!a.typ.isEmpty())
            text += "Content-Type: " + a.typ + "\r\n";
        // Announces the full size even when less will follow. With the body "hello" and
        // teilweise(2) the client is told 5, gets "he" and waits for the rest.
        text += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
        for (const auto &[name, wert] : a.headers)
            text += name + ": " + wert + "\r\n";
        text += "\r\n";
        if (a.art == Antwort::Art::Tropfen) {
            socket->write(text);
            tropfe(socket, a.body, a.tropfenMs);
            return;
        }
        // left() stops at the end of the body, so a teilBytes beyond it sends a complete answer.
        text += a.art == Antwort::Art::Teilweise ? a.body.left(a.teilBytes) : a.body;
        socket->write(text);
    }

    // Sends one byte per timer and then starts the next with what is left: "abc" at 10 ms is
    // through about 30 ms after the headers. The timer belongs to the socket and goes with it.
    static void tropfe(const QPointer<QTcpSocket> &socket, QByteArray rest, int ms)
    {
        if (rest.isEmpty() || !socket)
            return;
        QTimer::singleShot(ms, Qt::PreciseTimer, socket.data(), [socket, rest, ms] {
            if (!socket || socket->state() != QAbstractSocket::ConnectedState)
                return;
            socket->write(rest.left(1));
            tropfe(socket, rest.mid(1), ms);
        });
    }
};

FakeServer::FakeServer(quint16 port) : m_z(std::make_unique<Zustand>())
{
    m_z->zertifikate = erzeugeTestZertifikate();
    // The handler takes the address of the state, which stays the same on the heap; the HTTP
    // server that holds the handler is itself part of that state.
    Zustand *z = m_z.get();
    m_z->http = std::make_unique<FakeHttpServer>(
        [z](const QHttpServerRequest &anfrage, QTcpSocket *socket) { z->bearbeite(anfrage, socket); });

    QSslConfiguration konfiguration = QSslConfiguration::defaultConfiguration();
    konfiguration.setLocalCertificate(m_z->zertifikate.server);
    konfiguration.setPrivateKey(m_z->zertifikate.serverSchluessel);
    // The server asks for no client certificate. The client's check of the server is its own
    // affair and needs the CA from caZertifikate().
    konfiguration.setPeerVerifyMode(QSslSocket::VerifyNone);
    // As a child of the HTTP server it is deleted with it, also when the constructor throws below.
    auto *ssl = new QSslServer(m_z->http.get());
    ssl->setSslConfiguration(konfiguration);
    if (!ssl->listen(QHostAddress::LocalHost, port))
        throw std::runtime_error("Fake-Server: kein Port: " + ssl->errorString().toStdString());
    // Read back after listen(), because with port 0 the number is known only then.
    m_z->port = ssl->serverPort();
    m_z->http->bind(ssl);
}

FakeServer::~FakeServer()
{
    // Hanging answers keep their connections open until now; a client waiting on one gets an
    // error instead of waiting for ever.
    for (const QPointer<QTcpSocket> &socket : std::as_const(m_z->sockets)) {
        if (socket)
            socket->abort();
    }
    // Done by hand because members die in reverse order: the routes, the log and the socket lists
    // would go before the HTTP server whose handler uses them.
    m_z->http.reset();
}

QString FakeServer::adresse() const
{
    return QStringLiteral("https://localhost:%1").arg(m_z->port);
}

quint16 FakeServer::port() const
{
    return m_z->port;
}

QList<QSslCertificate> FakeServer::caZertifikate() const
{
    return {m_z->zertifikate.ca};
}

void FakeServer::route(const QByteArray &methode, const QString &pfad, Handler handler)
{
    Zustand::Route neu;
    neu.methode = methode.toUpper();
    neu.segmente = pfad.split(QLatin1Char('/'));
    for (QString &segment : neu.segmente) {
        if (fakeIstPlatzhalter(segment)) {
            // Names of placeholders are dropped, so "/projekte/{id}" and "/projekte/{nr}" are the
            // same route and the later call replaces the earlier.
            segment = QStringLiteral("*");
            ++neu.platzhalter;
        }
    }
    neu.nr = ++m_z->naechsteNr;
    neu.handler = std::move(handler);
    std::erase_if(m_z->routen, [&](const Zustand::Route &r) {
        return r.methode == neu.methode && r.segmente == neu.segmente;
    });
    m_z->routen.push_back(std::move(neu));
}

// Each request gets a copy of the same answer. A gate in it is shared by the copies, so opening it
// once releases them all.
void FakeServer::route(const QByteArray &methode, const QString &pfad, const Antwort &antwort)
{
    route(methode, pfad, [antwort](const Anfrage &) { return antwort; });
}

// An empty handler brings back the built-in 404, since beantworte tests it before calling.
void FakeServer::sonst(Handler handler)
{
    m_z->sonst = std::move(handler);
}

QList<FakeServer::Anfrage> FakeServer::anfragen() const
{
    return m_z->log;
}

FakeServer::Anfrage FakeServer::letzteAnfrage() const
{
    return m_z->log.isEmpty() ? Anfrage() : m_z->log.last();
}

// Compares decoded paths, so "/a%2Fb" and "/a/b" count as the same; rohPfad tells them apart.
QList<FakeServer::Anfrage> FakeServer::anfragenNach(const QString &pfad) const
{
    QList<Anfrage> liste;
    for (const Anfrage &a : std::as_const(m_z->log)) {
        if (a.pfad == pfad)
            liste.append(a);
    }
    return liste;
}

FakeServer::Anfrage FakeServer::letzteAnfrage(const QString &pfad) const
{
    const QList<Anfrage> liste = anfragenNach(pfad);
    return liste.isEmpty() ? Anfrage() : liste.constLast();
}

// Clears only the log: connection numbers go on counting, while warteAufAnfragen() starts again
// from zero.
void FakeServer::leereLog()
{
    m_z->log.clear();
}

// Counts the whole log, not the requests since the call: with three logged, waiting for one more
// means passing 4. A request is logged before it is answered, so the client may not have its
// answer yet on return.
void FakeServer::warteAufAnfragen(int anzahl, int ms) const
{
    if (!warteBis([&] { return m_z->log.size() >= anzahl; }, ms))
        haengt(QByteArray("Warten auf " + QByteArray::number(anzahl) + " Anfragen am Fake-Server (gekommen: "
                          + QByteArray::number(m_z->log.size()) + ")")
                   .constData());
}

// ---------------------------------------------------------------------------------------------

struct StummerServer::Zustand
{
    QTcpServer server;
    int verbindungen = 0;
};

StummerServer::StummerServer() : m_z(std::make_unique<Zustand>())
{
    if (!m_z->server.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("Stummer Server: kein Port: " + m_z->server.errorString().toStdString());
    // The count rises only while the event loop runs. One signal may stand for several
    // connections, so the lambda takes all that are waiting.
    Zustand *z = m_z.get();
    QObject::connect(&m_z->server, &QTcpServer::newConnection, &m_z->server, [z] {
        // The sockets stay children of the server and close with it.
        while (z->server.nextPendingConnection())
            ++z->verbindungen;
    });
}

// Defined here, not in the header, because unique_ptr can delete Zustand only where the type is
// complete.
StummerServer::~StummerServer() = default;

QString StummerServer::adresse() const
{
    return QStringLiteral("https://localhost:%1").arg(m_z->server.serverPort());
}

int StummerServer::verbindungen() const
{
    return m_z->verbindungen;
}

// ---------------------------------------------------------------------------------------------

struct TauberServer::Zustand
{
    TestZertifikate zertifikate;
    QSslServer server;
    int verbindungen = 0;
};

TauberServer::TauberServer() : m_z(std::make_unique<Zustand>())
{
    m_z->zertifikate = erzeugeTestZertifikate();
    QSslConfiguration konfiguration = QSslConfiguration::defaultConfiguration();
    konfiguration.setLocalCertificate(m_z->zertifikate.server);
    konfiguration.setPrivateKey(m_z->zertifikate.serverSchluessel);
    konfiguration.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_z->server.setSslConfiguration(konfiguration);
    Zustand *z = m_z.get();
    // A full read buffer makes the socket stop taking bytes from the system, and the system's
    // buffers, once full, stop the client.
    QObject::connect(&m_z->server, &QSslServer::startedEncryptionHandshake, &m_z->server,
                     [](QSslSocket *socket) { socket->setReadBufferSize(1); });
    // QSslServer queues a connection only once its handshake is through, and this signal reports
    // the queueing, so failed handshakes are not counted.
    QObject::connect(&m_z->server, &QTcpServer::pendingConnectionAvailable, &m_z->server, [z] {
        // The sockets stay children of the server and close with it.
        while (z->server.nextPendingConnection())
            ++z->verbindungen;
    });
    // Listens last, when the certificate and both connections are in place, so the first client
    // already meets the small read buffer.
    if (!m_z->server.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("Tauber Server: kein Port: " + m_z->server.errorString().toStdString());
}

TauberServer::~TauberServer() = default;

QString TauberServer::adresse() const
{
    return QStringLiteral("https://localhost:%1").arg(m_z->server.serverPort());
}

QList<QSslCertificate> TauberServer::caZertifikate() const
{
    return {m_z->zertifikate.ca};
}

int TauberServer::verbindungen() const
{
    return m_z->verbindungen;
}

} // namespace quorvel::test
