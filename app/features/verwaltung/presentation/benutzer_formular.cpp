/*
 * Builds the form for a user account, tracks what was typed against the values it opened with, and
 * saves through the repository. Text is read from the fields when needed, while role, reply choice
 * and active flag are mirrored in members by callbacks. Saving and cancelling run as tasks of the
 * form's scope. Both ways out release the leave guard before they navigate to the list, because
 * the guard would otherwise ask about changes that are already saved or given up. The screen class
 * at the end loads the data and creates the form.
 */
#include "benutzer_formular.h"

#include "brotkrumen.h"
#include "verwaltung_formular.h"
#include "verwaltung_providers.h"

#include "core/providers/beobachten.h"
#include "core/ui/aktion.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/feld.h"
#include "core/ui/feldhuelle.h"
#include "core/ui/formular_knoepfe.h"
#include "core/ui/formularseite.h"
#include "core/ui/haken.h"
#include "core/ui/karte.h"
#include "core/ui/reihe.h"
#include "features/auth/presentation/absender_providers.h"
#include "navigation/navigationcontroller.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <functional>
#include <optional>

namespace quorvel {

namespace {

constexpr int formularBreite = 560;

Feld *textFeld(const QString &schluessel, FeldParameter p)
{
    // Copied before the parameters are moved into the field, since the label also serves as the
    // accessible name.
    const QString name = p.label;
    auto *feld = new Feld(std::move(p));
    feld->eingabe()->setObjectName(schluessel);
    feld->eingabe()->setAccessibleName(name);
    return feld;
}

QList<AuswahlOption> optionen(const TextPaare &paare)
{
    QList<AuswahlOption> liste;
    for (const auto &[code, label] : paare)
        liste.append({code, label});
    return liste;
}

} // namespace

// The data is moved into the member first, and what follows reads m_daten. Whether it holds a user
// decides between creating and editing throughout the form.
BenutzerFormular::BenutzerFormular(BenutzerFormDaten daten, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_daten(std::move(daten))
{
    // A user with id 7 gives "benutzer-7".
    setObjectName(_neu() ? QStringLiteral("benutzer-neu") : QStringLiteral("benutzer-%1").arg(m_daten.benutzer->id));
    // The starting values fill the fields and are also the yardstick for unsaved changes. A
    // proposed password is part of them, so leaving it untouched does not count as a change.
    m_vorher = _neu() ? BenutzerFelder::neu(m_daten.vorschlag) : BenutzerFelder::aus(*m_daten.benutzer);
    // These three follow the controls through their callbacks. They need their starting values
    // here because the callbacks report later changes, and _jetzt() reads the members instead of
    // the controls.
    m_rolle = m_vorher.role;
    m_antwortAn = m_vorher.mailAntwort;
    m_aktiv = m_vorher.aktiv;
    // The callback uses this form, so the registration is kept in a member and is released when
    // the form is left on purpose.
    m_schutz = m_container.read(verlassenSchutzProvider)->melde([this] { return _darfGehen(); });

    m_seite = new FormularSeite(formularBreite);
    QVBoxLayout *spalte = m_seite->spalte();
    spalte->addWidget(new Brotkrumen(Bereich::benutzer, _neu() ? QStringLiteral("Neu") : m_daten.benutzer->name, nullptr,
                                     m_container));
    spalte->addSpacing(12);
    m_fehlerkasten = new Fehlerkasten;
    spalte->addWidget(m_fehlerkasten);

    auto *karte = new Karte({.titel = _neu() ? QStringLiteral("Neuer Benutzer") : QStringLiteral("Benutzer bearbeiten")});
    QVBoxLayout *inhalt = karte->inhalt();
    m_name = textFeld(QStringLiteral("name"),
                      {.text = m_vorher.name, .label = QStringLiteral("Name"), .autofocus = true, .pflicht = true});
    m_telefon = textFeld(QStringLiteral("phone"), {.text = m_vorher.phone, .label = QStringLiteral("Telefon")});
    inhalt->addWidget(new Reihe({m_name, m_telefon}));
    m_email = textFeld(QStringLiteral("email"), {.text = m_vorher.email,
                                                 .label = QStringLiteral("E-Mail-Adresse"),
                                                 .hinweis = QStringLiteral("Dient gleichzeitig als Anmeldename."),
                                                 .pflicht = true});
    inhalt->addWidget(m_email);
    // Built even if it never becomes visible, because _jetzt() reads the reply address field in
    // either case.
    m_antwortBlock = baueAntwortBlock();
    inhalt->addWidget(m_antwortBlock);

    auto *rolle = new AuswahlFeld({.label = QStringLiteral("Rolle"),
                                   .wert = m_rolle,
                                   .optionen = optionen(m_daten.rollen),
                                   .onChanged = [this](const QString &wert) { m_rolle = wert; },
                                   .pflicht = true,
                                   .mitAbstand = true});
    rolle->box()->setObjectName(QStringLiteral("role"));
    rolle->box()->setAccessibleName(QStringLiteral("Rolle"));
    inhalt->addWidget(rolle);

    // A new account must have a password and starts with the proposal; for an existing one the
    // field is optional, and leaving it empty keeps the current password.
    m_passwort = textFeld(
        QStringLiteral("password"),
        {.text = m_vorher.password,
         .label = _neu() ? QStringLiteral("Startpasswort") : QStringLiteral("Neues Passwort"),
         .hinweis = _neu() ? QStringLiteral("Vorschlag bereits eingetragen – bitte notieren und persönlich weitergeben.")
                           : QStringLiteral("Leer lassen, um das bestehende Passwort beizubehalten."),
         .pflicht = _neu()});
    inhalt->addWidget(m_passwort);

    auto *aktiv = new Haken(QStringLiteral("Aktiv (darf sich anmelden)"), m_aktiv, [this](bool an) { m_aktiv = an; });
    aktiv->setObjectName(QStringLiteral("is_active"));
    inhalt->addWidget(aktiv);
    inhalt->addSpacing(15);

    m_knoepfe = new FormularKnoepfe({.onSpeichern = [this] { m_scope.starte([this] { return _speichern(); }); },
                                     .onAbbrechen = [this] { m_scope.starte([this] { return _abbrechen(); }); },
                                     .speichernText = _neu() ? QStringLiteral("Anlegen") : QStringLiteral("Speichern")});
    inhalt->addWidget(m_knoepfe);
    spalte->addWidget(karte);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_seite);

    // The block's visibility follows the sender setting for as long as it is observed, so it can
    // appear or vanish after the form is built.
    beobachte(
        this, absenderProvider,
        [this](const AsyncValue<std::optional<AbsenderInfo>> &absender) {
            // Two conditions: an answer must be there, and it must contain a sender. An answer
            // holding none hides the block just as a missing answer does.
            zeigeAntwortBlock(absender.hasValue() && absender.value().has_value());
        },
        m_container);
}

BenutzerFormular::~BenutzerFormular() = default;

QStringList BenutzerFormular::fehler() const
{
    return m_fehlerkasten->fehler();
}

// The reply address and choice: only on servers that know the sender setting.
QWidget *BenutzerFormular::baueAntwortBlock()
{
    auto *block = new QWidget;
    auto *spalte = new QVBoxLayout(block);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    // Created here but read by _jetzt(), so the pointer must be set before a save or a leave check
    // can run.
    m_antwortAdresse = textFeld(QStringLiteral("mail_reply"), {.text = m_vorher.mailReply,
                                                               .label = QStringLiteral("Antwort-Adresse"),
                                                               .platzhalter = QStringLiteral("wie Anmeldung")});
    auto *antwortAn = new AuswahlFeld(
        {.label = QStringLiteral("Beim Senden: Antworten an"),
         .wert = m_antwortAn,
         .optionen = {{QStringLiteral("firma"), QStringLiteral("die Firma")}, {QStringLiteral("ich"), QStringLiteral("den Mitarbeiter")}},
         .onChanged = [this](const QString &wert) { m_antwortAn = wert; },
         .mitAbstand = true});
    antwortAn->box()->setObjectName(QStringLiteral("mail_antwort"));
    antwortAn->box()->setAccessibleName(QStringLiteral("Beim Senden: Antworten an"));
    spalte->addWidget(new Reihe({m_antwortAdresse, antwortAn}));
    spalte->addWidget(new FeldHinweis(QStringLiteral(
        "Mails gehen immer über den Server der Firma. «Antworten an» lässt sich beim Senden ändern; jeder kann das unter "
        "«Absender» (unten links) auch selbst einstellen.")));
    block->setObjectName(QStringLiteral("benutzer-antwort"));
    // Hidden until the observer in the constructor reports a sender.
    block->hide();
    return block;
}

void BenutzerFormular::zeigeAntwortBlock(bool zeigen)
{
    m_antwortBlock->setVisible(zeigen);
}

// Collects the current input for saving and for the change check. Outer spaces are cut from name,
// telephone and both addresses, so a space typed at the end of the name is no change. The password
// stays exactly as typed.
BenutzerFelder BenutzerFormular::_jetzt() const
{
    BenutzerFelder f;
    f.name = m_name->text().trimmed();
    f.phone = m_telefon->text().trimmed();
    f.email = m_email->text().trimmed();
    f.role = m_rolle;
    f.password = m_passwort->text();
    f.aktiv = m_aktiv;
    f.mailReply = m_antwortAdresse->text().trimmed();
    f.mailAntwort = m_antwortAn;
    return f;
}

void BenutzerFormular::setzeSpeichert(bool speichert)
{
    m_speichert = speichert;
    m_knoepfe->setzeBeschaeftigt(speichert);
}

// Sends the current values as a new account or as a change to an existing one. The fields are read
// once before the request, so what is typed while it runs is not part of it.
QCoro::Task<> BenutzerFormular::_speichern()
{
    // A second click while a save is running ends here, so one account is not created twice.
    if (m_speichert)
        co_return;
    setzeSpeichert(true);
    const auto repository = m_container.read(verwaltungRepositoryProvider);
    const BenutzerFelder jetzt = _jetzt();
    // No id means the account is created; with an id the existing one is changed. The same id
    // later selects which cached form data to discard.
    const std::optional<qint64> id = _neu() ? std::nullopt : std::optional<qint64>(m_daten.benutzer->id);
    QCoro::Task<Benutzer> schreiben = id ? repository->benutzerSpeichern(*id, jetzt) : repository->benutzerAnlegen(jetzt);
    // Makes the buttons usable again once the helper calls it.
    const std::function<void()> fertig = [this] { setzeSpeichert(false); };
    // The helper's alternative ending: it discards the cached data and returns to the list,
    // without the success message used further down.
    const std::function<void()> erledigt = [this, id] {
        if (id)
            m_container.invalidate(benutzerFormProvider(DatensatzId{id}));
        m_container.invalidate(benutzerListeProvider);
        zurListe();
    };
    const std::optional<Benutzer> gespeichert = co_await verwaltung_formular::speichere(
        m_seite, m_fehlerkasten, std::move(schreiben), QStringLiteral("Benutzer nicht gespeichert"), fertig, erledigt);
    // Without a saved user there is nothing to announce, and the code below must not navigate away
    // from the input.
    if (!gespeichert)
        co_return;
    // The cached form data still holds the old values and would be shown when this user is opened
    // again.
    if (id)
        m_container.invalidate(benutzerFormProvider(DatensatzId{id}));
    m_container.invalidate(benutzerListeProvider);
    // m_vorher is not updated by a save, so the form still looks changed. Released after the
    // navigation call, the guard would ask about values already saved.
    m_schutz.loese();
    aktion::melde(this, _neu() ? QStringLiteral("Benutzer angelegt. Bitte das Startpasswort persönlich weitergeben.")
                               : QStringLiteral("Benutzer gespeichert."));
    m_container.read(navigationProvider.notifier()).geheZu(Bereich::benutzer);
}

// Answers whether the form may be left: at once when nothing differs from the starting values,
// otherwise by the user's reply. Changing a field and changing it back needs no question.
QCoro::Task<bool> BenutzerFormular::_darfGehen()
{
    if (_jetzt().gleichWie(m_vorher))
        co_return true;
    const bool verwerfen = co_await formular_knoepfe::frageVerwerfen(this);
    co_return verwerfen;
}

// Asks by itself, then leaves through zurListe(), which releases the guard so that the same
// question does not come twice.
QCoro::Task<> BenutzerFormular::_abbrechen()
{
    const bool darf = co_await _darfGehen();
    if (darf)
        zurListe();
}

void BenutzerFormular::zurListe()
{
    m_schutz.loese();
    m_container.read(navigationProvider.notifier()).geheZu(Bereich::benutzer);
}

// An empty id asks for the data of a new account. It is wrapped in a DatensatzId because the form
// provider is keyed by that type.
BenutzerFormularScreen::BenutzerFormularScreen(std::optional<qint64> benutzerId, QWidget *parent,
                                               ProviderContainer &container)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("benutzer-formular"));
    verwaltung_formular::fuelleScreen<BenutzerFormular>(this, QStringLiteral("users.manage"), benutzerFormProvider,
                                                        DatensatzId{benutzerId},
                                                        QStringLiteral("Der Benutzer konnte nicht geladen werden."), container);
}

} // namespace quorvel
