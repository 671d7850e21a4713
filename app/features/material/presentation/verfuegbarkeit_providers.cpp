/*
 * Keeps the filter of the availability matrix and loads the data behind it in two stages: the
 * articles matching the search, page by page, then one availability request for the ids found. The
 * load watches the filter, so a change there starts it again from page 1. Both stages fill the
 * same Belegung in turn.
 */
#include "verfuegbarkeit_providers.h"

#include "material_providers.h"

#include "core/storage/storage_providers.h"

namespace quorvel::material {

namespace {

using verfuegbarkeit::BelegungsFilter;

// At most this many list pages of `belegungSeitenGroesse` articles are read for the matrix.
constexpr qint64 belegungSeitenHoechstens = 5;
constexpr qint64 belegungSeitenGroesse = 100;

} // namespace

BelegungsFilter BelegungsFilterController::build(Ref ref)
{
    // The session's value is not used; watching it is what runs build again and so resets the
    // filter.
    ref.watch(sitzungProvider);
    return BelegungsFilter::standard();
}

const NotifierProvider<BelegungsFilterController> belegungsFilterProvider{QStringLiteral("belegungsFilter")};

const FutureProvider<verfuegbarkeit::Belegung> belegungProvider{
    QStringLiteral("belegung"),
    [](Ref ref) -> QCoro::Task<verfuegbarkeit::Belegung> {
        const BelegungsFilter filter = ref.watch(belegungsFilterProvider);
        const auto repository = ref.watch(materialRepositoryProvider);
        verfuegbarkeit::Belegung belegung;
        // The plain list: no category, kind, period, hint or deactivated articles.
        for (qint64 seite = 1;; ++seite) {
            ListenAnfrage anfrage{.suche = filter.suche, .seite = seite, .anzahl = belegungSeitenGroesse};
            const ArtikelSeite antwort = co_await repository->liste(std::move(anfrage));
            belegung.gesamt = antwort.gesamt;
            belegung.artikel.append(antwort.items);
            // With 730 matches the loop ends after page 5 with 500 articles, while gesamt still
            // says 730. An empty page ends it too, whatever seiten says.
            if (seite >= antwort.seiten || antwort.items.isEmpty() || seite >= belegungSeitenHoechstens)
                break;
        }
        // Without ids there is nothing to ask, so the second request is left out.
        if (belegung.artikel.isEmpty())
            co_return belegung;
        QList<qint64> ids;
        ids.reserve(belegung.artikel.size());
        for (const Artikel &a : belegung.artikel)
            ids.append(a.id);
        belegung.verfuegbarkeit = co_await repository->verfuegbarkeit(std::move(ids), filter.von, filter.bis());
        co_return belegung;
    },
    {.autoDispose = true}};

} // namespace quorvel::material
