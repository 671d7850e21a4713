/*
 * Runs the form for one customer, from filling the inputs to saving, deleting or leaving. The
 * constructor keeps the starting values in `m_vorher`; choices and flags then go into members
 * through handlers, while plain texts stay in their inputs until `jetzt` gathers everything.
 * Saving and leaving both compare `jetzt` with `m_vorher` to see whether anything changed. The
 * writes run as coroutines in `m_scope`, which invalidate the affected lists and details and
 * release `m_schutz` before they navigate. As a dialog the form does not navigate after a save but
 * reports through `m_beendet`.
 */
#include "kunde_formular.h"

#include "kunden_providers.h"

#include "core/api/einmalig.h"
#include "core/format.h"
#include "core/providers/beobachten.h"
#include "core/ui/aktion.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/feld.h"
#include "core/ui/formular_knoepfe.h"
#include "core/ui/formularseite.h"
#include "core/ui/knopf.h"
#include "navigation/navigationcontroller.h"

#include <QPointer>
#include <QVBoxLayout>

namespace quorvel {

namespace {

NavigationController &kundeNav(ProviderContainer &container)
{
    return container.read(navigationProvider.notifier());
}

} // namespace

// `m_vorher` reads the member `m_kunde`, not the parameter, which has been moved from by then;
// this needs `m_kunde` to be declared before `m_vorher`. For an existing record `lieferant` has no
// effect, since the flag comes from the record.
KundeFormular::KundeFormular(std::optional<Kunde> kunde, bool lieferant, bool ausProjektanlage, QWidget *parent,
                             ProviderContainer &container)
    : QWidget(parent),
      m_container(container),
      m_kunde(std::move(kunde)),
      m_dialog(ausProjektanlage),
      m_vorher(m_kunde ? KundeFelder::aus(*m_kunde) : KundeFelder::neu(lieferant))
{
    setObjectName(m_kunde ? QStringLiteral("kunde-%1").arg(m_kunde->id)
                          : (lieferant ? QStringLiteral("lieferant-neu") : QStringLiteral("kunde-neu")));
    // The letterheads are read anew for every form.
    m_container.invalidate(briefkopfOptionenProvider);
    // A stored code outside the fixed choices stays the choice's value (the choice shows it as
    // the stored value), so that opening and saving a record never rewrites what it holds.
    m_format = m_vorher[u"einvoice_format"];
    m_steuerart = m_vorher[u"tax_mode"];
    m_sprache = m_vorher[u"language"];
    m_briefkopf = m_vorher[u"letterhead_id"];
    m_aktiv = m_vorher.aktiv;
    m_lieferant = m_vorher.lieferant;
    m_privat = m_vorher.privat;
    // Only a page registers for the question about unsaved input; in a dialog `m_schutz` stays
    // without a registration.
    if (!m_dialog)
        m_schutz = m_container.read(verlassenSchutzProvider)->melde([this] { return _darfGehen(); });

    kunde_formular::Handler h;
    // Stores the code of a choice under its key; other keys are ignored. A new choice needs a
    // branch here and a line in `jetzt`, or its selection is never sent.
    h.waehle = [this](const QString &schluessel, const QString &wert) {
        if (schluessel == u"einvoice_format")
            m_format = wert;
        else if (schluessel == u"tax_mode")
            m_steuerart = wert;
        else if (schluessel == u"language")
            m_sprache = wert;
        else if (schluessel == u"letterhead_id")
            m_briefkopf = wert;
    };
    h.aktiv = [this](bool an) { m_aktiv = an; };
    h.lieferant = [this](bool an) { m_lieferant = an; };
    // The first call turns an unknown flag into a known one. Going from none to false already
    // counts as a change in `gleichWie`, and "is_private" is then sent as "0".
    h.privat = [this](bool an) { m_privat = an; };
    h.zurListe = [this] {
        m_scope.starte([this]() -> QCoro::Task<> {
            const bool darf = co_await navigation::darfVerlassen(m_container);
            if (darf)
                kundeNav(m_container).geheZu(Bereich::kunden);
        });
    };
    h.speichern = [this](bool zurueck) { m_scope.starte([this, zurueck] { return _speichern(zurueck); }); };
    h.abbrechen = [this] { m_scope.starte([this] { return _abbrechen(); }); };
    h.loeschen = [this] { m_scope.starte([this] { return _loeschen(); }); };

    kunde_formular::Anfang anfang{.neu = _neu(), .dialog = m_dialog, .firma = m_kunde ? m_kunde->firma() : QString(),
                                  .felder = m_vorher};
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // `m_eingaben` is handed in to be filled, and no other place in this class does so; everything
    // that reads it, such as the watch below, has to come after this call.
    layout->addWidget(kunde_formular::baueFormular(anfang, h, m_eingaben, m_container));

    // Loading and errors leave the card as it is. A loaded value can itself be none, and that
    // hides the card.
    beobachte(this, briefkopfOptionenProvider, [this](const AsyncValue<std::optional<QList<BriefkopfWahl>>> &wert) {
        if (wert.hasValue())
            zeigeBriefkoepfe(wert.value());
    }, m_container);
}

// Members go in reverse order of declaration: `m_scope` first, then `m_schutz`, while the inputs
// and values that their callbacks read still exist.
KundeFormular::~KundeFormular() = default;

void KundeFormular::zeigeBriefkoepfe(const std::optional<QList<BriefkopfWahl>> &wahl)
{
    m_briefkoepfe = wahl;
    m_eingaben.briefkopfKarte->setVisible(wahl.has_value());
    if (!wahl)
        return;
    QList<std::pair<QString, QString>> geladen;
    for (const BriefkopfWahl &b : *wahl)
        geladen.append({b.id, b.name});
    QList<AuswahlOption> optionen;
    for (const auto &[wert, text] : kunde_formular::briefkopfOptionen(geladen))
        optionen.append({wert, text});
    AuswahlFeld *feld = m_eingaben.auswahl.value(QStringLiteral("letterhead_id"));
    // The options go in before the value, so that the value is set against the new list and not
    // the previous one.
    feld->setzeOptionen(optionen);
    feld->setzeWert(_briefkopfWert());
}

// Gives the letterhead to show and send without changing `m_briefkopf`. With "7" stored and "3"
// and "5" loaded the result is ""; with "3" and "7" loaded, or nothing loaded yet, it stays "7".
QString KundeFormular::_briefkopfWert() const
{
    // A letterhead that no longer exists falls back to the standard one.
    if (m_briefkoepfe && !m_briefkopf.isEmpty()
        && std::none_of(m_briefkoepfe->begin(), m_briefkoepfe->end(),
                        [this](const BriefkopfWahl &b) { return b.id == m_briefkopf; }))
        return QString();
    return m_briefkopf;
}

// Starts from a copy of `m_vorher`, so a key without an input keeps its stored text. Every key of
// `textSchluessel` needs an entry in `m_eingaben.felder`, as the looked-up pointer is used
// unchecked.
KundeFelder KundeFormular::jetzt() const
{
    KundeFelder werte = m_vorher;
    for (const QString &s : kunde_formular::textSchluessel())
        werte.setze(s, m_eingaben.felder.value(s)->text().trimmed());
    werte.setze(QStringLiteral("einvoice_format"), m_format);
    werte.setze(QStringLiteral("tax_mode"), m_steuerart);
    werte.setze(QStringLiteral("language"), m_sprache);
    werte.setze(QStringLiteral("letterhead_id"), _briefkopfWert());
    werte.aktiv = m_aktiv;
    werte.lieferant = m_lieferant;
    werte.privat = m_privat;
    return werte;
}

// Collects all messages instead of stopping at the first. It expects the trimmed values of
// `jetzt`: a name of blanks arrives as "" and is refused.
QStringList KundeFormular::_pruefe(const KundeFelder &werte) const
{
    QStringList fehler;
    if (werte[u"company"].isEmpty())
        fehler.append(QStringLiteral("Bitte einen Firmen- oder Kundennamen angeben."));
    if (!format::zahlEindeutig(werte[u"discount_percent"]))
        fehler.append(QStringLiteral("«Standardrabatt %»: bitte als Zahl mit Komma eingeben, z. B. 5,5."));
    return fehler;
}

// An empty list clears the messages and leaves the scroll position alone; otherwise the form
// scrolls up so that they are seen.
void KundeFormular::_zeigeFehler(const QStringList &fehler)
{
    m_fehler = fehler;
    m_eingaben.fehler->setzeFehler(fehler);
    if (!fehler.isEmpty())
        m_eingaben.roll->rolleNachOben();
}

void KundeFormular::setzeBeschaeftigt(bool beschaeftigt)
{
    m_beschaeftigt = beschaeftigt;
    for (QWidget *knopf : std::as_const(m_eingaben.knoepfe))
        knopf->setEnabled(!beschaeftigt);
}

void KundeFormular::zeigeKunde(qint64 id)
{
    kundeNav(m_container).zeigeKunde(id);
}

void KundeFormular::_gescheitert(const aktion::Formularfehler &fehler)
{
    // Comes first, because a failure that stored nothing returns early below and the user has to
    // be able to press again.
    setzeBeschaeftigt(false);
    if (!fehler.meldungen.isEmpty())
        _zeigeFehler(fehler.meldungen);
    // Saved, but its answer unreadable: the lists are read again; a new customer is found in the
    // list (the dialog of a project creation ends without one).
    if (!fehler.erledigt)
        return;
    kundenListenNeuHolen(m_container);
    // Released before any navigation, or the form would ask about input that is already stored.
    m_schutz.loese();
    if (m_dialog) {
        if (m_beendet)
            m_beendet(std::nullopt);
    } else if (_neu()) {
        kundeNav(m_container).geheZu(Bereich::kunden);
    } else {
        m_container.invalidate(kundeDetailProvider(m_kunde->id));
        zeigeKunde(m_kunde->id);
    }
}

// Checks in a fixed order: busy, invalid input, nothing changed, and only then the write. On
// success the form stays busy, so its buttons cannot start a second write before it is left.
QCoro::Task<> KundeFormular::_speichern(bool zurueck)
{
    if (m_beschaeftigt)
        co_return;
    const KundeFelder werte = jetzt();
    const QStringList fehler = _pruefe(werte);
    if (!fehler.isEmpty()) {
        _zeigeFehler(fehler);
        co_return;
    }
    // Only an existing record can be skipped as unchanged; a new one has nothing stored yet and is
    // written in any case.
    if (!_neu() && werte.gleichWie(m_vorher)) {
        m_schutz.loese();
        aktion::melde(this, QStringLiteral("Keine Änderungen."));
        zeigeKunde(m_kunde->id);
        co_return;
    }
    setzeBeschaeftigt(true);
    _zeigeFehler({});
    const QPointer<KundeFormular> selbst(this);
    // `_schreibe` takes the values by copy, so what is sent is what was checked here, whatever is
    // typed during the wait.
    QCoro::Task<KundeDetail> schreiben = _schreibe(werte);
    const std::function<void(const aktion::Formularfehler &)> gescheitert = [this](const aktion::Formularfehler &f) {
        _gescheitert(f);
    };
    const std::optional<KundeDetail> antwort =
        co_await aktion::speichereFormular(this, std::move(schreiben), QStringLiteral("Kunde nicht gespeichert"),
                                           QStringLiteral("Unerwarteter Fehler. Nicht gespeichert."), gescheitert);
    // A failure is dealt with in `_gescheitert`, and a destroyed form may not be touched, so both
    // end here.
    if (!antwort || !selbst)
        co_return;
    // Taken from the answer, because a new customer has no id in `m_kunde`.
    const qint64 id = antwort->kunde.id;
    kundenListenNeuHolen(m_container);
    m_container.invalidate(kundeDetailProvider(id));
    m_schutz.loese();
    if (m_dialog) {
        aktion::melde(this, zurueck ? QStringLiteral("Kunde «%1» angelegt und im Projekt eingesetzt.").arg(antwort->kunde.firma())
                                    : QStringLiteral("Kunde angelegt."));
        // With `zurueck` false the customer exists as well, but the project gets no id to take
        // over.
        if (m_beendet)
            m_beendet(zurueck ? std::optional(id) : std::nullopt);
        co_return;
    }
    aktion::melde(this, _neu() ? QStringLiteral("Kunde angelegt.") : QStringLiteral("Kunde gespeichert."));
    zeigeKunde(id);
}

// An existing record is written under its id and without a key; only a creation goes through
// `einmalig`, where a repeat could otherwise add a second customer.
QCoro::Task<KundeDetail> KundeFormular::_schreibe(KundeFelder werte)
{
    const auto repository = m_container.read(kundenRepositoryProvider);
    const JsonObjekt nutzlast = werte.nutzlast();
    if (!_neu()) {
        const KundeDetail gespeichert = co_await repository->speichern(m_kunde->id, nutzlast);
        co_return gespeichert;
    }
    // Holds repository and body by copy, so that each call with a key sends the same content.
    const auto vorgang = [repository, nutzlast](QString schluessel) { return repository->anlegen(nutzlast, schluessel); };
    // One key per customer the user means to create (einmalig::Schluesselpfand).
    const KundeDetail neu = co_await einmalig::einmalig(this, vorgang, m_schluessel, JsonWert(nutzlast).alsJson());
    co_return neu;
}

// Needs an existing record, since `m_kunde->id` is read unchecked. The server decides between
// deleting and deactivating, and the answer says which one happened.
QCoro::Task<> KundeFormular::_loeschen()
{
    const QPointer<KundeFormular> selbst(this);
    const bool ja = co_await aktion::frageNach(this, QStringLiteral("Kunde löschen"),
                                               QStringLiteral("Kunde wirklich löschen? Mit Projekten wird er stattdessen stillgelegt."),
                                               QStringLiteral("Kunde löschen"), true);
    // The busy flag is read only after the question, as it may have changed while that was open.
    if (!ja || !selbst || m_beschaeftigt)
        co_return;
    setzeBeschaeftigt(true);
    const qint64 id = m_kunde->id;
    const auto repository = m_container.read(kundenRepositoryProvider);
    QCoro::Task<KundeLoeschung> loeschen = repository->loeschen(id);
    ProviderContainer &container = m_container;
    // Captures the container and the id instead of `this`, so that reading again does not depend
    // on the form.
    const auto neuLesen = [&container, id] {
        kundenListenNeuHolen(container);
        container.invalidate(kundeDetailProvider(id));
    };
    const std::optional<KundeLoeschung> ergebnis = co_await aktion::mitFehleranzeige(this, std::move(loeschen), neuLesen);
    // Checked apart from the result, because an existing form has to become usable again also when
    // the deletion failed.
    if (!selbst)
        co_return;
    setzeBeschaeftigt(false);
    if (!ergebnis)
        co_return;
    m_schutz.loese();
    kundenListenNeuHolen(m_container);
    m_container.invalidate(kundeDetailProvider(id));
    if (ergebnis->geloescht) {
        aktion::melde(this, QStringLiteral("Kunde gelöscht."));
        kundeNav(m_container).geheZu(Bereich::kunden);
        co_return;
    }
    aktion::melde(this, QStringLiteral("Der Kunde hat ") + format::anzahl(ergebnis->projekte, u"Projekt", u"Projekte")
                            + QStringLiteral(" und wurde daher nur stillgelegt statt gelöscht."));
    // The record still exists, so its page is shown and not the list.
    zeigeKunde(id);
}

// Answers whether the form may be left: at once when nothing changed, otherwise by the user's
// decision to discard. Both the registered protection and `_abbrechen` use it.
QCoro::Task<bool> KundeFormular::_darfGehen()
{
    if (jetzt().gleichWie(m_vorher))
        co_return true;
    const bool verwerfen = co_await formular_knoepfe::frageVerwerfen(this);
    co_return verwerfen;
}

QCoro::Task<> KundeFormular::_abbrechen()
{
    // A dialog closes without a question and reports no id, even when something was typed.
    if (m_dialog) {
        if (m_beendet)
            m_beendet(std::nullopt);
        co_return;
    }
    const bool darf = co_await _darfGehen();
    if (!darf)
        co_return;
    // The user has already agreed, so the protection is released before navigating; otherwise the
    // same question could come a second time.
    m_schutz.loese();
    if (_neu())
        kundeNav(m_container).geheZu(Bereich::kunden);
    else
        zeigeKunde(m_kunde->id);
}

} // namespace quorvel
