// What the venue page does: change tracking, the three saves, the position call, deletion,
// reactivation, opening a project and the leave check.
#include "venue_seite.h"

#include "venue_aktionen.h"
#include "venue_providers.h"
#include "venue_stamm_felder.h"
#include "venue_stamm_steuerung.h"
#include "venue_zeilen_steuerung.h"

#include "core/api/apiexception.h"
#include "core/api/einmalig.h"
#include "core/ui/aktion.h"
#include "core/ui/formular_knoepfe.h"
#include "features/projekte/presentation/projekt_oeffnen.h"
#include "navigation/navigationcontroller.h"

#include <QPointer>

namespace quorvel::venues {

namespace {

// Reactivation on a server that cannot do it yet says so in plain words.
QCoro::Task<VenueDetail> aktivierenMitHinweis(std::shared_ptr<VenueRepository> repository, qint64 id)
{
    try {
        // The repository is held by a shared pointer in this coroutine's own frame, so it stays
        // alive while the call is awaited.
        VenueDetail detail = co_await repository->aktivieren(id);
        co_return detail;
    } catch (const ApiException &e) {
        // A server without this route answers 404, or 405 if it knows the path for other methods
        // only. Any other status, such as 500, is passed on unchanged.
        if (e.statusCode() != 404 && e.statusCode() != 405)
            throw;
        throw ApiException(e.statusCode(), QStringLiteral("validation"),
                           {QStringLiteral("Dieser Server kann Venues noch nicht reaktivieren. Es wurde nichts geändert.")});
    }
}

// A write's answer, or the failure it ended with.
struct SchreibAntwort
{
    // When schreibe returns, exactly one of the two is set, so callers test detail and otherwise
    // take the sentences from fehler.
    std::optional<VenueDetail> detail;
    std::exception_ptr fehler;
};

// Awaits the call and hands a failure back as a value, so the caller can first test whether its
// page still exists. It gets the container and the id instead of the page, which lets it
// invalidate the provider even if the page was closed meanwhile.
QCoro::Task<SchreibAntwort> schreibe(QCoro::Task<VenueDetail> aufruf, ProviderContainer *container, qint64 venueId)
{
    SchreibAntwort antwort;
    try {
        antwort.detail = co_await std::move(aufruf);
    } catch (const Abgebrochen &) {
        // A cancelled call is no failure to put into the card's box, so it is thrown on and ends
        // the caller as well.
        throw;
    } catch (...) {
        antwort.fehler = std::current_exception();
    }
    // Saved, but its answer unreadable: the venue is read again (the card's box says so).
    if (antwort.fehler && einmalig::lageVon(antwort.fehler) == einmalig::Lage::erledigt)
        container->invalidate(venueDetailProvider(venueId));
    co_return antwort;
}

} // namespace

// What the master-data card held when a call started: the seven texts, the country, the
// switch and both notes.
struct VenueDetailSeite::StammBild
{
    // In the order of felder(). ladeStamm matches the entries to the fields by index alone.
    QStringList texte;
    QString country;
    bool geoAuto = true;
    QString zufahrt;
    QString hinweise;
};

// Static and free of the fields, so ladeStamm can work out the fingerprint of a venue that is not,
// or not fully, what the card shows.
QByteArray VenueDetailSeite::stammStandVon(const QByteArray &merkzeichen, const QString &zufahrt, const QString &hinweise)
{
    // The notes count as typed: a blank added to a note is a change.
    JsonListe liste;
    // Three separate list entries keep the borders between the texts. Notes "ab" and "" give
    // another fingerprint than "a" and "b", which plain joining would not tell apart.
    liste.append(QString::fromUtf8(merkzeichen));
    liste.append(zufahrt);
    liste.append(hinweise);
    return JsonWert(liste).alsJson();
}

QByteArray VenueDetailSeite::stammStand() const
{
    return stammStandVon(m_stamm->merkzeichen(), m_zufahrt->text(), m_hinweise->text());
}

bool VenueDetailSeite::stammGeaendert() const
{
    // Compares content and not whether somebody typed: a note changed back to its saved text
    // counts as unchanged again.
    return stammStand() != m_stammBasis;
}

bool VenueDetailSeite::eigGeaendert() const
{
    return m_eig->merkzeichen() != m_eigBasis;
}

bool VenueDetailSeite::konGeaendert() const
{
    return m_kon->merkzeichen() != m_konBasis;
}

bool VenueDetailSeite::ungespeichert() const
{
    return stammGeaendert() || eigGeaendert() || konGeaendert();
}

VenueDetailSeite::StammBild VenueDetailSeite::stammBild() const
{
    QStringList texte;
    for (const TextSteuerung *feld : m_stamm->felder())
        texte.append(feld->text());
    return StammBild{.texte = texte, .country = m_stamm->country(), .geoAuto = m_stamm->geoAuto(),
                     .zufahrt = m_zufahrt->text(), .hinweise = m_hinweise->text()};
}

void VenueDetailSeite::ladeStamm(const Venue &venue, const std::optional<StammBild> &gesendet)
{
    // A field the user changed while the call ran keeps the new text, so it stays unsaved.
    const VenueStammSteuerung frisch(venue);
    const QList<TextSteuerung *> felder = m_stamm->felder();
    const QList<TextSteuerung *> neu = frisch.felder();
    for (qsizetype i = 0; i < felder.size(); ++i) {
        // value(i) gives an empty string for an index outside the list instead of failing. Both
        // field lists must have the same length and order, as neu is read with the same index.
        if (!gesendet || felder.at(i)->text() == gesendet->texte.value(i))
            felder.at(i)->setzeText(neu.at(i)->text());
    }
    if (!gesendet || m_stamm->country() == gesendet->country)
        m_stamm->setzeCountry(venue.country);
    if (!gesendet || m_stamm->geoAuto() == gesendet->geoAuto)
        m_stamm->setzeGeoAuto(venue.geoAuto);
    if (!gesendet || m_zufahrt->text() == gesendet->zufahrt)
        m_zufahrt->setzeText(venue.accessInfo);
    if (!gesendet || m_hinweise->text() == gesendet->hinweise)
        m_hinweise->setzeText(venue.siteInfo);
    // The base comes from the answer, not from the fields. Say "Tor 2" was sent and the user has
    // since typed "Tor 2 links": the field keeps the longer text, the base holds "Tor 2", and the
    // card still shows as changed.
    m_stammBasis = stammStandVon(frisch.merkzeichen(), venue.accessInfo, venue.siteInfo);
    m_stammFelder->zeige();
    zeigeStamm();
}

QCoro::Task<> VenueDetailSeite::_speichereStamm()
{
    // Checked before any flag is set. With sentences found, no request is made and the success
    // line of an earlier action stays.
    const QStringList saetze = m_stamm->pruefe(true);
    if (!saetze.isEmpty()) {
        m_stammFehler = saetze;
        zeigeStamm();
        co_return;
    }
    // Set before zeigeStamm, which then draws the save row as busy and also takes the action from
    // the position button.
    m_stammLaeuft = true;
    m_stammFehler.clear();
    m_erfolg.reset();
    zeigeErfolg();
    zeigeStamm();
    JsonWert koerper = m_stamm->nutzlast();
    koerper.setze(QStringLiteral("access_info"), m_zufahrt->text().trimmed());
    koerper.setze(QStringLiteral("site_info"), m_hinweise->text().trimmed());
    // Holds the notes as typed although the body carries them trimmed. A note typed as "Rampe " is
    // sent as "Rampe"; the field still equals this image afterwards and so receives the server's
    // text. Against a trimmed image it would look like a new edit.
    const StammBild gesendet = stammBild();
    const auto repository = m_container.read(venueRepositoryProvider);
    const QPointer<VenueDetailSeite> selbst(this);
    QCoro::Task<VenueDetail> speichern = repository->speichern(m_d.venue.id, koerper);
    const SchreibAntwort antwort = co_await schreibe(std::move(speichern), &m_container, m_d.venue.id);
    // The page can be destroyed while the call is awaited. The pointer is then null and no member
    // may be touched any more.
    if (!selbst)
        co_return;
    m_stammLaeuft = false;
    if (!antwort.detail) {
        // Input and base stay as they were, so the card remains unsaved and can be sent again.
        m_stammFehler = venue_aktionen::fehlerSaetze(antwort.fehler);
        zeigeStamm();
        co_return;
    }
    // First the detail, then the fields: ladeStamm ends in zeigeStamm, which takes the coordinate
    // line from m_d.
    setzeDetail(*antwort.detail);
    ladeStamm(antwort.detail->venue, gesendet);
    m_erfolg = QStringLiteral("Stammdaten gespeichert.");
    zeigeErfolg();
}

QCoro::Task<> VenueDetailSeite::_speichereEig()
{
    co_await _speichereZeilen(m_eig, QStringLiteral("eigenschaften"), QStringLiteral("Eigenschaften gespeichert."),
                              &VenueDetailSeite::m_eigLaeuft, &VenueDetailSeite::m_eigFehler, &VenueDetailSeite::m_eigBasis);
}

QCoro::Task<> VenueDetailSeite::_speichereKon()
{
    co_await _speichereZeilen(m_kon, QStringLiteral("kontakte"), QStringLiteral("Kontakte gespeichert."),
                              &VenueDetailSeite::m_konLaeuft, &VenueDetailSeite::m_konFehler, &VenueDetailSeite::m_konBasis);
}

// One course for both cards. The three member pointers must belong to the same card as the
// controller, otherwise one card's save would change the state of the other.
QCoro::Task<> VenueDetailSeite::_speichereZeilen(ZeilenSteuerung *steuerung, QString schluessel, QString erfolg,
                                                 bool VenueDetailSeite::*laeuft, QStringList VenueDetailSeite::*fehler,
                                                 QByteArray VenueDetailSeite::*basis)
{
    const QStringList saetze = steuerung->pruefe();
    if (!saetze.isEmpty()) {
        this->*fehler = saetze;
        zeigeZeilenKarten();
        co_return;
    }
    this->*laeuft = true;
    (this->*fehler).clear();
    m_erfolg.reset();
    zeigeErfolg();
    zeigeZeilenKarten();
    // The new base is what was sent: rows typed meanwhile stay unsaved.
    const QByteArray gesendet = steuerung->merkzeichen();
    // Built from the same rows as gesendet, with no await in between. The body holds this card's
    // key alone, so unsaved input in the other cards is not sent along.
    JsonWert koerper = JsonWert::objekt();
    koerper.setze(schluessel, steuerung->nutzlast());
    const auto repository = m_container.read(venueRepositoryProvider);
    const QPointer<VenueDetailSeite> selbst(this);
    QCoro::Task<VenueDetail> speichern = repository->speichern(m_d.venue.id, koerper);
    const SchreibAntwort antwort = co_await schreibe(std::move(speichern), &m_container, m_d.venue.id);
    if (!selbst)
        co_return;
    this->*laeuft = false;
    if (!antwort.detail) {
        this->*fehler = venue_aktionen::fehlerSaetze(antwort.fehler);
        zeigeZeilenKarten();
        co_return;
    }
    // Set before setzeDetail, whose drawing already reports unsaved input. The rows are not
    // reloaded from the answer: a row added during the call is missing from this base, so the card
    // stays changed.
    this->*basis = gesendet;
    setzeDetail(*antwort.detail);
    m_erfolg = erfolg;
    zeigeErfolg();
    zeigeZeilenKarten();
}

QCoro::Task<> VenueDetailSeite::_positionBestimmen()
{
    m_positionLaeuft = true;
    m_stammFehler.clear();
    m_erfolg.reset();
    zeigeErfolg();
    zeigeStamm();
    // Serves ladeStamm as the sent image does in a save: whatever the user types while the server
    // is looking is kept.
    const StammBild vorher = stammBild();
    const auto repository = m_container.read(venueRepositoryProvider);
    const QPointer<VenueDetailSeite> selbst(this);
    QCoro::Task<VenueDetail> bestimmen = repository->positionBestimmen(m_d.venue.id);
    const SchreibAntwort antwort = co_await schreibe(std::move(bestimmen), &m_container, m_d.venue.id);
    if (!selbst)
        co_return;
    m_positionLaeuft = false;
    if (!antwort.detail) {
        m_stammFehler = venue_aktionen::fehlerSaetze(antwort.fehler);
        zeigeStamm();
        co_return;
    }
    setzeDetail(*antwort.detail);
    ladeStamm(antwort.detail->venue, vorher);
    // An answer without a position is a completed call, not a failure, so it is reported in the
    // success line and not in the error box.
    m_erfolg = antwort.detail->venue.hatPosition() ? QStringLiteral("Position bestimmt.")
                                            : QStringLiteral("Es wurde keine Position gefunden.");
    zeigeErfolg();
}

QCoro::Task<> VenueDetailSeite::_loeschen()
{
    // A copy, because m_d may change or go away with the page while the question is open.
    const Venue venue = m_d.venue;
    // Either sign is enough: a count of 0 with one project in the list still means in use. This
    // chooses the wording of the question; what really happened is read from the server's answer
    // below.
    const bool inGebrauch = venue.projekte > 0 || !m_d.projekte.isEmpty();
    const QString text = inGebrauch
                             ? QStringLiteral("«") + venue.name
                                   + QStringLiteral("» kommt in Projekten vor und wird deshalb nur stillgelegt: sie bleibt in den "
                                                    "Projekten stehen, wird aber nicht mehr zur Auswahl angeboten.")
                             : QStringLiteral("«") + venue.name
                                   + QStringLiteral("» wird endgültig gelöscht, samt Kontakten, Eigenschaften und Dateien.");
    const QPointer<VenueDetailSeite> selbst(this);
    const bool ja = co_await aktion::frageNach(this, QStringLiteral("Löschen"), text, QStringLiteral("Venue löschen?"), true);
    if (!ja || !selbst)
        co_return;
    const auto repository = m_container.read(venueRepositoryProvider);
    // Done, but its answer unreadable: the list and the venue are read again.
    ProviderContainer &container = m_container;
    const qint64 venueId = venue.id;
    // Captures the container and the id instead of this, so it does not depend on the page still
    // being there.
    const auto neuLesen = [&container, venueId] {
        container.invalidate(venueListeProvider);
        container.invalidate(venueDetailProvider(venueId));
    };
    const auto ergebnis = co_await aktion::mitFehleranzeige(this, repository->loeschen(venue.id), neuLesen);
    if (!selbst || !ergebnis)
        co_return;
    if (ergebnis->geloescht) {
        aktion::melde(this, QStringLiteral("Venue gelöscht."));
        m_container.invalidate(venueListeProvider);
        // Gone on the server: nothing left to keep, so the leave check is not asked.
        m_schutz.loese();
        m_container.read(navigationProvider.notifier()).geheZu(Bereich::venues);
        co_return;
    }
    if (!ergebnis->stillgelegt)
        co_return;
    aktion::melde(this, ergebnis->projekte == 1
                            ? QStringLiteral("Die Venue kommt in einem Projekt vor und wurde stillgelegt.")
                            : QStringLiteral("Die Venue kommt in %1 Projekten vor und wurde stillgelegt.").arg(ergebnis->projekte));
    m_container.invalidate(venueListeProvider);
    // The result says what happened but brings no detail here, so the page's own is copied and its
    // active flag turned off. Unsaved input in the cards is kept.
    VenueDetail detail = m_d;
    detail.venue = detail.venue.mitAktiv(false);
    setzeDetail(detail);
}

QCoro::Task<> VenueDetailSeite::_reaktivieren()
{
    m_reaktiviertLaeuft = true;
    const auto repository = m_container.read(venueRepositoryProvider);
    const qint64 id = m_d.venue.id;
    const QPointer<VenueDetailSeite> selbst(this);
    ProviderContainer &container = m_container;
    const auto neuLesen = [&container, id] {
        container.invalidate(venueListeProvider);
        container.invalidate(venueDetailProvider(id));
    };
    const auto ergebnis = co_await aktion::mitFehleranzeige(this, aktivierenMitHinweis(repository, id), neuLesen);
    if (!selbst)
        co_return;
    // Cleared before the result is looked at, so a failed attempt can be repeated with the same
    // button.
    m_reaktiviertLaeuft = false;
    if (!ergebnis)
        co_return;
    VenueDetail detail = m_d;
    detail.venue = detail.venue.mitAktiv(true);
    // Set before setzeDetail, which draws the success line at its end; no separate zeigeErfolg is
    // needed.
    m_erfolg = QStringLiteral("Venue ist wieder aktiv.");
    setzeDetail(detail);
    m_container.invalidate(venueListeProvider);
}

QCoro::Task<> VenueDetailSeite::_oeffneProjekt(qint64 projektId)
{
    co_await projekt_oeffnen::oeffneProjektMitKarte(m_container, projektId);
}

QCoro::Task<> VenueDetailSeite::_zurListe()
{
    // Goes through the question first, unlike the direct geheZu after a deletion.
    co_await navigation::geheZuNachFrage(Bereich::venues, m_container);
}

QCoro::Task<bool> VenueDetailSeite::_darfGehen()
{
    // Without unsaved input the page may be left at once and no dialog appears. Otherwise the
    // answer decides: true means discard and leave. The input itself is not reset here.
    if (!ungespeichert())
        co_return true;
    const bool verwerfen = co_await formular_knoepfe::frageVerwerfen(this);
    co_return verwerfen;
}

} // namespace quorvel::venues
