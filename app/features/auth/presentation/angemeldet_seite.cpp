/*
 * Builds a centred card with the name, role and server of the session and two buttons, one for a
 * new password and one for signing out. Name and role follow the session through an observer,
 * while the server address is read once, in a coroutine. The dialogs behind the buttons and that
 * read run in the page's own task scope.
 */
#include "angemeldet_seite.h"

#include "abmelden.h"
#include "auth_providers.h"
#include "core/providers/beobachten.h"
#include "core/server_adresse.h"
#include "core/storage/storage_providers.h"
#include "core/ui/beschreibungsliste.h"
#include "core/ui/karte.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "passwort_aendern_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quorvel {

AngemeldetSeite::AngemeldetSeite(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("angemeldet"));
    setAutoFillBackground(true);

    auto *liste = new Beschreibungsliste;
    m_name = textLabel(QString(), Schrift::text());
    m_name->setObjectName(QStringLiteral("angemeldet-name"));
    m_rolle = textLabel(QString(), Schrift::text());
    m_server = textLabel(QString(), Schrift::text());
    m_server->setObjectName(QStringLiteral("angemeldet-server"));
    liste->setzeEintraege({{QStringLiteral("Name"), m_name}, {QStringLiteral("Rolle"), m_rolle},
                           {QStringLiteral("Server"), m_server}});

    auto *karte = new Karte({.titel = QStringLiteral("Angemeldet"), .kind = liste});
    karte->setMinimumWidth(420);
    karte->setMaximumWidth(520);

    auto *knoepfe = new QHBoxLayout;
    knoepfe->setSpacing(8);
    // The dialog has to be awaited, so the click only starts a coroutine in the scope.
    auto *passwort = new Knopf({.text = QStringLiteral("Passwort ändern"),
                                .onPressed = [this] {
                                    m_scope.starte([this]() -> QCoro::Task<> {
                                        co_await passwort_aendern_dialog::zeigePasswortAendern(this);
                                    });
                                },
                                .ende = KnopfEnde::dialog});
    passwort->setObjectName(QStringLiteral("fuss-passwort"));
    m_abmelden = new Knopf({.text = QStringLiteral("Abmelden"), .onPressed = [this] { abmeldenGeklickt(); }});
    m_abmelden->setObjectName(QStringLiteral("fuss-abmelden"));
    knoepfe->addWidget(passwort);
    knoepfe->addWidget(m_abmelden);
    knoepfe->addStretch(1);
    karte->inhalt()->addSpacing(16);
    karte->inhalt()->addLayout(knoepfe);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addStretch(1);
    layout->addWidget(karte, 0, Qt::AlignHCenter);
    // Stretch 1 above and 2 below: of 300 spare pixels, 100 go above the card and 200 below, so it
    // sits a little above the middle.
    layout->addStretch(2);

    // A state without a user changes nothing here, so the last name and role stay in the labels
    // while the session ends.
    beobachte(this, authControllerProvider, [this](const AuthState &zustand) {
        if (zustand.user)
            zeigeNutzer(zustand.user->name, zustand.user->role.value_or(QString()));
    });
    auto serverSpeicher = ProviderContainer::aktuell().read(serverSpeicherProvider);
    // The server label stays empty until the store has answered.
    m_scope.starte([this, serverSpeicher]() -> QCoro::Task<> {
        const QString adresse = co_await serverSpeicher->lesen();
        m_server->setText(serverName(adresse));
    });
}

// Takes the action off the button while the sign-out runs and puts the same handler back once the
// awaited call returns.
void AngemeldetSeite::abmeldenGeklickt()
{
    m_abmelden->setzeAktion({}); // one sign-out at a time
    m_scope.starte(
        [this]() -> QCoro::Task<> {
            co_await abmelden::abmelden(this);
            // Still here when the user chose to stay.
            m_abmelden->setzeAktion([this] { abmeldenGeklickt(); });
        },
        QStringLiteral("Abmelden gescheitert"));
}

// An empty role is shown as a dash, so that the row does not look broken.
void AngemeldetSeite::zeigeNutzer(const QString &name, const QString &rolle)
{
    m_name->setText(name);
    m_rolle->setText(rolle.isEmpty() ? QStringLiteral("–") : rolle);
}

} // namespace quorvel
