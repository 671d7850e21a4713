#pragma once

#include "authcontroller.h"
#include "core/async/taskscope.h"

#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <optional>
#include <utility>

class QLabel;

namespace quorvel {

class Feld;
class GeheimFeld;
class Knopf;
class Meldung;
class Verweis;

namespace login_screen {

// The ends of the background's gradient, which runs at 160 degrees as CSS counts them and is
// stretched so that its ends touch the corners, in coordinates where (-1, -1) is the top left
// and (1, 1) the bottom right corner.
std::pair<QPointF, QPointF> verlaufsEnden(QSizeF groesse);

} // namespace login_screen

// What the root screen shows while nobody is signed in and while a sign-in runs: server,
// e-mail address and password on a white card over a dark gradient. Before e-mail and
// password go to a server for the first time, the user confirms that server; the same trust
// step guards "Passwort vergessen?". Keys: "login-hintergrund" (the screen), "login-kasten",
// "login-server", "login-email", "login-passwort" (the inputs), "login-anmelden",
// "login-passwort-zeigen", "login-vergessen", "login-fehler".
class LoginScreen : public QWidget
{
    Q_OBJECT
public:
    explicit LoginScreen(QWidget *parent = nullptr);
    ~LoginScreen() override;

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *e) override;

private:
    void zeige(const AuthState &zustand);
    // Checks every field and shows their messages; true when all pass.
    bool pruefe();
    void absenden();
    void vergessen();
    QCoro::Task<> anmelden();
    QCoro::Task<> passwortVergessen();
    // Whether the user trusts the server (asked once per server); false while a question is open.
    QCoro::Task<bool> serverVertraut(QString adresse);
    QCoro::Task<> fuelleServer();

    QWidget *m_kasten;
    QWidget *m_fehlerPlatz;
    Meldung *m_fehler;
    Feld *m_server;
    Feld *m_email;
    GeheimFeld *m_passwort;
    Knopf *m_anmelden;
    Verweis *m_vergessen;
    bool m_frageOffen = false;
    bool m_laeuft = false;
    bool m_erstesZeigen = true;
    TaskScope m_scope{QStringLiteral("Anmeldung")};
};

} // namespace quorvel
