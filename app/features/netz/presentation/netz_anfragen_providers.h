#pragma once

#include "core/providers/provider.h"
#include "features/netz/data/netz_anfragen_repository.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace quorvel {

extern const Provider<std::shared_ptr<NetzAnfragenRepository>> netzAnfragenRepositoryProvider;

// The firm's request lists; none when the server knows no network requests. Loaded while
// somebody watches them, afresh after a change of server; between loads they change only
// through the answers of writes (`einsetzen`), without a reload.
class NetzAnfragenController final : public AsyncNotifier<std::optional<NetzAnfragenStand>>
{
public:
    QCoro::Task<std::optional<NetzAnfragenStand>> build(Ref ref) override;

    // Takes the lists and the count that a write's answer carries. Nothing happens while no
    // list is there. Fails when a row of the answer has no readable "id"; the value then stays.
    void einsetzen(const NetzAnfrageErgebnis &ergebnis);
};

extern const NotifierProvider<NetzAnfragenController> netzAnfragenProvider;

// The tab that the network area page should show next ("anfragen"), or none. The page switches
// and sets it back; it lives for the run.
class NetzReiterWunschController final : public Notifier<std::optional<QString>>
{
public:
    std::optional<QString> build(Ref) override { return std::nullopt; }
    void setze(std::optional<QString> reiter) { setState(std::move(reiter)); }
};

extern const NotifierProvider<NetzReiterWunschController> netzReiterWunschProvider;

// Places a new request and merges the answer into the request list; the server's message.
// Failures reach the caller, which shows them.
QCoro::Task<QString> netzAnfrageStellen(ProviderContainer &container, NetzTexte daten);

// Runs the action `aktion` on request `id` with the values asked for and merges the answer; the
// server's message.
QCoro::Task<QString> netzAnfrageHandeln(ProviderContainer &container, qint64 id, QString aktion, NetzTexte felder);

} // namespace quorvel
