/*
 * Gets a newer version to the user in one of two ways: by opening the download address in the
 * browser, or through the platform's self-installer with another Aktualisierer as fallback. An
 * address is opened after downloadErlaubt has accepted its scheme, its authority and its host.
 */
#include "aktualisierer.h"

#include "core/async/taskscope.h"
#include "core/einstellungen.h"
#include "core/platform/dienste.h"

#include <QUrl>

namespace quorvel {

namespace aktualisierer {

namespace {

bool liegtUnter(const QString &host, QLatin1String domain)
{
    return host == domain || host.endsWith(QLatin1Char('.') + domain);
}

// The part between "//" and the path, as written: QUrl forgets an empty user information
// ("https://@host"), which is still no plain address.
QString autoritaetWieGeschrieben(const QString &adresse)
{
    const qsizetype anfang = adresse.indexOf(QStringLiteral("//"));
    if (anfang < 0)
        return QString();
    qsizetype ende = adresse.size();
    for (const QChar zeichen : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype stelle = adresse.indexOf(zeichen, anfang + 2);
        if (stelle >= 0)
            ende = std::min(ende, stelle);
    }
    return adresse.mid(anfang + 2, ende - anfang - 2);
}

} // namespace

bool downloadErlaubt(const QString &adresse)
{
    const QString text = adresse.trimmed();
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https"))
        return false;
    if (!url.userInfo().isEmpty() || autoritaetWieGeschrieben(text).contains(QLatin1Char('@')))
        return false;
    // The comparison is case-sensitive, so the host is brought to its encoded lower-case form
    // first.
    const QString host = url.host(QUrl::FullyEncoded).toLower();
    return liegtUnter(host, einstellungen::produktDomain) || liegtUnter(host, einstellungen::herstellerDomain);
}

} // namespace aktualisierer

QCoro::Task<bool> DownloadAktualisierer::holen(UpdateStand stand)
{
    const QString adresse = stand.download.trimmed();
    if (adresse.isEmpty() || !aktualisierer::downloadErlaubt(adresse))
        co_return false;
    // Parsed in the same strict mode and from the same trimmed text as in the check, so the
    // address opened is the one that was checked.
    co_return plattform::oeffner().oeffne(QUrl(adresse, QUrl::StrictMode));
}

SparkleAktualisierer::SparkleAktualisierer(std::unique_ptr<Aktualisierer> ersatz) : m_ersatz(std::move(ersatz))
{
}

QCoro::Task<bool> SparkleAktualisierer::holen(UpdateStand stand)
{
    // The text is carried out of the handler because co_await is not allowed inside a catch block;
    // the fallback has to run after it.
    QString fehler;
    try {
        SelbstInstaller &selbst = plattform::selbstInstaller();
        const QUrl feed(QStringLiteral("https://") + einstellungen::produktWebseite + QStringLiteral("/appcast.xml"));
        // The feed is set before the check that reads it.
        co_await selbst.setzeFeed(feed);
        co_await selbst.pruefeImVordergrund();
        co_return true;
    } catch (const std::exception &e) {
        fehler = QString::fromUtf8(e.what());
    }
    qCWarning(quorvelLog).noquote() << QStringLiteral("Selbst-Installer nicht verfügbar, öffne den Download: ") + fehler;
    const bool geholt = co_await m_ersatz->holen(std::move(stand));
    co_return geholt;
}

} // namespace quorvel
