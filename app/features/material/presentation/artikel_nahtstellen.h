#pragma once

#include "core/json/jsonwert.h"
#include "core/providers/provider.h"
#include "features/material/models/netz_freigaben.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace quorvel {

// The tab with which the next article page opens, or none: the network's releases tab sets
// "netz" before it opens an article; the article page reads it once and clears it after its
// first frame. It lives for the run.
class ArtikelStartReiter final : public Notifier<std::optional<QString>>
{
public:
    std::optional<QString> build(Ref) override { return std::nullopt; }
    void setze(std::optional<QString> reiter) { setState(std::move(reiter)); }
};

extern const NotifierProvider<ArtikelStartReiter> artikelStartReiterProvider;

// What the article pages offer of features above them: each fills its place when the program
// starts, so that the catalogue does not include them; an empty place leaves the piece out.
namespace material::artikel_nahtstellen {

// The card of the article page's tab "Netz": the article's release to the partner network.
struct NetzKarte
{
    // A new card; `geaendert` after a saved release.
    std::function<QWidget *(const NetzArtikel &netz, std::function<void()> geaendert, ProviderContainer &container)> neu;
    // New data into a card that `neu` made: false when `karte` is none.
    std::function<bool(QWidget *karte, const NetzArtikel &netz)> setze;
};
NetzKarte &netzKarte();

// Opens a project of a booking (its "id", "number", "name" and "status") in its tab.
using ProjektOeffnen = std::function<void(ProviderContainer &container, const JsonWert &projekt)>;
ProjektOeffnen &projektOeffnen();

} // namespace material::artikel_nahtstellen

} // namespace quorvel
