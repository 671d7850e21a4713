// The network access over Qt Network. The program keeps this folder in a library of its own,
// which the app library loads with the first request (nachladen/netz.cpp); the library for
// tests, benchmarks and the demo has it inside.
#include "core/api/netzzugang.h"
#include "core/netz/antworthalter.h"
#include "core/netz/antwortwarten.h"
#include "core/netz/zeitwaechter.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <stdexcept>

namespace quorvel {

namespace {

// Whether an answer that arrived with a status broke off on the way (dropped, cut short,
// aborted). Qt also reports most error statuses through error(); those are answers, read by
// their status.
bool istTransportFehler(QNetworkReply::NetworkError fehler)
{
    switch (fehler) {
    case QNetworkReply::NoError:
    case QNetworkReply::InsecureRedirectError: // a refused redirect: its answer is the result
    case QNetworkReply::TooManyRedirectsError:
        return false;
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolFailure:
        return true;
    default:
        return int(fehler) < 200; // network and proxy errors
    }
}

// A name or file name inside a quoted header parameter: line breaks and quotes encoded, so
// that nothing leaves the parameter.
QByteArray headerParameter(const QString &text)
{
    QByteArray utf8 = text.toUtf8();
    utf8.replace('\r', "%0D").replace('\n', "%0A").replace('"', "%22");
    return utf8;
}

QHttpPart textTeil(const FormularTeil &feld)
{
    QHttpPart teil;
    teil.setRawHeader("Content-Disposition", "form-data; name=\"" + headerParameter(feld.name) + '"');
    teil.setBody(feld.text.toUtf8());
    return teil;
}

// Opens the file before anything is sent; a file that cannot be read is the caller's error.
QHttpPart dateiTeil(const FormularTeil &feld, QHttpMultiPart *formular)
{
    auto *datei = new QFile(feld.datei, formular);
    if (!datei->open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Datei nicht lesbar: %1: %2").arg(feld.datei, datei->errorString()).toStdString());
    static const QMimeDatabase mimeDatenbank;
    const QString typ = mimeDatenbank.mimeTypeForFile(feld.datei, QMimeDatabase::MatchExtension).name();
    QHttpPart teil;
    teil.setRawHeader("Content-Disposition", "form-data; name=\"" + headerParameter(feld.name) + "\"; filename=\""
                                                 + headerParameter(QFileInfo(feld.datei).fileName()) + '"');
    teil.setRawHeader("Content-Type", typ.toLatin1());
    teil.setBodyDevice(datei);
    return teil;
}

std::unique_ptr<QHttpMultiPart> formularAus(const QList<FormularTeil> &teile)
{
    auto formular = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    for (const FormularTeil &teil : teile)
        formular->append(teil.datei.isEmpty() ? textTeil(teil) : dateiTeil(teil, formular.get()));
    return formular;
}

class QtNetzzugang final : public Netzzugang
{
public:
    explicit QtNetzzugang(const QList<QByteArray> &zusaetzlicheCas)
    {
        for (const QByteArray &pem : zusaetzlicheCas)
            m_zusaetzlicheCas += QSslCertificate::fromData(pem, QSsl::Pem);
        // A redirect never takes the token to another server, nor from https to http.
        m_nam.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    }

    QCoro::Task<NetzAntwort> sende(NetzAnfrage anfrage) override
    {
        // The parts first, so that an unreadable file stops everything before a byte goes out.
        std::unique_ptr<QHttpMultiPart> formular;
        if (!anfrage.formular.isEmpty())
            formular = formularAus(anfrage.formular);

        QNetworkRequest request(anfrage.url);
        for (const auto &[name, wert] : std::as_const(anfrage.kopf))
            request.setRawHeader(name, wert);
        if (!m_zusaetzlicheCas.isEmpty()) {
            QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
            ssl.addCaCertificates(m_zusaetzlicheCas);
            request.setSslConfiguration(ssl);
        }
        QNetworkReply *reply = nullptr;
        if (formular) {
            reply = m_nam.post(request, formular.get());
            formular.release()->setParent(reply);
        } else if (anfrage.post) {
            // As a custom verb, so that a POST without body carries no invented content type.
            reply = m_nam.sendCustomRequest(request, "POST", anfrage.koerper);
        } else {
            reply = m_nam.get(request);
        }
        AntwortHalter halter(reply);
        const bool mitKoerper = !anfrage.formular.isEmpty() || !anfrage.koerper.isEmpty();
        Zeitwaechter waechter(reply, anfrage.grenzen, mitKoerper, m_plaetze);

        co_await antwort(reply);

        NetzAntwort ergebnis;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        ergebnis.status = status.isValid() ? status.toLongLong() : waechter.status().value_or(0);
        if (waechter.abgelaufen() && reply->error() != QNetworkReply::NoError) {
            ergebnis.abbruch = *waechter.abgelaufen();
            co_return ergebnis;
        }
        if (!status.isValid() || istTransportFehler(reply->error())) {
            ergebnis.abbruch = reply->errorString();
            co_return ergebnis;
        }
        ergebnis.typ = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        ergebnis.daten = reply->readAll();
        co_return ergebnis;
    }

private:
    QList<QSslCertificate> m_zusaetzlicheCas;
    Verbindungsplaetze m_plaetze;
    QNetworkAccessManager m_nam;
};

} // namespace

std::unique_ptr<Netzzugang> neuerNetzzugang(QList<QByteArray> zusaetzlicheCas)
{
    return std::make_unique<QtNetzzugang>(zusaetzlicheCas);
}

} // namespace quorvel

// What the program's app library calls once it has loaded this part (nachladen/netz.cpp).
extern "C" Q_DECL_EXPORT quorvel::Netzzugang *quorvel_neuerNetzzugang(const QList<QByteArray> *zusaetzlicheCas)
{
    return quorvel::neuerNetzzugang(*zusaetzlicheCas).release();
}
