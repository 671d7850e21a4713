/*
 * Asks about waiting changes first and hands over to the auth controller's logout() only after a
 * yes; a no returns without an error.
 */
#include "abmelden.h"

#include "auth_providers.h"
#include "core/speichern/verlassen_dialog.h"

namespace quorvel::abmelden {

QCoro::Task<> abmelden(QWidget *kontext)
{
    ProviderContainer &container = ProviderContainer::aktuell();
    const bool darf = co_await verlassen_dialog::darfGehenMitWarteschlange(kontext, container);
    if (!darf)
        co_return;
    co_await container.read(authControllerProvider.notifier()).logout();
}

} // namespace quorvel::abmelden
