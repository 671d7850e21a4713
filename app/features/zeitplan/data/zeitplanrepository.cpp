/*
 * Talks to the server about a project's schedule and tasks. Each method builds a path below the
 * project, sends a request through the shared client and turns the reply into a model. Writes to
 * phases, milestones and periods run through schreibe() and return the affected places the server
 * names; the task methods return the task state from the reply instead. Requests that create
 * something, and the tick, go through einmalig::postEinmal, because sending them twice would have
 * a second effect.
 */
#include "zeitplanrepository.h"

#include "core/api/apiclient.h"
#include "core/api/einmalig.h"
#include "core/parse.h"

namespace quorvel {

namespace {

// The rest has to bring its own leading slash: project 12 with "/zeitplan" gives
// "/projekte/12/zeitplan".
QString zeitplanPfad(qint64 projektId, const QString &rest)
{
    return QStringLiteral("/projekte/") + QString::number(projektId) + rest;
}

// Project 12, task 5 and "/haken" give "/projekte/12/aufgabe/5/haken". The rest is read as
// Latin-1, which suits the plain literals passed here.
QString zeitplanAufgabePfad(qint64 projektId, qint64 aufgabeId, const char *rest)
{
    return zeitplanPfad(projektId, QStringLiteral("/aufgabe/") + QString::number(aufgabeId) + QLatin1String(rest));
}

// The offset as typed, with a typographic minus made the server's.
QString zeitplanVersatz(const QString &versatz)
{
    QString text = versatz.trimmed();
    // Only the character U+2212 is replaced, so " −3 " becomes "-3". Other dashes and anything
    // that is not a number go out as typed; nothing is validated here.
    text.replace(QChar(0x2212), QLatin1Char('-'));
    return text;
}

} // namespace

// The client is shared, so it lives at least as long as this repository.
ZeitplanRepository::ZeitplanRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<Zeitplan> ZeitplanRepository::fuerProjekt(qint64 projektId)
{
    const JsonWert antwort = co_await m_client->get(zeitplanPfad(projektId, QStringLiteral("/zeitplan")));
    co_return Zeitplan::fromJson(antwort);
}

QCoro::Task<Kalender> ZeitplanRepository::kalender(qint64 projektId)
{
    const JsonWert antwort = co_await m_client->get(zeitplanPfad(projektId, QStringLiteral("/zeitplan/kalender")));
    // The reply is brought into map form before it is parsed, unlike in fuerProjekt(), which hands
    // it on as it came.
    const JsonWert karte(parse::asMap(antwort));
    co_return Kalender::fromJson(karte);
}

// Reads the names of the affected places in the server's order. Entries without text are skipped.
// A reply that is not a map gives an empty list, so callers cannot tell it from "nobody affected".
QStringList ZeitplanRepository::_betroffen(const JsonWert &antwort)
{
    QStringList plaetze;
    if (!antwort.isMap())
        return plaetze;
    for (const JsonWert &platz : parse::asList(antwort["betroffene_plaetze"])) {
        const QString text = parse::asText(platz).value_or(QString());
        if (!text.isEmpty())
            plaetze.append(text);
    }
    return plaetze;
}

// The common way out for the schedule's writes. Path and body are taken by value, so they stay
// valid in the coroutine while the request is under way.
QCoro::Task<QStringList> ZeitplanRepository::schreibe(QString pfad, JsonWert koerper, bool neu)
{
    // A new phase or milestone is created once, however often the press is repeated.
    JsonWert antwort;
    if (neu)
        antwort = co_await einmalig::postEinmal(m_client, pfad, koerper);
    else
        antwort = co_await m_client->post(pfad, koerper);
    co_return _betroffen(antwort);
}

// Creates or changes a phase through one and the same path; the id alone makes the difference.
// Without it the body has no "id" and the request is sent as a creation, with it the existing
// phase is named in the body.
QCoro::Task<QStringList> ZeitplanRepository::phaseSpeichern(qint64 projektId, QString name, QString von, QString bis,
                                                            QString kind, std::optional<QString> note,
                                                            std::optional<qint64> id)
{
    JsonObjekt felder;
    if (id)
        felder.setze(QStringLiteral("id"), *id);
    felder.setze(QStringLiteral("name"), name);
    felder.setze(QStringLiteral("date_from"), von);
    felder.setze(QStringLiteral("date_to"), bis);
    felder.setze(QStringLiteral("kind"), kind);
    // The key is sent even without a note, as an empty text, rather than being left out of the
    // body.
    felder.setze(QStringLiteral("note"), note.value_or(QString()));
    const JsonWert koerper(std::move(felder));
    const QStringList plaetze =
        co_await schreibe(zeitplanPfad(projektId, QStringLiteral("/zeitplan/phase")), koerper, !id.has_value());
    co_return plaetze;
}

// Works like phaseSpeichern(), with a single day instead of a span. A missing time or note is sent
// as an empty text.
QCoro::Task<QStringList> ZeitplanRepository::meilensteinSpeichern(qint64 projektId, QString name, QString tag,
                                                                  std::optional<QString> uhrzeit, bool wichtig,
                                                                  std::optional<QString> note,
                                                                  std::optional<qint64> id)
{
    JsonObjekt felder;
    if (id)
        felder.setze(QStringLiteral("id"), *id);
    felder.setze(QStringLiteral("name"), name);
    felder.setze(QStringLiteral("day"), tag);
    felder.setze(QStringLiteral("at_time"), uhrzeit.value_or(QString()));
    // Sent as the text "1" or "0", not as a JSON boolean.
    felder.setze(QStringLiteral("important"), wichtig ? QStringLiteral("1") : QStringLiteral("0"));
    felder.setze(QStringLiteral("note"), note.value_or(QString()));
    const JsonWert koerper(std::move(felder));
    const QStringList plaetze =
        co_await schreibe(zeitplanPfad(projektId, QStringLiteral("/zeitplan/meilenstein")), koerper, !id.has_value());
    co_return plaetze;
}

QCoro::Task<QStringList> ZeitplanRepository::phaseLoeschen(qint64 projektId, qint64 phaseId)
{
    const QString pfad = zeitplanPfad(projektId, QStringLiteral("/zeitplan/phase/%1/weg").arg(phaseId));
    // The body stays empty, as the path already names project and phase.
    const QStringList plaetze = co_await schreibe(pfad, JsonWert());
    co_return plaetze;
}

QCoro::Task<QStringList> ZeitplanRepository::meilensteinLoeschen(qint64 projektId, qint64 meilensteinId)
{
    const QString pfad = zeitplanPfad(projektId, QStringLiteral("/zeitplan/meilenstein/%1/weg").arg(meilensteinId));
    // As with a phase, the path carries everything and the reply lists the affected places.
    const QStringList plaetze = co_await schreibe(pfad, JsonWert());
    co_return plaetze;
}

QCoro::Task<QStringList> ZeitplanRepository::zeitraumSetzen(qint64 projektId, qint64 positionId, qint64 phase,
                                                            std::optional<QString> von, std::optional<QString> bis)
{
    // All three values are sent as text, the phase number too. A missing date becomes an empty
    // text, so the body has the same three keys in each call.
    const JsonWert koerper = JsonWert::objekt({{QStringLiteral("phase_id"), QString::number(phase)},
                                               {QStringLiteral("date_from"), von.value_or(QString())},
                                               {QStringLiteral("date_to"), bis.value_or(QString())}});
    const QString pfad = zeitplanPfad(projektId, QStringLiteral("/position/%1/zeitraum").arg(positionId));
    const QStringList plaetze = co_await schreibe(pfad, koerper);
    co_return plaetze;
}

// Reads the task state; creating, deleting and ticking parse their replies into the same type, so
// a caller can put any of them in its place.
QCoro::Task<AufgabenStand> ZeitplanRepository::aufgaben(qint64 projektId)
{
    const JsonWert antwort = co_await m_client->get(zeitplanPfad(projektId, QStringLiteral("/aufgaben")));
    co_return AufgabenStand::fromJson(antwort);
}

// Title and owner lose blanks at the ends, and the offset also gets a plain minus; the reference
// is sent unchanged. Offset and due date are both sent whatever the reference is, the date as an
// empty text when there is none. Which of them counts is not decided here.
QCoro::Task<AufgabenStand> ZeitplanRepository::aufgabeAnlegen(qint64 projektId, QString titel, QString bezug,
                                                              QString versatz, std::optional<QString> faelligAm,
                                                              QString owner)
{
    const JsonWert koerper = JsonWert::objekt({{QStringLiteral("title"), titel.trimmed()},
                                               {QStringLiteral("bezug"), bezug},
                                               {QStringLiteral("due_offset"), zeitplanVersatz(versatz)},
                                               {QStringLiteral("due_date"), faelligAm.value_or(QString())},
                                               {QStringLiteral("owner"), owner.trimmed()}});
    const QString pfad = zeitplanPfad(projektId, QStringLiteral("/aufgabe"));
    // A creation, so it takes the path that repeats without creating a second task.
    const JsonWert antwort = co_await einmalig::postEinmal(m_client, pfad, koerper);
    co_return AufgabenStand::fromJson(antwort);
}

QCoro::Task<AufgabenStand> ZeitplanRepository::aufgabeLoeschen(qint64 projektId, qint64 aufgabeId)
{
    // An ordinary post without a body: the path names the task to remove.
    const JsonWert antwort = co_await m_client->post(zeitplanAufgabePfad(projektId, aufgabeId, "/weg"));
    co_return AufgabenStand::fromJson(antwort);
}

QCoro::Task<std::pair<bool, AufgabenStand>> ZeitplanRepository::aufgabeHaken(qint64 projektId, qint64 aufgabeId)
{
    // A tick turns the task over: sent again after no answer, it must not turn it back.
    const QString pfad = zeitplanAufgabePfad(projektId, aufgabeId, "/haken");
    const JsonWert antwort = co_await einmalig::postEinmal(m_client, pfad);
    // Both halves come from the same reply: whether the task is now done, and the task state that
    // belongs to it. The caller takes the new tick from here rather than flipping its own, which
    // could be out of date.
    std::pair<bool, AufgabenStand> ergebnis{parse::asBool(antwort["erledigt"]), AufgabenStand::fromJson(antwort)};
    co_return ergebnis;
}

} // namespace quorvel
