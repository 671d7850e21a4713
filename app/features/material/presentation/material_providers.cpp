/*
 * Defines the catalogue's data flow as a chain of providers: the API client feeds the two
 * repositories, these feed the reading providers, and the filter holders and family keys say what
 * is read. Whatever a provider watches is a dependency, so a new filter, session or right makes it
 * run again without a call from the screens. The key structs find their cached entry through the
 * qHash overloads and their operator==. After a write, technikNeuLaden() marks the catalogue data
 * as stale in one go.
 */
#include "material_providers.h"

#include "core/api/api_providers.h"
#include "core/storage/storage_providers.h"
#include "features/auth/presentation/auth_providers.h"

namespace quorvel::material {

namespace {

// A missing value gets a fixed hash. A present value that hashes to the same number merely
// collides, because operator== of the key still tells the two apart.
size_t streu(const std::optional<qint64> &wert)
{
    // The leading :: is needed: the qHash overloads of this namespace hide Qt's global ones, and a
    // plain integer brings no namespace in which the compiler could find them.
    return wert ? ::qHash(*wert) : 0x9e3779b9u;
}

size_t streu(const std::optional<QString> &wert)
{
    return wert ? ::qHash(*wert) : 0x9e3779b9u;
}

// The four rights on articles as the user holds them; any other right counts as held.
std::function<bool(const QString &)> artikelRechte(Ref &ref)
{
    // All four rights are watched here, while the calling provider starts, and not inside the
    // returned function. So each is a dependency even if the function never asks for it, and a
    // change of any of them runs the provider again.
    const bool bearbeiten = ref.watch(darfProvider(QStringLiteral("items.edit")));
    const bool bestand = ref.watch(darfProvider(QStringLiteral("items.stock")));
    const bool loeschen = ref.watch(darfProvider(QStringLiteral("items.delete")));
    const bool pruefen = ref.watch(darfProvider(QStringLiteral("items.pruefen")));
    // Captures the four answers by value and not the Ref, so the function can still be called
    // after the caller's co_await.
    return [=](const QString &recht) {
        if (recht == u"items.edit")
            return bearbeiten;
        if (recht == u"items.stock")
            return bestand;
        if (recht == u"items.delete")
            return loeschen;
        if (recht == u"items.pruefen")
            return pruefen;
        return true;
    };
}

} // namespace

// As with the other overloads below, the fields hashed are those operator== compares. A field
// added to a key is part of the defaulted comparison at once; it belongs in the hash too, or keys
// differing only in it all collide.
size_t qHash(const VerkaufswareSuche &s, size_t seed)
{
    return qHashMulti(seed, streu(s.kategorie), s.suche);
}

size_t qHash(const ArtikelSuche &s, size_t seed)
{
    return qHashMulti(seed, streu(s.art), streu(s.kategorie), s.ohneTeile, s.suche);
}

size_t qHash(const ArtikelSucheImZeitraum &s, size_t seed)
{
    return qHashMulti(seed, streu(s.art), streu(s.bis), streu(s.kategorie), s.ohneTeile, s.suche, streu(s.von));
}

size_t qHash(const ArtikelVollSchluessel &s, size_t seed)
{
    return qHashMulti(seed, s.id, streu(s.von), streu(s.bis));
}

size_t qHash(const FormularSchluessel &s, size_t seed)
{
    return qHashMulti(seed, streu(s.lieferant));
}

size_t qHash(const BildSchluessel &s, size_t seed)
{
    return qHashMulti(seed, s.datei, s.id, s.klein);
}

MaterialFilter MaterialFilterController::build(Ref ref)
{
    // The value is not used; watching it is the point. A change of session runs build() again,
    // which replaces the held filter with a default one.
    ref.watch(sitzungProvider);
    return {};
}

VerkaufswareFilter VerkaufswareFilterController::build(Ref ref)
{
    // Watched only for the reset, as in the equipment filter.
    ref.watch(sitzungProvider);
    return {};
}

DienstFilter DienstFilterController::build(Ref ref)
{
    ref.watch(sitzungProvider);
    return {};
}

// Watching the client means that a new client gives a new repository, and the providers that watch
// the repository then read again through it.
const Provider<std::shared_ptr<MaterialRepository>> materialRepositoryProvider{
    QStringLiteral("materialRepository"),
    [](Ref &ref) { return std::make_shared<MaterialRepository>(ref.watch(apiClientProvider)); }};

const Provider<std::shared_ptr<TechnikRepository>> technikRepositoryProvider{
    QStringLiteral("technikRepository"),
    [](Ref &ref) { return std::make_shared<TechnikRepository>(ref.watch(apiClientProvider)); }};

const NotifierProvider<MaterialFilterController> materialFilterProvider{QStringLiteral("materialFilter")};
const NotifierProvider<VerkaufswareFilterController> verkaufswareFilterProvider{QStringLiteral("verkaufswareFilter")};
const NotifierProvider<DienstFilterController> dienstFilterProvider{QStringLiteral("dienstFilter")};

// Turns the held filter into one request and picks the repository call by two flags. The filter
// and the repository are watched before the first co_await, so a filter change during a running
// read is noticed as well.
const FutureProvider<ArtikelSeite> materialListeProvider{
    QStringLiteral("materialListe"),
    [](Ref ref) -> QCoro::Task<ArtikelSeite> {
        const MaterialFilter f = ref.watch(materialFilterProvider);
        const auto repository = ref.watch(materialRepositoryProvider);
        ListenAnfrage anfrage{.suche = f.suche, .kategorie = f.kategorie, .art = f.art, .von = f.von, .bis = f.bis,
                              .hinweis = f.hinweis, .seite = f.seite};
        ArtikelSeite seite;
        // imNetz is tested first and takes the other flag along as an argument: with both set,
        // listeImNetz() is called with true and listeMitStillgelegten() is not reached. Just one
        // branch runs, so the request is moved from once.
        if (f.imNetz)
            seite = co_await repository->listeImNetz(std::move(anfrage), f.stillgelegte);
        else if (f.stillgelegte)
            seite = co_await repository->listeMitStillgelegten(std::move(anfrage));
        else
            seite = co_await repository->liste(std::move(anfrage));
        co_return seite.ohneVerkauf();
    },
    {.autoDispose = true}};

const FutureProvider<VerkaufswareListe> verkaufswareListeProvider{
    QStringLiteral("verkaufswareListe"),
    [](Ref ref) -> QCoro::Task<VerkaufswareListe> {
        const VerkaufswareFilter f = ref.watch(verkaufswareFilterProvider);
        const auto repository = ref.watch(materialRepositoryProvider);
        // The switch becomes the text the request expects: knapp set sends "knapp", otherwise no
        // hint is sent at all.
        const std::optional<QString> hinweis = f.knapp ? std::optional<QString>(QStringLiteral("knapp")) : std::nullopt;
        VerkaufswareListe liste = co_await repository->verkaufsware(f.kategorie, f.suche, hinweis, f.stillgelegte);
        co_return liste;
    },
    {.autoDispose = true}};

const FutureProviderFamily<VerkaufswareListe, VerkaufswareSuche> verkaufswareSucheProvider{
    QStringLiteral("verkaufswareSuche"),
    [](Ref ref, VerkaufswareSuche schluessel) -> QCoro::Task<VerkaufswareListe> {
        ref.watch(sitzungProvider);
        const auto repository = ref.watch(materialRepositoryProvider);
        VerkaufswareListe liste = co_await repository->verkaufsware(schluessel.kategorie, schluessel.suche);
        co_return liste;
    },
    {.autoDispose = true}};

const FutureProviderFamily<ArtikelSeite, ArtikelSuche> artikelSucheProvider{
    QStringLiteral("artikelSuche"),
    [](Ref ref, ArtikelSuche s) -> QCoro::Task<ArtikelSeite> {
        ref.watch(sitzungProvider);
        const auto repository = ref.watch(materialRepositoryProvider);
        // Sets no page and no hint, so these keep the defaults of ListenAnfrage. The answer is
        // returned whole, without the ohneVerkauf() step of the equipment list.
        ListenAnfrage anfrage{.suche = s.suche, .kategorie = s.kategorie, .art = s.art, .kistenZuerst = true,
                              .ohneTeile = s.ohneTeile};
        ArtikelSeite seite = co_await repository->liste(std::move(anfrage));
        co_return seite;
    },
    {.autoDispose = true}};

const FutureProviderFamily<ArtikelSeite, ArtikelSucheImZeitraum> artikelSucheImZeitraumProvider{
    QStringLiteral("artikelSucheImZeitraum"),
    [](Ref ref, ArtikelSucheImZeitraum s) -> QCoro::Task<ArtikelSeite> {
        ref.watch(sitzungProvider);
        const auto repository = ref.watch(materialRepositoryProvider);
        ListenAnfrage anfrage{.suche = s.suche, .kategorie = s.kategorie, .art = s.art, .von = s.von, .bis = s.bis,
                              .kistenZuerst = true, .ohneTeile = s.ohneTeile};
        const ArtikelSeite seite = co_await repository->liste(std::move(anfrage));
        // The goods for sale are taken out after the answer, so fewer rows can remain than the
        // server sent.
        co_return seite.ohneVerkauf();
    },
    {.autoDispose = true}};

const FutureProviderFamily<ArtikelDetail, qint64> artikelDetailProvider{
    QStringLiteral("artikelDetail"),
    [](Ref ref, qint64 id) -> QCoro::Task<ArtikelDetail> {
        const auto repository = ref.watch(materialRepositoryProvider);
        ArtikelDetail detail = co_await repository->detail(id);
        co_return detail;
    },
    {.autoDispose = true}};

// Has no autoDispose, unlike the category administration below, so the list stays at hand between
// screens until the session or repository changes or technikNeuLaden() invalidates it.
const FutureProvider<QList<Kategorie>> kategorienProvider{
    QStringLiteral("kategorien"), [](Ref ref) -> QCoro::Task<QList<Kategorie>> {
        ref.watch(sitzungProvider);
        const auto repository = ref.watch(materialRepositoryProvider);
        QList<Kategorie> liste = co_await repository->kategorien();
        co_return liste;
    }};

const FutureProvider<bool> preisartKenntProvider{
    QStringLiteral("preisartKennt"), [](Ref ref) -> QCoro::Task<bool> {
        ref.watch(sitzungProvider);
        const auto repository = ref.watch(materialRepositoryProvider);
        // One article is enough for the test, since only the presence of a field is looked at.
        ListenAnfrage anfrage{.anzahl = 1};
        bool kennt = false;
        try {
            const ArtikelSeite seite = co_await repository->liste(std::move(anfrage));
            // An empty catalogue gives no evidence against price modes and counts as true.
            // Otherwise the first article decides: with the key "price_mode" in its raw data the
            // answer is true, without it false.
            kennt = seite.items.isEmpty() || seite.items.constFirst().roh.enthaelt("price_mode");
        } catch (const Abgebrochen &) {
            // A cancelled read is no answer. Passing it on, ahead of the general handler, keeps it
            // from being stored as false.
            throw;
        } catch (...) {
            // An old or unreachable server: the screens then offer no price modes.
            kennt = false;
        }
        co_return kennt;
    }};

const FutureProviderFamily<ArtikelVoll, ArtikelVollSchluessel> artikelVollProvider{
    QStringLiteral("artikelVoll"),
    [](Ref ref, ArtikelVollSchluessel s) -> QCoro::Task<ArtikelVoll> {
        // Has to come before the co_await, so that the rights are registered as dependencies from
        // the start and a changed right reads the article again.
        const auto darf = artikelRechte(ref);
        const auto repository = ref.watch(technikRepositoryProvider);
        const ArtikelVoll voll = co_await repository->detail(s.id, s.von, s.bis);
        co_return voll.mitRechten(voll.rechte.begrenzt(darf));
    },
    {.autoDispose = true}};

const FutureProviderFamily<FormularOptionen, FormularSchluessel> formularOptionenProvider{
    QStringLiteral("formularOptionen"),
    [](Ref ref, FormularSchluessel s) -> QCoro::Task<FormularOptionen> {
        const auto repository = ref.watch(technikRepositoryProvider);
        FormularOptionen optionen = co_await repository->formular(s.lieferant);
        co_return optionen;
    },
    {.autoDispose = true}};

const FutureProvider<KategorienVerwaltung> kategorienVerwaltungProvider{
    QStringLiteral("kategorienVerwaltung"),
    [](Ref ref) -> QCoro::Task<KategorienVerwaltung> {
        const auto repository = ref.watch(technikRepositoryProvider);
        KategorienVerwaltung verwaltung = co_await repository->kategorien();
        co_return verwaltung;
    },
    {.autoDispose = true}};

const FutureProvider<DienstleistungSeite> dienstleistungenProvider{
    QStringLiteral("dienstleistungen"),
    [](Ref ref) -> QCoro::Task<DienstleistungSeite> {
        // Page, search text and the switch for deactivated services all come from this one filter,
        // so changing any of them reads the list again.
        const DienstFilter f = ref.watch(dienstFilterProvider);
        const auto repository = ref.watch(technikRepositoryProvider);
        DienstleistungSeite seite = co_await repository->dienstleistungen(f.seite, f.stillgelegte, f.suche);
        co_return seite;
    },
    {.autoDispose = true}};

const FutureProvider<TechnikStand> technikStandProvider{
    QStringLiteral("technikStand"),
    [](Ref ref) -> QCoro::Task<TechnikStand> {
        const auto darf = artikelRechte(ref);
        const auto repository = ref.watch(technikRepositoryProvider);
        const TechnikStand stand = co_await repository->stand();
        // Only the rights go into the result, which is built anew from them; nothing else of the
        // server's answer is carried over.
        co_return TechnikStand::mitRechten(stand.rechte.begrenzt(darf));
    },
    {.autoDispose = true}};

const FutureProviderFamily<QByteArray, BildSchluessel> artikelBildProvider{
    QStringLiteral("artikelBild"), [](Ref ref, BildSchluessel s) -> QCoro::Task<QByteArray> {
        // The same id and name on another server is another picture.
        ref.watch(sitzungProvider);
        const auto repository = ref.watch(technikRepositoryProvider);
        // The stored name is not part of the request; it only keeps entries apart. If article 7
        // changes its picture from a.jpg to b.jpg, the key differs and the bytes are read again,
        // though the call is the same.
        QByteArray bytes = co_await repository->bild(s.id, s.klein);
        co_return bytes;
    }};

void technikNeuLaden(ProviderContainer &container)
{
    // Families need invalidateAll(), which reaches the entries of all keys; the single providers
    // take invalidate(). A new provider that shows catalogue data needs its line in this list, or
    // it keeps old data after a write.
    container.invalidateAll(artikelVollProvider);
    container.invalidateAll(artikelDetailProvider);
    container.invalidate(materialListeProvider);
    container.invalidate(verkaufswareListeProvider);
    container.invalidateAll(verkaufswareSucheProvider);
    container.invalidate(technikStandProvider);
    container.invalidate(dienstleistungenProvider);
    container.invalidate(kategorienVerwaltungProvider);
    container.invalidate(kategorienProvider);
    container.invalidateAll(formularOptionenProvider);
}

} // namespace quorvel::material
