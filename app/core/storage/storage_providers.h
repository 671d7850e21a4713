#pragma once

#include "core/providers/provider.h"
#include "core/storage/schluesselbund.h"
#include "core/storage/serverspeicher.h"
#include "core/storage/sitzungzaehler.h"
#include "core/storage/tokenstorage.h"

#include <memory>

namespace quorvel {

// All of them live for the whole run.

// The keychain that the host program handed over (the system's, with the in-memory way out
// when there is none); in memory only without a host. Tests override it with a
// SpeicherSchluesselbund.
extern const Provider<std::shared_ptr<Schluesselbund>> schluesselbundProvider;
extern const Provider<std::shared_ptr<ServerSpeicher>> serverSpeicherProvider;
extern const Provider<std::shared_ptr<TokenStorage>> tokenStorageProvider;
extern const NotifierProvider<SitzungZaehler> sitzungProvider;

// The system keychain with the in-memory way out: what the host program hands the app.
std::shared_ptr<Schluesselbund> systemSchluesselbund();

} // namespace quorvel
