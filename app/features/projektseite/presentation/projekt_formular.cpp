/*
 * Runs the form that creates a project or edits an existing one, depending on whether the
 * constructor is given a detail. Choices are written to m_w as they change, text fields are read
 * when jetzt() lays them over m_w, and the difference from m_vorher tells whether there is
 * anything to save or to lose. Saving checks the values, locks the form, then creates or changes
 * the project. Once a write has gone through, the cached project data is invalidated and the leave
 * guard released before navigation moves on.
 */
#include "projekt_formular.h"

#include "core/api/einmalig.h"
#include "core/format.h"
#include "core/parse.h"
#include "core/ui/aktion.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/datumfeld.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/feld.h"
#include "core/ui/formular_knoepfe.h"
#include "core/ui/formularseite.h"
#include "core/ui/knopf.h"
#include "features/kunden/presentation/neuer_kunde_dialog.h"
#include "navigation/navigationcontroller.h"
#include "features/projekte/presentation/projekt_providers.h"

#include <QPointer>
#include <QRegularExpression>
#include <QStringList>
#include <QVBoxLayout>

#include <functional>

namespace quorvel {

namespace {

const QString kundeSchluessel = QStringLiteral("customer_id");
const QString rabattSchluessel = QStringLiteral("discount_percent");

// The customer id of a choice value: taken only when it reads as an id of at least 1.
std::optional<qint64> alsKunde(const QString &wert)
{
    const std::optional<qint64> id = parse::asInt(JsonWert(wert));
    return id && *id >= 1 ? id : std::nullopt;
}

// A discount that nobody typed: nothing, or zeros only.
bool rabattNichtGetippt(const QString &text)
{
    // Matches "0", "00", "0," and "0,00", but not "0,5" or "10": a single other digit makes it a
    // typed discount.
    static const QRegularExpression nullen(QStringLiteral("^0+(,0*)?$"));
    return text.isEmpty() || nullen.match(text).hasMatch();
}

NavigationController &nav(ProviderContainer &container)
{
    return container.read(navigationProvider.notifier());
}

// Back to the project's page, on the tab it showed before the form. The form is the last page of
// the project's tab by now, so the tab's last page would be the form again.
void zumProjekt(ProviderContainer &container, qint64 projektId)
{
    const NavigationsStand stand = container.read(navigationProvider);
    Reiter reiter = Reiter::positionen;
    // Starts one entry before the current one, which is the form, and walks back to the nearest
    // page of this project. With index 3 in a history of four it looks at 2, 1 and 0. At index 0
    // the loop does not run, and without a match the positions tab stays chosen.
    for (qsizetype i = std::min<qsizetype>(stand.index, stand.verlauf.size()) - 1; i >= 0; --i) {
        const auto *seite = std::get_if<ProjektZiel>(&stand.verlauf.at(i));
        if (seite && seite->projektId == projektId) {
            reiter = seite->reiter;
            break;
        }
    }
    nav(container).zeigeProjekt(projektId, reiter);
}

} // namespace

ProjektFormular::ProjektFormular(FormularOptionen optionen, std::optional<ProjektDetail> detail,
                                 std::optional<qint64> kundeId, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_optionen(std::move(optionen))
{
    if (detail)
        m_projekt = detail->projekt;
    setObjectName(m_projekt ? QStringLiteral("projekt-%1").arg(m_projekt->id)
                            : QStringLiteral("neu-") + (kundeId ? QString::number(*kundeId) : QString()));
    // The guard calls back into this form, so that leaving can be refused while there is unsaved
    // input. The paths that leave the form on their own release it first.
    m_schutz = m_container.read(verlassenSchutzProvider)->melde([this] { return _darfGehen(); });
    // m_vorher is the state that later comparisons are made against; m_w starts as a copy of it,
    // key by key, and takes the changes.
    m_vorher = m_projekt ? ProjektFelder::aus(m_projekt->roh) : ProjektFelder::neu(m_optionen);
    for (const QString &s : ProjektFelder::schluessel())
        m_w.insert(s, m_vorher[s]);
    if (!m_projekt) {
        if (kundeId) {
            m_w.insert(kundeSchluessel, QString::number(*kundeId));
            for (const KundeOption &k : std::as_const(m_optionen.kunden)) {
                if (k.id == *kundeId && k.discountPercent) {
                    // Remembered as a suggestion, so that choosing another customer may replace it
                    // as long as the field still shows it.
                    m_letzterVorschlag = format::zahl(*k.discountPercent, 2);
                    m_w.insert(rabattSchluessel, *m_letzterVorschlag);
                }
            }
            // The preset is where the form starts, not a change.
            m_vorher = ProjektFelder(m_w);
        }
    }

    projekt_formular::Handler handler;
    handler.setze = [this](const QString &schluessel, const QString &wert) { _setze(schluessel, wert); };
    handler.kunde = [this](const QString &wert) { _kundeGewaehlt(wert); };
    handler.zuProjekten = [this] {
        m_scope.starte([this]() -> QCoro::Task<> {
            const bool darf = co_await navigation::darfVerlassen(m_container);
            if (darf)
                nav(m_container).geheZu(Bereich::projekte);
        });
    };
    // Dereferences m_projekt, so this handler is only for a form that edits an existing project.
    handler.zumProjekt = [this] {
        m_scope.starte([this]() -> QCoro::Task<> {
            const bool darf = co_await navigation::darfVerlassen(m_container);
            if (darf)
                zumProjekt(m_container, m_projekt->id);
        });
    };
    handler.speichern = [this] { m_scope.starte([this] { return _speichern(); }); };
    handler.abbrechen = [this] { m_scope.starte([this] { return _abbrechen(); }); };
    handler.loeschen = [this] { m_scope.starte([this] { return _loeschen(); }); };

    projekt_formular::Anfang anfang{_neu(), m_projekt ? std::optional(m_projekt->id) : std::nullopt,
                                    m_projekt ? QStringList{m_projekt->number, m_projekt->name}.join(u' ').trimmed() : QString(),
                                    ProjektFelder(m_w), m_optionen};
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Has to come before the lines below: they work on the inputs in m_eingaben, which this call
    // is given to fill.
    layout->addWidget(projekt_formular::baueFormular(anfang, handler, m_eingaben, m_container));
    // Both contact choices depend on the customer, so they are told it before the form is first
    // shown; no valid id means no customer.
    const std::optional<qint64> kunde = alsKunde(m_w.value(kundeSchluessel));
    m_eingaben.kontakt->setzeKunde(kunde);
    m_eingaben.leiter->setzeKunde(kunde);
    zeigeAbrechnung();
}

ProjektFormular::~ProjektFormular() = default;

void ProjektFormular::setzeOptionen(const FormularOptionen &optionen)
{
    // The own copy has to be renewed as well, because _rabattVorschlagen looks up the customer's
    // discount in it. What the user has entered so far in m_w is not touched.
    m_optionen = optionen;
    projekt_formular::setzeOptionen(m_eingaben, optionen);
}

ProjektFelder ProjektFormular::jetzt() const
{
    // Lays the text of the fields over a copy of m_w. A key without a field keeps the value from
    // m_w. Code that needs what is typed right now has to ask here, since m_w alone may still hold
    // the starting text.
    QHash<QString, QString> werte = m_w;
    for (const QString &s : projekt_formular::textSchluessel()) {
        if (const Feld *feld = m_eingaben.felder.value(s))
            werte.insert(s, feld->text());
    }
    return ProjektFelder(std::move(werte));
}

void ProjektFormular::_setze(const QString &schluessel, const QString &wert)
{
    m_w.insert(schluessel, wert);
    if (schluessel == u"billing_type")
        zeigeAbrechnung();
}

void ProjektFormular::_kundeGewaehlt(const QString &wert)
{
    if (wert == u"__neu") {
        // The entry only opens the dialog: the choice keeps the customer it had.
        m_eingaben.auswahl.value(kundeSchluessel)->setzeWert(m_w.value(kundeSchluessel));
        m_scope.starte([this] { return _neuerKunde(); });
        return;
    }
    // Has to be compared before the new customer is stored below. The contacts belong to the old
    // customer, so a real change empties both the stored ids and the choices on screen; picking
    // the same customer again keeps them.
    if (wert != m_w.value(kundeSchluessel)) {
        _setze(QStringLiteral("contact_id"), QString());
        _setze(QStringLiteral("manager_contact_id"), QString());
        m_eingaben.kontakt->setzeWert(QString());
        m_eingaben.leiter->setzeWert(QString());
    }
    _setze(kundeSchluessel, wert);
    m_eingaben.kontakt->setzeKunde(alsKunde(wert));
    m_eingaben.leiter->setzeKunde(alsKunde(wert));
    // Only a new project takes over the customer's discount; an existing one keeps its own when
    // the customer changes.
    if (_neu())
        _rabattVorschlagen(wert);
}

QCoro::Task<> ProjektFormular::_neuerKunde()
{
    const std::optional<qint64> id = co_await kunde_formular::zeigeNeuerKundeDialog(this, m_container);
    // The dialog ended without a new customer, so the earlier choice stays as it is.
    if (!id)
        co_return;
    // The lists come back with the new customer.
    m_container.invalidateAll(formularOptionenProvider);
    const QString wert = QString::number(*id);
    m_eingaben.auswahl.value(kundeSchluessel)->setzeWert(wert);
    // Cleared without comparing, unlike in _kundeGewaehlt: a customer created just now cannot be
    // the one chosen before.
    _setze(QStringLiteral("contact_id"), QString());
    _setze(QStringLiteral("manager_contact_id"), QString());
    m_eingaben.kontakt->setzeWert(QString());
    m_eingaben.leiter->setzeWert(QString());
    _setze(kundeSchluessel, wert);
    m_eingaben.kontakt->setzeKunde(id);
    m_eingaben.leiter->setzeKunde(id);
}

void ProjektFormular::_rabattVorschlagen(const QString &kundeId)
{
    const KundeOption *kunde = nullptr;
    for (const KundeOption &k : std::as_const(m_optionen.kunden)) {
        if (QString::number(k.id) == kundeId)
            kunde = &k;
    }
    // A customer without a discount leaves the field alone, even if it still shows the suggestion
    // for the previous customer.
    if (!kunde || !kunde->discountPercent)
        return;
    Feld *feld = m_eingaben.felder.value(rabattSchluessel);
    const QString getippt = feld->text().trimmed();
    // Typed input is never overwritten. An empty field, zeros or the last suggestion left as it
    // was may be replaced; a typed "7,5" stays. Before the first suggestion m_letzterVorschlag is
    // empty and equals no text, so only the test for zeros counts.
    if (!rabattNichtGetippt(getippt) && getippt != m_letzterVorschlag)
        return;
    m_letzterVorschlag = format::zahl(*kunde->discountPercent, 2);
    feld->setzeText(*m_letzterVorschlag);
}

QStringList ProjektFormular::_pruefe(const ProjektFelder &werte) const
{
    // Collects all messages instead of stopping at the first, so the user can correct everything
    // in one go. An empty list means that the values may be sent.
    QStringList fehler;
    for (const auto &[schluessel, label] : {std::pair{"discount_percent", "Gesamtrabatt %"}, std::pair{"vat_percent", "MwSt. %"},
                                            std::pair{"charge_days", "Miettage abweichend festlegen"}}) {
        if (!format::zahlEindeutig(werte[QString::fromLatin1(schluessel)]))
            fehler.append(QStringLiteral("«%1»: bitte als Zahl mit Komma eingeben, z. B. 19,5.").arg(QString::fromUtf8(label)));
    }
    if (werte[QStringLiteral("name")].trimmed().isEmpty())
        fehler.append(QStringLiteral("Bitte einen Projektnamen angeben."));
    // A project that is purely a service needs no reservation; for the other billing types both
    // ends have to be there.
    if (werte[QStringLiteral("billing_type")] != u"dienstleistung"
        && (werte[QStringLiteral("reserve_start")].isEmpty() || werte[QStringLiteral("reserve_end")].isEmpty()))
        fehler.append(QStringLiteral("Bitte Beginn und Ende des Reservierungszeitraums angeben."));
    return fehler;
}

void ProjektFormular::_zeigeFehler(const QStringList &fehler)
{
    m_fehler = fehler;
    m_eingaben.fehler->setzeFehler(fehler);
    m_eingaben.roll->rolleNachOben();
}

void ProjektFormular::_leereFehler()
{
    m_fehler.clear();
    m_eingaben.fehler->setzeFehler({});
}

void ProjektFormular::setzeBeschaeftigt(bool beschaeftigt)
{
    // _speichern and _loeschen read this flag and give up while it is set, so a second click
    // starts no second request. The back and delete buttons may not exist and are tested for that.
    m_beschaeftigt = beschaeftigt;
    m_eingaben.knoepfe->setzeBeschaeftigt(beschaeftigt);
    if (m_eingaben.zurueck)
        m_eingaben.zurueck->setEnabled(!beschaeftigt);
    if (m_eingaben.loeschen)
        m_eingaben.loeschen->setEnabled(!beschaeftigt);
}

void ProjektFormular::zeigeAbrechnung()
{
    // A billing type that is none of the three codes asks for no period at all.
    const QString art = m_w.value(QStringLiteral("billing_type"));
    // Hiding a field does not empty it: jetzt() goes on reading it, so a period survives switching
    // the billing type back and forth.
    const bool beides = art == u"beides";
    for (QWidget *w : std::as_const(m_eingaben.leistung))
        w->setVisible(beides || art == u"dienstleistung");
    for (QWidget *w : std::as_const(m_eingaben.technik))
        w->setVisible(beides || art == u"vodedev");
}

void ProjektFormular::_gescheitert(const aktion::Formularfehler &fehler)
{
    // Unlocks in either case. After an ordinary failure the method ends with the messages on show,
    // the input in place and the guard still set, so the user can correct and save again.
    setzeBeschaeftigt(false);
    if (!fehler.meldungen.isEmpty())
        _zeigeFehler(fehler.meldungen);
    // Saved, but its answer unreadable: what the server holds is read again; a new project is
    // found in the list.
    if (!fehler.erledigt)
        return;
    m_container.invalidate(projektListeProvider);
    m_schutz.loese();
    if (_neu()) {
        nav(m_container).geheZu(Bereich::projekte);
        return;
    }
    m_container.invalidate(projektDetailProvider(m_projekt->id));
    m_container.invalidate(positionenProvider(m_projekt->id));
    zumProjekt(m_container, m_projekt->id);
}

QCoro::Task<> ProjektFormular::_speichern()
{
    if (m_beschaeftigt)
        co_return;
    // Taken once, so that the check, the comparison and the write all work on the same values.
    const ProjektFelder werte = jetzt();
    const QStringList fehler = _pruefe(werte);
    if (!fehler.isEmpty()) {
        _zeigeFehler(fehler);
        co_return;
    }
    // An existing project without changes sends no request at all. A new one goes on even when
    // nothing differs from its presets, as it does not exist yet.
    if (!_neu() && werte.geaendertGegen(m_vorher).isEmpty()) {
        m_schutz.loese();
        aktion::melde(this, QStringLiteral("Keine Änderungen."));
        zumProjekt(m_container, m_projekt->id);
        co_return;
    }
    setzeBeschaeftigt(true);
    _leereFehler();
    // A QCoro task begins to run as soon as it is called, so the form has to be locked and the old
    // messages cleared before this line. After a success nothing unlocks the form again, since the
    // page moves on.
    QCoro::Task<> schreiben = _neu() ? _anlegen(werte) : _aendern(werte);
    const std::function<void(const aktion::Formularfehler &)> gescheitert = [this](const aktion::Formularfehler &f) {
        _gescheitert(f);
    };
    co_await aktion::speichereFormular(this, std::move(schreiben), QStringLiteral("Projekt nicht gespeichert"),
                                       QStringLiteral("Unerwarteter Fehler. Das Projekt wurde nicht gespeichert."),
                                       gescheitert);
}

// Takes the values by copy: the coroutine suspends, and a reference might not outlive the wait.
QCoro::Task<> ProjektFormular::_aendern(ProjektFelder werte)
{
    const qint64 id = m_projekt->id;
    const auto repository = m_container.read(projektRepositoryProvider);
    // Only the fields that differ from m_vorher are sent, so the others keep what the server
    // holds.
    const ProjektDetail neu = co_await repository->bearbeiten(id, werte.geaendertGegen(m_vorher));
    m_container.invalidate(projektDetailProvider(id));
    m_container.invalidate(projektListeProvider);
    m_container.invalidate(positionenProvider(id));
    nav(m_container).aktualisiereOffenes(neu.projekt);
    // m_vorher still holds the old values after saving, so a guard left in place would go on
    // reporting unsaved changes.
    m_schutz.loese();
    aktion::melde(this, QStringLiteral("Projekt gespeichert."));
    zumProjekt(m_container, id);
}

QCoro::Task<> ProjektFormular::_anlegen(ProjektFelder werte)
{
    const auto repository = m_container.read(projektRepositoryProvider);
    const JsonObjekt alle = werte.alsJson();
    // Captures the repository and a copy of all values, so that it can run again with a key
    // without reading the form, whose fields may have changed by then.
    const auto vorgang = [repository, alle](QString schluessel) { return repository->anlegen(alle, schluessel); };
    // One key per project the user means to create (einmalig::Schluesselpfand).
    const ProjektDetail neu = co_await einmalig::einmalig(this, vorgang, m_schluessel, JsonWert(alle).alsJson());
    m_container.invalidate(projektListeProvider);
    m_schutz.loese();
    aktion::melde(this, QStringLiteral("Projekt %1 angelegt.").arg(neu.projekt.number));
    nav(m_container).oeffneProjekt(neu.projekt);
}

QCoro::Task<> ProjektFormular::_loeschen()
{
    const bool ja = co_await aktion::frageNach(this, QStringLiteral("Projekt löschen"),
                                               QStringLiteral("Projekt wirklich löschen? Das lässt sich nicht rückgängig machen."),
                                               QStringLiteral("Projekt löschen"), true);
    // Checked only after the question, because a save may have begun while the dialog was open.
    if (!ja || m_beschaeftigt)
        co_return;
    setzeBeschaeftigt(true);
    const QPointer<ProjektFormular> selbst(this);
    const qint64 id = m_projekt->id;
    const auto repository = m_container.read(projektRepositoryProvider);
    QCoro::Task<> loeschen = repository->loeschen(id);
    // Deleted, but its answer unreadable: the project is gone all the same (the kit says so).
    bool unlesbar = false;
    const bool geloescht = co_await aktion::mitFehleranzeige(this, std::move(loeschen), [&unlesbar] { unlesbar = true; });
    // The form is unlocked only when the project is still there. An answer that could not be read
    // counts as deleted and goes on below, just without the success message.
    if (!geloescht && !unlesbar) {
        if (selbst)
            setzeBeschaeftigt(false);
        co_return;
    }
    m_container.invalidate(projektListeProvider);
    if (selbst) {
        m_schutz.loese();
        if (!unlesbar)
            aktion::melde(this, QStringLiteral("Projekt gelöscht."));
    }
    // There is no project page left to go back to, so its tab is closed and the list takes over.
    nav(m_container).schliesseProjekt(id);
    nav(m_container).geheZu(Bereich::projekte);
}

QCoro::Task<bool> ProjektFormular::_darfGehen()
{
    // Compares contents, not keystrokes: a value that was changed and then put back lets the user
    // leave without a question.
    if (jetzt().geaendertGegen(m_vorher).isEmpty())
        co_return true;
    const bool verwerfen = co_await formular_knoepfe::frageVerwerfen(this);
    co_return verwerfen;
}

QCoro::Task<> ProjektFormular::_abbrechen()
{
    const bool darf = co_await _darfGehen();
    if (!darf)
        co_return;
    // The question has been answered at this point, so the guard is released before navigating.
    m_schutz.loese();
    if (_neu())
        nav(m_container).geheZu(Bereich::projekte);
    else
        zumProjekt(m_container, m_projekt->id);
}

namespace projekt_formular {

QString konfliktHinweis(const QList<Materialkonflikt> &konflikte)
{
    QStringList genannt;
    // Names the first four conflicts at most. The list must not be empty, or the sentence would
    // end right after its colon. Both values go into one arg call, so a "%2" within a name is not
    // replaced.
    for (const Materialkonflikt &k : konflikte.mid(0, 4))
        genannt.append(QStringLiteral("%1 (%2 zu wenig)").arg(k.name, QString::number(k.zuWenig)));
    return QStringLiteral("Status gesetzt – aber es fehlt Technik: ") + genannt.join(QStringLiteral(", "))
        + QLatin1Char('.');
}

} // namespace projekt_formular

} // namespace quorvel
