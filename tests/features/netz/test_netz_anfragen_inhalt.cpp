/*
 * Checks the page that lists equipment requests between firms, by feeding it prepared server
 * answers and reading back its widgets by key and its visible texts. A test sets the answer of the
 * GET route first and then shows the page through zeige(), which waits until a list, a message
 * card or the not-joined state appears. Later changes reach the page through the container: one
 * test hands an action's answer to the provider's notifier, another invalidates the provider so
 * that it loads again. Each test and each data row gets an environment of its own.
 */
#include "netztest.h"

#include "core/ui/karte.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "features/netz/presentation/netz_anfrage_karte.h"
#include "features/netz/presentation/netz_anfragen_inhalt.h"
#include "features/netz/presentation/netz_anfragen_providers.h"
#include "support/jsontest.h"
#include "support/testmain.h"

#include <QPointer>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Two requests to the firm that wait for an answer, one that does not, and one of the firm's own.
const char *const reiterListeJson =
    "{'beigetreten':true,'darf':true,'offen':2,"
    "'rein':[{'id':501,'rolle':'rein','nr':'N-501','name':'Moving Head','menge':4,'zustand':'angefragt','marke':'Neu',"
    "'braucht_antwort':true,'satz':'Meier fragt an.','aktionen':[{'id':'zusagen','label':'Zusagen','art':'primaer'}]},"
    "{'id':502,'rolle':'rein','name':'Nebel','menge':1,'zustand':'angefragt','braucht_antwort':true},"
    "{'id':503,'rolle':'rein','name':'Podest','menge':6,'zustand':'zugesagt'}],"
    "'raus':[{'id':77,'rolle':'raus','name':'Funkstrecke','menge':2,'zustand':'zugesagt','satz':'Nord hat zugesagt.',"
    "'projekt':{'id':1014,'nummer':'P-2026-014'}}]}";

// The notices are compared as complete strings, so they must match the page's wording to the last
// character, dashes and quotation marks included.
const QString reiterNochNicht = QStringLiteral(
    "Im Quorvel-Netz fragt ihr Technik bei Partnern an und beantwortet Anfragen, die Partner an euch stellen – Zusage, "
    "Zuschlag und Bestätigung laufen hier zusammen. Gebucht wird nie von selbst.");
const QString reiterRechte = QStringLiteral(
    "Ihr seht die Anfragen. Antworten und anfragen dürfen Benutzer mit dem Recht «Netz-Anfragen» (Administration und "
    "Disposition).");
// In demo mode this notice stands in place of the two above, which the row "Vorführung ohne
// Beitritt" checks.
const QString reiterVorfuehrung =
    QStringLiteral("Vorführung: So sieht der Reiter aus, wenn Anfragen laufen. Hier geht nichts ins Netz hinaus.");

} // namespace

class NetzAnfragenInhaltTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetzUmgebung> m_u;
    // Set by zeige() and read by w(). It is null between tests, so a lookup can't reach into a
    // page that was built on an earlier environment.
    NetzAnfragenInhalt *m_seite = nullptr;

    QWidget *w(const QString &schluessel) { return finde(schluessel, m_seite); }

    // Answers the list route with `antwort`, shows a new page and returns it once an end state is
    // on screen. The route comes first so that the answer is ready whenever the page asks for it.
    // The result of the wait is dropped, so a page that reaches none of the three states is
    // noticed only by the checks of the caller.
    NetzAnfragenInhalt *zeige(const QByteArray &antwort, int status = 200)
    {
        m_u->server.route("GET", "/api/v1/netz/anfragen", Antwort::json(antwort, status));
        m_seite = m_u->zeige(new NetzAnfragenInhalt(nullptr, m_u->container));
        // m_seite must be assigned before this wait, because the lambda searches through w().
        warteBis([&] {
            return w(QStringLiteral("netz-anfragen-liste")) || w(QStringLiteral("netz-anfragen-karte"))
                   || w(QStringLiteral("netz-anfragen-nicht-beigetreten"));
        });
        NetzUmgebung::ruhe();
        return m_seite;
    }

private Q_SLOTS:
    // Qt Test calls init() before each test function and again for each data row, so no case sees
    // the routes or requests of another.
    void init()
    {
        m_u = std::make_unique<NetzUmgebung>();
        QVERIFY(m_u->meldeAn());
    }
    void cleanup()
    {
        m_seite = nullptr;
        m_u.reset();
    }

    // `da` holds texts that must be on the page, `fehlt` texts that must not. The second list
    // catches two states being shown at the same time.
    void zustaende_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("da");
        QTest::addColumn<QStringList>("fehlt");
        // A server that doesn't know the route won't know it on a second try either, so no retry
        // is offered here; after a 500, ladefehlerNachListe() does find a retry button.
        QTest::newRow("404") << QByteArray(R"({"error":"not_found"})") << 404
                             << QStringList{"Dieser Server kennt die Anfragen im Netz noch nicht."}
                             << QStringList{"Noch einmal versuchen", reiterNochNicht};
        QTest::newRow("nicht beigetreten") << QByteArray(R"({"beigetreten":false,"demo":false})") << 200
                                           << QStringList{reiterNochNicht, "Der Beitritt steht in den Einstellungen unter «Netz»."}
                                           << QStringList{"Eure Anfragen"};
        // Neither joined nor permitted, yet demo mode outranks both: the page shows its normal
        // sections with the demo notice, without the invitation to join and without the note on
        // rights.
        QTest::newRow("Vorführung ohne Beitritt") << QByteArray(R"({"beigetreten":false,"demo":true,"darf":false})") << 200
                                                  << QStringList{reiterVorfuehrung,
                                                                 "Noch keine Anfrage an euch. Anfragen erscheinen hier, sobald "
                                                                 "ein Partner Technik anfragt, die ihr für das Netz freigegeben "
                                                                 "habt."}
                                                  << QStringList{reiterNochNicht, reiterRechte};
        QTest::newRow("ohne Recht") << QByteArray(R"({"beigetreten":true,"darf":false})") << 200
                                    << QStringList{reiterRechte,
                                                   "Noch keine Anfrage gestellt. Anfragen stellt ihr aus den Treffern der "
                                                   "Suche (Reiter «Suche», Knopf «Anfragen ›») – oder an einer Position, der "
                                                   "Technik fehlt, mit «Im Netz suchen ›»."}
                                    << QStringList{reiterVorfuehrung};
    }

    void zustaende()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(int, status);
        QFETCH(QStringList, da);
        QFETCH(QStringList, fehlt);
        zeige(antwort, status);
        // contains() on a string list compares whole entries, so a longer label that merely
        // includes the expected text doesn't count.
        const QStringList texte = netzTexte(m_seite);
        for (const QString &t : da)
            QVERIFY2(texte.contains(t), qPrintable(t + u'\n' + texte.join(u'|')));
        for (const QString &t : fehlt)
            QVERIFY2(!texte.contains(t), qPrintable(t));
    }

    void liste()
    {
        zeige(ausHochkomma(reiterListeJson));
        QVERIFY(w(QStringLiteral("netz-anfragen-liste")));
        // The heading counts what waits for the firm, not the rows: three requests came in, but
        // 503 is already promised, which leaves 2.
        QVERIFY(netzHatTitel(w(QStringLiteral("netz-anfragen-rein")), QStringLiteral("Anfragen an euch 2 warten auf euch")));
        QVERIFY(netzHatTitel(w(QStringLiteral("netz-anfragen-raus")), QStringLiteral("Eure Anfragen")));
        // A card's key is made of role, id and state, such as "netz-rein-501-angefragt". A change
        // of state therefore changes the key, which antwortEinsetzen() builds on.
        for (const char *karte : {"netz-rein-501-angefragt", "netz-rein-502-angefragt", "netz-rein-503-zugesagt",
                                  "netz-raus-77-zugesagt"})
            QVERIFY2(finde<NetzAnfrageKarte>(QString::fromLatin1(karte), m_seite), karte);
        // With links: the project of the own request.
        QVERIFY(w(QStringLiteral("netz-projekt-raus-77")));
        const QStringList texte = netzTexte(m_seite);
        QVERIFY(!texte.contains(reiterRechte));
        QVERIFY(texte.contains("Eine Zusage ist eine Option, kein Vertrag. Verbindlich wird es erst, wenn der Nachfrager "
                               "den Zuschlag erteilt und der Anbieter ihn bestätigt – und in euer Projekt gebucht wird "
                               "immer erst durch einen von euch."));
        speichereBild(m_seite, QStringLiteral("netz-anfragen"));
    }

    // An action's answer shows at once; the card whose state changed is new, the others stay.
    void antwortEinsetzen()
    {
        zeige(ausHochkomma(reiterListeJson));
        // QPointer turns null when its widget is destroyed, so both cards can still be asked about
        // after the page has rebuilt its list.
        const QPointer<NetzAnfrageKarte> bleibt = finde<NetzAnfrageKarte>(QStringLiteral("netz-rein-502-angefragt"), m_seite);
        const QPointer<NetzAnfrageKarte> alt = finde<NetzAnfrageKarte>(QStringLiteral("netz-rein-501-angefragt"), m_seite);
        QVERIFY(bleibt && alt);
        const QByteArray neu = ausHochkomma(
            "{'rein':[{'id':501,'rolle':'rein','name':'Moving Head','menge':4,'zustand':'zugesagt','satz':'Ihr habt zugesagt.'},"
            "{'id':502,'rolle':'rein','name':'Nebel','menge':1,'zustand':'angefragt','braucht_antwort':true,'satz':'Neu.'}],"
            "'offen':1}");
        // The answer goes straight into the provider, the way a finished action would deliver it,
        // without a request to the fake server.
        m_u->container.read(netzAnfragenProvider.notifier())
            .einsetzen(NetzAnfrageErgebnis::fromJson(JsonWert::ausJson(neu), QStringLiteral("Erledigt.")));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("netz-rein-501-zugesagt"), m_seite) != nullptr; }));
        QVERIFY(finde(QStringLiteral("netz-rein-501-zugesagt"), m_seite) != alt.data());
        // Either outcome is fine for the replaced card: already deleted, or still waiting for
        // deletion but hidden.
        QVERIFY(alt.isNull() || !alt->isVisible());
        // Request 502 kept its state and so its key. The same widget must remain and take the new
        // row, whose sentence is now "Neu.".
        QCOMPARE(finde<NetzAnfrageKarte>(QStringLiteral("netz-rein-502-angefragt"), m_seite), bleibt.data());
        QCOMPARE(bleibt->zeile().satz, "Neu.");
        // The new `rein` list replaces the old one as a whole, so 503, which it no longer names,
        // loses its card.
        QVERIFY(!w(QStringLiteral("netz-rein-503-zugesagt")));
        QVERIFY(netzHatTitel(w(QStringLiteral("netz-anfragen-rein")), QStringLiteral("Anfragen an euch 1 warten auf euch")));
        // Still the one GET from zeige(): putting the answer in place must not load the list
        // again.
        QCOMPARE(m_u->anfragenNach(QStringLiteral("/api/v1/netz/anfragen")).size(), 1);
    }

    void ladefehlerNachListe()
    {
        zeige(ausHochkomma(reiterListeJson));
        m_u->server.route("GET", "/api/v1/netz/anfragen",
                          Antwort::fehler(500, QStringLiteral("kaputt"), {QStringLiteral("Die Datenbank schläft.")}));
        // Invalidating makes the provider load again, now against the 500. The error card then
        // takes the place of the list that was already shown.
        m_u->container.invalidate(netzAnfragenProvider);
        QVERIFY(m_u->warteAuf(QStringLiteral("netz-anfragen-karte")));
        QVERIFY(netzHatTitel(w(QStringLiteral("netz-anfragen-karte")), QStringLiteral("Anfragen")));
        QVERIFY(netzTexte(m_seite).contains("Die Datenbank schläft."));
        QVERIFY(!w(QStringLiteral("netz-anfragen-liste")));

        // The retry keeps the card until its result arrives.
        m_u->server.route("GET", "/api/v1/netz/anfragen", Antwort::json(ausHochkomma(reiterListeJson)).verzoegert(300));
        klicke(w(QStringLiteral("netz-anfragen-nochmal")));
        // The answer is held back for 300 ms, so after 100 ms the retry is still under way and the
        // check below sees the page in between.
        NetzUmgebung::ruhe(100);
        QVERIFY(w(QStringLiteral("netz-anfragen-karte")));
        QVERIFY(m_u->warteAuf(QStringLiteral("netz-anfragen-liste")));
        QVERIFY(w(QStringLiteral("netz-rein-501-angefragt")));
    }
};

QUORVEL_TEST(NetzAnfragenInhaltTest)
#include "test_netz_anfragen_inhalt.moc"
