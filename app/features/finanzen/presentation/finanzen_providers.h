#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/finanzen/data/finanzen_repository.h"
#include "features/finanzen/models/finanzen.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace quorvel {

// The one FinanzenRepository, over the client of the run.
extern const Provider<std::shared_ptr<FinanzenRepository>> finanzenRepositoryProvider;

// The filter of the open items: starts as (alle: false, zeit: "") and again with every new
// session; the open-items tab replaces the whole record.
class PostenFilterController final : public Notifier<PostenFilter>
{
public:
    PostenFilter build(Ref ref) override;

    void setze(PostenFilter filter) { setState(std::move(filter)); }
};

extern const NotifierProvider<PostenFilterController> postenFilterProvider;

// The open items of the current filter, fetched again on every tick and when the filter changes.
extern const FutureProvider<PostenListe> postenListeProvider;

// The payments of one invoice, fetched again on every tick.
extern const FutureProviderFamily<ZahlungsVerlauf, qint64> zahlungsVerlaufProvider;

// The dunning proposal, fetched again on every tick.
extern const FutureProvider<Mahnlauf> mahnlaufProvider;

// A statement reading; its identity tells a new reading from the one shown. Null: none.
using AuszugZeiger = std::shared_ptr<const AuszugErgebnis>;

// The reading of the last bank statement. It lives for the run, so that it survives switching
// tabs and areas, until it is booked, discarded or replaced, or the session changes.
class AuszugController final : public AsyncNotifier<AuszugZeiger>
{
public:
    QCoro::Task<AuszugZeiger> build(Ref ref) override;

    // Loading without a previous reading, then the server's reading or the error. The upload
    // runs in the controller's own scope, so that it arrives although the tab is left meanwhile.
    void lesen(QString pfad);
    // No reading any more.
    void verwerfen();

private:
    // Only the latest reading, of the current session, may arrive.
    quint64 m_lauf = 0;
    TaskScope m_scope{QStringLiteral("Kontoauszug nicht gelesen")};
};

extern const NotifierProvider<AuszugController> auszugProvider;

} // namespace quorvel
