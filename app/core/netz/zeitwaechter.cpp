#include "zeitwaechter.h"

#include "core/async/uhr.h"

#include <QHash>

#include <deque>
#include <utility>

namespace quorvel {

namespace {
QString alsSekunden(qint64 ms)
{
    return QString::number(double(ms) / 1000.0, 'g', 6) + QStringLiteral(" s");
}
// Qt keeps one set of connections per scheme, host and port.
QString serverVon(const QUrl &url)
{
    const int standard = url.scheme() == u"https" ? 443 : 80;
    return url.scheme() + QStringLiteral("://") + url.host() + u':' + QString::number(url.port(standard));
}
} // namespace

struct Verbindungsplaetze::Platz::Eintrag
{
    std::function<void()> frei;
    bool hatPlatz = false;
};

struct Verbindungsplaetze::Platz::Zustand
{
    struct Server
    {
        int belegt = 0;
        std::deque<std::shared_ptr<Eintrag>> wartend;
    };
    QHash<QString, Server> server;
    // The places of the servers whose protocol is known; six for the others.
    QHash<QString, int> plaetze;

    // Gives the waiting requests of `name` the places that are free, in their order.
    void vergib(const QString &name)
    {
        auto it = server.find(name);
        if (it == server.end())
            return;
        const int frei = plaetze.value(name, proServer);
        QList<std::shared_ptr<Eintrag>> neu;
        while (it->belegt < frei && !it->wartend.empty()) {
            neu.append(std::move(it->wartend.front()));
            it->wartend.pop_front();
            neu.last()->hatPlatz = true;
            ++it->belegt;
        }
        if (it->belegt == 0 && it->wartend.empty())
            server.erase(it);
        // Only now: a call-back may claim or give back a place itself.
        for (const auto &eintrag : std::as_const(neu))
            eintrag->frei();
    }
};

Verbindungsplaetze::Platz::Platz(std::shared_ptr<Zustand> zustand, QString server, std::shared_ptr<Eintrag> eintrag)
    : m_zustand(std::move(zustand)), m_server(std::move(server)), m_eintrag(std::move(eintrag))
{
}

Verbindungsplaetze::Platz::~Platz()
{
    auto it = m_zustand->server.find(m_server);
    if (it == m_zustand->server.end())
        return;
    if (m_eintrag->hatPlatz)
        --it->belegt;
    else
        std::erase(it->wartend, m_eintrag);
    m_zustand->vergib(m_server);
}

Verbindungsplaetze::Verbindungsplaetze() : m_zustand(std::make_shared<Platz::Zustand>()) {}

Verbindungsplaetze::~Verbindungsplaetze() = default;

std::unique_ptr<Verbindungsplaetze::Platz> Verbindungsplaetze::nimm(const QUrl &url, std::function<void()> frei)
{
    const QString server = serverVon(url);
    auto eintrag = std::make_shared<Platz::Eintrag>();
    eintrag->frei = std::move(frei);
    m_zustand->server[server].wartend.push_back(eintrag);
    std::unique_ptr<Platz> platz(new Platz(m_zustand, server, eintrag));
    m_zustand->vergib(server);
    return platz;
}

void Verbindungsplaetze::merkeProtokoll(const QUrl &url, bool http2)
{
    const QString server = serverVon(url);
    const int plaetze = http2 ? proServerHttp2 : proServer;
    if (m_zustand->plaetze.value(server, proServer) == plaetze)
        return;
    m_zustand->plaetze.insert(server, plaetze);
    m_zustand->vergib(server);
}

Zeitwaechter::Zeitwaechter(QNetworkReply *reply, Zeitgrenzen grenzen, bool mitKoerper, Verbindungsplaetze &plaetze)
    : m_reply(reply), m_grenzen(grenzen), m_mitKoerper(mitKoerper), m_plaetze(plaetze)
{
    // Qt starts a connection for the request once one of its six places per server is free; on
    // a connection that is open already, the sent head is the first sign, if any.
    m_verbindungen << QObject::connect(reply, &QNetworkReply::socketStartedConnecting, reply, [this] {
        if (m_phase == Phase::warten || m_phase == Phase::platz)
            wechsle(Phase::verbinden);
    });
    // A new connection is up; on one already open, Qt reports the sent head (HTTP/1.1 and
    // HTTP/2 alike) while the body may still be on its way.
    m_verbindungen << QObject::connect(reply, &QNetworkReply::encrypted, reply, [this] { verbunden(); });
    m_verbindungen << QObject::connect(reply, &QNetworkReply::requestSent, reply, [this] { verbunden(); });
    m_verbindungen << QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [this](qint64 gesendet, qint64 gesamt) {
        if (gesamt > 0 && gesendet == gesamt) {
            m_koerperGesendet = true;
            if (m_phase != Phase::empfangen)
                wechsle(Phase::empfangen);
        } else if (gesendet > 0) {
            if (m_phase == Phase::senden)
                wechsle(Phase::senden); // progress: the send limit starts again
            else
                verbunden();
        }
    });
    const auto empfaengt = [this] { wechsle(Phase::empfangen); };
    m_verbindungen << QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [this, reply] {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid())
            m_status = status.toLongLong();
        merkeProtokoll();
        wechsle(Phase::empfangen);
    });
    m_verbindungen << QObject::connect(reply, &QNetworkReply::readyRead, reply, empfaengt);
    m_verbindungen << QObject::connect(reply, &QNetworkReply::downloadProgress, reply, empfaengt);
    // A finished request makes room for the next one at once, not only when its owner is done.
    m_verbindungen << QObject::connect(reply, &QNetworkReply::finished, reply, [this] {
        merkeProtokoll();
        m_platz.reset();
    });
    m_platz = plaetze.nimm(reply->url(), [this] {
        if (m_phase == Phase::warten)
            wechsle(Phase::platz);
    });
}

Zeitwaechter::~Zeitwaechter()
{
    for (const auto &verbindung : std::as_const(m_verbindungen))
        QObject::disconnect(verbindung);
}

void Zeitwaechter::verbunden()
{
    if (m_phase == Phase::warten || m_phase == Phase::platz || m_phase == Phase::verbinden)
        wechsle(m_mitKoerper && !m_koerperGesendet ? Phase::senden : Phase::empfangen);
}

// Whether the answer came over HTTP/2 decides how many requests Qt sends to its server at once.
void Zeitwaechter::merkeProtokoll()
{
    if (!m_reply)
        return;
    const QVariant http2 = m_reply->attribute(QNetworkRequest::Http2WasUsedAttribute);
    if (http2.isValid())
        m_plaetze.merkeProtokoll(m_reply->url(), http2.toBool());
}

void Zeitwaechter::wechsle(Phase phase)
{
    m_phase = phase;
    // The whole exchange is limited from the moment the request can start, once; pieces of an
    // answer do not start it anew.
    if (phase != Phase::warten && !m_gesamtWecker && !m_abgelaufen)
        m_gesamtWecker = Uhr::aktuell().wecke(m_grenzen.gesamt, [this] { gesamtAbgelaufen(); });
    std::optional<qint64> grenze;
    switch (phase) {
    case Phase::warten:
        break;
    case Phase::platz:
        grenze = m_grenzen.empfangen;
        break;
    case Phase::verbinden:
        grenze = m_grenzen.verbinden;
        break;
    case Phase::senden:
        grenze = m_grenzen.senden;
        break;
    case Phase::empfangen:
        grenze = m_grenzen.empfangen;
        break;
    }
    m_wecker.reset();
    if (grenze && !m_abgelaufen)
        m_wecker = Uhr::aktuell().wecke(*grenze, [this] { laufAb(); });
}

void Zeitwaechter::laufAb()
{
    if (m_abgelaufen)
        return;
    switch (m_phase) {
    case Phase::warten:
        return;
    case Phase::verbinden:
        m_abgelaufen = QStringLiteral("Zeitüberschreitung beim Verbindungsaufbau nach %1").arg(alsSekunden(m_grenzen.verbinden));
        break;
    case Phase::senden:
        m_abgelaufen = QStringLiteral("Zeitüberschreitung beim Senden nach %1").arg(alsSekunden(m_grenzen.senden));
        break;
    case Phase::platz:
    case Phase::empfangen:
        m_abgelaufen = QStringLiteral("Zeitüberschreitung beim Warten auf die Antwort nach %1").arg(alsSekunden(m_grenzen.empfangen));
        break;
    }
    brichAb();
}

void Zeitwaechter::gesamtAbgelaufen()
{
    if (m_abgelaufen)
        return;
    m_abgelaufen = QStringLiteral("Zeitüberschreitung: die Antwort war nach %1 nicht vollständig").arg(alsSekunden(m_grenzen.gesamt));
    m_wecker.reset();
    brichAb();
}

void Zeitwaechter::brichAb()
{
    // Aborting finishes the reply at once, which may end the coroutine that owns this guard:
    // not from inside its own timer.
    if (QNetworkReply *reply = m_reply) {
        QMetaObject::invokeMethod(
            reply, [reply] {
                if (!reply->isFinished())
                    reply->abort();
            },
            Qt::QueuedConnection);
    }
}

} // namespace quorvel
