#include "changelogrepository.h"

#include "core/api/antworthalter.h"
#include "core/api/zeitwaechter.h"
#include "core/async/warten.h"
#include "core/einstellungen.h"
#include "core/formatfehler.h"
#include "core/parse.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUrl>

#include <stdexcept>

namespace quorvel {

ChangelogRepository::Einstellungen ChangelogRepository::standard()
{
    return {.webseite = QStringLiteral("https://") + einstellungen::produktWebseite};
}

ChangelogRepository::ChangelogRepository(Einstellungen einstellungen)
    : m_einstellungen(std::move(einstellungen)),
      m_plaetze(std::make_unique<Verbindungsplaetze>()),
      m_nam(std::make_unique<QNetworkAccessManager>())
{
    m_nam->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
}

ChangelogRepository::~ChangelogRepository() = default;

QString ChangelogRepository::neuigkeiten() const
{
    return m_einstellungen.webseite + QStringLiteral("/neu");
}

QString ChangelogRepository::neuigkeitenOhneSchema() const
{
    const QUrl adresse(neuigkeiten());
    return adresse.toString(QUrl::RemoveScheme | QUrl::RemoveUserInfo).mid(2); // without the "//"
}

QCoro::Task<JsonWert> ChangelogRepository::vomNetz()
{
    QNetworkRequest anfrage(QUrl(m_einstellungen.webseite + QStringLiteral("/api/changelog")));
    anfrage.setRawHeader("Accept", "application/json");
    if (!m_einstellungen.zusaetzlicheCas.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(m_einstellungen.zusaetzlicheCas);
        anfrage.setSslConfiguration(ssl);
    }
    QNetworkReply *reply = m_nam->get(anfrage);
    AntwortHalter halter(reply);
    Zeitgrenzen grenzen;
    grenzen.verbinden = m_einstellungen.zeitgrenzeMs;
    grenzen.empfangen = m_einstellungen.zeitgrenzeMs;
    Zeitwaechter waechter(reply, grenzen, false, *m_plaetze);
    co_await antwort(reply);

    if (waechter.abgelaufen())
        throw std::runtime_error(waechter.abgelaufen()->toStdString());
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (reply->error() != QNetworkReply::NoError || !status.isValid() || status.toInt() < 200 || status.toInt() > 299)
        throw std::runtime_error(reply->errorString().toStdString());
    co_return JsonWert::ausJson(reply->readAll());
}

QCoro::Task<ChangelogListe> ChangelogRepository::holen()
{
    try {
        const JsonWert antwort = co_await vomNetz();
        co_return ChangelogListe::fromJson(JsonWert(parse::asMap(antwort)));
    } catch (const Abgebrochen &) {
        throw;
    } catch (...) {
        // The changelog is a courtesy: without it the dialog points to the website.
    }
    co_return ChangelogListe{};
}

} // namespace quorvel
