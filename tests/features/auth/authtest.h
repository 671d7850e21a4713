#pragma once

#include "core/api/api_providers.h"
#include "core/providers/provider.h"
#include "features/auth/presentation/auth_providers.h"
#include "root_screen.h"
#include "core/ui/feldhuelle.h"
#include "support/apitest.h"
#include "support/fakeserver.h"
#include "support/warte.h"
#include "support/widgets.h"

#include <QLineEdit>

#include <QByteArray>
#include <QString>

namespace quorvel::test {

// A user as the server sends it from "/auth/me" and "/auth/login".
inline const QByteArray kJanaJson = R"({"id":7,"name":"Jana Körner","email":"jana@firma.example","role":"admin","rechte":["projects.view","projects.edit"]})";

// The session of the app against a fake server: the keychain as ApiZugang leaves it (the
// server chosen, confirmed and the issuer of `token`; no token when empty), the providers of
// `container` over it, and the client's 401 wired to the session controller as in the app.
struct AuthUmgebung
{
    explicit AuthUmgebung(const QString &token = QStringLiteral("t0k")) : zugang(server, token)
    {
        zugang.ueberschreibe(container);
        zugang.beiAbmeldung = sitzungEndetBei401(container);
    }

    // "/version", "/auth/me", "/auth/login" (token "neu-t0k") and "/auth/logout" as a good
    // server answers them.
    void guteRouten()
    {
        server.route("GET", QStringLiteral("/api/v1/version"), FakeServer::Antwort::json(R"({"aktuell":"1.4.0","mindestens":"1.0.0"})"));
        server.route("GET", QStringLiteral("/api/v1/auth/me"), FakeServer::Antwort::json(R"({"user":)" + kJanaJson + "}"));
        server.route("POST", QStringLiteral("/api/v1/auth/login"),
                     FakeServer::Antwort::json(R"({"token":"neu-t0k","user":)" + kJanaJson + "}"));
        server.route("POST", QStringLiteral("/api/v1/auth/logout"), FakeServer::Antwort::leer());
    }

    AuthController &controller() { return container.read(authControllerProvider.notifier()); }
    AuthState zustand() { return container.read(authControllerProvider); }
    AuthStatus status() { return zustand().status; }
    std::optional<QString> token() const { return zugang.schluesselbund->wert(QStringLiteral("quorvel_api_token")); }

    // The requests that reached the server, as "GET /api/v1/auth/me".
    QStringList anfragen() const
    {
        QStringList liste;
        for (const auto &a : server.anfragen())
            liste << QString::fromLatin1(a.methode) + QLatin1Char(' ') + a.pfad;
        return liste;
    }

    FakeServer server;
    ApiZugang zugang;
    ProviderContainer container;
};

// A window of the session over which dialogs open.
//
//     FensterUmgebung u;
//     QDialog *dialog = u.oeffne(geraete_dialog::zeigeGeraete(&u.fenster), QStringLiteral("geraete-dialog"));
struct FensterUmgebung : AuthUmgebung
{
    FensterUmgebung()
    {
        fenster.resize(900, 700);
        fenster.show();
        (void)QTest::qWaitForWindowExposed(&fenster);
    }

    // Starts the routine that shows a dialog and returns the dialog once it is open.
    QDialog *oeffne(QCoro::Task<> zeigen, const QString &schluessel)
    {
        lauf.emplace(starte(std::move(zeigen)));
        return findeDialog(schluessel);
    }

    // Whether the routine that showed the dialog has completed (the dialog was closed).
    bool geschlossen() { return warteBis([&] { return lauf && lauf->fertig(); }); }

    QWidget fenster;
    std::optional<Lauf<void>> lauf;
};

// The app's root screen over an AuthUmgebung, in a window of a laptop's size.
struct AuthBildschirm : AuthUmgebung
{
    explicit AuthBildschirm(const QString &token = QStringLiteral("t0k")) : AuthUmgebung(token) {}

    // Shows the root screen; the session is restored from here on.
    void zeige()
    {
        root = std::make_unique<RootScreen>();
        root->resize(1100, 760);
        root->show();
        (void)QTest::qWaitForWindowExposed(root.get());
    }

    // Waits until the root screen shows the page with this key.
    bool zeigtSeite(const QString &schluessel)
    {
        return warteBis([&] { return root->seite() && root->seite()->objectName() == schluessel; });
    }

    QLineEdit *eingabe(const QString &schluessel) const { return finde<QLineEdit>(schluessel, root.get()); }

    // Types into an empty input.
    void gibEin(const QString &schluessel, const QString &text) const
    {
        QLineEdit *zeile = eingabe(schluessel);
        zeile->clear();
        tippe(zeile, text);
    }

    std::unique_ptr<RootScreen> root;
};

// The error text under the field of an input ("" when none).
inline QString fehlerUnter(QWidget *eingabe)
{
    for (QWidget *w = eingabe; w; w = w->parentWidget()) {
        if (auto *huelle = qobject_cast<FeldHuelle *>(w))
            return huelle->fehler();
    }
    return QStringLiteral("<kein Feld>");
}

} // namespace quorvel::test
