#include "briefkopf_providers.h"

#include "verwaltung_providers.h"

#include "core/async/taskscope.h"

namespace quorvel {

void SignaturHinweise::setze(qint64 id, const QStringList &hinweise)
{
    QHash<qint64, QStringList> neu = state();
    if (hinweise.isEmpty())
        neu.remove(id);
    else
        neu.insert(id, hinweise);
    setState(std::move(neu));
}

const FutureProvider<QList<Briefkopf>> briefkoepfeProvider{
    QStringLiteral("briefkoepfe"),
    [](Ref ref) -> QCoro::Task<QList<Briefkopf>> {
        const auto repository = ref.watch(verwaltungRepositoryProvider);
        QList<Briefkopf> liste = co_await repository->briefkoepfe();
        co_return liste;
    },
    {.autoDispose = true}};

const FutureProviderFamily<Briefkopf, DatensatzId> briefkopfFormProvider{
    QStringLiteral("briefkopfForm"),
    [](Ref ref, DatensatzId schluessel) -> QCoro::Task<Briefkopf> {
        const auto repository = ref.watch(verwaltungRepositoryProvider);
        if (schluessel.id) {
            Briefkopf briefkopf = co_await repository->briefkopfDetail(*schluessel.id);
            co_return briefkopf;
        }
        Briefkopf neu = co_await repository->briefkopfNeu();
        co_return neu;
    },
    {.autoDispose = true}};

const FutureProviderFamily<std::optional<QByteArray>, LogoSchluessel> briefkopfLogoProvider{
    QStringLiteral("briefkopfLogo"),
    [](Ref ref, LogoSchluessel schluessel) -> QCoro::Task<std::optional<QByteArray>> {
        const auto repository = ref.watch(verwaltungRepositoryProvider);
        std::optional<QByteArray> bild;
        try {
            bild = co_await repository->logo(schluessel.id, schluessel.gross);
        } catch (const Abgebrochen &) {
            throw;
        } catch (...) {
            bild = std::nullopt; // no logo, an old server or no connection: nothing to show
        }
        co_return bild;
    },
    {.autoDispose = true}};

const FutureProviderFamily<std::optional<QByteArray>, BogenSchluessel> briefkopfBogenProvider{
    QStringLiteral("briefkopfBogen"),
    [](Ref ref, BogenSchluessel schluessel) -> QCoro::Task<std::optional<QByteArray>> {
        const auto repository = ref.watch(verwaltungRepositoryProvider);
        std::optional<QByteArray> bild;
        try {
            bild = co_await repository->bogenVorschau(schluessel.id, schluessel.nummer);
        } catch (const Abgebrochen &) {
            throw;
        } catch (...) {
            bild = std::nullopt;
        }
        co_return bild;
    },
    {.autoDispose = true}};

const NotifierProvider<SignaturHinweise> signaturHinweiseProvider{QStringLiteral("signaturHinweise")};

} // namespace quorvel
