#pragma once

#include "core/async/taskscope.h"
#include "core/ui/dialog.h"

#include <QCoro/QCoroTask>

#include <functional>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace quorvel {

class Feld;
class Knopf;
class TextKnopf;

// What the two password dialogs share: a form view with the error text under the fields and
// "Abbrechen" beside a filled button that sends, and a confirmation view with "Schließen".
// While a request runs, the fields and both buttons are disabled and the filled button shows
// a spinner. A dialog closed while its request runs lives on until the request is done
// (zeigeUndEntsorge), so that the request still reaches the server; its outcome is shown
// nowhere.
class PasswortDialog : public Dialogfenster
{
    Q_OBJECT
protected:
    PasswortDialog(const QString &titel, const QString &sendenText, const QString &schluessel, QWidget *parent);

    QVBoxLayout *formular() const { return m_formular; }
    // A labelled field whose input carries `schluessel`; hidden input for passwords.
    Feld *neuesFeld(const QString &label, const char *schluessel, bool verborgen, bool fokus);

    void setzeFehlertext(const QString &text);
    QString fehlertext() const;
    // Runs the request of the filled button: busy meanwhile, the error text cleared first.
    void sende(std::function<QCoro::Task<>()> anfrage);
    // Switches to the confirmation view.
    void zeigeBestaetigung(const QString &titel, const QString &text);

    virtual void senden() = 0;

private:
    void setzeBeschaeftigt(bool beschaeftigt);
    QCoro::Task<> laufe(std::function<QCoro::Task<>()> anfrage);

    QStackedWidget *m_ansichten;
    QVBoxLayout *m_formular;
    QLabel *m_fehler;
    QLabel *m_bestaetigung;
    QList<Feld *> m_felder;
    TextKnopf *m_abbrechen;
    Knopf *m_senden;
    Knopf *m_schliessen;
    bool m_beschaeftigt = false;
    TaskScope m_scope{QStringLiteral("Passwort-Dialog")};
};

} // namespace quorvel
