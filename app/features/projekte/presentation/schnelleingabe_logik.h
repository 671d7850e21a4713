#pragma once

#include "core/ui/marke.h"
#include "features/material/models/artikel.h"
#include "features/zeitplan/models/zeitplan.h"

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

// The rules of the quick entry that need no widget: kinds, categories, stock badges, the stock
// period and where the hit list goes.
namespace quorvel::positionen_inhalt::schnell {

// What the quick entry of a project inserts (a change order's has no kinds).
enum class HinzuArt { technik, dienst, verkauf, neu };

struct ArtDaten
{
    HinzuArt art;
    QString text;
    QString schluessel;
    QString hinweis; // the search field's placeholder; "" for `neu`
};

// The kinds in their order.
const QList<ArtDaten> &arten();
const ArtDaten &artDaten(HinzuArt art);

// The search text counts from three characters on.
inline constexpr int mindestLaenge = 3;
// Hits shown, before and after "alle zeigen".
inline constexpr int trefferKurz = 8;
inline constexpr int trefferLang = 50;

// The categories of `kategorien`, in their order, on the way from the articles' categories up to
// their roots.
QList<material::Kategorie> kategorienMit(const QList<material::Artikel> &artikel,
                                         const QList<material::Kategorie> &kategorien);
// Whether `kategorie` is `gewaehlt` or lies below it.
bool liegtUnter(std::optional<qint64> kategorie, qint64 gewaehlt, const QList<material::Kategorie> &kategorien);
// The chain from the root down to `gewaehlt` among `kategorien`; a chain that loops ends at the
// first id seen twice.
QList<qint64> kategoriePfad(qint64 gewaehlt, const QList<material::Kategorie> &kategorien);
// The roots among `kategorien`: no parent, or a parent that is not offered.
QList<material::Kategorie> wurzeln(const QList<material::Kategorie> &kategorien);
QList<material::Kategorie> kinder(qint64 eltern, const QList<material::Kategorie> &kategorien);

// The stock badge of a hit for `menge` pieces; none for a service, a sub-hire article, a kit
// not stored assembled, or when free or stock is unknown.
struct BestandMarke
{
    MarkenArt art;
    QString text;
    friend bool operator==(const BestandMarke &, const BestandMarke &) = default;
};
std::optional<BestandMarke> bestandMarke(const material::Artikel &artikel, qint64 menge);

// The grey line of a hit: number, price and the price mode, joined by " · ".
QString trefferInfo(const material::Artikel &artikel);

// The period whose free counts the hits show: the chosen phase, else the reservation period.
struct Zeitraum
{
    std::optional<QString> von;
    std::optional<QString> bis;
};
Zeitraum zeitraumFuerBestand(qint64 phaseId, const QList<ZeitplanEintrag> &phasen, const std::optional<QString> &reserveStart,
                             const std::optional<QString> &reserveEnd);

// The quantity field's text as a whole number; 0 for anything else.
qint64 mengeAus(const QString &text);

// Where the hit list goes in the window: as wide as the field, above it when it fits there,
// else below; `maxHoehe` bounds its height. `feld` is the field's rectangle in the window, or
// none before it was laid out.
struct ListenPlatz
{
    int x = 0;
    int y = 0;
    int breite = 0;
    int hoehe = 0;
    int maxHoehe = 0;
    bool oben = false;
};
ListenPlatz listenPlatz(std::optional<QRect> feld, int fensterBreite, int fensterHoehe, int inhaltHoehe);

} // namespace quorvel::positionen_inhalt::schnell
