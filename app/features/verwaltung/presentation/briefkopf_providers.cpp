/*
 * Wires the letterhead pages to the repository through providers: the list, the form record, the
 * two kinds of image and the signature notes. List and form go through the shared helpers of
 * verwaltung_lesen, while both image providers hand a small loader to bildOderNichts, which turns
 * a failed load into an empty optional. The signature notes are not read from the repository here;
 * they change when setze is called.
 */
#include "briefkopf_providers.h"

#include "verwaltung_providers.h"

#include "core/async/taskscope.h"

#include <QByteArray>

#include <optional>
#include <utility>

namespace quorvel {

void SignaturHinweise::setze(qint64 id, const QStringList &hinweise)
{
    // Changes a copy and publishes it whole through setState, so the current state keeps its old
    // entries until then. An existing entry for the same id is replaced, and removing an id that
    // has none changes nothing.
    QHash<qint64, QStringList> neu = state();
    if (hinweise.isEmpty())
        neu.remove(id);
    else
        neu.insert(id, hinweise);
    setState(std::move(neu));
}

const FutureProvider<QList<Briefkopf>> briefkoepfeProvider =
    verwaltung_lesen::leseProvider(QStringLiteral("briefkoepfe"), &VerwaltungRepository::briefkoepfe);

const FutureProviderFamily<Briefkopf, DatensatzId> briefkopfFormProvider = verwaltung_lesen::formularProvider(
    QStringLiteral("briefkopfForm"), &VerwaltungRepository::briefkopfDetail, &VerwaltungRepository::briefkopfNeu);

namespace {

// An image that `laden` reads from the repository: its bytes, or none after any failure (no
// image, an old server or no connection leave nothing to show).
template<class F>
QCoro::Task<std::optional<QByteArray>> bildOderNichts(Ref ref, F laden)
{
    const auto repository = ref.watch(verwaltungRepositoryProvider);
    std::optional<QByteArray> bild;
    try {
        // The loader was taken by value and so lives in the coroutine frame, together with the
        // repository handle, while this await is suspended.
        bild = co_await laden(*repository);
    } catch (const Abgebrochen &) {
        // A cancelled load has to pass on as such; the catch-all below would otherwise turn it
        // into a finished result without an image.
        throw;
    } catch (...) {
        bild = std::nullopt;
    }
    co_return bild;
}

} // namespace

const FutureProviderFamily<std::optional<QByteArray>, LogoSchluessel> briefkopfLogoProvider{
    QStringLiteral("briefkopfLogo"),
    [](Ref ref, LogoSchluessel schluessel) {
        const auto laden = [schluessel](VerwaltungRepository &r) { return r.logo(schluessel.id, schluessel.gross); };
        return bildOderNichts(std::move(ref), laden);
    },
    {.autoDispose = true}};

const FutureProviderFamily<std::optional<QByteArray>, BogenSchluessel> briefkopfBogenProvider{
    QStringLiteral("briefkopfBogen"),
    [](Ref ref, BogenSchluessel schluessel) {
        // Only id and number go into the request. A key with another `stand` is still a different
        // family member, so it runs this loader again.
        const auto laden = [schluessel](VerwaltungRepository &r) { return r.bogenVorschau(schluessel.id, schluessel.nummer); };
        return bildOderNichts(std::move(ref), laden);
    },
    {.autoDispose = true}};

const NotifierProvider<SignaturHinweise> signaturHinweiseProvider{QStringLiteral("signaturHinweise")};

} // namespace quorvel
