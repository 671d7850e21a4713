#include "positionen_spur.h"

#include "positionen_zeile.h"

#include "core/api/apiexception.h"
#include "core/async/taskscope.h"
#include "core/storage/storage_providers.h"
#include "features/projekte/data/positionen_antwort.h"

#include <QMap>

#include <algorithm>
#include <exception>

namespace quorvel::positionen_inhalt {

const ProviderFamily<std::shared_ptr<SpeicherSpur>, PositionenQuelle> speicherSpurProvider{
    QStringLiteral("speicherSpur"), [](Ref &ref, const PositionenQuelle &) {
        // Stamps belong to one server.
        ref.watch(sitzungProvider);
        return std::make_shared<SpeicherSpur>();
    }};

namespace {

constexpr qsizetype gemerkteUebergaenge = 16;
constexpr qsizetype gemerkteSaetze = 8;
// How often in a row a refusal that a read shows to be caused by the client's own earlier save
// is answered by sending again with the server's stamp; someone else may be saving meanwhile.
constexpr int eigeneRunden = 3;
// A chain of the line's own saves is followed at most this far.
constexpr int standSchritte = 16;

const QString standSchluessel = QStringLiteral("_stand");

Stand standIn(const JsonObjekt &satz)
{
    const JsonWert *stand = satz.finde(standSchluessel);
    if (stand && stand->isText())
        return stand->toText();
    return std::nullopt;
}

// The map to send with the stamp `stand` in its last place, or without one.
JsonObjekt mitStand(const JsonObjekt &satz, const Stand &stand)
{
    JsonObjekt neu;
    for (const auto &[schluessel, wert] : satz) {
        if (schluessel != standSchluessel)
            neu.setze(schluessel, wert);
    }
    if (stand)
        neu.setze(standSchluessel, *stand);
    return neu;
}

// Failures after which the save may have arrived: no answer, a server or proxy failure, an
// answer that could not be read.
bool istUnklar(const ApiException &fehler)
{
    const qint64 status = fehler.statusCode();
    return fehler.error() == u"network_error" || status == 408 || status >= 500 || fehler.antwortUnlesbar();
}

// The line as the server holds it now; nothing when its list has no such line.
QCoro::Task<std::optional<Position>> leseZeile(std::shared_ptr<PositionenWege> wege, qint64 id)
{
    const PositionenStand stand = co_await wege->positionen();
    for (const Position &p : stand.positionen) {
        if (p.id == id)
            co_return p;
    }
    co_return std::nullopt;
}

struct Basis
{
    Stand stand;
    bool schonDa = false; // the server holds the texts to send already
};

// From the stamp the texts were typed on through the line's own saves since: the stamp to send.
// A save of the line whose new stamp is not known yet is looked up on the server.
QCoro::Task<Basis> folgeEigenenSpeicherungen(std::shared_ptr<PositionenWege> wege, std::shared_ptr<SpeicherSpur> spur,
                                             qint64 id, Stand stand, JsonObjekt inhalt)
{
    Basis basis;
    basis.stand = std::move(stand);
    // Without a stamp the server takes every save as it comes.
    if (!basis.stand)
        co_return basis;
    for (int schritt = 0; schritt < standSchritte; ++schritt) {
        if (const std::optional<Stand> nach = spur->nachfolger(id, basis.stand)) {
            if (*nach == basis.stand)
                break;
            basis.stand = *nach;
            continue;
        }
        const std::optional<JsonObjekt> frueher = spur->offen(id, basis.stand);
        if (!frueher)
            break;
        const std::optional<Position> p = co_await leseZeile(wege, id);
        if (!p)
            break;
        if (haeltSatz(*p, inhalt)) {
            spur->gespeichert(id, basis.stand, p->stand);
            basis.stand = p->stand;
            basis.schonDa = true;
            break;
        }
        if (p->stand != basis.stand && haeltSatz(*p, *frueher)) {
            spur->gespeichert(id, basis.stand, p->stand);
            basis.stand = p->stand;
            continue;
        }
        // Still the stamp it went out from: it never arrived. Otherwise someone else saved the
        // line meanwhile; the server's refusal will tell.
        if (p->stand == basis.stand)
            spur->nichtGespeichert(id, basis.stand);
        break;
    }
    co_return basis;
}

} // namespace

void SpeicherSpur::gesendet(qint64 id, const Stand &stand, const JsonObjekt &satz)
{
    Zeile &zeile = m_zeilen[id];
    zeile.uebergaenge.removeIf([&](const Uebergang &u) { return u.von == stand; });
    zeile.uebergaenge.append({stand, satz, std::nullopt});
    if (zeile.uebergaenge.size() > gemerkteUebergaenge)
        zeile.uebergaenge.removeFirst();
    zeile.gesendet.removeAll(satz);
    zeile.gesendet.append(satz);
    if (zeile.gesendet.size() > gemerkteSaetze)
        zeile.gesendet.removeFirst();
}

void SpeicherSpur::nichtGespeichert(qint64 id, const Stand &stand)
{
    const auto it = m_zeilen.find(id);
    if (it != m_zeilen.end())
        it->uebergaenge.removeIf([&](const Uebergang &u) { return u.von == stand && !u.nach; });
}

void SpeicherSpur::gespeichert(qint64 id, const Stand &stand, const Stand &neu)
{
    Zeile &zeile = m_zeilen[id];
    const auto it = std::find_if(zeile.uebergaenge.begin(), zeile.uebergaenge.end(),
                                 [&](const Uebergang &u) { return u.von == stand; });
    if (it != zeile.uebergaenge.end()) {
        it->nach = neu;
        return;
    }
    zeile.uebergaenge.append({stand, JsonObjekt(), neu});
    if (zeile.uebergaenge.size() > gemerkteUebergaenge)
        zeile.uebergaenge.removeFirst();
}

std::optional<Stand> SpeicherSpur::nachfolger(qint64 id, const Stand &stand) const
{
    const auto it = m_zeilen.constFind(id);
    if (it == m_zeilen.cend())
        return std::nullopt;
    for (const Uebergang &u : it->uebergaenge) {
        if (u.von == stand)
            return u.nach;
    }
    return std::nullopt;
}

std::optional<JsonObjekt> SpeicherSpur::offen(qint64 id, const Stand &stand) const
{
    const auto it = m_zeilen.constFind(id);
    if (it == m_zeilen.cend())
        return std::nullopt;
    for (const Uebergang &u : it->uebergaenge) {
        if (u.von == stand && !u.nach)
            return u.satz;
    }
    return std::nullopt;
}

bool SpeicherSpur::eigeneFassung(const Position &position) const
{
    const auto it = m_zeilen.constFind(position.id);
    if (it == m_zeilen.cend())
        return false;
    return std::any_of(it->gesendet.cbegin(), it->gesendet.cend(),
                       [&](const JsonObjekt &satz) { return haeltSatz(position, satz); });
}

QCoro::Task<SpeicherAusgang> speichereZeile(std::shared_ptr<PositionenWege> wege, std::shared_ptr<SpeicherSpur> spur,
                                            qint64 id, JsonObjekt satz, std::function<bool()> fuerDieseAnmeldung)
{
    const JsonObjekt inhalt = mitStand(satz, std::nullopt);
    Basis basis = co_await folgeEigenenSpeicherungen(wege, spur, id, standIn(satz), inhalt);
    if (basis.schonDa)
        co_return SpeicherAusgang{};

    for (int runde = 0;; ++runde) {
        // A save takes several requests: between them someone else may have signed in.
        if (!fuerDieseAnmeldung())
            throw ApiException(401, QStringLiteral("unknown_error"));
        spur->gesendet(id, basis.stand, inhalt);
        QMap<qint64, JsonObjekt> zeilen;
        zeilen.insert(id, mitStand(inhalt, basis.stand));
        SpeicherErgebnis ergebnis;
        std::exception_ptr unklar;
        try {
            ergebnis = co_await wege->speichern(zeilen);
        } catch (const ApiException &fehler) {
            if (!istUnklar(fehler)) {
                spur->nichtGespeichert(id, basis.stand);
                throw;
            }
            unklar = std::current_exception();
        }
        const auto konflikt = std::find_if(ergebnis.konflikte.cbegin(), ergebnis.konflikte.cend(),
                                           [id](const SpeicherKonflikt &k) { return k.id == id; });
        // Neither stored nor refused, says the answer: the server's line tells what happened.
        if (!unklar && konflikt == ergebnis.konflikte.cend() && ergebnis.gespeichert < 1)
            unklar = std::make_exception_ptr(positionen_antwort::unlesbar(positionen_antwort::speichernUnlesbar));

        if (unklar) {
            std::optional<Position> p;
            try {
                p = co_await leseZeile(wege, id);
            } catch (const Abgebrochen &) {
                throw;
            } catch (...) {
                // Not readable either: the queue tries the save again, and looks then.
            }
            if (p && haeltSatz(*p, inhalt)) {
                spur->gespeichert(id, basis.stand, p->stand);
                co_return SpeicherAusgang{};
            }
            if (p && p->stand == basis.stand)
                spur->nichtGespeichert(id, basis.stand);
            std::rethrow_exception(unklar);
        }
        if (konflikt == ergebnis.konflikte.cend())
            co_return SpeicherAusgang{}; // its new stamp comes with the next read

        spur->nichtGespeichert(id, basis.stand);
        SpeicherKonflikt abgelehnt = *konflikt;
        if (abgelehnt.geloescht) {
            SpeicherAusgang ausgang;
            ausgang.konflikt = abgelehnt;
            co_return ausgang;
        }
        // Changed since its stamp: by someone else, unless the server holds what the client sent
        // itself (an earlier save whose answer was lost, or whose stamp was not known yet).
        const std::optional<Position> p = co_await leseZeile(wege, id);
        if (p && haeltSatz(*p, inhalt)) {
            spur->gespeichert(id, basis.stand, p->stand);
            co_return SpeicherAusgang{};
        }
        if (p && p->stand != basis.stand && runde + 1 < eigeneRunden && spur->eigeneFassung(*p)) {
            basis.stand = p->stand;
            continue;
        }
        abgelehnt.geloescht = !p;
        SpeicherAusgang ausgang;
        ausgang.konflikt = abgelehnt;
        co_return ausgang;
    }
}

} // namespace quorvel::positionen_inhalt
