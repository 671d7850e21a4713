/*
 * Reads the answers of the place search, compares a hit with the host form and looks for similar
 * venues in a given list. A search answer becomes a list of hits; bewerteVorschlag turns one hit
 * and the form's values into groups with a state each, and alles or nurLeere then pick groups from
 * that result. Two comparison forms are in use: glatt evens out blanks and case for the form, norm
 * also drops punctuation for the duplicate check. The routines share only constants, so no call
 * prepares another.
 */
#include "venue_suche.h"

#include "venue_lesen.h"
#include "venue_pruefung.h"

#include "core/parse.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace quorvel::venues {

namespace {

// How close a typed position must be to a hit's to count as the same (about 11 m in latitude).
constexpr double gleicheLage = 0.0001;
// Both limits of the search words are repeated as digits in the sentences of pruefeSuchbegriff and
// must change with them.
constexpr int suchbegriffMindestens = 3;
constexpr int suchbegriffHoechstens = 120;
constexpr qsizetype aehnlicheHoechstens = 5;
// Applies to the normalised name being checked, not to the candidate's: "halle" with 5 characters
// may match by containment, "club" with 4 only by equality.
constexpr qsizetype enthaltenMindestens = 5;

const QString leer = QStringLiteral("(leer)");

bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// For display only: a text with content comes back untrimmed, and the group states are worked out
// from the raw values, not from this placeholder.
QString oderLeer(const QString &text)
{
    return blank(text) ? leer : text;
}

} // namespace

SuchTreffer SuchTreffer::fromJson(const JsonWert &json)
{
    SuchTreffer t;
    t.name = lesen::text(json["name"]);
    t.street = lesen::text(json["street"]);
    t.zip = lesen::text(json["zip"]);
    t.city = lesen::text(json["city"]);
    t.country = lesen::text(json["country"]);
    t.countryName = lesen::text(json["country_name"]);
    t.phone = lesen::text(json["phone"]);
    t.lat = parse::asDouble(json["lat"]);
    t.lng = parse::asDouble(json["lng"]);
    t.art = lesen::text(json["art"]);
    t.zeile = lesen::text(json["zeile"]);
    return t;
}

QString SuchTreffer::adressZeile() const
{
    if (zeile.isEmpty())
        return QString();
    // A hit with a country name but no code also gets the name appended, since "" differs from
    // "DE".
    if (!countryName.isEmpty() && country != u"DE")
        return zeile + QStringLiteral(", ") + countryName;
    return zeile;
}

SuchAntwort SuchAntwort::fromJson(const JsonWert &json)
{
    const JsonWert &ok = json["ok"];
    // Only a real boolean false makes the answer an error. Without "ok", or with another type in
    // it, the answer is read as hits.
    if (ok.isBool() && !ok.toBool()) {
        const JsonListe fehler = parse::asList(json["fehler"]);
        return nurFehler(fehler.isEmpty() ? QStringLiteral("Die Suche ging nicht.") : fehler[0].alsText());
    }
    SuchAntwort a;
    a.treffer = parse::asJedesVon<SuchTreffer>(json["treffer"]);
    a.cache = parse::asBool(json["cache"]);
    return a;
}

SuchAntwort SuchAntwort::nurFehler(const QString &fehler)
{
    SuchAntwort a;
    a.fehler = fehler;
    return a;
}

AehnlicheVenue AehnlicheVenue::fromJson(const JsonWert &json)
{
    AehnlicheVenue a;
    // The id is the one field read as required; the texts below fall back to "".
    a.id = parse::requireInt(json["id"], QStringLiteral("id"));
    a.name = lesen::text(json["name"]);
    const JsonWert &adresse = json["adresse"];
    // A ready address line wins; otherwise it is built from the parts, so "Ring 1", "1010" and
    // "Wien" give "Ring 1, 1010 Wien".
    a.adresse = adresse.isText() && !adresse.toText().isEmpty()
                    ? adresse.toText()
                    : lesen::anschrift(lesen::text(json["street"]), lesen::text(json["zip"]), lesen::text(json["city"]));
    const JsonWert &aktiv = json["aktiv"];
    // Without an "aktiv" value the status decides: none at all or "aktiv" counts as active, every
    // other text as inactive.
    if (aktiv.isNull()) {
        const QString status = lesen::text(json["status"]);
        a.aktiv = status.isEmpty() || status == u"aktiv";
    } else {
        a.aktiv = parse::asBool(aktiv);
    }
    return a;
}

namespace venue_suche {

QString gruppenLabel(SuchGruppe gruppe)
{
    // There is no default branch, so a compiler can warn when a new group is not handled; the
    // return below covers values outside the enum.
    switch (gruppe) {
    case SuchGruppe::name:
        return QStringLiteral("Name");
    case SuchGruppe::anschrift:
        return QStringLiteral("Anschrift");
    case SuchGruppe::telefon:
        return QStringLiteral("Telefon");
    case SuchGruppe::position:
        return QStringLiteral("Position");
    }
    return QString();
}

QString gruppenName(SuchGruppe gruppe)
{
    switch (gruppe) {
    case SuchGruppe::name:
        return QStringLiteral("name");
    case SuchGruppe::anschrift:
        return QStringLiteral("anschrift");
    case SuchGruppe::telefon:
        return QStringLiteral("telefon");
    case SuchGruppe::position:
        return QStringLiteral("position");
    }
    return QString();
}

std::optional<QString> pruefeSuchbegriff(const QString &text)
{
    // Blanks at the ends do not count: " ab " has length 2 and is refused. Inner blanks do count.
    const qsizetype laenge = text.trimmed().size();
    if (laenge < suchbegriffMindestens)
        return QStringLiteral("Bitte mindestens 3 Zeichen eingeben, zum Beispiel «Uber Arena Berlin».");
    if (laenge > suchbegriffHoechstens)
        return QStringLiteral("Der Suchbegriff ist zu lang (höchstens 120 Zeichen).");
    return std::nullopt;
}

QList<GruppenLage> bewerteVorschlag(const SuchTreffer &t, const StammWerte &w)
{
    QList<GruppenLage> lagen;
    // Equality is asked first, so two empty values are gleich, not leer. Otherwise any content in
    // the form makes a konflikt, and only an empty form gives leer.
    const auto lage = [](bool gleich, bool formHat) {
        return gleich ? SuchLage::gleich : formHat ? SuchLage::konflikt : SuchLage::leer;
    };

    lagen.append({SuchGruppe::name, lage(glatt(w.name) == glatt(t.name), !blank(w.name)), oderLeer(w.name),
                  t.name.isEmpty() ? leer : t.name});

    if (!t.street.isEmpty() || !t.zip.isEmpty() || !t.city.isEmpty()) {
        // The address is judged as a whole: one differing part makes it unequal. The country takes
        // part only when the hit names one, and is compared exactly.
        const bool gleich = glatt(w.street) == glatt(t.street) && glatt(w.zip) == glatt(t.zip)
                            && glatt(w.city) == glatt(t.city) && (t.country.isEmpty() || w.country == t.country);
        // The country is left out on purpose of the state: a form with nothing but a chosen
        // country still counts as having no address, so the group becomes leer.
        const bool formHat = !blank(w.street) || !blank(w.zip) || !blank(w.city);
        lagen.append({SuchGruppe::anschrift, lage(gleich, formHat), anschriftText(w.city, w.country, w.street, w.zip),
                      anschriftText(t.city, t.country, t.street, t.zip)});
    }

    if (!t.phone.isEmpty())
        lagen.append({SuchGruppe::telefon, lage(glatt(w.phone) == glatt(t.phone), !blank(w.phone)), oderLeer(w.phone),
                      t.phone});

    if (t.hatPosition()) {
        // An unreadable typed coordinate gives no number and so cannot be equal; as the field has
        // text, the group becomes a konflikt.
        const std::optional<double> a = zahl(w.lat);
        const std::optional<double> b = zahl(w.lng);
        // Both differences must stay below the tolerance: typed "52,50500" against 52.50504
        // differs by 0.00004 and fits, "52,50520" differs by 0.00016 and does not.
        const bool gleich = a && b && std::abs(*a - *t.lat) < gleicheLage && std::abs(*b - *t.lng) < gleicheLage;
        lagen.append({SuchGruppe::position, lage(gleich, !blank(w.lat) || !blank(w.lng)), positionText(w.lat, w.lng),
                      positionText(zahlText(*t.lat), zahlText(*t.lng))});
    }
    return lagen;
}

QList<SuchGruppe> alles(const QList<GruppenLage> &lagen)
{
    QList<SuchGruppe> gruppen;
    for (const GruppenLage &l : lagen) {
        if (l.lage != SuchLage::gleich)
            gruppen.append(l.gruppe);
    }
    return gruppen;
}

QList<SuchGruppe> nurLeere(const QList<GruppenLage> &lagen)
{
    // A position must not be filled from an address that differs from the form's.
    const bool anschriftWeichtAb = std::any_of(lagen.begin(), lagen.end(), [](const GruppenLage &l) {
        return l.gruppe == SuchGruppe::anschrift && l.lage == SuchLage::konflikt;
    });
    QList<SuchGruppe> gruppen;
    for (const GruppenLage &l : lagen) {
        // Only the position is held back: with the address in konflikt and telephone and position
        // both leer, just the telephone is returned. A hit without an address has no such group
        // and blocks nothing.
        if (l.lage == SuchLage::leer && !(anschriftWeichtAb && l.gruppe == SuchGruppe::position))
            gruppen.append(l.gruppe);
    }
    return gruppen;
}

QString positionText(const QString &lat, const QString &lng)
{
    // One filled value is enough to show the pair: "52,5" and "" give "52,5 / ".
    if (blank(lat) && blank(lng))
        return leer;
    return lat + QStringLiteral(" / ") + lng;
}

QString glatt(const QString &text)
{
    return text.simplified().toLower();
}

std::optional<double> zahl(const QString &text)
{
    QString t = text.trimmed();
    // The C locale expects a point, so "52,505" is read as 52.505. A text with both signs, such as
    // "1.234,5", turns into "1.234.5" and yields no number.
    t.replace(u',', u'.');
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double wert = QLocale::c().toDouble(t, &ok);
    return ok ? std::optional<double>(wert) : std::nullopt;
}

QString zahlText(double x)
{
    QString text;
    const double betrag = std::abs(x);
    // Zero is excluded because it lies below 1e-6 and would get the exponent form; it ends as
    // "0,0" instead.
    if (betrag != 0 && (betrag < 1e-6 || betrag >= 1e21)) {
        // Exponent form as "1e-7" and "1.5e+21": Qt writes at least two exponent digits.
        text = QString::number(x, 'e', QLocale::FloatingPointShortest);
        // Drops leading zeros of the exponent but keeps its last digit: "1e-07" becomes "1e-7",
        // while "1e+21" stays.
        static const QRegularExpression nullen(QStringLiteral("e([+-])0+(\\d)"));
        text.replace(nullen, QStringLiteral("e\\1\\2"));
    } else {
        text = QString::number(x, 'f', QLocale::FloatingPointShortest);
        if (!text.contains(u'.'))
            text += QStringLiteral(".0");
    }
    return text.replace(u'.', u',');
}

// The parameters come in the order city, country, street, zip, not in that of the output. All are
// texts, so a swapped call still compiles.
QString anschriftText(const QString &city, const QString &country, const QString &street, const QString &zip)
{
    // Blank parts are made empty first, because lesen::verbunden leaves out only parts without
    // characters and would keep a lone space.
    const auto da = [](const QString &teil) { return blank(teil) ? QString() : teil; };
    QStringList teile;
    const QString ort = lesen::verbunden({da(zip), da(city)}, QStringLiteral(" "));
    for (const QString &teil : {da(street), ort, country.isEmpty() ? QString() : da(venue_pruefung::landName(country))}) {
        if (!teil.isEmpty())
            teile.append(teil);
    }
    return teile.isEmpty() ? leer : teile.join(QStringLiteral(", "));
}

QString norm(const QString &text)
{
    // Letters and digits of every script stay, so "Straße 5-7" becomes "straße57". Abbreviations
    // are not resolved: "Str." and "Straße" remain different.
    static const QRegularExpression andere(QStringLiteral("[^\\p{L}\\p{N}]+"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    return text.toLower().remove(andere);
}

QList<AehnlicheVenue> findeAehnliche(const QString &city, const QList<VenueKandidat> &kandidaten,
                                     const QString &name, const QString &street, const QString &zip)
{
    const QString n = norm(name);
    const QString s = norm(street);
    // Names or streets made only of punctuation are empty after norm, and no rule below could
    // match without one of the two.
    if (n.isEmpty() && s.isEmpty())
        return {};
    QList<VenueKandidat> sortiert = kandidaten;
    // Sorting comes before the cut at five hits, so active venues are not pushed out by inactive
    // ones. The stable sort keeps the given order for equal names.
    std::stable_sort(sortiert.begin(), sortiert.end(), [](const VenueKandidat &a, const VenueKandidat &b) {
        if (a.aktiv != b.aktiv)
            return a.aktiv;
        return a.name.toLower() < b.name.toLower();
    });
    const QString ort = norm(city);
    QList<AehnlicheVenue> treffer;
    QList<qint64> gesehen;
    for (const VenueKandidat &k : sortiert) {
        if (gesehen.contains(k.id))
            continue;
        // The id is noted before the comparison: a second record with the same id is skipped even
        // when the first did not match.
        gesehen.append(k.id);
        const QString kn = norm(k.name);
        const bool gleicherName = !n.isEmpty() && kn == n;
        // "uberarena" matches "uberarenaberlin" when both cities normalise alike. The candidate's
        // name must not be empty, since every text contains the empty one.
        const bool enthalten = n.size() >= enthaltenMindestens && !kn.isEmpty() && (kn.contains(n) || n.contains(kn))
                               && !city.isEmpty() && ort == norm(k.city);
        // The street is compared normalised but the zip exactly, so "Ring 1" and "ring 1." match
        // only under an identical zip.
        const bool gleicheAnschrift = !s.isEmpty() && norm(k.street) == s && !zip.isEmpty() && k.zip == zip;
        if (!gleicherName && !enthalten && !gleicheAnschrift)
            continue;
        treffer.append({k.id, k.name, lesen::anschrift(k.street, k.zip, k.city), k.aktiv});
        if (treffer.size() >= aehnlicheHoechstens)
            break;
    }
    return treffer;
}

} // namespace venue_suche
} // namespace quorvel::venues
