/*
 * Plays a server route that carries out a write once per idempotency key and can disturb its
 * answers. The constructor registers a handler with the FakeServer; a request then runs through
 * Zustand::beantworte, which notes the key, takes the next disturbance, records the change and
 * shapes the answer last. Tests steer the same state through stoere() and antworte() and read
 * copies of its lists.
 */
#include "einmalroute.h"

#include <QHash>

namespace quorvel::test {

using Antwort = FakeServer::Antwort;

struct EinmalRoute::Zustand
{
    Antwort erfolg;
    QList<Stoerung> stoerungen;
    bool wegBleibt = false; // drops every request until stoere() is called again
    QHash<QByteArray, Antwort> erledigt; // key → the answer kept for it
    QList<QByteArray> schluessel;
    QList<QByteArray> koerper;

    Antwort beantworte(const FakeServer::Anfrage &anfrage)
    {
        const QByteArray key = anfrage.header("Idempotency-Key");
        schluessel << key;
        Stoerung stoerung = stoerungen.isEmpty() ? Stoerung::keine : stoerungen.takeFirst();
        // The entry just taken is used up even so: after {verbindungWeg, abgelehnt} the second
        // request consumes abgelehnt and is dropped.
        if (wegBleibt)
            stoerung = Stoerung::verbindungWeg;
        if (stoerung == Stoerung::verbindungWeg)
            wegBleibt = true;
        // This return and the next come before the recording, so a repetition with the same key
        // can still be carried out.
        if (stoerung == Stoerung::inArbeit)
            return Antwort::fehler(409, QStringLiteral("in_arbeit"));
        if (stoerung == Stoerung::abgelehnt)
            return Antwort::fehler(422, QStringLiteral("validation"), {QStringLiteral("So nicht.")});

        Antwort antwort = erfolg;
        if (!key.isEmpty() && erledigt.contains(key)) {
            antwort = erledigt.value(key);
        } else {
            koerper << anfrage.body;
            // Keeps the answer of this moment; a later antworte() does not change what a
            // repetition gets.
            if (!key.isEmpty())
                erledigt.insert(key, erfolg);
        }
        switch (stoerung) {
        case Stoerung::zeitueberschreitung:
            return Antwort::haengen();
        case Stoerung::verbindungWeg:
            return Antwort::abbrechen();
        case Stoerung::serverfehler:
            return Antwort::daten("<html><body><h1>502 Bad Gateway</h1></body></html>", "text/html", 502);
        case Stoerung::unlesbar:
            return Antwort::daten("<html><body>Anmeldung am Netz</body></html>", "text/html", 200);
        default:
            return antwort;
        }
    }
};

EinmalRoute::EinmalRoute(FakeServer &server, const QByteArray &methode, const QString &pfad, Antwort erfolg)
    : m_z(std::make_shared<Zustand>())
{
    m_z->erfolg = std::move(erfolg);
    // The server may outlive this object, so its handler holds the state weakly and answers 500
    // once it is gone.
    const std::weak_ptr<Zustand> z = m_z;
    server.route(methode, pfad, [z](const FakeServer::Anfrage &anfrage) {
        if (const auto zustand = z.lock())
            return zustand->beantworte(anfrage);
        return Antwort::fehler(500, QStringLiteral("weg"));
    });
}

void EinmalRoute::stoere(QList<Stoerung> naechste)
{
    m_z->stoerungen = std::move(naechste);
    m_z->wegBleibt = false;
}

void EinmalRoute::antworte(Antwort erfolg)
{
    m_z->erfolg = std::move(erfolg);
}

int EinmalRoute::ausgefuehrt() const
{
    return int(m_z->koerper.size());
}

QList<QByteArray> EinmalRoute::schluessel() const
{
    return m_z->schluessel;
}

QList<QByteArray> EinmalRoute::koerper() const
{
    return m_z->koerper;
}

} // namespace quorvel::test
