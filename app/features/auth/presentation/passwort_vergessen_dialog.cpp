/*
 * Asks for an e-mail address and has the server send a link for a new password. senden() trims and
 * checks the address, then gives anfordern() to the base class, which runs it with the form
 * locked. A failure leaves the form open with a text for the user; success switches to the
 * confirmation, which starts with the server's own message.
 */
#include "passwort_vergessen_dialog.h"

#include "auth_providers.h"
#include "core/api/apiexception.h"
#include "core/ui/feld.h"
#include "core/ui/schrift.h"
#include "features/auth/data/authrepository.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace quorvel {

PasswortVergessenDialog::PasswortVergessenDialog(const QString &email, QWidget *parent)
    : PasswortDialog(QStringLiteral("Passwort vergessen?"), QStringLiteral("Link anfordern"),
                     QStringLiteral("passwort-vergessen"), parent)
{
    auto *text = textLabel(QStringLiteral("Gebt die E-Mail-Adresse eures Kontos an. Ihr bekommt einen Link, mit dem ihr "
                                          "ein neues Passwort festlegt."),
                           Schrift::text(), this);
    text->setWordWrap(true);
    // The base class creates the form layout empty, so the text has to be added before the field
    // to stand above it.
    formular()->addWidget(text);
    formular()->addSpacing(12);
    // The field asks for the focus only when there is no address to start with.
    m_email = neuesFeld(QStringLiteral("E-Mail"), "pw-vergessen-email", false, email.isEmpty());
    m_email->setzeText(email);
    m_email->einzeilig()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    connect(m_email->einzeilig(), &QLineEdit::returnPressed, this, [this] { senden(); });
}

void PasswortVergessenDialog::senden()
{
    const QString email = m_email->text().trimmed();
    QString fehler;
    // A rough check only: " a@b " is trimmed and passes, "anna" is refused for its missing @, and
    // whether the account exists is not asked here. The empty case comes first to get its own
    // message.
    if (email.isEmpty())
        fehler = QStringLiteral("Bitte E-Mail angeben");
    else if (!email.contains(QLatin1Char('@')))
        fehler = QStringLiteral("Bitte eine gültige E-Mail angeben");
    // Also set when the check passes, so that an empty text replaces the message of an earlier
    // attempt.
    m_email->setzeFehler(fehler);
    if (!fehler.isEmpty())
        return;
    sende([this, email] { return anfordern(email); });
}

QCoro::Task<> PasswortVergessenDialog::anfordern(QString email)
{
    auto repository = ProviderContainer::aktuell().read(authRepositoryProvider);
    QString meldung;
    try {
        meldung = co_await repository->passwortVergessen(email);
    } catch (const ApiException &e) {
        setzeFehlertext(e.statusCode() == 404 ? QStringLiteral("Dieser Server bietet «Passwort vergessen» noch nicht an. "
                                                               "Bitte wendet euch an euren Administrator.")
                                              : e.displayMessage());
        // Returns normally after a handled failure, so laufe() sees no exception and just unlocks
        // the form.
        co_return;
    } catch (const std::exception &) {
        // Standard exceptions other than ApiException all end in this one text, whatever their
        // cause.
        setzeFehlertext(QStringLiteral("Der Server ist gerade nicht erreichbar. Bitte später noch einmal versuchen."));
        co_return;
    }
    zeigeBestaetigung(QStringLiteral("Passwort vergessen?"),
                      meldung + QStringLiteral("\n\nÖffnet den Link in der Mail und legt dort ein neues Passwort fest. "
                                               "Danach meldet ihr euch hier damit an."));
}

namespace passwort_vergessen_dialog {

// Takes the address by value because a coroutine's reference parameter could outlive the caller's
// string while the dialog is open.
QCoro::Task<> zeigePasswortVergessen(QWidget *kontext, QString email)
{
    auto *dialog = new PasswortVergessenDialog(email, kontext ? kontext->window() : nullptr);
    co_await Dialogfenster::zeigeUndEntsorge(dialog);
}

} // namespace passwort_vergessen_dialog

} // namespace quorvel
