#pragma once

#include "core/providers/provider.h"
#include "features/verwaltung/models/briefkopf.h"
#include "features/verwaltung/models/verwaltung_werte.h"

#include <QByteArray>
#include <QHash>
#include <QHashFunctions>
#include <QList>
#include <QStringList>

#include <optional>

// How the letterhead pages reach the server. Nothing here polls; the form re-reads waiting
// sheets itself.
namespace quorvel {

// Which logo: the letterhead's id and the large or the small one.
struct LogoSchluessel
{
    bool gross = false;
    qint64 id = 0;

    friend bool operator==(const LogoSchluessel &, const LogoSchluessel &) = default;
    friend size_t qHash(const LogoSchluessel &s, size_t seed = 0) noexcept { return ::qHashMulti(seed, s.gross, s.id); }
};

// Which sheet preview: `stand` is never sent; a new one only fetches the preview anew after the
// sheet changed.
struct BogenSchluessel
{
    qint64 id = 0;
    int nummer = 1;
    int stand = 0;

    friend bool operator==(const BogenSchluessel &, const BogenSchluessel &) = default;
    friend size_t qHash(const BogenSchluessel &s, size_t seed = 0) noexcept
    {
        return ::qHashMulti(seed, s.id, s.nummer, s.stand);
    }
};

// The server's notes on each letterhead's signature HTML from its last save, kept for the run.
class SignaturHinweise final : public Notifier<QHash<qint64, QStringList>>
{
public:
    QHash<qint64, QStringList> build(Ref) override { return {}; }
    // Stores the notes of a save; no notes remove the letterhead's entry.
    void setze(qint64 id, const QStringList &hinweise);
};

extern const FutureProvider<QList<Briefkopf>> briefkoepfeProvider;
// A new letterhead's template for none, else the letterhead.
extern const FutureProviderFamily<Briefkopf, DatensatzId> briefkopfFormProvider;
// The image bytes, or none after any failure (the image then simply does not show).
extern const FutureProviderFamily<std::optional<QByteArray>, LogoSchluessel> briefkopfLogoProvider;
extern const FutureProviderFamily<std::optional<QByteArray>, BogenSchluessel> briefkopfBogenProvider;
extern const NotifierProvider<SignaturHinweise> signaturHinweiseProvider;

} // namespace quorvel
