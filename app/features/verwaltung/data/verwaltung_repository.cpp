#include "verwaltung_repository.h"

#include "core/api/apiclient.h"
#include "core/parse.h"

namespace quorvel {

namespace {

QString benutzerPfad(qint64 id, const QString &rest = {})
{
    return QStringLiteral("/benutzer/") + QString::number(id) + rest;
}

QString vorlagenPfad(qint64 id, const QString &rest = {})
{
    return QStringLiteral("/vorlagen/") + QString::number(id) + rest;
}

Benutzer benutzerAus(const JsonWert &antwort)
{
    return Benutzer::fromJson(parse::asMap(parse::asMap(antwort)["benutzer"]));
}

Vorlage vorlageAus(const JsonWert &antwort)
{
    return Vorlage::fromJson(parse::asMap(parse::asMap(antwort)["vorlage"]));
}

} // namespace

VerwaltungRepository::VerwaltungRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<BenutzerListe> VerwaltungRepository::benutzer()
{
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/benutzer"));
    co_return BenutzerListe::fromJson(parse::asMap(antwort));
}

QCoro::Task<BenutzerFormDaten> VerwaltungRepository::benutzerNeu()
{
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/benutzer/neu"));
    co_return BenutzerFormDaten::fromJson(parse::asMap(antwort));
}

QCoro::Task<BenutzerFormDaten> VerwaltungRepository::benutzerDetail(qint64 id)
{
    const JsonWert antwort = co_await m_client->get(benutzerPfad(id));
    co_return BenutzerFormDaten::fromJson(parse::asMap(antwort));
}

QCoro::Task<Benutzer> VerwaltungRepository::benutzerAnlegen(BenutzerFelder felder)
{
    const JsonWert koerper(felder.nutzlast());
    const JsonWert antwort = co_await m_client->post(QStringLiteral("/benutzer"), koerper);
    co_return benutzerAus(antwort);
}

QCoro::Task<Benutzer> VerwaltungRepository::benutzerSpeichern(qint64 id, BenutzerFelder felder)
{
    const JsonWert koerper(felder.nutzlast());
    const JsonWert antwort = co_await m_client->post(benutzerPfad(id, QStringLiteral("/bearbeiten")), koerper);
    co_return benutzerAus(antwort);
}

QCoro::Task<> VerwaltungRepository::benutzerStilllegen(qint64 id)
{
    co_await m_client->post(benutzerPfad(id, QStringLiteral("/loeschen")));
}

QCoro::Task<VorlagenListe> VerwaltungRepository::vorlagen()
{
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/vorlagen"));
    co_return VorlagenListe::fromJson(parse::asMap(antwort));
}

QCoro::Task<VorlageFormDaten> VerwaltungRepository::vorlageNeu()
{
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/vorlagen/neu"));
    co_return VorlageFormDaten::fromJson(parse::asMap(antwort));
}

QCoro::Task<VorlageFormDaten> VerwaltungRepository::vorlageDetail(qint64 id)
{
    const JsonWert antwort = co_await m_client->get(vorlagenPfad(id));
    co_return VorlageFormDaten::fromJson(parse::asMap(antwort));
}

QCoro::Task<Vorlage> VerwaltungRepository::vorlageAnlegen(VorlageFelder felder)
{
    const JsonWert koerper(felder.nutzlast());
    const JsonWert antwort = co_await m_client->post(QStringLiteral("/vorlagen"), koerper);
    co_return vorlageAus(antwort);
}

QCoro::Task<Vorlage> VerwaltungRepository::vorlageSpeichern(qint64 id, VorlageFelder felder)
{
    const JsonWert koerper(felder.nutzlast());
    const JsonWert antwort = co_await m_client->post(vorlagenPfad(id, QStringLiteral("/bearbeiten")), koerper);
    co_return vorlageAus(antwort);
}

QCoro::Task<Vorlage> VerwaltungRepository::vorlageKopieren(qint64 id)
{
    const JsonWert antwort = co_await m_client->post(vorlagenPfad(id, QStringLiteral("/kopie")));
    co_return vorlageAus(antwort);
}

QCoro::Task<> VerwaltungRepository::vorlageLoeschen(qint64 id)
{
    co_await m_client->post(vorlagenPfad(id, QStringLiteral("/loeschen")));
}

} // namespace quorvel
