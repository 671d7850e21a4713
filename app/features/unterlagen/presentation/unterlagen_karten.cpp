/*
 * Supplies the documents and photos of a project to widgets and runs the writes that change them.
 * The state and preview providers both fetch through the shared repository provider, which builds
 * on the API client. A write passes through _ausfuehren, which invalidates the project's state
 * provider on success, so the cards get their new content from a fresh load and not from the
 * answer.
 */
#include "unterlagen_karten.h"

#include "core/api/api_providers.h"
#include "core/ui/aktion.h"
#include "core/ui/sperrdialog.h"
#include "features/kosten/models/kosten.h"

#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

namespace quorvel::unterlagen {

const Provider<std::shared_ptr<UnterlagenRepository>> unterlagenRepositoryProvider{
    QStringLiteral("unterlagenRepository"),
    [](Ref &ref) { return std::make_shared<UnterlagenRepository>(ref.watch(apiClientProvider)); }};

// The lambda captures nothing and takes its arguments by value, so they live in the coroutine
// frame across the co_await.
const FutureProviderFamily<UnterlagenStand, qint64> unterlagenProvider{
    QStringLiteral("unterlagen"),
    [](Ref ref, qint64 projektId) -> QCoro::Task<UnterlagenStand> {
        const auto repository = ref.watch(unterlagenRepositoryProvider);
        UnterlagenStand stand = co_await repository->laden(projektId);
        co_return stand;
    },
    {.autoDispose = true}};

const FutureProviderFamily<QByteArray, FotoSchluessel> fotoVorschauProvider{
    QStringLiteral("fotoVorschau"),
    [](Ref ref, FotoSchluessel foto) -> QCoro::Task<QByteArray> {
        const auto repository = ref.watch(unterlagenRepositoryProvider);
        QByteArray bytes = co_await repository->foto(foto.first, foto.second);
        co_return bytes;
    },
    {.autoDispose = true}};

} // namespace quorvel::unterlagen

namespace quorvel::unterlagen::unterlagen_karten {

QString kurzDatum(const std::optional<QString> &text)
{
    if (!text || text->size() < 10)
        return QStringLiteral("–");
    const QString &t = *text;
    // "2024-03-07T10:15" gives "07", "03" and "24", joined as "07.03.24".
    return t.mid(8, 2) + u'.' + t.mid(5, 2) + u'.' + t.mid(2, 2);
}

QString _name(const QString &pfad)
{
    static const QRegularExpression trenner(QStringLiteral("[/\\\\]"));
    // The split keeps empty parts, so the list has at least one element and constLast() holds even
    // for an empty path.
    return pfad.split(trenner).constLast();
}

QCoro::Task<bool> _ausfuehren(QWidget *kontext, ProviderContainer &container, qint64 projektId,
                              QCoro::Task<UnterlagenStand> aktion, std::optional<QString> sperre)
{
    // The widget may be deleted while the write is awaited, so it is watched here and checked
    // again before the messages are shown.
    const QPointer<QWidget> steht(kontext);
    const auto neuLesen = [&container, projektId] { container.invalidate(unterlagenProvider(projektId)); };
    std::optional<UnterlagenStand> antwort;
    if (sperre)
        antwort = co_await aktion::mitSperre(kontext, *sperre, std::move(aktion), neuLesen);
    else
        antwort = co_await aktion::mitFehleranzeige(kontext, std::move(aktion), neuLesen);
    if (!antwort || !steht)
        co_return false;
    aktion::meldeZeilen(steht, kosten::meldungsTexte(antwort->meldungen));
    container.invalidate(unterlagenProvider(projektId));
    co_return true;
}

QStringList mitGrossen(const QStringList &endungen)
{
    QStringList alle = endungen;
    // Walks the untouched input, not the growing list: "pdf", "jpg" becomes "pdf", "jpg", "PDF",
    // "JPG".
    for (const QString &e : endungen)
        alle.append(e.toUpper());
    return alle;
}

} // namespace quorvel::unterlagen::unterlagen_karten
