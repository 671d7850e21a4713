#pragma once

#include "authcontroller.h"
#include "core/providers/provider.h"

#include <QString>

#include <memory>

namespace quorvel {

class AuthRepository;

// All of them live for the whole run.

// The session: AuthController with its AuthState.
extern const NotifierProvider<AuthController> authControllerProvider;

// The one AuthRepository over the client and the two stores.
extern const Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider;

// Whether the signed-in user holds a right (AppUser::darf); true while nobody is signed in.
extern const ProviderFamily<bool, QString> darfProvider;

// Whether the server offers a feature: its right stands in the user's list at all
// (AppUser::serverKennt); false while nobody is signed in.
extern const ProviderFamily<bool, QString> serverKenntProvider;

} // namespace quorvel
