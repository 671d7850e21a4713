/*
 * Shows and saves the sender setting in a dialog driven by absenderProvider. Its readings arrive
 * in zeige(), which switches between loading circle, message and form and passes a setting on to
 * fuelle(). Saving runs from speichern(), which checks the state, to speichere(), which sends the
 * values, invalidates the provider and closes the dialog. Two flags steer this: m_gefuellt
 * protects the user's input and permits saving, m_beschaeftigt keeps a second save from starting.
 */
#include "absender_dialog.h"

#include "absender_providers.h"
#include "core/api/apiexception.h"
#include "core/providers/beobachten.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/farben.h"
#include "core/ui/feld.h"
#include "core/ui/knopf.h"
#include "core/ui/ladekreis.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "features/auth/data/absenderrepository.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int absenderBreite = 400;
constexpr int absenderHoehe = 520;

// The firm's address appears in brackets only when there is one, so that no empty pair is left in
// the sentence.
QString einleitung(const AbsenderInfo &info)
{
    QString text = QStringLiteral("Mails gehen immer über den Mailserver der Firma");
    if (!info.firmaAdresse.isEmpty())
        text += QStringLiteral(" (") + info.firmaAdresse + QLatin1Char(')');
    return text + QStringLiteral(". Mit «mich» steht euer Name vor dem Absender und Antworten kommen direkt bei euch an.");
}

} // namespace

// Builds the widgets once; later code only changes their text, visibility and state. Form, message
// and save button start hidden until zeige() decides what applies.
AbsenderDialog::AbsenderDialog(QWidget *parent, ProviderContainer &container)
    : Dialogfenster(QStringLiteral("Absender"), parent), m_container(container)
{
    setObjectName(QStringLiteral("absender-dialog"));

    QVBoxLayout *spalte = rollInhalt(absenderBreite, absenderHoehe);

    m_laden = ladeFlaeche(24);
    spalte->addWidget(m_laden);

    m_meldung = absatz(QString(), Schrift::text(), QStringLiteral("absender-meldung"));
    m_meldung->hide();
    spalte->addWidget(m_meldung);

    m_formular = new QWidget;
    auto *formular = new QVBoxLayout(m_formular);
    formular->setContentsMargins(0, 0, 0, 0);
    formular->setSpacing(0);
    m_einleitung = absatz(QString(), Schrift::klein(), QStringLiteral("absender-einleitung"));
    formular->addWidget(m_einleitung);
    formular->addSpacing(14);
    m_adresse = new Feld({.label = QStringLiteral("Meine Antwort-Adresse"), .autofocus = true});
    m_adresse->einzeilig()->setObjectName(QStringLiteral("absender-adresse"));
    m_adresse->einzeilig()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    formular->addWidget(m_adresse);
    // The choice is mirrored into m_vorgabe, and speichern() reads it from there, not from the
    // box.
    m_vorgabeFeld = new AuswahlFeld({.label = QStringLiteral("Vorgabe beim Senden: Antworten an"),
                                     .wert = m_vorgabe,
                                     .optionen = {{QStringLiteral("firma"), QStringLiteral("die Firma")},
                                                  {QStringLiteral("ich"), QStringLiteral("mich")}},
                                     .onChanged = [this](const QString &wert) { m_vorgabe = wert; }});
    m_vorgabeFeld->box()->setObjectName(QStringLiteral("absender-vorgabe"));
    m_vorgabeFeld->box()->setAccessibleName(QStringLiteral("Vorgabe beim Senden: Antworten an"));
    formular->addWidget(m_vorgabeFeld);
    formular->addSpacing(6);
    formular->addWidget(absatz(QStringLiteral("Lässt sich in jedem Versand-Dialog ändern. Knöpfe ohne Dialog (Zuschlag, "
                                              "Nachfassen, Bestätigen) nehmen diese Vorgabe."),
                               Schrift::klein()));
    m_fehler = absatz(QString(), TextStil{thema::schrift(14), farbe::c(farbe::fehler)}, QStringLiteral("absender-fehler"));
    m_fehler->setContentsMargins(0, 12, 0, 0);
    m_fehler->hide();
    formular->addWidget(m_fehler);
    // Hidden explicitly, so that showing the dialog does not bring the form up with it.
    m_formular->hide();
    spalte->addWidget(m_formular);

    m_abbrechen = new TextKnopf(QStringLiteral("Abbrechen"), [this] { reject(); }, this);
    m_abbrechen->setObjectName(QStringLiteral("absender-abbrechen"));
    knoepfe()->addWidget(m_abbrechen);
    m_speichern = new Knopf({.text = QStringLiteral("Speichern"), .onPressed = [this] { speichern(); },
                             .art = KnopfArt::primaer},
                            this);
    m_speichern->setObjectName(QStringLiteral("absender-speichern"));
    m_speichern->hide();
    knoepfe()->addWidget(m_speichern);
    // Return in the address field saves like the button. This connection stays in place during a
    // save, so speichern() has to check for itself whether it may run.
    connect(m_adresse->einzeilig(), &QLineEdit::returnPressed, this, [this] { speichern(); });

    // Comes last because zeige() uses the widgets created above, whose pointers have no value
    // before that.
    beobachte(
        this, absenderProvider, [this](const AsyncValue<std::optional<AbsenderInfo>> &wert) { zeige(wert); },
        m_container);
}

// Shows one of three things: the form when there is a setting, the loading circle while the first
// one is awaited, otherwise the message. A setting that is still held keeps the form up during a
// reload or after a failed one.
void AbsenderDialog::zeige(const AsyncValue<std::optional<AbsenderInfo>> &absender)
{
    // Two layers can be empty: hasValue() is false when nothing was loaded, and the loaded value
    // itself is absent when the server answered 404.
    const AbsenderInfo *info = absender.hasValue() && absender.value() ? &*absender.value() : nullptr;
    if (info)
        fuelle(*info);
    // Loading counts only while there is neither a value nor an error; a reload after a failure
    // therefore keeps the message instead of going back to the circle.
    const bool laedt = !info && absender.isLoading() && !absender.hasError() && !absender.hasValue();
    m_laden->setVisible(laedt);
    m_formular->setVisible(info != nullptr);
    m_speichern->setVisible(info != nullptr);
    m_meldung->setVisible(!info && !laedt);
    // A loaded but absent value means that the server lacks the resource; without a value, the
    // load failed.
    if (!info && !laedt)
        m_meldung->setText(absender.hasValue() ? QStringLiteral("Dieser Server kennt «Antworten an» noch nicht.")
                                               : QStringLiteral("Die Einstellung konnte nicht geladen werden."));
}

// Introduction, placeholder and hint follow every reading, since the user cannot edit them;
// address and choice are set only by the first.
void AbsenderDialog::fuelle(const AbsenderInfo &info)
{
    m_einleitung->setText(einleitung(info));
    m_adresse->einzeilig()->setPlaceholderText(info.anmeldeAdresse);
    m_adresse->setzeHinweis(QStringLiteral("Leer = Anmelde-Adresse ") + info.anmeldeAdresse);
    if (m_gefuellt)
        return; // what the user typed or chose stays
    // From here on speichern() is no longer held back: before it, saving would send an empty
    // address and the default choice over the real setting.
    m_gefuellt = true;
    m_adresse->setzeText(info.antwortAdresse);
    m_vorgabe = info.vorgabe;
    // The box is set along with m_vorgabe, so that what is shown and what would be saved agree.
    m_vorgabeFeld->setzeWert(m_vorgabe);
}

// Entry for button and Return key; does nothing during a save or before the fields are filled.
void AbsenderDialog::speichern()
{
    if (m_beschaeftigt || !m_gefuellt)
        return;
    // Address and choice are copied before the task starts, so that the save works with the values
    // of this moment.
    const QString adresse = m_adresse->text();
    const QString vorgabe = m_vorgabe;
    m_scope.starte([this, adresse, vorgabe] { return speichere(adresse, vorgabe); });
}

QCoro::Task<> AbsenderDialog::speichere(QString adresse, QString vorgabe)
{
    // The save reaches the server, and the new setting every reply-to field, also when the
    // dialog is closed meanwhile.
    const Arbeit arbeit(this);
    setzeBeschaeftigt(true);
    // The message of an earlier attempt goes away before the new one begins.
    setzeFehler(QString());
    // The local shared_ptr keeps the repository alive until the request is done, even if the
    // provider builds a new one meanwhile.
    const auto repository = m_container.read(absenderRepositoryProvider);
    std::exception_ptr fehler;
    try {
        co_await repository->speichern(adresse, vorgabe);
        m_container.invalidate(absenderProvider);
        // The user may have closed the dialog during the wait; only an open one is accepted. The
        // provider is invalidated in either case.
        if (offen())
            accept();
    } catch (const ApiException &e) {
        // Saved, but its answer unreadable: the setting is read again and the dialog has done.
        if (e.antwortUnlesbar()) {
            m_container.invalidate(absenderProvider);
            if (offen())
                accept();
        } else {
            // The server refused or could not be reached: the dialog stays open with the input
            // intact. Several messages are joined with blanks into one line, and without any the
            // general text is shown.
            setzeFehler(e.messages().isEmpty() ? e.displayMessage() : e.messages().join(QLatin1Char(' ')));
        }
    } catch (const Abgebrochen &) {
        // A cancellation leaves at once and skips the unlocking below.
        throw;
    } catch (...) {
        // Kept until the controls are usable again, then thrown on to m_scope, which started the
        // task.
        fehler = std::current_exception();
    }
    setzeBeschaeftigt(false);
    if (fehler)
        std::rethrow_exception(fehler);
}

// Locks or unlocks the whole form in one place, so that flag, inputs and buttons cannot drift
// apart. While busy, both buttons have an empty action, "Abbrechen" included; afterwards they get
// the same actions as in the constructor.
void AbsenderDialog::setzeBeschaeftigt(bool beschaeftigt)
{
    m_beschaeftigt = beschaeftigt;
    m_adresse->setzeGesperrt(beschaeftigt);
    m_vorgabeFeld->box()->setEnabled(!beschaeftigt);
    m_abbrechen->setzeAktion(beschaeftigt ? std::function<void()>() : [this] { reject(); });
    m_speichern->setzeAktion(beschaeftigt ? std::function<void()>() : [this] { speichern(); });
    m_speichern->setzeLaedt(beschaeftigt ? Ladestelle::stattText : Ladestelle::keine);
}

// An empty text clears the message and hides its line, so that it takes no room.
void AbsenderDialog::setzeFehler(const QString &fehler)
{
    m_fehler->setText(fehler);
    m_fehler->setVisible(!fehler.isEmpty());
}

namespace absender {

QCoro::Task<> zeigeAbsenderDialog(QWidget *kontext)
{
    // The parent is the top-level window, not the widget that asked; without `kontext` the dialog
    // has no parent.
    auto *dialog = new AbsenderDialog(kontext ? kontext->window() : nullptr);
    co_await Dialogfenster::zeigeUndEntsorge(dialog);
}

} // namespace absender

} // namespace quorvel
