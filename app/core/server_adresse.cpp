/*
 * Turns typed server addresses into one canonical https text and answers questions about addresses
 * in that form. normalisiereServer refuses unsuitable input step by step and builds its result
 * from the checked host and port alone, so nothing else of the input reaches it. The other
 * functions do not normalise for themselves: umgezogen and serverOhneSchema compare the text
 * exactly, upper and lower case included.
 */
#include "server_adresse.h"

#include "core/einstellungen.h"

#include <QRegularExpression>
#include <QUrl>

namespace quorvel {

namespace {

const QLatin1String kHttpsVorsatz("https://");

bool hatLeerraum(const QString &text)
{
    for (const QChar c : text) {
        if (c.isSpace())
            return true;
    }
    return false;
}

bool istHostname(const QString &host)
{
    // Labels joined by single points, each starting and ending with a letter or digit: "a-b.ch"
    // passes, "-a.ch", "a..ch" and "a.ch." do not. Upper case fails too, so the caller lowers the
    // host first.
    static const QRegularExpression muster(
        QStringLiteral("^[a-z0-9]([a-z0-9-]*[a-z0-9])?(\\.[a-z0-9]([a-z0-9-]*[a-z0-9])?)*$"));
    return !host.isEmpty() && muster.match(host).hasMatch();
}

// Where the part with the host ends: at the first "/", "?" or "#" from `ab`.
qsizetype endeDerAutoritaet(const QString &text, qsizetype ab)
{
    for (qsizetype i = ab; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('/') || c == QLatin1Char('?') || c == QLatin1Char('#'))
            return i;
    }
    return text.size();
}

} // namespace

std::optional<QString> normalisiereServer(const QString &eingabe)
{
    QString text = eingabe.trimmed();
    if (text.isEmpty() || hatLeerraum(text))
        return std::nullopt;

    if (text.contains(QLatin1String("://"))) {
        if (!text.toLower().startsWith(kHttpsVorsatz))
            return std::nullopt;
    } else {
        // The domain goes in behind the name, not at the end of the text: "firma/login" has its
        // name end at 5, so the path stays behind the completed host. "localhost:8443" has a colon
        // and is left as it is.
        const QString vorne = text.left(endeDerAutoritaet(text, 0));
        if (!vorne.contains(QLatin1Char('.')) && !vorne.contains(QLatin1Char(':')))
            text.insert(vorne.size(), QLatin1Char('.') + einstellungen::produktDomain);
        text.prepend(kHttpsVorsatz);
    }

    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.scheme().toLower() != QLatin1String("https"))
        return std::nullopt;
    // User information stands before the host; an "@" in a path, query or anchor is none.
    const qsizetype autoritaet = text.indexOf(QLatin1String("://")) + 3;
    if (!url.userInfo().isEmpty()
        || text.mid(autoritaet, endeDerAutoritaet(text, autoritaet) - autoritaet).contains(QLatin1Char('@')))
        return std::nullopt;
    // The encoded form, so that a host with letters beyond ASCII is judged as it goes on the wire.
    const QString host = url.host(QUrl::FullyEncoded).toLower();
    if (!istHostname(host))
        return std::nullopt;
    const int port = url.port(-1);
    if (port == 0 || port > 65535)
        return std::nullopt;

    QString ergebnis = kHttpsVorsatz + host;
    if (port > 0 && port != 443)
        ergebnis += QLatin1Char(':') + QString::number(port);
    return ergebnis;
}

QString serverName(const QString &adresse)
{
    const QUrl url(adresse, QUrl::StrictMode);
    if (!url.isValid())
        return adresse;
    return url.host().toLower();
}

QString serverOhneSchema(const QString &adresse)
{
    return adresse.startsWith(kHttpsVorsatz) ? adresse.mid(kHttpsVorsatz.size()) : adresse;
}

bool istQuorvelAdresse(const QString &adresse)
{
    const QString name = serverName(adresse).toLower();
    const QString domain = einstellungen::produktDomain;
    // The point in front keeps out a foreign host whose name merely ends in the same letters as
    // the domain.
    return name == domain || name.endsWith(QLatin1Char('.') + domain);
}

std::optional<QString> umgezogen(const std::optional<QString> &adresse)
{
    if (adresse && *adresse == einstellungen::alteAdresse)
        return QString(einstellungen::standardServer);
    return adresse;
}

} // namespace quorvel
