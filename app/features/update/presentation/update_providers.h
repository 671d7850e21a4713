#pragma once

#include "core/providers/provider.h"
#include "features/update/models/appversion.h"
#include "features/update/models/changelog.h"
#include "updatecontroller.h"

#include <memory>
#include <optional>

namespace quorvel {

class Aktualisierer;
class ChangelogRepository;

// All of them live for the whole run.

// The running app's version as the host reports it (version and build number; without a host,
// the version of this build); absent when it cannot be read.
extern const FutureProvider<std::optional<AppVersion>> eigeneVersionProvider;

// The update state and its checks.
extern const NotifierProvider<UpdateController> updateControllerProvider;

// The installer: the host's update framework, or else the download in the browser.
extern const Provider<std::shared_ptr<Aktualisierer>> aktualisiererProvider;

// The product website's changelog, with a client of its own.
extern const Provider<std::shared_ptr<ChangelogRepository>> changelogRepositoryProvider;

// The changelog, read once per run; empty when it could not be read (never an error).
extern const FutureProvider<ChangelogListe> changelogProvider;

} // namespace quorvel
