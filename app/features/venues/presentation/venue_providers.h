#pragma once

#include "core/providers/provider.h"
#include "features/venues/data/projekt_venue_repository.h"
#include "features/venues/data/venue_repository.h"

#include <QByteArray>
#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

// How the venue screens reach the server and what they share: the repositories, the cached venue
// data, the list filter, whether the place search is offered, the clock, the file source and the
// openers. Venue data is loaded when a screen first watches it and again only when a screen
// invalidates it; nothing here polls, and no venue load is retried by itself.
namespace quorvel::venues {

// ---- The list filter: lives for the run, back to its defaults after a change of server.

struct VenueFilter
{
    bool ohnePosition = false;
    qint64 seite = 1;
    bool stillgelegte = false;
    QString suche = {};
    friend bool operator==(const VenueFilter &, const VenueFilter &) = default;

    // A filter that shows something other than all venues.
    bool eingeschraenkt() const { return !suche.isEmpty() || stillgelegte || ohnePosition; }
};

class VenueFilterController final : public Notifier<VenueFilter>
{
public:
    VenueFilter build(Ref ref) override;
    // The list page replaces the whole filter; the list then loads again.
    void setze(VenueFilter filter) { setState(std::move(filter)); }
};

// Whether the server offers the place search; true again after a change of server.
class VenueSucheDa final : public Notifier<bool>
{
public:
    bool build(Ref ref) override;
    void nichtDa() { setState(false); }
};

// ---- Choosing files to upload

// A chosen file: its path, its name and its size in bytes (0 when it cannot be read).
struct GewaehlteDatei
{
    QString pfad;
    QString name;
    qint64 bytes = 0;
};

class VenueDateiQuelle
{
public:
    virtual ~VenueDateiQuelle() = default;
    // The files the user chose; empty when the dialog was cancelled.
    virtual QCoro::Task<QList<GewaehlteDatei>> waehle() = 0;
};

// The system's dialog for pictures and PDFs.
class SystemDateiQuelle final : public VenueDateiQuelle
{
public:
    QCoro::Task<QList<GewaehlteDatei>> waehle() override;
};

// ---- The keys of the families, compared by value.

struct KarteSchluessel
{
    qint64 venue = 0;
    QString version = {};
    friend bool operator==(const KarteSchluessel &, const KarteSchluessel &) = default;
};

struct DateiSchluessel
{
    qint64 datei = 0;
    qint64 venue = 0;
    bool vorschau = false;
    friend bool operator==(const DateiSchluessel &, const DateiSchluessel &) = default;
};

size_t qHash(const KarteSchluessel &s, size_t seed = 0);
size_t qHash(const DateiSchluessel &s, size_t seed = 0);

using VenueUhr = std::function<QDateTime()>;
using VenueDateiOeffner = std::function<QCoro::Task<bool>(QByteArray, QString)>;
using VenueAdresseOeffner = std::function<QCoro::Task<bool>(QString)>;

// ---- The providers

extern const Provider<std::shared_ptr<VenueRepository>> venueRepositoryProvider;
extern const Provider<std::shared_ptr<ProjektVenueRepository>> projektVenueRepositoryProvider;
extern const NotifierProvider<VenueFilterController> venueFilterProvider;
// The page of the list that the filter asks for.
extern const FutureProvider<VenueSeite> venueListeProvider;
extern const FutureProviderFamily<VenueDetail, qint64> venueDetailProvider;
extern const FutureProviderFamily<QByteArray, KarteSchluessel> venueKarteProvider;
extern const FutureProviderFamily<QByteArray, DateiSchluessel> venueDateiProvider;
// The server's countries; the built-in ones when it has none or fails. Never fails.
extern const FutureProvider<QList<Land>> venueLaenderProvider;
extern const NotifierProvider<VenueSucheDa> venueSucheDaProvider;
// The current time on the clock of the run.
extern const Provider<VenueUhr> venueUhrProvider;
extern const Provider<std::shared_ptr<VenueDateiQuelle>> venueDateiQuelleProvider;
extern const Provider<VenueDateiOeffner> venueDateiOeffnerProvider;
extern const Provider<VenueAdresseOeffner> venueAdresseOeffnerProvider;
// The venues of a project: fetched while watched (not on the polling tick) and never retried.
extern const FutureProviderFamily<ProjektVenuen, qint64> projektVenuenProvider;

namespace venue_providers {

// The map version of a detail's "karte_url": the value of "v" in its query; "" without one.
QString karteVersion(const QString &adresse);

} // namespace venue_providers
} // namespace quorvel::venues
