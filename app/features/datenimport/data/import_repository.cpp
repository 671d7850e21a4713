/*
 * Turns each step of an import into one HTTP call and its JSON answer into a model. The steps
 * build on each other: `datei` or `rentman` yields an overview whose kennung the calls for a
 * waiting import put into their path, while `zurueck` and `bilder` address a run by its number.
 * Coroutine parameters are taken by value because the body goes on after the caller's own
 * variables may be gone.
 */
#include "import_repository.h"

#include "core/formatfehler.h"
#include "core/parse.h"

#include <QUrl>

namespace quorvel {

namespace {

// Check and run share this body, so the same mapping and modus reach the server in the same form
// both times.
JsonWert pruefKoerper(const ImportZuordnung &zuordnung, const QString &modus)
{
    return JsonWert::objekt({{QStringLiteral("zuordnung"), zuordnung.alsJson()}, {QStringLiteral("modus"), modus}});
}

} // namespace

ImportRepository::ImportRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

// Percent-encoding also covers the slash: "a/b" with the rest "/blatt" gives
// "/import/a%2Fb/blatt", still one segment for the kennung.
QString ImportRepository::wartendePfad(const QString &kennung, const char *rest)
{
    // Dots stay dots in a URL: "." and ".." would climb out of the path however encoded.
    if (kennung.isEmpty() || kennung == QLatin1String(".") || kennung == QLatin1String(".."))
        throw FormatFehler(QStringLiteral("Ungültige Kennung des Imports: \"%1\"").arg(kennung));
    return QStringLiteral("/import/") + QString::fromLatin1(QUrl::toPercentEncoding(kennung)) + QLatin1String(rest);
}

// A number needs no encoding: run 42 with "/zurueck" gives "/import/laeufe/42/zurueck".
QString ImportRepository::laufPfad(qint64 lauf, const char *rest)
{
    return QStringLiteral("/import/laeufe/") + QString::number(lauf) + QLatin1String(rest);
}

QCoro::Task<ImportStart> ImportRepository::start()
{
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/import"));
    co_return ImportStart::fromJson(parse::asMap(antwort));
}

QCoro::Task<ImportUebersicht> ImportRepository::datei(QString ziel, QString pfad)
{
    const ApiClient::Dateien dateien{{QStringLiteral("datei"), pfad}};
    const ApiClient::Werte felder{{QStringLiteral("ziel"), ziel}};
    const JsonWert antwort = co_await m_client->hochladen(QStringLiteral("/import/datei"), dateien, felder);
    co_return ImportUebersicht::fromJson(parse::asMap(antwort));
}

// The empty third argument is the place where `ausfuehren` hands over its key; this call sends
// none.
QCoro::Task<ImportUebersicht> ImportRepository::rentman(QString ziel, QString token)
{
    const JsonWert koerper = JsonWert::objekt({{QStringLiteral("ziel"), ziel}, {QStringLiteral("token"), token}});
    const JsonWert antwort = co_await m_client->post(QStringLiteral("/import/rentman"), koerper, {}, langeGrenze);
    co_return ImportUebersicht::fromJson(parse::asMap(antwort));
}

// The path is built before the request, so a rejected kennung sends nothing; its FormatFehler
// reaches the caller through the awaited task.
QCoro::Task<ImportUebersicht> ImportRepository::blatt(QString kennung, qint64 blatt)
{
    const QString pfad = wartendePfad(kennung, "/blatt");
    const JsonWert koerper = JsonWert::objekt({{QStringLiteral("blatt"), blatt}});
    const JsonWert antwort = co_await m_client->post(pfad, koerper);
    co_return ImportUebersicht::fromJson(parse::asMap(antwort));
}

QCoro::Task<ImportErgebnis> ImportRepository::pruefen(QString kennung, ImportZuordnung zuordnung, QString modus)
{
    const QString pfad = wartendePfad(kennung, "/pruefen");
    const JsonWert koerper = pruefKoerper(zuordnung, modus);
    const JsonWert antwort = co_await m_client->post(pfad, koerper, {}, langeGrenze);
    co_return ImportErgebnis::fromJson(parse::asMap(antwort));
}

// The key goes to the client beside the body, not in it. It has to come from the caller, since one
// made here would differ on every repetition.
QCoro::Task<ImportErgebnis> ImportRepository::ausfuehren(QString kennung, ImportZuordnung zuordnung, QString modus,
                                                         QString schluessel)
{
    const QString pfad = wartendePfad(kennung, "/ausfuehren");
    const JsonWert koerper = pruefKoerper(zuordnung, modus);
    const JsonWert antwort = co_await m_client->post(pfad, koerper, schluessel, langeGrenze);
    co_return ImportErgebnis::fromJson(parse::asMap(antwort));
}

// Awaited although the answer is dropped, so that a failed call still reaches the caller as an
// exception.
QCoro::Task<> ImportRepository::verwerfen(QString kennung)
{
    const QString pfad = wartendePfad(kennung, "/verwerfen");
    co_await m_client->post(pfad);
}

QCoro::Task<ImportRuecknahme> ImportRepository::zurueck(qint64 lauf)
{
    const JsonWert antwort = co_await m_client->post(laufPfad(lauf, "/zurueck"));
    co_return ImportRuecknahme::fromJson(parse::asMap(antwort));
}

QCoro::Task<BilderPortion> ImportRepository::bilder(qint64 lauf, QString token)
{
    const JsonWert koerper = JsonWert::objekt({{QStringLiteral("token"), token}});
    const JsonWert antwort = co_await m_client->post(laufPfad(lauf, "/bilder"), koerper, {}, bilderGrenze);
    co_return BilderPortion::fromJson(parse::asMap(antwort));
}

} // namespace quorvel
