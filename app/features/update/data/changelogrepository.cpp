/*
 * Fetches the changelog from the website and turns it into a list for display. vomNetz does the
 * request and throws on failure; holen wraps it and turns failures other than a cancellation into
 * an empty list. Both work on the object's own client, so the repository must outlive a running
 * request.
 */
#include "changelogrepository.h"

#include "core/api/netzzugang.h"
#include "core/async/taskscope.h"
#include "core/einstellungen.h"
#include "core/formatfehler.h"
#include "core/parse.h"

#include <QUrl>

#include <stdexcept>

namespace quorvel {

ChangelogRepository::Einstellungen ChangelogRepository::standard()
{
    return {.webseite = QStringLiteral("https://") + einstellungen::produktWebseite};
}

ChangelogRepository::ChangelogRepository(Einstellungen einstellungen)
    : m_einstellungen(std::move(einstellungen))
{
}

// Defined here, where Netzzugang is a complete type, as the unique_ptr needs it for deletion.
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
    // Later requests reuse this client, so the extra certificates are read once.
    if (!m_netz)
        m_netz = neuerNetzzugang(m_einstellungen.zusaetzlicheCas);
    NetzAnfrage anfrage;
    anfrage.url = QUrl(m_einstellungen.webseite + QStringLiteral("/api/changelog"));
    anfrage.kopf.append({QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")});
    anfrage.grenzen.verbinden = m_einstellungen.zeitgrenzeMs;
    anfrage.grenzen.empfangen = m_einstellungen.zeitgrenzeMs;
    const NetzAntwort antwort = co_await m_netz->sende(std::move(anfrage));

    // A request that broke off is reported with its own reason before the status is looked at.
    if (antwort.abbruch)
        throw std::runtime_error(antwort.abbruch->toStdString());
    if (antwort.status < 200 || antwort.status > 299)
        throw std::runtime_error(QStringLiteral("HTTP-Status %1").arg(antwort.status).toStdString());
    co_return JsonWert::ausJson(antwort.daten);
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
