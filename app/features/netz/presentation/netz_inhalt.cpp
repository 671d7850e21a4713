/*
 * Shows a firm's network settings as a form, saves them and checks the connection. A state arrives
 * from the watched provider in zeigeWert, is kept in m_stand and drawn by zeigeStand. The form's
 * values live in members of their own and are taken from a state only in _uebernehmen, so a plain
 * redraw keeps what the user has entered. Saving and checking run as coroutines in m_scope,
 * exclude each other through _speichert and _prueft, and redraw when they end.
 */
#include "netz_inhalt.h"

#include "netz_providers.h"

#include "core/api/apiexception.h"
#include "core/api/einmalig.h"
#include "core/format.h"
#include "core/providers/beobachten.h"
#include "core/ui/aktion.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/feld.h"
#include "core/ui/haken.h"
#include "core/ui/karte.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "core/ui/rollseite.h"

#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace quorvel {

namespace {

const QString stundenFehler =
    QStringLiteral("Bei «Anfragen verfallen nach (Stunden)» bitte eine ganze Zahl von 1 bis 720 eintragen.");

// The hours as typed: a whole number from 1 to 720, blanks around it allowed; none otherwise.
std::optional<int> stundenAus(const QString &text)
{
    // Empty text, "1,5" and numbers too large for an int leave ok false; "0" and "721" do parse
    // and are refused by the range.
    bool ok = false;
    const int stunden = text.trimmed().toInt(&ok);
    if (!ok || stunden < 1 || stunden > 720)
        return std::nullopt;
    return stunden;
}

} // namespace

NetzInhalt::NetzInhalt(QWidget *parent, ProviderContainer &container) : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("netz-inhalt"));
    m_stapel = new QStackedLayout(this);
    m_stapel->addWidget(new QWidget); // nothing while there is no state

    auto *innen = new QWidget;
    auto *spalte = new QVBoxLayout(innen);
    spalte->setContentsMargins(20, 16, 20, 32);
    spalte->setSpacing(0);
    m_speicherFehler = new Fehlerkasten;
    m_speicherFehler->setObjectName(QStringLiteral("netz-speicherfehler"));
    spalte->addWidget(m_speicherFehler);
    spalte->addWidget(baueWasKarte());

    // One holder for everything that needs a firm already set up, so that zeigeStand can hide it
    // with a single call.
    m_eingerichtet = new QWidget;
    auto *eingerichtet = new QVBoxLayout(m_eingerichtet);
    eingerichtet->setContentsMargins(0, 0, 0, 0);
    eingerichtet->setSpacing(0);
    // Keeps the place above the participation card, because zeigeBedingungen deletes the terms
    // card and adds a new one here.
    m_bedingungenPlatz = new QVBoxLayout;
    m_bedingungenPlatz->setContentsMargins(0, 0, 0, 0);
    eingerichtet->addLayout(m_bedingungenPlatz);
    eingerichtet->addWidget(baueTeilnahmeKarte());
    eingerichtet->addWidget(baueIndexKarte());
    eingerichtet->addWidget(baueKnoepfe());
    spalte->addWidget(m_eingerichtet);
    spalte->addStretch(1);

    m_rolle = new RollSeite(innen);
    m_rolle->setObjectName(QStringLiteral("netz-rolle"));
    m_stapel->addWidget(m_rolle);
    m_stapel->setCurrentIndex(0);

    // Subscribing comes last: the callback draws into the widgets built above, so they must all
    // exist before it can run.
    beobachte(
        this, netzProvider,
        [this](const AsyncValue<std::optional<NetzStand>> &wert) {
            // Two layers can be empty: no value yet gives a null pointer, and a value may itself
            // hold no state. Both reach zeigeWert as nullopt.
            const auto *stand = wert.valueOrNull();
            zeigeWert(stand ? *stand : std::nullopt);
        },
        m_container);
}

void NetzInhalt::zeigeWert(const std::optional<NetzStand> &stand)
{
    // Must be worked out before m_stand is overwritten. It is true on the first state and again
    // when one returns after none; only then does the form take the state's values.
    const bool neu = !m_stand && stand;
    m_stand = stand;
    if (!m_stand) {
        m_stapel->setCurrentIndex(0);
        return;
    }
    if (neu)
        _uebernehmen(*m_stand);
    zeigeStand();
    m_stapel->setCurrentWidget(m_rolle);
}

// Fills the form from a state and drops the tick under the terms. It leaves m_stand alone, which
// zeigeWert sets.
void NetzInhalt::_uebernehmen(const NetzStand &stand)
{
    _bestaetigt = false;
    _dabei = stand.dabei;
    _mail = stand.mailBeiAnfrage;
    _ansprechpartner = stand.ansprechpartner;
    // Without a stored lapse time the field stays empty, and stundenAus refuses an empty field, so
    // saving then needs a number typed in.
    m_stunden->setzeText(stand.verfallStunden ? QString::number(*stand.verfallStunden) : QString());
    zeigeStand();
}

// Redraws all cards from m_stand and the form members. The card methods called here read m_stand
// without a check of their own and rely on the one below.
void NetzInhalt::zeigeStand()
{
    if (!m_stand)
        return;
    m_speicherFehler->setzeFehler(_speicherFehler);
    const bool eingerichtet = m_stand->eingerichtet;
    m_nichtEingerichtet->setVisible(!eingerichtet);
    m_eingerichtetHinweis->setVisible(eingerichtet);
    m_eingerichtet->setVisible(eingerichtet);
    zeigeBedingungen();
    zeigeTeilnahme();
    zeigeIndex();
    zeigeLauf();
    zeigePruefung();
}

void NetzInhalt::zeigeLauf()
{
    const bool frei = !_speichert && !_prueft;
    m_speichern->setzeText(_speichert ? QStringLiteral("Wird gespeichert …") : QStringLiteral("Netz-Einstellungen speichern"));
    m_pruefen->setzeText(_prueft ? QStringLiteral("Wird geprüft …") : QStringLiteral("Verbindung prüfen"));
    // While either run is going, both buttons get an empty action, so neither a second save nor a
    // check can start from them.
    m_speichern->setzeAktion(frei ? std::function<void()>([this] { _speichern(); }) : std::function<void()>());
    m_pruefen->setzeAktion(frei ? std::function<void()>([this] { _pruefen(); }) : std::function<void()>());
}

// Errors win over sentences: the result box shows only when a check has left sentences and no
// error.
void NetzInhalt::zeigePruefung()
{
    m_pruefFehler->setzeFehler(_pruefFehler);
    const bool saetze = _pruefFehler.isEmpty() && _saetze;
    if (saetze)
        m_saetze->setze(_saetze->join(u'\n'), MarkenArt::neutral);
    m_saetze->setVisible(saetze);
}

void NetzInhalt::nachOben()
{
    m_rolle->verticalScrollBar()->setValue(0);
    // Once the error box above has its room, the column is laid out anew.
    const QPointer<RollSeite> rolle(m_rolle);
    // With this as context the call is dropped if the widget is gone by then; the QPointer covers
    // the scroll page itself.
    QTimer::singleShot(0, this, [rolle] {
        if (rolle)
            rolle->verticalScrollBar()->setValue(0);
    });
}

void NetzInhalt::_speichern()
{
    if (_speichert || _prueft || !m_stand)
        return;
    // The hours are read from the field only now, unlike the other values, which their handlers
    // keep in members. A bad entry ends here with nothing sent.
    const std::optional<int> stunden = stundenAus(m_stunden->text());
    if (!stunden) {
        _speicherFehler = {stundenFehler};
        m_speicherFehler->setzeFehler(_speicherFehler);
        nachOben();
        return;
    }
    JsonWert felder = JsonWert::objekt();
    // The confirmation is sent only for open terms that have been ticked; otherwise the key is
    // left out rather than sent as false.
    if (m_stand->bedingungen && m_stand->bedingungen->offen && _bestaetigt)
        felder.setze(QStringLiteral("netz_bedingungen"), true);
    felder.setze(QStringLiteral("netz_aktiv"), _dabei);
    felder.setze(QStringLiteral("netz_verfall_stunden"), *stunden);
    felder.setze(QStringLiteral("netz_mail_bei_anfrage"), _mail);
    felder.setze(QStringLiteral("netz_ansprechpartner"), _ansprechpartner);
    // The flag is set and the old messages cleared before the redraw, so the buttons are already
    // locked when the run starts.
    _speichert = true;
    _speicherFehler.clear();
    _saetze.reset();
    _pruefFehler.clear();
    zeigeStand();
    m_scope.starte([this, felder] { return speichereLauf(felder); });
}

QCoro::Task<> NetzInhalt::speichereLauf(JsonWert felder)
{
    // The widget may be destroyed during the co_await. Until this pointer has been checked, the
    // code after the wait writes only to locals.
    const QPointer<NetzInhalt> steht(this);
    auto &controller = m_container.read(netzProvider.notifier());
    std::optional<NetzStand> antwort;
    QStringList meldungen;
    QString snack;
    try {
        NetzStand stand = co_await controller.speichern(std::move(felder));
        antwort = std::move(stand);
    } catch (const Abgebrochen &) {
        // Passed on so that the catch-all below does not report a cancelled run as an unexpected
        // error.
        throw;
    } catch (const ApiException &e) {
        // Messages the user can act on go to the error box at the top; other failures become a
        // short notice.
        if ((e.error() == u"validation" || e.error() == u"netz") && !e.messages().isEmpty())
            meldungen = e.messages();
        else if (e.antwortUnlesbar())
            snack = einmalig::erledigtOhneAntwort(); // saved: the settings are read again below
        else
            snack = e.displayMessage();
    } catch (...) {
        snack = QStringLiteral("Unerwarteter Fehler. Nicht gespeichert.");
    }
    if (!steht)
        co_return;
    // Cleared before each of the three endings below, since all of them redraw the buttons from
    // it.
    _speichert = false;
    if (antwort) {
        _uebernehmen(*antwort);
        aktion::melde(this, QStringLiteral("Netz-Einstellungen gespeichert."));
        co_return;
    }
    // The server has saved but its answer could not be read, so the state is fetched again instead
    // of an error being shown.
    if (snack == einmalig::erledigtOhneAntwort()) {
        m_container.invalidate(netzProvider);
        aktion::melde(this, snack);
        zeigeStand();
        co_return;
    }
    _speicherFehler = meldungen;
    zeigeStand();
    if (!meldungen.isEmpty())
        nachOben();
    else
        aktion::meldeFehler(this, snack);
}

// Starts a check. The form's values are neither sent nor changed; only messages of earlier runs
// are cleared.
void NetzInhalt::_pruefen()
{
    if (_speichert || _prueft)
        return;
    _prueft = true;
    _speicherFehler.clear();
    _saetze.reset();
    _pruefFehler.clear();
    zeigeStand();
    m_scope.starte([this] { return pruefeLauf(); });
}

QCoro::Task<> NetzInhalt::pruefeLauf()
{
    const QPointer<NetzInhalt> steht(this);
    auto &controller = m_container.read(netzProvider.notifier());
    std::optional<QStringList> saetze;
    QStringList fehler;
    try {
        const NetzPruefung pruefung = co_await controller.pruefen();
        // A check without sentences still gets one, so that success is visible.
        saetze = pruefung.saetze.isEmpty() ? QStringList{QStringLiteral("Verbindung geprüft.")} : pruefung.saetze;
    } catch (const Abgebrochen &) {
        throw;
    } catch (const ApiException &e) {
        fehler = e.messages().isEmpty() ? QStringList{e.displayMessage()} : e.messages();
    } catch (...) {
        fehler = {QStringLiteral("Unerwarteter Fehler. Nicht geprüft.")};
    }
    // As in speichereLauf, members are touched only once the widget is known to exist. Afterwards
    // either sentences or errors are set, not both.
    if (!steht)
        co_return;
    _prueft = false;
    _saetze = saetze;
    _pruefFehler = fehler;
    zeigeStand();
}

QString NetzInhalt::_zeitText(const QString &zeit)
{
    if (zeit.isEmpty())
        return zeit;
    // "2026-02-10 09:05:33" has a blank at index 10, so the first ten characters go to the date
    // and "09:05:33" to the time; "2026-02-10" is treated as a date alone.
    if (zeit.size() > 10 && zeit.at(10) == u' ')
        return format::datum(zeit.left(10)) + u' ' + format::uhrzeit(zeit.mid(11));
    return format::datum(zeit);
}

// Separators appear only after earlier text: with "aktiv" and "ja" the result is "aktiv /
// Teilnahme ja", with "ja" alone it is "Teilnahme ja".
QString NetzInhalt::indexText(const NetzIndexStand &stand)
{
    QString text = stand.stand;
    if (!stand.teilnahme.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral(" / ")) + QStringLiteral("Teilnahme ") + stand.teilnahme;
    if (!stand.beigetreten.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral(" · ")) + QStringLiteral("beigetreten ") +
                _zeitText(stand.beigetreten);
    return text.isEmpty() ? QStringLiteral("–") : text;
}

QString NetzInhalt::bestaetigtText(const NetzBedingungen &bedingungen)
{
    QString text = QStringLiteral("Bestätigt");
    if (!bedingungen.bestaetigtZeit.isEmpty())
        text += QStringLiteral(" am ") + _zeitText(bedingungen.bestaetigtZeit);
    if (!bedingungen.bestaetigtBenutzer.isEmpty())
        text += QStringLiteral(" von ") + bedingungen.bestaetigtBenutzer;
    if (!bedingungen.bestaetigtFassung.isEmpty())
        text += QStringLiteral(" (Fassung ") + bedingungen.bestaetigtFassung + u')';
    return text;
}

Haken *NetzInhalt::_schalter(const QString &text, bool wert, std::function<void(bool)> onChanged)
{
    // Read before the move below, after which onChanged can no longer be relied on to tell whether
    // a handler was given.
    const bool aktiv = bool(onChanged);
    auto *haken = new Haken(text, wert, std::move(onChanged));
    haken->setEnabled(aktiv);
    return haken;
}

} // namespace quorvel
