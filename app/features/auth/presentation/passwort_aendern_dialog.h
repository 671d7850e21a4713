#pragma once

#include "passwort_dialog.h"

namespace quorvel {

// "Passwort ändern": the signed-in user changes the own password. Keys "pw-aktuell", "pw-neu",
// "pw-neu2" (the inputs), "pw-senden" ("Speichern"), "pw-abbrechen", "pw-fehler", then
// "pw-schliessen". The own session goes on unchanged.
class PasswortAendernDialog : public PasswortDialog
{
    Q_OBJECT
public:
    explicit PasswortAendernDialog(QWidget *parent);

protected:
    void senden() override;

private:
    QCoro::Task<> aendern(QString aktuell, QString neu);

    Feld *m_aktuell;
    Feld *m_neu;
    Feld *m_neu2;
};

namespace passwort_aendern_dialog {

// Opens the dialog over the window of `kontext`; completes when it is closed.
QCoro::Task<> zeigePasswortAendern(QWidget *kontext);

} // namespace passwort_aendern_dialog

} // namespace quorvel
