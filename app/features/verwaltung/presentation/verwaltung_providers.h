#pragma once

#include "core/providers/provider.h"
#include "features/verwaltung/data/verwaltung_repository.h"
#include "features/verwaltung/models/benutzer.h"
#include "features/verwaltung/models/einstellungen.h"
#include "features/verwaltung/models/verwaltung_werte.h"
#include "features/verwaltung/models/vorlage.h"

#include <memory>

// How the administration pages reach the server. Nothing here polls: a list reads again when
// its page opens anew and after the writes that change it.
namespace quorvel {

extern const Provider<std::shared_ptr<VerwaltungRepository>> verwaltungRepositoryProvider;

extern const FutureProvider<BenutzerListe> benutzerListeProvider;
// The data of the user form: of a new user for none.
extern const FutureProviderFamily<BenutzerFormDaten, DatensatzId> benutzerFormProvider;

extern const FutureProvider<VorlagenListe> vorlagenListeProvider;
// The data of the template form: of a new template for none.
extern const FutureProviderFamily<VorlageFormDaten, DatensatzId> vorlageFormProvider;

// The firm's settings; invalidated, they load anew (and the settings page shows a fresh form).
extern const FutureProvider<Einstellungen> einstellungenProvider;

} // namespace quorvel
