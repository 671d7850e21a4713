#include "warteschlange.h"

#include "core/api/apiexception.h"
#include "core/storage/storage_providers.h"

#include <algorithm>
#include <iterator>

namespace quorvel {

const NotifierProvider<Warteschlange> warteschlangeProvider{QStringLiteral("warteschlange")};
const Provider<QList<qint64>> speicherAbstaendeProvider{QStringLiteral("speicherAbstaende"), [](Ref &) {
                                                            return QList<qint64>{5000, 15000, 30000, 60000};
                                                        }};

namespace {

QString speicherFehlertext(std::exception_ptr fehler)
{
    try {
        std::rethrow_exception(fehler);
    } catch (const ApiException &e) {
        return e.displayMessage();
    } catch (const AuftragAbgelehnt &e) {
        return e.meldung;
    } catch (const std::exception &e) {
        qCWarning(quorvelLog).noquote() << QStringLiteral("Änderung nicht gespeichert: ") + QString::fromUtf8(e.what());
    } catch (...) {
        qCWarning(quorvelLog).noquote() << QStringLiteral("Änderung nicht gespeichert: unbekannter Fehler");
    }
    return QStringLiteral("Die Änderung liess sich nicht speichern.");
}

QString verworfenText(int anzahl, bool andererServer)
{
    const QString was = anzahl == 1 ? QStringLiteral("1 Änderung wurde nicht gespeichert")
                                    : QStringLiteral("%1 Änderungen wurden nicht gespeichert").arg(anzahl);
    return was
        + (andererServer ? QStringLiteral(", weil ihr euch an einem anderen Server angemeldet habt.")
                         : QStringLiteral(", weil inzwischen ein anderer Benutzer angemeldet ist."));
}

} // namespace

Warteschlange::~Warteschlange() = default;

SpeicherStand Warteschlange::build(Ref ref)
{
    m_sitzung = ref.read(sitzungProvider);
    m_konto = ref.read(kontoProvider);
    ref.listen(sitzungProvider, [this](int sitzung) {
        if (sitzung == m_sitzung)
            return;
        m_sitzung = sitzung;
        verwirfFremde();
    });
    ref.listen(kontoProvider, [this](const std::optional<Konto> &konto) {
        if (konto == m_konto)
            return;
        m_konto = konto;
        verwirfFremde();
    });
    ref.onDispose([this] { m_wecker.reset(); });
    return {};
}

bool Warteschlange::heiltVonSelbst(std::exception_ptr fehler)
{
    try {
        std::rethrow_exception(fehler);
    } catch (const ApiException &e) {
        if (e.wiederholbar())
            return true;
        // A passing state of the server or of the session: timed out, too many requests, signed
        // out (the job goes through after the sign-in), a server or proxy failure, an answer
        // that came but could not be read (a job that can look whether its change arrived does
        // so first; when the failure reaches the queue, it did not).
        const qint64 status = e.statusCode();
        return status == 401 || status == 408 || status == 429 || status >= 500 || e.antwortUnlesbar();
    } catch (...) {
        // A malformed answer or a programming error comes back the same way.
        return false;
    }
}

std::vector<Warteschlange::Eintrag>::iterator Warteschlange::finde(const AuftragPtr &auftrag)
{
    return std::find_if(m_offen.begin(), m_offen.end(), [&](const Eintrag &e) { return e.auftrag == auftrag; });
}

void Warteschlange::melde(AuftragPtr auftrag)
{
    melde(std::move(auftrag), jetzt());
}

void Warteschlange::melde(AuftragPtr auftrag, Inhaber inhaber)
{
    // The job being sent is never replaced; a waiting one, also a failed one, is. A job that
    // failed keeps its place before the newer version queued behind it while it was sent: the
    // new job replaces both, so that no older version of the thing goes out after it.
    const AuftragSchluessel schluessel = auftrag->schluessel;
    const auto wartetMitSchluessel = [&](const Eintrag &e) {
        return e.auftrag != m_laeuft && e.auftrag->schluessel == schluessel;
    };
    auto gleich = std::find_if(m_offen.begin(), m_offen.end(), wartetMitSchluessel);
    // A note of dropped changes that the user has not seen yet (a change under way at the switch
    // kept the indicator busy) stays until it is shown; one seen gives way to the new work.
    if (m_verworfen && m_verworfen->gezeigt)
        m_verworfen.reset();
    Eintrag neu{std::move(auftrag), std::move(inhaber), false, QString()};
    if (gleich != m_offen.end()) {
        *gleich = std::move(neu);
        m_offen.erase(std::remove_if(std::next(gleich), m_offen.end(), wartetMitSchluessel), m_offen.end());
    } else {
        m_offen.push_back(std::move(neu));
    }
    zeige();
    weiter();
}

void Warteschlange::zeige()
{
    const bool sendbar = std::any_of(m_offen.begin(), m_offen.end(), [](const Eintrag &e) { return !e.beiseite; });
    if (sendbar) {
        setState({SpeicherLage::speichert, anzahlOffen(), std::nullopt, false});
        return;
    }
    if (!m_offen.empty()) {
        zeigeFehler(m_offen.front().meldung, true); // only jobs set aside are left
        return;
    }
    if (m_verworfen) {
        m_verworfen->gezeigt = true;
        zeigeFehler(verworfenText(m_verworfen->anzahl, m_verworfen->andererServer), true);
        return;
    }
    setState({m_zuletztAbgelehnt ? SpeicherLage::ruhig : SpeicherLage::gespeichert, 0, std::nullopt, false});
}

void Warteschlange::zeigeFehler(const QString &meldung, bool endgueltig)
{
    setState({SpeicherLage::fehler, anzahlOffen(), meldung, endgueltig});
}

void Warteschlange::weiter()
{
    if (m_laeuft)
        return;
    // A job of the account that is signing in again waits for it.
    const auto naechster = std::find_if(m_offen.begin(), m_offen.end(),
                                        [this](const Eintrag &e) { return !e.beiseite && e.inhaber == jetzt(); });
    if (naechster == m_offen.end())
        return;
    m_laeuft = naechster->auftrag;
    m_laeuftFuer = naechster->inhaber;
    zeige();
    AuftragPtr auftrag = m_laeuft;
    m_scope.starte([this, auftrag]() { return sende(auftrag); });
}

QCoro::Task<> Warteschlange::sende(AuftragPtr auftrag)
{
    std::exception_ptr fehler;
    bool abgelehnt = false;
    try {
        co_await auftrag->speichern();
    } catch (const Abgebrochen &) {
        throw; // the queue is gone
    } catch (const AuftragAbgelehnt &e) {
        // Shown at the changed thing by its page; else reported here like any refusal.
        if (e.meldung.isEmpty())
            abgelehnt = true;
        else
            fehler = std::current_exception();
    } catch (...) {
        fehler = std::current_exception();
    }
    if (abgelehnt)
        abgelehntZurueck(auftrag);
    else
        gesendet(auftrag, fehler);
}

void Warteschlange::abgelehntZurueck(const AuftragPtr &auftrag)
{
    m_laeuft.reset();
    m_fehlversuche = 0;
    const auto eintrag = finde(auftrag);
    if (eintrag != m_offen.end()) {
        m_offen.erase(eintrag);
        m_zuletztAbgelehnt = true;
        zeige();
    }
    weiter();
}

void Warteschlange::gesendet(const AuftragPtr &auftrag, std::exception_ptr fehler)
{
    m_laeuft.reset();
    const auto eintrag = finde(auftrag);
    // Discarded by the user while it was sent: its result is of no concern any more, but what
    // was queued since goes on.
    const bool verworfen = eintrag == m_offen.end();
    // Sent for the server or the user before: it is not repeated for the new one, nor undone.
    const bool fremd = istFremd(m_laeuftFuer);

    if (!fehler) {
        m_fehlversuche = 0;
        if (!verworfen) {
            m_zuletztAbgelehnt = false;
            m_offen.erase(eintrag);
            if (auftrag->rueckgaengig && !fremd) {
                m_getan.insert(m_getan.begin(), {auftrag, m_laeuftFuer});
                if (m_getan.size() > size_t(getanGrenze))
                    m_getan.pop_back();
            }
            zeige();
        }
        weiter();
        return;
    }

    if (verworfen) {
        weiter();
        return;
    }
    if (fremd) {
        m_offen.erase(eintrag);
        merkeVerworfene(1, m_laeuftFuer.sitzung != m_sitzung);
        zeige();
        weiter();
        return;
    }
    eintrag->meldung = speicherFehlertext(fehler);
    if (heiltVonSelbst(fehler)) {
        // It stays first and blocks the others until it goes through.
        zeigeFehler(eintrag->meldung, false);
        spaeterNochmal();
        return;
    }
    // A newer version of the same thing waits behind it (queued while this one was sent): that
    // one speaks for the user now, as it would have replaced this one had it waited.
    const bool ersetzt = std::any_of(std::next(eintrag), m_offen.end(), [&](const Eintrag &e) {
        return e.auftrag->schluessel == auftrag->schluessel;
    });
    if (ersetzt) {
        m_offen.erase(eintrag);
        zeige();
        weiter();
        return;
    }
    // Set the failed job aside for the user and go on with the others; its message shows again
    // once they are through.
    eintrag->beiseite = true;
    zeigeFehler(eintrag->meldung, true);
    weiter();
}

void Warteschlange::spaeterNochmal()
{
    const QList<qint64> abstaende = ref().read(speicherAbstaendeProvider);
    const qint64 ms = abstaende.isEmpty() ? 60000
        : m_fehlversuche < abstaende.size() ? abstaende.at(m_fehlversuche)
                                            : abstaende.constLast();
    ++m_fehlversuche;
    m_wecker = Uhr::aktuell().wecke(ms, [this] {
        // A timer that fires during a send does nothing.
        weiter();
    });
}

void Warteschlange::jetztNochmal()
{
    m_wecker.reset();
    m_fehlversuche = 0;
    bool freigegeben = false;
    for (Eintrag &e : m_offen) {
        freigegeben = freigegeben || e.beiseite;
        e.beiseite = false;
    }
    if (m_laeuft) {
        // The send under way goes first; the freed jobs wait behind it.
        if (freigegeben)
            zeige();
        return;
    }
    weiter();
}

void Warteschlange::verwirf()
{
    m_wecker.reset();
    m_verworfen.reset();
    m_offen.clear();
    m_fehlversuche = 0;
    setState({});
}

void Warteschlange::verwirf(const AuftragSchluessel &schluessel)
{
    const auto weg = std::remove_if(m_offen.begin(), m_offen.end(), [&](const Eintrag &e) {
        return e.auftrag != m_laeuft && e.auftrag->schluessel == schluessel;
    });
    if (weg == m_offen.end())
        return;
    m_offen.erase(weg, m_offen.end());
    if (m_offen.empty() && !m_laeuft) {
        // Let go, not saved: nothing to show.
        m_wecker.reset();
        m_fehlversuche = 0;
        setState({});
        return;
    }
    zeige();
    weiter();
}

void Warteschlange::verwirfGescheiterte()
{
    const auto weg = std::remove_if(m_offen.begin(), m_offen.end(), [](const Eintrag &e) { return e.beiseite; });
    if (weg == m_offen.end())
        return;
    m_offen.erase(weg, m_offen.end());
    if (m_offen.empty())
        setState({});
    else
        zeige();
}

bool Warteschlange::istFremd(const Inhaber &inhaber) const
{
    // While nobody is signed in for sure (a sign-in is under way), nothing is foreign yet.
    return inhaber.sitzung != m_sitzung || (m_konto && inhaber.konto != m_konto);
}

// After a switch of server or user: what was made for another one is dropped, never sent with
// the new token; what waited for the user who is back goes on.
void Warteschlange::verwirfFremde()
{
    m_getan.erase(std::remove_if(m_getan.begin(), m_getan.end(), [this](const Erledigt &e) { return istFremd(e.inhaber); }),
                  m_getan.end());
    // The job under way has left already; its answer decides (see gesendet).
    const auto weg = std::stable_partition(m_offen.begin(), m_offen.end(), [this](const Eintrag &e) {
        return !istFremd(e.inhaber) || e.auftrag == m_laeuft;
    });
    const int verworfen = int(std::distance(weg, m_offen.end()));
    if (verworfen > 0) {
        const bool andererServer = std::any_of(weg, m_offen.end(), [this](const Eintrag &e) {
            return e.inhaber.sitzung != m_sitzung;
        });
        m_offen.erase(weg, m_offen.end());
        m_wecker.reset();
        m_fehlversuche = 0;
        merkeVerworfene(verworfen, andererServer);
        zeige();
    }
    weiter();
}

void Warteschlange::merkeVerworfene(int anzahl, bool andererServer)
{
    // Assigned rather than emplaced: clang 14 takes a nested struct with member initialisers
    // for not default-constructible.
    if (!m_verworfen)
        m_verworfen = Verworfen{};
    m_verworfen->anzahl += anzahl;
    m_verworfen->andererServer = andererServer;
}

QList<AuftragPtr> Warteschlange::getan() const
{
    QList<AuftragPtr> liste;
    for (const Erledigt &e : m_getan)
        liste.append(e.auftrag);
    return liste;
}

void Warteschlange::vergiss(const AuftragPtr &auftrag)
{
    m_getan.erase(std::remove_if(m_getan.begin(), m_getan.end(), [&](const Erledigt &e) { return e.auftrag == auftrag; }),
                  m_getan.end());
}

void Warteschlange::vergissVerlauf()
{
    m_getan.clear();
}

void Warteschlange::nimmZurueck(AuftragPtr auftrag)
{
    const auto erledigt = std::find_if(m_getan.begin(), m_getan.end(), [&](const Erledigt &e) { return e.auftrag == auftrag; });
    if (erledigt == m_getan.end() || !auftrag->rueckgaengig)
        return;
    // For whom the change was made, also while a sign-in is under way.
    Inhaber inhaber = erledigt->inhaber;
    m_getan.erase(erledigt);
    melde(neuerAuftrag(auftrag->schluessel, auftrag->rueckgaengig), std::move(inhaber));
}

void Warteschlange::nimmNeuestesZurueck()
{
    if (!m_getan.empty())
        nimmZurueck(m_getan.front().auftrag);
}

} // namespace quorvel
