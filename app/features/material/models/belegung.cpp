/*
 * Turns a loaded Belegung and a BelegungsFilter into the rows, cells and tooltips of a day-by-day
 * matrix. The filter yields its days through daten(); zeilen() pairs articles with their
 * availability, and zelle() and zellenText() each answer for one article and one ISO day. The
 * shortage test, the cell colour and the tooltip numbers share the helpers istAktiv,
 * lieferantZaehlt, eigeneFrei and lieferantFrei, so a change to one of these can shift several of
 * them at once. The functions keep no state between calls, but a filter without a readable start
 * day depends on the current date from Uhr.
 */
#include "belegung.h"

#include "core/async/uhr.h"
#include "core/format.h"
#include "core/ui/farben.h"

#include <QDateTime>

namespace quorvel::material::verfuegbarkeit {

namespace {

// What "hard", "soft", "blocked", "subhire_hard" and "subhire_soft" say in a tooltip.
QString belegungsText(const TagesBestand &t)
{
    QStringList teile;
    // Counts of zero or less leave no part, so hard 2 and blocked 1 alone give "2× fest, 1×
    // gesperrt".
    const auto nimm = [&teile](qint64 zahl, QStringView was) {
        if (zahl > 0)
            teile.append(QString::number(zahl).append(was));
    };
    nimm(t.hard, u"× fest");
    nimm(t.soft, u"× Option");
    nimm(t.blocked, u"× gesperrt");
    nimm(t.subhireHard, u"× fest zugemietet");
    nimm(t.subhireSoft, u"× Option zugemietet");
    return teile.join(QStringLiteral(", "));
}

// Own -2 and supplier 3 give "2 zu wenig · beim Lieferanten 3 frei"; exactly 0 reads "0 frei". The
// text is "unbegrenzt" only when neither figure exists.
QString freiImText(const TagesBestand &t, bool optionenAbziehen)
{
    QStringList teile;
    if (const auto eigen = eigeneFrei(t, optionenAbziehen))
        teile.append(*eigen < 0 ? QString::number(-*eigen) + QStringLiteral(" zu wenig") : QString::number(*eigen) + QStringLiteral(" frei"));
    // The supplier's figure is told whenever there is one, even when it does not count.
    if (const auto lieferant = lieferantFrei(t, optionenAbziehen))
        teile.append(QStringLiteral("beim Lieferanten ")
                     + (*lieferant < 0 ? QString::number(-*lieferant) + QStringLiteral(" zu wenig")
                                       : QString::number(*lieferant) + QStringLiteral(" frei")));
    return teile.isEmpty() ? QStringLiteral("unbegrenzt") : teile.join(QStringLiteral(" · "));
}

} // namespace

BelegungsFilter BelegungsFilter::standard()
{
    return {.von = format::alsIso(Uhr::aktuell().heute())};
}

QStringList BelegungsFilter::daten() const
{
    QDate tag = format::ausIso(von).value_or(Uhr::aktuell().heute());
    QStringList liste;
    // Clamps a negative `tage` to 0; the loop below does not run then either, and the list stays
    // empty.
    liste.reserve(int(std::max<qint64>(0, tage)));
    // Three days from 2025-02-27 are 2025-02-27, 2025-02-28 and 2025-03-01, as addDays carries
    // into the next month.
    for (qint64 i = 0; i < tage; ++i, tag = tag.addDays(1))
        liste.append(format::alsIso(tag));
    return liste;
}

QString BelegungsFilter::bis() const
{
    // The local `tage` is the list of days and hides the member of the same name, which is their
    // count.
    const QStringList tage = daten();
    return tage.isEmpty() ? von : tage.constLast();
}

BelegungsFilter BelegungsFilter::mit(const Aenderung &a) const
{
    BelegungsFilter f = *this;
    f.von = a.von.value_or(von);
    f.tage = a.tage.value_or(tage);
    // An empty string is a given value and clears the search; only an absent one keeps the old
    // text.
    f.suche = a.suche.value_or(suche);
    f.optionenAbziehen = a.optionenAbziehen.value_or(optionenAbziehen);
    f.nurEngpaesse = a.nurEngpaesse.value_or(nurEngpaesse);
    return f;
}

size_t qHash(const BelegungsFilter &f, size_t seed)
{
    // Takes in the same five fields as the defaulted operator==, so equal filters hash alike. A
    // new field left out here would cost collisions, not correctness.
    return qHashMulti(seed, f.von, f.tage, f.suche, f.optionenAbziehen, f.nurEngpaesse);
}

std::optional<qint64> eigeneFrei(const TagesBestand &t, bool optionenAbziehen)
{
    if (!t.free)
        return std::nullopt;
    // `free` is taken as already reduced by `soft`, so the options are added back when they do not
    // count: free -1 and soft 3 give 2, but -1 with the deduction.
    return optionenAbziehen ? *t.free : *t.free + t.soft;
}

std::optional<qint64> lieferantFrei(const TagesBestand &t, bool optionenAbziehen)
{
    if (!t.subhireFree)
        return std::nullopt;
    return optionenAbziehen ? *t.subhireFree : *t.subhireFree + t.subhireSoft;
}

bool istAktiv(const TagesBestand &t)
{
    // Supplier bookings weigh nothing without `subhireFree`: a day with just subhireHard 2 and no
    // supplier figure is not active.
    const qint64 lieferant = t.subhireFree ? t.subhireHard + t.subhireSoft : 0;
    return t.hard + t.soft + t.blocked + lieferant > 0;
}

bool lieferantZaehlt(const TagesBestand &t)
{
    // True implies that `subhireFree` is set, so lieferantFrei has a value too. hatEngpass and
    // zelle dereference it on the strength of this.
    return t.subhireFree && t.subhireHard + t.subhireSoft >= 1;
}

bool Zeile::hatEngpass(const BelegungsFilter &filter) const
{
    for (const TagesBestand &t : verfuegbarkeit.days) {
        if (!istAktiv(t))
            continue;
        const auto eigen = eigeneFrei(t, filter.optionenAbziehen);
        // An own count of exactly 0 is a shortage here, while zelle() calls a day overbooked only
        // below 0. With hard 4 and free 0 the row passes the filter, yet its cell is `fest`.
        if (eigen && !verfuegbarkeit.unlimited && *eigen <= 0)
            return true;
        const auto lieferant = lieferantFrei(t, filter.optionenAbziehen);
        if (lieferantZaehlt(t) && *lieferant <= 0)
            return true;
    }
    return false;
}

QList<Zeile> zeilen(const Belegung &belegung, const BelegungsFilter &filter)
{
    QList<Zeile> liste;
    liste.reserve(belegung.artikel.size());
    for (const Artikel &a : belegung.artikel) {
        const auto it = belegung.verfuegbarkeit.constFind(a.id);
        if (it == belegung.verfuegbarkeit.cend())
            continue;
        // Built before the shortage test, because hatEngpass reads the availability held in the
        // row itself.
        Zeile zeile{a, *it};
        if (filter.nurEngpaesse && !zeile.hatEngpass(filter))
            continue;
        liste.append(std::move(zeile));
    }
    return liste;
}

QString datumLang(const QString &iso)
{
    return format::wochentag(iso) + u' ' + format::datum(iso);
}

QString Zelle::text() const
{
    if (art == ZellenArt::keineAngabe)
        return QStringLiteral("·");
    if (art == ZellenArt::ueberbucht)
        return QString::number(fehlt);
    return {};
}

std::optional<QColor> Zelle::hintergrund() const
{
    switch (art) {
    case ZellenArt::keineAngabe:
        return std::nullopt;
    case ZellenArt::frei: {
        if (!wochenende)
            return std::nullopt;
        QColor grau = farbe::c(farbe::flaecheHoch);
        // The same colour as `gesperrt` below; the half opacity is what tells a free weekend day
        // from a blocked one.
        grau.setAlphaF(0.5f);
        return grau;
    }
    case ZellenArt::ueberbucht:
        return farbe::c(farbe::fehlerContainer);
    case ZellenArt::fest:
        return farbe::c(farbe::primaerContainer);
    case ZellenArt::option:
        return farbe::c(farbe::tertiaerContainer);
    case ZellenArt::gesperrt:
        return farbe::c(farbe::flaecheHoch);
    }
    // Reached only if `art` holds none of the listed values. The switch has no default, so a
    // compiler can warn when a new kind lacks its case.
    return std::nullopt;
}

Zelle zelle(const Verfuegbarkeit &v, const QString &tag, const BelegungsFilter &filter)
{
    Zelle z;
    // Set before the lookup, so that a missing day and a free day carry the weekend flag as well.
    z.wochenende = format::istWochenende(tag);
    const auto it = v.days.constFind(tag);
    if (it == v.days.cend())
        return z;
    const TagesBestand &t = *it;
    if (!istAktiv(t)) {
        z.art = ZellenArt::frei;
        return z;
    }
    const auto eigen = eigeneFrei(t, filter.optionenAbziehen);
    const auto lieferant = lieferantFrei(t, filter.optionenAbziehen);
    // Shortfalls are added, never offset by the other side's surplus: own -2 and supplier -3 give
    // 5, own -2 and supplier 4 still give 2.
    const qint64 m1 = eigen && *eigen < 0 ? -*eigen : 0;
    const qint64 m2 = lieferantZaehlt(t) && *lieferant < 0 ? -*lieferant : 0;
    z.fehlt = m1 + m2;
    // The first match wins: hard 1 with soft 4 is `fest`. The last branch means blocked pieces,
    // since an inactive day has returned above.
    if (z.fehlt > 0)
        z.art = ZellenArt::ueberbucht;
    else if (t.hard > 0 || t.subhireHard > 0)
        z.art = ZellenArt::fest;
    else if (t.soft > 0 || t.subhireSoft > 0)
        z.art = ZellenArt::option;
    else
        z.art = ZellenArt::gesperrt;
    return z;
}

QString zellenText(const Verfuegbarkeit &v, const QString &tag, const BelegungsFilter &filter)
{
    // Makes the same two early exits as zelle(), in the same order, so that tooltip and cell agree
    // on missing and free days.
    const auto it = v.days.constFind(tag);
    if (it == v.days.cend())
        return datumLang(tag) + QStringLiteral(": keine Angabe");
    if (!istAktiv(*it))
        return datumLang(tag) + QStringLiteral(": frei");
    // Hard 2 and free 1 without supplier figures read "2× fest – 1 frei" after the date.
    return datumLang(tag) + QStringLiteral(": ") + belegungsText(*it) + QStringLiteral(" – ") + freiImText(*it, filter.optionenAbziehen);
}

} // namespace quorvel::material::verfuegbarkeit
