/*
 * Shows a loading page, the login or the signed-in view, depending on the sign-in status. The
 * observer set up in the constructor hands each state to zeige, which adds the matching page to
 * the stack and discards the old one.
 */
#include "root_screen.h"

#include "core/providers/beobachten.h"
#include "core/ui/ladekreis.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/auth/presentation/login_screen.h"

#include <QStackedLayout>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// Has no parent yet; adding it to the stack gives it one.
QWidget *ladeSeite()
{
    auto *seite = new QWidget;
    seite->setObjectName(QStringLiteral("wurzel-laden"));
    seite->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(seite);
    layout->addWidget(new Ladekreis, 0, Qt::AlignCenter);
    return seite;
}

} // namespace

RootScreen::RootScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("wurzel"));
    m_stapel = new QStackedLayout(this);
    beobachte(this, authControllerProvider, [this](const AuthState &zustand) { zeige(zustand); });
}

void RootScreen::zeige(const AuthState &zustand)
{
    Art art = Art::anmelden;
    if (zustand.status == AuthStatus::unknown)
        art = Art::laden;
    else if (zustand.status == AuthStatus::authenticated)
        art = Art::angemeldet;
    // A new state of the same kind keeps the page and what it holds.
    if (art == m_art)
        return;
    m_art = art;

    QWidget *neu = nullptr;
    switch (art) {
    case Art::laden:
        neu = ladeSeite();
        break;
    case Art::anmelden:
        neu = new LoginScreen(this);
        break;
    case Art::angemeldet:
        neu = angemeldeteAnsicht();
        break;
    }
    QPointer<QWidget> alt = m_seite;
    m_seite = neu;
    m_stapel->addWidget(neu);
    m_stapel->setCurrentWidget(neu);
    // Removed only once the new page is current. deleteLater lets a handler of the old page that
    // led here finish first.
    if (alt) {
        m_stapel->removeWidget(alt);
        alt->hide();
        alt->deleteLater();
    }
}

} // namespace quorvel
