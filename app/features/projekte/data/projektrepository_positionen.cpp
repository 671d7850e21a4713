// The positions routes of ProjektRepository.
#include "projektrepository.h"

#include "positionen_antwort.h"

#include "core/api/apiclient.h"
#include "core/api/einmalig.h"
#include "core/parse.h"

namespace quorvel {

namespace {

// Gives the part behind the project's path: position 7 with "/weg" becomes "/position/7/weg".
QString positionsPfad(qint64 positionId, const char *rest)
{
    return QStringLiteral("/position/") + QString::number(positionId) + QLatin1String(rest);
}

} // namespace

QCoro::Task<PositionenStand> ProjektRepository::positionen(qint64 projektId)
{
    const JsonWert antwort = co_await m_client->get(pfad(projektId, QStringLiteral("/positionen")));
    // objekt throws before fromJson runs, so a caller that receives a PositionenStand knows that
    // an object came.
    co_return PositionenStand::fromJson(positionen_antwort::objekt(antwort, positionen_antwort::listeUnlesbar));
}

QCoro::Task<EinfuegeErgebnis> ProjektRepository::einfuegen(qint64 projektId, std::optional<qint64> nachId,
                                                           EinfuegeAngaben angaben)
{
    // For any other line type menge and tage are ignored without an error, even when they are set.
    const bool artikel = angaben.art == u"item";
    JsonWert koerper = JsonWert::objekt({{QStringLiteral("line_type"), angaben.art}});
    // An absent optional leaves its key out of the body altogether; no null is sent for it.
    if (nachId)
        koerper.setze(QStringLiteral("nach_id"), *nachId);
    if (angaben.artikelId)
        koerper.setze(QStringLiteral("item_id"), *angaben.artikelId);
    if (angaben.name)
        koerper.setze(QStringLiteral("name"), *angaben.name);
    if (artikel)
        koerper.setze(QStringLiteral("quantity"), angaben.menge);
    // The days travel as trimmed text: " 3 " goes out as "3", and a field of blanks counts as not
    // filled in.
    if (artikel && angaben.tage && !angaben.tage->trimmed().isEmpty())
        koerper.setze(QStringLiteral("charge_days"), angaben.tage->trimmed());
    // An absent phase and phase 0 look the same to the server, as both leave the key out.
    if (angaben.phaseId && *angaben.phaseId > 0)
        koerper.setze(QStringLiteral("phase_id"), *angaben.phaseId);
    koerper.setze(QStringLiteral("is_option"), angaben.istOption);
    // A line is inserted once however often the press is repeated after no answer.
    const QString ziel = pfad(projektId, QStringLiteral("/position"));
    const JsonWert antwort = co_await einmalig::postEinmal(m_client, ziel, koerper);
    // Unlike the list and the save, an answer that is no object does not fail here; it gives a
    // result in which no position was set.
    co_return EinfuegeErgebnis::fromJson(parse::asMap(antwort));
}

QCoro::Task<SpeicherErgebnis> ProjektRepository::speichern(qint64 projektId, QMap<qint64, JsonObjekt> zeilen)
{
    JsonWert positionen = JsonWert::objekt();
    // Each id becomes a key as decimal text. QMap iterates by ascending key, so lines added as 12
    // and then 7 are put in as "7" and "12". An empty map still posts, with an empty object under
    // "positionen".
    for (auto it = zeilen.cbegin(); it != zeilen.cend(); ++it)
        positionen.setze(QString::number(it.key()), it.value());
    const JsonWert koerper = JsonWert::objekt({{QStringLiteral("positionen"), positionen}});
    const JsonWert antwort = co_await m_client->post(pfad(projektId, QStringLiteral("/positionen")), koerper);
    // A throw here leaves open whether the server stored the lines, since the request itself was
    // answered with a success; reading the list again tells.
    co_return SpeicherErgebnis::fromJson(positionen_antwort::objekt(antwort, positionen_antwort::speichernUnlesbar));
}

QCoro::Task<qint64> ProjektRepository::zubehoerEinfuegen(qint64 projektId, qint64 artikelId, qint64 menge,
                                                         std::optional<qint64> nachId, qint64 phaseId, QList<qint64> ids)
{
    JsonWert koerper = JsonWert::objekt({{QStringLiteral("item_id"), artikelId}});
    if (nachId)
        koerper.setze(QStringLiteral("nach_id"), *nachId);
    koerper.setze(QStringLiteral("menge"), menge);
    JsonListe zubehoer;
    for (qint64 id : ids)
        zubehoer.append(id);
    // The key is sent even when ids is empty, then with an empty list.
    koerper.setze(QStringLiteral("zubehoer"), zubehoer);
    if (phaseId > 0)
        koerper.setze(QStringLiteral("phase_id"), phaseId);
    const QString ziel = pfad(projektId, QStringLiteral("/zubehoer"));
    const JsonWert antwort = co_await einmalig::postEinmal(m_client, ziel, koerper);
    const JsonWert &eingefuegt = parse::asMap(antwort)["positionen"];
    // Counts the lines the server lists, not the ids asked for, so the two numbers may differ.
    // Anything but a list counts as 0.
    co_return eingefuegt.isList() ? eingefuegt.size() : 0;
}

QCoro::Task<> ProjektRepository::positionLoeschen(qint64 projektId, qint64 positionId)
{
    // For project 12 and position 7 this posts to "/projekte/12/position/7/weg".
    co_await m_client->post(pfad(projektId, positionsPfad(positionId, "/weg")));
}

QCoro::Task<FaktorenErgebnis> ProjektRepository::faktorenNeu(qint64 projektId)
{
    // Sent without a body: the project in the path is the only input.
    const JsonWert antwort = co_await m_client->post(pfad(projektId, QStringLiteral("/faktoren")));
    co_return FaktorenErgebnis::fromJson(parse::asMap(antwort));
}

QCoro::Task<> ProjektRepository::positionSchieben(qint64 projektId, qint64 positionId, QString richtung)
{
    const JsonWert koerper = JsonWert::objekt({{QStringLiteral("richtung"), richtung}});
    // richtung goes out as given, and a refusal by the server passes through, because nothing here
    // catches it.
    co_await m_client->post(pfad(projektId, positionsPfad(positionId, "/schieben")), koerper);
}

} // namespace quorvel
