#pragma once

#include "core/providers/provider.h"
#include "features/verwaltung/data/verwaltung_repository.h"
#include "features/verwaltung/models/benutzer.h"
#include "features/verwaltung/models/einstellungen.h"
#include "features/verwaltung/models/verwaltung_werte.h"
#include "features/verwaltung/models/vorlage.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <utility>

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

// How the providers of the administration read: what one call gives (a list, the settings), and
// the data of a form, which is that of a new record for none.
namespace verwaltung_lesen {

template<class T>
QCoro::Task<T> lies(Ref ref, QCoro::Task<T> (VerwaltungRepository::*lesen)())
{
    const auto repository = ref.watch(verwaltungRepositoryProvider);
    T wert = co_await (repository.get()->*lesen)();
    co_return wert;
}

template<class T>
QCoro::Task<T> formular(Ref ref, DatensatzId schluessel, QCoro::Task<T> (VerwaltungRepository::*detail)(qint64),
                        QCoro::Task<T> (VerwaltungRepository::*neu)())
{
    const auto repository = ref.watch(verwaltungRepositoryProvider);
    if (schluessel.id) {
        T daten = co_await (repository.get()->*detail)(*schluessel.id);
        co_return daten;
    }
    T daten = co_await (repository.get()->*neu)();
    co_return daten;
}

template<class T>
FutureProvider<T> leseProvider(QString name, QCoro::Task<T> (VerwaltungRepository::*lesen)())
{
    return FutureProvider<T>{std::move(name), [lesen](Ref ref) { return lies(std::move(ref), lesen); },
                             {.autoDispose = true}};
}

template<class T>
FutureProviderFamily<T, DatensatzId> formularProvider(QString name, QCoro::Task<T> (VerwaltungRepository::*detail)(qint64),
                                                      QCoro::Task<T> (VerwaltungRepository::*neu)())
{
    return FutureProviderFamily<T, DatensatzId>{
        std::move(name),
        [detail, neu](Ref ref, DatensatzId schluessel) { return formular(std::move(ref), schluessel, detail, neu); },
        {.autoDispose = true}};
}

} // namespace verwaltung_lesen

} // namespace quorvel
