/*
 * Checks the rules of the save queue against a FakeServer: sending order, replacement of waiting
 * versions, retry waits, refusals, undo steps and changes of session or account. A test plans
 * answers in m_antworten, hands in jobs with melde, waits for a number of requests or for a state,
 * and then compares stand() with what gesendet() lists. Planned answers are used up in order, and
 * a delayed one keeps a request under way while the test hands in more. Retry waits pass only when
 * the test moves the FakeUhr, so moving it far ahead proves that no retry is left.
 */
#include "core/api/apiclient.h"
#include "core/api/apiexception.h"
#include "core/speichern/warteschlange.h"
#include "core/storage/storage_providers.h"
#include "support/apitest.h"
#include "support/fakeserver.h"
#include "support/fakeuhr.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Everything is taken by value because a coroutine keeps its parameters in its own frame: the
// client and the text must still be there when the answer arrives. A failed post leaves through
// co_await as an exception and so becomes the failure of the job.
QCoro::Task<> schickePosition(std::shared_ptr<ApiClient> client, qint64 id, QString wert)
{
    const JsonWert koerper = JsonWert::objekt({{"wert", wert}});
    co_await client->post(QStringLiteral("/positionen/") + QString::number(id), koerper);
}

// Sends, then reports that the server turned the change down for its page to show.
QCoro::Task<> schickeUndAbgelehnt(std::shared_ptr<ApiClient> client, qint64 id, QString wert)
{
    // If the request itself fails, its exception leaves here and the throw below is not reached.
    // AuftragAbgelehnt therefore appears only after a successful answer.
    co_await schickePosition(std::move(client), id, std::move(wert));
    throw AuftragAbgelehnt{};
}

// Counts after the wait, so a rise means the work was finished and not just started. A null
// gezaehlt means no counting; otherwise the int must outlive the task.
QCoro::Task<> dauertLokal(qint64 ms, int *gezaehlt)
{
    if (ms > 0)
        co_await schlafe(ms);
    if (gezaehlt)
        ++*gezaehlt;
}

// What the server saw: "<id>=<wert>" per request, in order.
QStringList gesendet(const FakeServer &server)
{
    QStringList liste;
    // The id is the last section of the path: a request to /api/v1/positionen/7 with the wert
    // "1288" becomes "7=1288".
    for (const FakeServer::Anfrage &a : server.anfragen())
        liste.append(a.pfad.section(u'/', -1) + u'=' + JsonWert::ausJson(a.body)["wert"].toText());
    return liste;
}

// The usual passing failure of these tests: the queue retries a 409 with this code by itself,
// unlike a 409 with another code such as "konflikt".
FakeServer::Antwort inArbeit()
{
    return FakeServer::Antwort::fehler(409, QStringLiteral("in_arbeit"));
}

const char *lageText(SpeicherLage lage)
{
    // Without a default branch the compiler can warn when a new SpeicherLage is not handled; the
    // "?" serves only values outside the enum.
    switch (lage) {
    case SpeicherLage::ruhig:
        return "ruhig";
    case SpeicherLage::gespeichert:
        return "gespeichert";
    case SpeicherLage::speichert:
        return "speichert";
    case SpeicherLage::fehler:
        return "fehler";
    }
    return "?";
}

} // namespace

namespace quorvel {
// QCOMPARE finds this overload through the namespace of its argument, so it has to be in quorvel.
// QtTest frees the result with delete[], which is why the text is copied with qstrdup.
char *toString(const SpeicherStand &s)
{
    // All four values go into one arg call, which replaces them in a single pass, so a "%1" inside
    // a message would not be taken for a placeholder.
    return qstrdup(QStringLiteral("SpeicherStand(%1, %2, %3, %4)")
                       .arg(QString::fromLatin1(lageText(s.lage)), QString::number(s.anzahl),
                            s.meldung.value_or(QStringLiteral("–")), s.endgueltig ? QStringLiteral("endgültig") : QString())
                       .toUtf8()
                       .constData());
}
} // namespace quorvel

// The queue against the fake server; time runs on the FakeUhr.
class WarteschlangeTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeUhr> m_uhr;
    std::unique_ptr<FakeServer> m_server;
    // Ties the client to m_server, so it is created after the server and released before it.
    std::unique_ptr<ApiZugang> m_zugang;
    std::unique_ptr<ProviderContainer> m_container;
    // The planned answers of "POST /positionen/{id}" in order; then 200.
    QList<FakeServer::Antwort> m_antworten;

    Warteschlange &schlange() { return m_container->read(warteschlangeProvider.notifier()); }
    // Returns a copy of the state at this moment; a condition that waits must call it again each
    // time.
    SpeicherStand stand() { return m_container->read(warteschlangeProvider); }

    // The lambda keeps the shared client and copies it for each run instead of moving it, since a
    // retry runs the same job again. Without a rueckgaengig action the job leaves no undo step.
    AuftragPtr position(qint64 id, const QString &wert, Auftrag::Aktion rueckgaengig = {})
    {
        auto client = m_zugang->client;
        return neuerAuftrag({QStringLiteral("position"), id},
                            [client, id, wert] { return schickePosition(client, id, wert); }, std::move(rueckgaengig));
    }

    // Returns the result instead of checking it, because a QVERIFY in here would leave only this
    // helper and not the test. The warning names the state that was found.
    bool warteAufLage(SpeicherLage lage)
    {
        const bool ok = warteBis([&] { return stand().lage == lage; });
        if (!ok)
            qWarning("Lage ist %s statt %s", lageText(stand().lage), lageText(lage));
        return ok;
    }

private Q_SLOTS:
    void init()
    {
        m_uhr = std::make_unique<FakeUhr>();
        m_server = std::make_unique<FakeServer>();
        // The list is a member of the one test object, so answers a previous test did not use
        // would otherwise be served to this one.
        m_antworten.clear();
        // The list is looked at when a request arrives, so a test can plan further answers in the
        // middle of its run.
        m_server->route("POST", "/api/v1/positionen/{id}", [this](const FakeServer::Anfrage &) {
            return m_antworten.isEmpty() ? FakeServer::Antwort::json("{}") : m_antworten.takeFirst();
        });
        m_zugang = std::make_unique<ApiZugang>(*m_server);
        m_container = std::make_unique<ProviderContainer>();
        m_zugang->ueberschreibe(*m_container);
    }
    void cleanup()
    {
        m_container.reset();
        m_zugang.reset();
        m_server.reset();
        m_uhr.reset();
    }

    void beginntRuhig()
    {
        // The default-built state is the idle one; later tests compare with it after the queue was
        // emptied.
        QCOMPARE(stand(), SpeicherStand{});
        QCOMPARE(schlange().anzahlOffen(), 0);
    }

    void gleicherSchluesselWaehrendDesSendensLaesstEinenWartenden()
    {
        // The delayed answer keeps "1=a" under way while the three versions of position 2 come in.
        m_antworten = {FakeServer::Antwort::json("{}").verzoegert(300)};
        schlange().melde(position(1, "a"));
        m_server->warteAufAnfragen(1);
        schlange().melde(position(2, "x"));
        schlange().melde(position(2, "y"));
        schlange().melde(position(2, "z"));
        // One job under way plus one waiting: "y" replaced "x" and "z" replaced "y", so the count
        // is 2 and not 4.
        QCOMPARE(stand().anzahl, 2);
        QCOMPARE(stand().lage, SpeicherLage::speichert);
        QVERIFY(warteAufLage(SpeicherLage::gespeichert));
        QCOMPARE(gesendet(*m_server), QStringList({"1=a", "2=z"}));
        QCOMPARE(stand(), (SpeicherStand{SpeicherLage::gespeichert, 0, std::nullopt, false}));
    }

    void neueFassungDesGesendetenWartetDahinter()
    {
        m_antworten = {FakeServer::Antwort::json("{}").verzoegert(300)};
        schlange().melde(position(1, "a"));
        m_server->warteAufAnfragen(1);
        // Has the key of the job under way, but what has been sent can no longer be replaced. The
        // new version waits behind it and both count.
        schlange().melde(position(1, "b"));
        QCOMPARE(stand().anzahl, 2);
        QVERIFY(warteAufLage(SpeicherLage::gespeichert));
        QCOMPARE(gesendet(*m_server), QStringList({"1=a", "1=b"}));
    }

    // A change of a thing fails while a newer version of it waits behind it, and the user edits
    // the thing once more before the retry: the newest version goes out last, and the version in
    // between never goes out after it.
    void neuesteFassungGehtZuletztNachFehlschlag_data()
    {
        QTest::addColumn<int>("status"); // of the failed answer
        QTest::newRow("503") << 503;
        QTest::newRow("429") << 429;
        QTest::newRow("401") << 401;
    }
    void neuesteFassungGehtZuletztNachFehlschlag()
    {
        QFETCH(int, status);
        // The delay leaves time for "1296" to queue up behind "1288" before the failure arrives.
        // All three statuses are ones the queue would retry by itself.
        m_antworten = {FakeServer::Antwort::json("{}", status).verzoegert(300)};
        schlange().melde(position(7, "1288"));
        m_server->warteAufAnfragen(1);
        schlange().melde(position(7, "1296"));
        QVERIFY(warteAufLage(SpeicherLage::fehler));
        QCOMPARE(schlange().anzahlOffen(), 2);

        schlange().melde(position(7, "1300"));
        // "1300" takes the place of both the failed "1288" and the waiting "1296", so the count
        // falls from 2 to 1. It is sent without the clock moving.
        QCOMPARE(schlange().anzahlOffen(), 1);
        QVERIFY(warteAufLage(SpeicherLage::gespeichert));
        // Ten minutes exceed every retry wait, so a leftover retry of either older version would
        // show up in the list.
        m_uhr->vorspulen(10 * 60000);
        QCOMPARE(gesendet(*m_server), QStringList({"7=1288", "7=1300"}));
    }

    void wiederholtNach5_15_30_60_60Sekunden()
    {
        // Five failures and then the default 200 make six sends of the first job, at 0, 5, 20, 50,
        // 110 and 170 seconds.
        for (int i = 0; i < 5; ++i)
            m_antworten.append(inArbeit());
        schlange().melde(position(1, "a"));
        schlange().melde(position(2, "b")); // waits behind the failing one
        for (const qint64 abstand : {5000, 15000, 30000, 60000, 60000}) {
            QVERIFY(warteAufLage(SpeicherLage::fehler));
            QCOMPARE(stand().meldung, std::optional<QString>("Diese Aktion läuft am Server noch. Bitte einen Moment "
                                                             "warten und dann erneut versuchen."));
            QVERIFY(!stand().endgueltig);
            QCOMPARE(stand().anzahl, 2);
            const int vorher = int(m_server->anfragen().size());
            // Stops one millisecond early to show that nothing is sent before the wait is over;
            // the last millisecond then triggers the retry.
            m_uhr->vorspulen(abstand - 1);
            QCOMPARE(m_server->anfragen().size(), vorher);
            m_uhr->vorspulen(1);
            m_server->warteAufAnfragen(vorher + 1);
        }
        QVERIFY(warteAufLage(SpeicherLage::gespeichert));
        QCOMPARE(gesendet(*m_server), QStringList({"1=a", "1=a", "1=a", "1=a", "1=a", "1=a", "2=b"}));

        // A success starts the sequence afresh.
        m_antworten = {inArbeit(), inArbeit()};
        schlange().melde(position(3, "c"));
        QVERIFY(warteAufLage(SpeicherLage::fehler));
        m_uhr->vorspulen(5000);
        // Seven requests came before; the first send of "c" and its retry make nine.
        m_server->warteAufAnfragen(9);
        // The server sees a request before the queue has dealt with the answer. A waiting alarm
        // shows that the next wait has begun; moving the clock earlier would not count towards it.
        QVERIFY(warteBis([&] { return stand().lage == SpeicherLage::fehler && m_uhr->wartendeWecker() > 0; }));
        // The second wait is 15 seconds again, as after a fresh start, so one millisecond before
        // its end there are still nine requests.
        m_uhr->vorspulen(14999);
        QCOMPARE(m_server->anfragen().size(), 9);
    }

    void erneutVersuchenSchicktSofortUndBeginntBeiFuenf()
    {
        // The four failures cover the first send and the retries after 5, 15 and 30 seconds, which
        // brings the queue into its 60-second wait.
        m_antworten = {inArbeit(), inArbeit(), inArbeit(), inArbeit()};
        schlange().melde(position(1, "a"));
        QVERIFY(warteAufLage(SpeicherLage::fehler));
        for (const qint64 abstand : {5000, 15000, 30000}) {
            const int vorher = int(m_server->anfragen().size());
            m_uhr->vorspulen(abstand);
            m_server->warteAufAnfragen(vorher + 1);
            QVERIFY(warteBis([&] { return stand().lage == SpeicherLage::fehler && !m_server->anfragen().isEmpty(); }));
        }
        QVERIFY(warteBis([&] { return m_uhr->wartendeWecker() > 0; }));
        m_uhr->vorspulen(20000); // inside the 60-second wait
        // The fifth request goes out with 40 seconds of the wait left and gets the default 200.
        schlange().jetztNochmal();
        m_server->warteAufAnfragen(5);
        QVERIFY(warteAufLage(SpeicherLage::gespeichert));
        QCOMPARE(m_server->anfragen().size(), 5);
        // Passes the moment at which the interrupted wait would have ended; a timer still running
        // would make a sixth request.
        m_uhr->vorspulen(60000); // the old timer is gone
        QCOMPARE(m_server->anfragen().size(), 5);
    }

    void keineVerbindungWirdWiederholt()
    {
        // Replaces the route from init, so from here on each request has its connection cut and
        // m_antworten plays no part.
        m_server->route("POST", "/api/v1/positionen/{id}", FakeServer::Antwort::abbrechen());
        schlange().melde(position(1, "a"));
        QVERIFY(warteAufLage(SpeicherLage::fehler));
        QCOMPARE(stand().meldung, std::optional<QString>("Keine Verbindung zum Server möglich."));
        QVERIFY(!stand().endgueltig);
        const int vorher = int(m_server->anfragen().size());
        m_uhr->vorspulen(5000);
        m_server->warteAufAnfragen(vorher + 1);
        QVERIFY(warteAufLage(SpeicherLage::fehler));
        QCOMPARE(schlange().anzahlOffen(), 1);
    }

    void verwerfenLeertDieSchlange()
    {
        m_antworten = {inArbeit()};
        schlange().melde(position(1, "a"));
        schlange().melde(position(2, "b"));
        QVERIFY(warteAufLage(SpeicherLage::fehler));
        // Drops the failed job and the one waiting behind it. Position 2 was never sent, so the
        // server's count stays at 1 even after two minutes.
        schlange().verwirf();
        QCOMPARE(stand(), SpeicherStand{});
        QCOMPARE(schlange().anzahlOffen(), 0);
        m_uhr->vorspulen(120000);
        QCOMPARE(m_server->anfragen().size(), 1);
    }

    void rueckgaengigHaeltZwanzig()
    {
        QList<AuftragPtr> auftraege;
        int rueckgaengig = 0;
        for (int i = 1; i <= 21; ++i) {
            // The pointers are kept so that the history can be compared job by job; different ids
            // keep the jobs from replacing each other.
            auftraege.append(neuerAuftrag({QStringLiteral("position"), i}, [] { return dauertLokal(0, nullptr); },
                                          [&rueckgaengig] { return dauertLokal(0, &rueckgaengig); }));
            schlange().melde(auftraege.last());
        }
        // Has no undo action, so it must neither enter the history nor push another step out of
        // it.
        schlange().melde(neuerAuftrag({QStringLiteral("ohne"), 1}, [] { return dauertLokal(0, nullptr); }));
        QVERIFY(warteAufLage(SpeicherLage::gespeichert));
        const QList<AuftragPtr> getan = schlange().getan();
        QCOMPARE(getan.size(), 20);
        // The history runs from newest to oldest: 21 jobs went in and 20 stay, so it starts with
        // index 20 and ends with index 1.
        QCOMPARE(getan.first(), auftraege.last());
        QCOMPARE(getan.last(), auftraege.at(1)); // the first one fell out

        schlange().nimmNeuestesZurueck();
        QVERIFY(warteBis([&] { return rueckgaengig == 1; }));
        // Taking back the newest step removes it, leaving 19 with index 19 in front.
        QCOMPARE(schlange().getan().size(), 19);
        QCOMPARE(schlange().getan().first(), auftraege.at(19));
        // Forgetting a step takes it out of the middle without running its undo action. After
        // vergissVerlauf there is nothing to take back, so the counter stays at 1.
        schlange().vergiss(auftraege.at(5));
        QCOMPARE(schlange().getan().size(), 18);
        schlange().vergissVerlauf();
        schlange().nimmNeuestesZurueck();
        QVERIFY(schlange().getan().isEmpty());
        QCOMPARE(rueckgaengig, 1);
    }

    // Undoing is a write like every other: queued behind what is under way, counted, shown
    // and retried.
    void rueckgaengigGehtDurchDieSchlange()
    {
        auto client = m_zugang->client;
        schlange().melde(position(1, "a", [client] { return schickePosition(client, 1, QStringLiteral("alt")); }));
        QVERIFY(warteAufLage(SpeicherLage::gespeichert));

        // The first answer is for "b" and the 503 is for the undo; the repeated undo then gets the
        // default 200.
        m_antworten = {FakeServer::Antwort::json("{}").verzoegert(300), FakeServer::Antwort::fehler(503, QStringLiteral("x"))};
        schlange().melde(position(1, "b"));
        // Two because "1=a" was already sent: the second request is "b", now under way.
        m_server->warteAufAnfragen(2);
        // The step taken back is that of "a", the only one in the history. It leaves the history
        // at once, while the undo itself still waits behind "b"; hence two open jobs.
        schlange().nimmNeuestesZurueck();
        QVERIFY(schlange().getan().isEmpty());
        QCOMPARE(schlange().anzahlOffen(), 2);
        QCOMPARE(stand(), (SpeicherStand{SpeicherLage::speichert, 2, std::nullopt, false}));

        // It goes after the change under way, fails like any write and is tried again.
        QVERIFY(warteAufLage(SpeicherLage::fehler));
        QCOMPARE(schlange().anzahlOffen(), 1);
        QCOMPARE(gesendet(*m_server), QStringList({"1=a", "1=b", "1=alt"}));
        m_uhr->vorspulen(5000);
        QVERIFY(warteAufLage(SpeicherLage::gespeichert));
        QCOMPARE(gesendet(*m_server), QStringList({"1=a", "1=b", "1=alt", "1=alt"}));
        QVERIFY(schlange().getan().isEmpty()); // an undo is not undone
    }

    // A refused change is not retried by itself and does not hold up the others.
    void abgelehnteAenderungHaeltDieAnderenNichtAuf()
    {
        // Only the first request is refused; positions 2 and 3 get the default 200.
        m_antworten = {FakeServer::Antwort::fehler(422, QStringLiteral("validation"), {QStringLiteral("Menge ungültig.")})};
        schlange().melde(position(1, "-3"));
        schlange().melde(position(2, "b"));
        schlange().melde(position(3, "c"));
        // Waits for both conditions, because the error is to show after the other two went
        // through. The refused job is set aside and is the one still open.
        QVERIFY(warteBis([&] { return m_server->anfragen().size() == 3 && stand().lage == SpeicherLage::fehler; }));
        QCOMPARE(gesendet(*m_server), QStringList({"1=-3", "2=b", "3=c"}));
        QCOMPARE(stand(), (SpeicherStand{SpeicherLage::fehler, 1, QStringLiteral("Menge ungültig."), true}));
        QCOMPARE(schlange().anzahlOffen(), 1);
        // Unlike a passing failure, a refusal starts no retry wait, so ten minutes bring no
        // further request.
        m_uhr->vorspulen(10 * 60000);
        QCOMPARE(m_server->anfragen().size(), 3);

        // The user retries it …
        schlange().jetztNochmal();
        // A retry by hand also covers jobs that were set aside; this time the default 200 accepts
        // the same value.
        m_server->warteAufAnfragen(4);
        QVERIFY(warteAufLage(SpeicherLage::gespeichert));
        QCOMPARE(gesendet(*m_server).last(), "1=-3");
    }

    void abgelehnteAenderungVerwerfenOderErsetzen()
    {
        m_antworten = {FakeServer::Antwort::fehler(403, QStringLiteral("forbidden")),
                       FakeServer::Antwort::fehler(423, QStringLiteral("positionen_gesperrt"))};
        schlange().melde(position(1, "a"));
        QVERIFY(warteAufLage(SpeicherLage::fehler));
        QCOMPARE(stand().meldung, std::optional<QString>("Keine Berechtigung für diese Aktion."));
        QVERIFY(stand().endgueltig);

        // A newer version of the same thing takes its place and is sent.
        schlange().melde(position(1, "b"));
        m_server->warteAufAnfragen(2);
        // The state is an error both before and after the second refusal, so only the changed
        // message tells that the new answer has arrived.
        QVERIFY(warteBis([&] { return stand().lage == SpeicherLage::fehler && stand().meldung != std::nullopt
                                      && stand().meldung->startsWith("Diese Rechnung ist festgeschrieben."); }));
        QCOMPARE(schlange().anzahlOffen(), 1);

        // Removes the refused job; nothing else is waiting here, so the queue is idle again.
        schlange().verwirfGescheiterte();
        QCOMPARE(stand(), SpeicherStand{});
        QCOMPARE(schlange().anzahlOffen(), 0);
    }

    // A change refused for good while a newer version of the same thing waited behind it (typed
    // while it was sent) is not set aside: the newer one takes its place, as it would have had it
    // waited, and nothing stale is left to retry.
    void abgelehnteAenderungMitNeuererDahinter()
    {
        // The delay lets "3" be handed in while "-3" is still under way, before the refusal is
        // known.
        m_antworten = {FakeServer::Antwort::fehler(422, QStringLiteral("validation"), {QStringLiteral("Menge ungültig.")})
                           .verzoegert(300)};
        schlange().melde(position(1, "-3"));
        m_server->warteAufAnfragen(1);
        schlange().melde(position(1, "3"));
        QCOMPARE(schlange().anzahlOffen(), 2);

        QVERIFY(warteAufLage(SpeicherLage::gespeichert));
        // Position 1 is not set aside here, as it would be with only other keys waiting: its
        // successor "3" goes out directly and ends in "Gespeichert".
        QCOMPARE(gesendet(*m_server), QStringList({"1=-3", "1=3"}));
        QCOMPARE(schlange().anzahlOffen(), 0);
        // Would send "-3" again if it had been kept; the count of 2 requests shows that nothing
        // was.
        schlange().jetztNochmal();
        m_uhr->vorspulen(10 * 60000);
        QCOMPARE(m_server->anfragen().size(), 2);
    }

    // A job turned down for its page to show (a conflict at a line) is no save: it leaves at
    // once, without a retry, an undo step or "Gespeichert", and nothing waits for the user.
    void abgelehnterAuftragGehtOhneSpur()
    {
        auto client = m_zugang->client;
        int zurueck = 0;
        // The co_return makes this lambda a coroutine although it awaits nothing.
        const auto undo = [&zurueck]() -> QCoro::Task<> { ++zurueck; co_return; };
        schlange().melde(neuerAuftrag({QStringLiteral("position"), 1},
                                      [client] { return schickeUndAbgelehnt(client, 1, QStringLiteral("a")); }, undo));
        // Waits for the empty queue because no success or error state will follow; the state goes
        // back to idle.
        QVERIFY(warteBis([&] { return schlange().anzahlOffen() == 0; }));
        QCOMPARE(stand(), SpeicherStand{});
        QVERIFY(schlange().getan().isEmpty());
        // The job had an undo action, but it left no step, so there is nothing to take back and
        // zurueck stays 0.
        schlange().nimmNeuestesZurueck();
        m_uhr->vorspulen(10 * 60000);
        QCOMPARE(gesendet(*m_server), QStringList({"1=a"}));
        QCOMPARE(zurueck, 0);

        // Behind a refused job the others go on; their success shows as usual.
        schlange().melde(neuerAuftrag({QStringLiteral("position"), 1},
                                      [client] { return schickeUndAbgelehnt(client, 1, QStringLiteral("b")); }));
        // This ordinary job is the one that brings the state to saved; the refused one before it
        // does not.
        schlange().melde(position(2, "c"));
        QVERIFY(warteAufLage(SpeicherLage::gespeichert));
        QCOMPARE(gesendet(*m_server), QStringList({"1=a", "1=b", "2=c"}));
        QCOMPARE(schlange().anzahlOffen(), 0);
    }

    void heiltVonSelbst_data()
    {
        // The status alone does not decide: 409 heals with "in_arbeit" and not with "konflikt". A
        // 200 counts as healing when its answer could not be read, and 401 because signing in
        // again can help.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("heilt");
        QTest::newRow("keine Verbindung") << 0 << "network_error" << true;
        QTest::newRow("in Arbeit") << 409 << "in_arbeit" << true;
        QTest::newRow("Server-Fehler") << 502 << "unknown_error" << true;
        QTest::newRow("zu viele") << 429 << "unknown_error" << true;
        QTest::newRow("abgemeldet") << 401 << "unknown_error" << true;
        QTest::newRow("Antwort unlesbar") << 200 << "unknown_error" << true;
        QTest::newRow("ungültig") << 422 << "validation" << false;
        QTest::newRow("keine Berechtigung") << 403 << "unknown_error" << false;
        QTest::newRow("gesperrt") << 423 << "positionen_gesperrt" << false;
        QTest::newRow("nicht gefunden") << 404 << "not_found" << false;
        QTest::newRow("Konflikt") << 409 << "konflikt" << false;
    }
    void heiltVonSelbst()
    {
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(bool, heilt);
        QCOMPARE(Warteschlange::heiltVonSelbst(std::make_exception_ptr(ApiException(status, code))), heilt);
        // An exception that is not an ApiException, such as this logic_error, does not heal by
        // waiting and is treated as final.
        QVERIFY(!Warteschlange::heiltVonSelbst(std::make_exception_ptr(std::logic_error("kaputt"))));
    }

    void anderesProgrammFehlerZeigtFestenText()
    {
        schlange().melde(neuerAuftrag({QStringLiteral("x"), 1}, []() -> QCoro::Task<> {
            throw std::runtime_error("Antwort unlesbar");
            // Never reached, but it makes the lambda a coroutine, so the exception lands in the
            // task and does not fly out of the call itself.
            co_return;
        }));
        QVERIFY(warteAufLage(SpeicherLage::fehler));
        // The text of the exception is not shown to the user; a fixed sentence replaces it.
        QCOMPARE(stand().meldung, std::optional<QString>("Die Änderung liess sich nicht speichern."));
        QVERIFY(stand().endgueltig);
    }

    // Jobs belong to the server they were made for.
    void serverwechselVerwirftWartendeAuftraege()
    {
        // The first job below is local and makes no request, so this 401 meets position 1. That
        // failure can heal, so position 1 waits for its retry with position 2 behind it.
        m_antworten = {FakeServer::Antwort::fehler(401, QStringLiteral("unauthenticated"))};
        int rueckgaengig = 0;
        schlange().melde(neuerAuftrag({QStringLiteral("alt"), 1}, [] { return dauertLokal(0, nullptr); },
                                      [&rueckgaengig] { return dauertLokal(0, &rueckgaengig); }));
        QVERIFY(warteAufLage(SpeicherLage::gespeichert));
        QCOMPARE(schlange().getan().size(), 1);
        schlange().melde(position(1, "a"));
        schlange().melde(position(2, "b"));
        QVERIFY(warteAufLage(SpeicherLage::fehler));
        QCOMPARE(stand().meldung, std::optional<QString>("Bitte erneut anmelden."));

        m_container->read(sitzungProvider.notifier()).neu();
        // Nothing is open any more, yet the state is a final error: its message reports the two
        // dropped changes, and there is nothing left to send.
        QCOMPARE(stand(), (SpeicherStand{SpeicherLage::fehler, 0,
                                         QStringLiteral("2 Änderungen wurden nicht gespeichert, weil ihr euch an einem "
                                                        "anderen Server angemeldet habt."),
                                         true}));
        QCOMPARE(schlange().anzahlOffen(), 0);
        QVERIFY(schlange().getan().isEmpty()); // no undo sends old changes to the new server
        m_uhr->vorspulen(10 * 60000);
        // A retry of position 1 would make a second request, which would carry an old change into
        // the new session.
        QCOMPARE(m_server->anfragen().size(), 1);

        // What is made afterwards belongs to the new session.
        schlange().melde(position(3, "c"));
        QVERIFY(warteAufLage(SpeicherLage::gespeichert));
        QCOMPARE(gesendet(*m_server), QStringList({"1=a", "3=c"}));
    }

    // The job under way has left already: its answer decides.
    void serverwechselWaehrendDesSendens_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("gelingt") << 200 << "";
        QTest::newRow("scheitert")
            << 503 << "1 Änderung wurde nicht gespeichert, weil ihr euch an einem anderen Server angemeldet habt.";
    }
    void serverwechselWaehrendDesSendens()
    {
        QFETCH(int, status);
        QFETCH(QString, meldung);
        m_antworten = {FakeServer::Antwort::json("{}", status).verzoegert(300)};
        // The undo action is there so that the later check means something: even a successful save
        // from the old session must leave no undo step.
        schlange().melde(position(1, "a", [] { return dauertLokal(0, nullptr); }));
        m_server->warteAufAnfragen(1);
        m_container->read(sitzungProvider.notifier()).neu();
        // A request already sent cannot be called back, so the queue goes on saving until the
        // answer arrives.
        QCOMPARE(stand().lage, SpeicherLage::speichert);
        QVERIFY(warteBis([&] { return stand().lage != SpeicherLage::speichert; }));
        QCOMPARE(stand().meldung.value_or(QString()), meldung);
        QCOMPARE(schlange().anzahlOffen(), 0);
        QVERIFY(schlange().getan().isEmpty());
        // A 503 is normally retried, but the job belongs to the old session, so its failure is
        // final and only reported.
        m_uhr->vorspulen(10 * 60000);
        QCOMPARE(m_server->anfragen().size(), 1);
    }

    // Someone else signs in on the same server while one change is under way and two wait: the
    // message counts every change that was dropped, also the one under way when its answer fails
    // afterwards, and says what happened.
    void wechselZaehltJedeVerworfeneAenderung_data()
    {
        QTest::addColumn<bool>("andererServer");
        QTest::addColumn<int>("status"); // the answer of the change under way
        QTest::addColumn<QString>("meldung");
        // The new user saves a change while the one under way has not answered yet.
        QTest::addColumn<bool>("neuerNutzerSchreibt");
        QTest::newRow("anderer Benutzer, scheitert")
            << false << 503 << "3 Änderungen wurden nicht gespeichert, weil inzwischen ein anderer Benutzer angemeldet ist."
            << false;
        QTest::newRow("anderer Benutzer, gelingt")
            << false << 200 << "2 Änderungen wurden nicht gespeichert, weil inzwischen ein anderer Benutzer angemeldet ist."
            << false;
        QTest::newRow("anderer Server, scheitert")
            << true << 503 << "3 Änderungen wurden nicht gespeichert, weil ihr euch an einem anderen Server angemeldet habt."
            << false;
        QTest::newRow("anderer Benutzer schreibt, scheitert")
            << false << 503 << "3 Änderungen wurden nicht gespeichert, weil inzwischen ein anderer Benutzer angemeldet ist."
            << true;
        QTest::newRow("anderer Benutzer schreibt, gelingt")
            << false << 200 << "2 Änderungen wurden nicht gespeichert, weil inzwischen ein anderer Benutzer angemeldet ist."
            << true;
    }
    void wechselZaehltJedeVerworfeneAenderung()
    {
        QFETCH(bool, andererServer);
        QFETCH(int, status);
        QFETCH(QString, meldung);
        QFETCH(bool, neuerNutzerSchreibt);
        const QString server = m_server->adresse();
        // Sets the first user before any job is made, so that the jobs belong to that account.
        m_container->read(kontoProvider.notifier()).setze(Konto{server, 1});
        m_antworten = {FakeServer::Antwort::json("{}", status).verzoegert(300)};
        schlange().melde(position(1, "a"));
        m_server->warteAufAnfragen(1);
        schlange().melde(position(2, "b"));
        schlange().melde(position(3, "c"));

        // Only these rows start a new session, and it comes before the account changes, so the
        // message speaks of another server.
        if (andererServer)
            m_container->read(sitzungProvider.notifier()).neu();
        // Same address, different second value: another user on the same server. This drops the
        // two waiting changes, while the one under way still waits for its answer.
        m_container->read(kontoProvider.notifier()).setze(Konto{server, 2});
        // Belongs to the new user, so it is sent and not counted among the dropped changes.
        if (neuerNutzerSchreibt)
            schlange().melde(position(4, "d"));
        QVERIFY(warteBis([&] { return schlange().anzahlOffen() == 0 && stand().lage != SpeicherLage::speichert; }));
        // Two waiting changes were dropped, and a failure of the one under way makes it 3. The
        // note also stays when the new user's "4=d" was saved in the meantime.
        QCOMPARE(stand(), (SpeicherStand{SpeicherLage::fehler, 0, meldung, true}));
        m_uhr->vorspulen(10 * 60000);
        // Positions 2 and 3 never reach the server, and a failed "1=a" is not sent a second time.
        QCOMPARE(gesendet(*m_server), neuerNutzerSchreibt ? QStringList({"1=a", "4=d"}) : QStringList({"1=a"}));

        // Once seen, the note gives way to the next change.
        schlange().melde(position(5, "e"));
        QVERIFY(warteAufLage(SpeicherLage::gespeichert));
    }
};

QUORVEL_TEST(WarteschlangeTest)
#include "test_warteschlange.moc"
