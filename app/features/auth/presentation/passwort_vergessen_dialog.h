#pragma once

#include "passwort_dialog.h"

namespace quorvel {

// "Passwort vergessen?": asks the chosen server to mail a link for a new password. Keys
// "pw-vergessen-email" (the input), "pw-senden" ("Link anfordern"), "pw-abbrechen", "pw-fehler",
// then "pw-bestaetigung" and "pw-schliessen". The request carries no token.
class PasswortVergessenDialog : public PasswortDialog
{
    Q_OBJECT
public:
    PasswortVergessenDialog(const QString &email, QWidget *parent);

protected:
    void senden() override;

private:
    QCoro::Task<> anfordern(QString email);

    Feld *m_email;
};

namespace passwort_vergessen_dialog {

// Opens the dialog with `email` in its field; completes when it is closed.
QCoro::Task<> zeigePasswortVergessen(QWidget *kontext, QString email);

} // namespace passwort_vergessen_dialog

} // namespace quorvel
