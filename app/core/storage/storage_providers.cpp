/*
 * Wires the storage classes together as providers: the server store and the token store both take
 * their keychain from schluesselbundProvider, so what one writes is in reach of the other.
 */
#include "storage_providers.h"

#include "core/einstellungen.h"
#include "core/platform/dienste.h"

namespace quorvel {

// Each call makes a new wrapper with its own entries in memory: a value that one keeps because the
// keychain is unreachable is not seen by another.
std::shared_ptr<Schluesselbund> systemSchluesselbund()
{
    auto system = std::make_shared<SystemSchluesselbund>(einstellungen::schluesselbundDienst);
    return std::make_shared<SchluesselbundMitNotbehelf>(std::move(system));
}

const Provider<std::shared_ptr<Schluesselbund>> schluesselbundProvider(
    QStringLiteral("schluesselbund"), [](Ref &) { return plattform::schluesselbund(); });

const Provider<std::shared_ptr<ServerSpeicher>> serverSpeicherProvider(
    QStringLiteral("serverSpeicher"),
    [](Ref &ref) { return std::make_shared<ServerSpeicher>(ref.watch(schluesselbundProvider)); });

const Provider<std::shared_ptr<TokenStorage>> tokenStorageProvider(
    QStringLiteral("tokenStorage"),
    [](Ref &ref) { return std::make_shared<TokenStorage>(ref.watch(schluesselbundProvider)); });

const NotifierProvider<SitzungZaehler> sitzungProvider(QStringLiteral("sitzung"));

} // namespace quorvel
