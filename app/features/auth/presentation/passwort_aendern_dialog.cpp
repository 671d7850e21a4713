/*
 * Adds three hidden fields to the shared password dialog and sends the change once they pass the
 * local checks. senden() checks the input and hands aendern() to sende() of the base class, which
 * handles the busy state around it. aendern() then either puts an error text under the form, which
 * stays open for another try, or switches to the confirmation.
 */
#include "passwort_aendern_dialog.h"

#include "auth_providers.h"
#include "core/api/apiexception.h"
#include "core/ui/feld.h"
#include "features/auth/data/authrepository.h"

#include <QLineEdit>
#include <QPointer>

namespace quorvel {

PasswortAendernDialog::PasswortAendernDialog(QWidget *parent)
    : PasswortDialog(QStringLiteral("Passwort ändern"), QStringLiteral("Speichern"), QStringLiteral("passwort-aendern"),
                     parent)
{
    m_aktuell = neuesFeld(QStringLiteral("Aktuelles Passwort"), "pw-aktuell", true, true);
    m_neu = neuesFeld(QStringLiteral("Neues Passwort"), "pw-neu", true, false);
    m_neu2 = neuesFeld(QStringLiteral("Neues Passwort wiederholen"), "pw-neu2", true, false);
    // neuesFeld() leaves the submit callback empty, so Enter is wired here, and only for the last
    // field.
    connect(m_neu2->einzeilig(), &QLineEdit::returnPressed, this, [this] { senden(); });
}

void PasswortAendernDialog::senden()
{
    // Passwords count as typed, blanks included.
    const QString aktuell = m_aktuell->text();
    const QString neu = m_neu->text();
    const QString neu2 = m_neu2->text();
    m_aktuell->setzeFehler(aktuell.isEmpty() ? QStringLiteral("Bitte das aktuelle Passwort") : QString());
    // size() counts UTF-16 units, so a character outside the basic plane, such as many emoji,
    // counts as two. With "abc" in both new fields only this message appears, since the repetition
    // matches.
    m_neu->setzeFehler(neu.size() < 6 ? QStringLiteral("Mindestens 6 Zeichen") : QString());
    m_neu2->setzeFehler(neu2 != neu ? QStringLiteral("Die beiden Passwörter stimmen nicht überein") : QString());
    if (aktuell.isEmpty() || neu.size() < 6 || neu2 != neu)
        return;
    // The closure holds copies of the checked texts, so the request sends just what was checked.
    sende([this, aktuell, neu] { return aendern(aktuell, neu); });
}

QCoro::Task<> PasswortAendernDialog::aendern(QString aktuell, QString neu)
{
    auto repository = ProviderContainer::aktuell().read(authRepositoryProvider);
    try {
        co_await repository->passwortAendern(aktuell, neu);
    } catch (const ApiException &e) {
        // Other exceptions are not caught here; they reach laufe() in the base class, which frees
        // the form and passes them on.
        if (e.statusCode() == 404)
            setzeFehlertext(QStringLiteral("Dieser Server kann das noch nicht. Bitte das Passwort im Browser ändern "
                                           "(Verwaltung → Passwort)."));
        else if (e.statusCode() == 429)
            setzeFehlertext(QStringLiteral("Zu viele Fehlversuche. Bitte in einer Viertelstunde noch einmal versuchen."));
        else
            setzeFehlertext(e.displayMessage());
        co_return;
    }
    zeigeBestaetigung(QStringLiteral("Passwort geändert"),
                      QStringLiteral("Das neue Passwort gilt ab sofort – auch im Browser. Andere Geräte, auf denen die "
                                     "App mit diesem Konto angemeldet war, müssen sich neu anmelden."));
}

namespace passwort_aendern_dialog {

QCoro::Task<> zeigePasswortAendern(QWidget *kontext)
{
    // The parent is the top-level window around the given widget; without a widget the dialog has
    // no parent.
    auto *dialog = new PasswortAendernDialog(kontext ? kontext->window() : nullptr);
    co_await Dialogfenster::zeigeUndEntsorge(dialog);
}

} // namespace passwort_aendern_dialog

} // namespace quorvel
