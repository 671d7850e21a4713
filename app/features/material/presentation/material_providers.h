#pragma once

#include "core/providers/provider.h"
#include "features/material/data/materialrepository.h"
#include "features/material/data/technikrepository.h"
#include "features/material/models/material_filter.h"

#include <QByteArray>
#include <QHashFunctions>

#include <memory>
#include <optional>

// How the screens (and the positions editor and the dashboard) reach the catalogue. Nothing
// here polls: a list reads again when its filter, the session counter or the user's rights
// change, when a screen watches it anew, and after every successful catalogue write, which
// ends with technikNeuLaden.
namespace quorvel::material {

// ---- The filter holders: they live for the run and start afresh after a change of server.

class MaterialFilterController final : public Notifier<MaterialFilter>
{
public:
    MaterialFilter build(Ref ref) override;
    void setze(MaterialFilter filter) { setState(std::move(filter)); }
};

class VerkaufswareFilterController final : public Notifier<VerkaufswareFilter>
{
public:
    VerkaufswareFilter build(Ref ref) override;
    void setze(VerkaufswareFilter filter) { setState(std::move(filter)); }
};

class DienstFilterController final : public Notifier<DienstFilter>
{
public:
    DienstFilter build(Ref ref) override;
    void setze(DienstFilter filter) { setState(std::move(filter)); }
};

// ---- The keys of the families, compared by value.

struct VerkaufswareSuche
{
    std::optional<qint64> kategorie = {};
    QString suche = {};
    friend bool operator==(const VerkaufswareSuche &, const VerkaufswareSuche &) = default;
};

struct ArtikelSuche
{
    std::optional<QString> art = {};
    std::optional<qint64> kategorie = {};
    bool ohneTeile = false;
    QString suche = {};
    friend bool operator==(const ArtikelSuche &, const ArtikelSuche &) = default;
};

struct ArtikelSucheImZeitraum
{
    std::optional<QString> art = {};
    std::optional<QString> bis = {};
    std::optional<qint64> kategorie = {};
    bool ohneTeile = false;
    QString suche = {};
    std::optional<QString> von = {};
    friend bool operator==(const ArtikelSucheImZeitraum &, const ArtikelSucheImZeitraum &) = default;
};

struct ArtikelVollSchluessel
{
    qint64 id = 0;
    std::optional<QString> von = {};
    std::optional<QString> bis = {};
    friend bool operator==(const ArtikelVollSchluessel &, const ArtikelVollSchluessel &) = default;
};

struct FormularSchluessel
{
    std::optional<qint64> lieferant = {};
    friend bool operator==(const FormularSchluessel &, const FormularSchluessel &) = default;
};

// A picture by its stored name: a new picture has a new name and so a new entry.
struct BildSchluessel
{
    QString datei = {};
    qint64 id = 0;
    bool klein = true;
    friend bool operator==(const BildSchluessel &, const BildSchluessel &) = default;
};

size_t qHash(const VerkaufswareSuche &s, size_t seed = 0);
size_t qHash(const ArtikelSuche &s, size_t seed = 0);
size_t qHash(const ArtikelSucheImZeitraum &s, size_t seed = 0);
size_t qHash(const ArtikelVollSchluessel &s, size_t seed = 0);
size_t qHash(const FormularSchluessel &s, size_t seed = 0);
size_t qHash(const BildSchluessel &s, size_t seed = 0);

// ---- The providers

extern const Provider<std::shared_ptr<MaterialRepository>> materialRepositoryProvider;
extern const Provider<std::shared_ptr<TechnikRepository>> technikRepositoryProvider;

extern const NotifierProvider<MaterialFilterController> materialFilterProvider;
extern const NotifierProvider<VerkaufswareFilterController> verkaufswareFilterProvider;
extern const NotifierProvider<DienstFilterController> dienstFilterProvider;

// The equipment list of the held filter, without goods for sale.
extern const FutureProvider<ArtikelSeite> materialListeProvider;
extern const FutureProvider<VerkaufswareListe> verkaufswareListeProvider;
// The goods for sale by category and search text, without hint and deactivated goods.
extern const FutureProviderFamily<VerkaufswareListe, VerkaufswareSuche> verkaufswareSucheProvider;
// The article search of the positions editor: page 1 of 50, kits first, goods for sale included.
extern const FutureProviderFamily<ArtikelSeite, ArtikelSuche> artikelSucheProvider;
// The same with the free counts of a period, without goods for sale.
extern const FutureProviderFamily<ArtikelSeite, ArtikelSucheImZeitraum> artikelSucheImZeitraumProvider;
extern const FutureProviderFamily<ArtikelDetail, qint64> artikelDetailProvider;
extern const FutureProvider<QList<Kategorie>> kategorienProvider;
// Whether the server knows price modes; never fails (a failure is false).
extern const FutureProvider<bool> preisartKenntProvider;

// The full article with the rights narrowed by the user's own.
extern const FutureProviderFamily<ArtikelVoll, ArtikelVollSchluessel> artikelVollProvider;
extern const FutureProviderFamily<FormularOptionen, FormularSchluessel> formularOptionenProvider;
extern const FutureProvider<KategorienVerwaltung> kategorienVerwaltungProvider;
extern const FutureProvider<DienstleistungSeite> dienstleistungenProvider;
// The rights on articles, narrowed by the user's own.
extern const FutureProvider<TechnikStand> technikStandProvider;
// A picture's bytes, read once per run, name and size (and server).
extern const FutureProviderFamily<QByteArray, BildSchluessel> artikelBildProvider;

// After a change of catalogue data: every list, search of goods for sale, full article, detail,
// right, category list and form choice reads again (those watched at once, the others when next
// watched). The filters, the price-mode answer, the pictures and the two article searches stay.
void technikNeuLaden(ProviderContainer &container = ProviderContainer::aktuell());

} // namespace quorvel::material
