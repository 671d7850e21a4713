#include "zeitwaechter.h"

#include "core/async/uhr.h"


namespace quorvel {

namespace {
QString alsSekunden(qint64 ms)
{
    return QString::number(double(ms) / 1000.0, 'g', 6) + QStringLiteral(" s");
}
} // namespace

Zeitwaechter::Zeitwaechter(QNetworkReply *reply, Zeitgrenzen grenzen, bool mitKoerper)
    : m_reply(reply), m_grenzen(grenzen), m_mitKoerper(mitKoerper)
{
    // Qt starts a connection for the request once one of its six places per server is free; on
    // a connection that is open already, the sent head is the first sign.
    m_verbindungen << QObject::connect(reply, &QNetworkReply::socketStartedConnecting, reply, [this] {
        if (m_phase == Phase::warten)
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
        wechsle(Phase::empfangen);
    });
    m_verbindungen << QObject::connect(reply, &QNetworkReply::readyRead, reply, empfaengt);
    m_verbindungen << QObject::connect(reply, &QNetworkReply::downloadProgress, reply, empfaengt);
}

Zeitwaechter::~Zeitwaechter()
{
    for (const auto &verbindung : std::as_const(m_verbindungen))
        QObject::disconnect(verbindung);
}

void Zeitwaechter::verbunden()
{
    if (m_phase == Phase::warten || m_phase == Phase::verbinden)
        wechsle(m_mitKoerper && !m_koerperGesendet ? Phase::senden : Phase::empfangen);
}

void Zeitwaechter::wechsle(Phase phase)
{
    m_phase = phase;
    std::optional<qint64> grenze;
    switch (phase) {
    case Phase::warten:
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
    switch (m_phase) {
    case Phase::warten:
        return;
    case Phase::verbinden:
        m_abgelaufen = QStringLiteral("Zeitüberschreitung beim Verbindungsaufbau nach %1").arg(alsSekunden(m_grenzen.verbinden));
        break;
    case Phase::senden:
        m_abgelaufen = QStringLiteral("Zeitüberschreitung beim Senden nach %1").arg(alsSekunden(m_grenzen.senden));
        break;
    case Phase::empfangen:
        m_abgelaufen = QStringLiteral("Zeitüberschreitung beim Warten auf die Antwort nach %1").arg(alsSekunden(m_grenzen.empfangen));
        break;
    }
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
