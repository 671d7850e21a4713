/*
 * Holds the rules of the quick entry that need no widget: the kinds, the category tree, the texts
 * and badges of a hit, the period for the stock and the place of the list. The functions work on
 * what they are given and change no shared state; the table of kinds is built once and then just
 * read. Categories come as a flat list linked by parent ids, and the tree functions walk those
 * links upwards, guarding against loops and parents that are not in the list.
 */
#include "schnelleingabe_logik.h"

#include "core/format.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace quorvel::positionen_inhalt::schnell {

namespace {

using material::Artikel;
using material::Kategorie;

// The walks up the tree stop after so many categories.
constexpr int kettenGrenze = 32;
// The gap between field and list; rand is the larger margin kept free when the greatest height is
// worked out.
constexpr int abstand = 4;
constexpr int rand = 8;

// The pointers lead into the given list, which must outlive the index and stay unchanged. If an id
// occurs twice, the later category wins.
QHash<qint64, const Kategorie *> nachId(const QList<Kategorie> &kategorien)
{
    QHash<qint64, const Kategorie *> index;
    for (const Kategorie &k : kategorien)
        index.insert(k.id, &k);
    return index;
}

} // namespace

// The order here is the order of the chips. The list is static, so references to its entries stay
// valid.
const QList<ArtDaten> &arten()
{
    static const QList<ArtDaten> liste{
        {HinzuArt::technik, QStringLiteral("Technik"), QStringLiteral("hz-art-technik"),
         QStringLiteral("Technik suchen … (Name, Hersteller, Nummer) – Enter fügt ein")},
        {HinzuArt::dienst, QStringLiteral("Dienstleistung"), QStringLiteral("hz-art-dienst"),
         QStringLiteral("Dienstleistung suchen … (Name, Nummer) – Enter fügt ein")},
        {HinzuArt::verkauf, QStringLiteral("Verkauf"), QStringLiteral("hz-art-verkauf"),
         QStringLiteral("Verkaufsware suchen … (Name, Nummer) – Enter fügt ein")},
        {HinzuArt::neu, QStringLiteral("Neu anlegen"), QStringLiteral("hz-art-neu"), QString()},
    };
    return liste;
}

const ArtDaten &artDaten(HinzuArt art)
{
    // The search result is used without a test, so each kind passed in needs its entry in arten().
    return *std::find_if(arten().cbegin(), arten().cend(), [art](const ArtDaten &d) { return d.art == art; });
}

// Keeps the categories of the articles and all that lie above them, in the order of the given
// list, so that a chip path leads down to each article.
QList<Kategorie> kategorienMit(const QList<Artikel> &artikel, const QList<Kategorie> &kategorien)
{
    if (artikel.isEmpty())
        return {};
    const auto index = nachId(kategorien);
    QSet<qint64> gefunden;
    for (const Artikel &a : artikel) {
        std::optional<qint64> id = a.categoryId;
        // Reaching a category already found ends the walk, as the earlier walk has taken those
        // above it. This also ends a loop of parent ids.
        for (int schritt = 0; id && schritt <= kettenGrenze && !gefunden.contains(*id); ++schritt) {
            gefunden.insert(*id);
            const Kategorie *k = index.value(*id);
            id = k ? k->parentId : std::nullopt;
        }
    }
    QList<Kategorie> liste;
    for (const Kategorie &k : kategorien) {
        if (gefunden.contains(k.id))
            liste.append(k);
    }
    return liste;
}

// The chosen category counts as lying under itself; an article without a category lies under none.
// A loop of parent ids ends at kettenGrenze.
bool liegtUnter(std::optional<qint64> kategorie, qint64 gewaehlt, const QList<Kategorie> &kategorien)
{
    const auto index = nachId(kategorien);
    std::optional<qint64> id = kategorie;
    for (int besucht = 0; id && besucht < kettenGrenze; ++besucht) {
        if (*id == gewaehlt)
            return true;
        const Kategorie *k = index.value(*id);
        if (!k)
            return false;
        id = k->parentId;
    }
    return false;
}

QList<qint64> kategoriePfad(qint64 gewaehlt, const QList<Kategorie> &kategorien)
{
    const auto index = nachId(kategorien);
    QList<qint64> pfad;
    std::optional<qint64> id = gewaehlt;
    // Each step puts the parent in front: 7 with parent 3 gives 3, 7. An unknown id gives an empty
    // path, and an id already in the path ends a loop.
    while (id && index.contains(*id) && !pfad.contains(*id)) {
        pfad.prepend(*id);
        id = index.value(*id)->parentId;
    }
    return pfad;
}

QList<Kategorie> wurzeln(const QList<Kategorie> &kategorien)
{
    const auto index = nachId(kategorien);
    QList<Kategorie> liste;
    for (const Kategorie &k : kategorien) {
        // A category whose parent is not in the list counts as a root, otherwise a filtered list
        // would lose it.
        if (!k.parentId || !index.contains(*k.parentId))
            liste.append(k);
    }
    return liste;
}

QList<Kategorie> kinder(qint64 eltern, const QList<Kategorie> &kategorien)
{
    QList<Kategorie> liste;
    for (const Kategorie &k : kategorien) {
        // A category entered as its own parent is not its own child.
        if (k.parentId == eltern && k.id != eltern)
            liste.append(k);
    }
    return liste;
}

// No badge for services, subhired articles, kits that are not assembled, or where the free number
// or the stock is unknown.
std::optional<BestandMarke> bestandMarke(const Artikel &artikel, qint64 menge)
{
    if (artikel.istDienstleistung() || artikel.isSubhire)
        return std::nullopt;
    if (artikel.kind == u"kit" && !artikel.zusammengebaut())
        return std::nullopt;
    const std::optional<qint64> bestand = artikel.bestandRoh();
    if (!artikel.free || !bestand)
        return std::nullopt;
    const qint64 frei = *artikel.free;
    // Tested first, so nothing free reads "belegt" whatever the quantity. With 2 free of 5, a
    // quantity of 3 gives "knapp" and 2 gives "frei".
    if (frei < 1)
        return BestandMarke{MarkenArt::fehler, QStringLiteral("belegt")};
    if (frei < menge)
        return BestandMarke{MarkenArt::warn, QStringLiteral("knapp · frei %1 von %2").arg(frei).arg(*bestand)};
    return BestandMarke{MarkenArt::ok, QStringLiteral("frei %1 von %2").arg(frei).arg(*bestand)};
}

QString trefferInfo(const Artikel &artikel)
{
    QStringList teile;
    if (artikel.sku && !artikel.sku->isEmpty())
        teile.append(*artikel.sku);
    const bool verkauf = artikel.preisart() == u"sale";
    const std::optional<double> preis = verkauf ? artikel.priceSale : artikel.priceDay;
    // The price part is present even without a price, as a dash, while an empty number is left
    // out.
    teile.append(preis ? format::zahl(*preis) + QStringLiteral(" €") : format::strich.toString());
    if (verkauf)
        teile.append(QStringLiteral("Verkauf"));
    else if (artikel.preisart() == u"flat")
        teile.append(QStringLiteral("pauschal"));
    return teile.join(QStringLiteral(" · "));
}

Zeitraum zeitraumFuerBestand(qint64 phaseId, const QList<ZeitplanEintrag> &phasen, const std::optional<QString> &reserveStart,
                             const std::optional<QString> &reserveEnd)
{
    if (phaseId != 0) {
        for (const ZeitplanEintrag &p : phasen) {
            if (p.id == phaseId)
                return {p.von, p.bis};
        }
    }
    // Used for phase id 0 and for an id that is not among the phases.
    return {reserveStart, reserveEnd};
}

qint64 mengeAus(const QString &text)
{
    bool ok = false;
    // " 3 " gives 3 and "1,5" gives 0. A minus sign is accepted, so callers must test for less
    // than 1.
    const qint64 menge = text.trimmed().toLongLong(&ok);
    return ok ? menge : 0;
}

ListenPlatz listenPlatz(std::optional<QRect> feld, int fensterBreite, int fensterHoehe, int inhaltHoehe)
{
    // Without a field the list stands at the lower edge of the window, and the width of 0 makes it
    // as wide as the window.
    const QRect f = feld.value_or(QRect(0, fensterHoehe, 0, 32));
    ListenPlatz platz;
    platz.breite = f.width() > 0 ? f.width() : fensterBreite;
    platz.x = f.left();
    const int oberhalb = f.top();
    const int unterhalb = fensterHoehe - (f.top() + f.height());
    platz.maxHoehe = std::max(oberhalb, unterhalb) - rand;
    if (platz.maxHoehe <= 0)
        platz.maxHoehe = fensterHoehe;
    platz.hoehe = std::min(inhaltHoehe, platz.maxHoehe);
    // Above is preferred if the list fits there. Window height 800, field at 700, content 300: 304
    // fits into 700, so y is 396. With a field 32 high at 100 it does not fit, and the list starts
    // at 136.
    platz.oben = platz.hoehe + abstand <= oberhalb;
    platz.y = platz.oben ? oberhalb - abstand - platz.hoehe : f.top() + f.height() + abstand;
    return platz;
}

} // namespace quorvel::positionen_inhalt::schnell
