/*
 * Interprets a letterhead's raw JSON on demand and checks typed page measures against limits the
 * server sends with it. The readers of "raender_vorgabe" turn one JSON object into three
 * independent rule sets, each present as a whole or not at all. The functions in the namespace
 * briefkopf first parse typed text into a number and then compare that number with such a rule
 * set, answering with a German sentence or nothing. Lengths are compared as integers in tenths of
 * a millimetre, while the sentences write them through randText().
 */
#include "briefkopf.h"

#include "core/format.h"
#include "core/parse.h"

#include <QRegularExpression>

#include <cmath>

namespace quorvel {

namespace {

// Every key must read as a number; the values in the keys' order.
std::optional<QList<double>> briefkopfZahlen(const JsonWert &regeln, std::initializer_list<const char *> schluessel)
{
    // Rules that are missing or no object give none, which the form's checks take as nothing to
    // check.
    if (!regeln.isMap())
        return std::nullopt;
    QList<double> werte;
    for (const char *s : schluessel) {
        // One unreadable key gives up the whole set, so the callers may index the list by position
        // without testing its size.
        const std::optional<double> wert = parse::asDouble(regeln[s]);
        if (!wert)
            return std::nullopt;
        werte.append(*wert);
    }
    return werte;
}

// Lets the messages write millimetres the same way as randText() writes them for the form's
// fields.
QString mmText(double wert)
{
    return briefkopf::randText(wert);
}

} // namespace

Briefbogen Briefbogen::fromJson(const JsonObjekt &json)
{
    Briefbogen b;
    const QString status = parse::asText(json["status"]).value_or(QString());
    // An unknown or missing status reads as still waiting, so zustandsSatz() has just three cases
    // to tell apart.
    b.status = status == QLatin1String("fertig") || status == QLatin1String("fehler") ? status : QStringLiteral("wartet");
    b.name = parse::asText(json["name"]).value_or(QString()).trimmed();
    const QString hinweis = parse::asText(json["hinweis"]).value_or(QString()).trimmed();
    // An empty note stays unset, because zustandsSatz() chooses its wording by whether there is
    // one: "fehler" without a note asks for a new upload.
    if (!hinweis.isEmpty())
        b.hinweis = hinweis;
    b.minuten = parse::asInt(json["minuten"]).value_or(0);
    b.spaet = parse::asBool(json["spaet"]);
    b.vorschau = parse::asBool(json["vorschau"]);
    return b;
}

QString Briefbogen::zustandsSatz() const
{
    if (status == QLatin1String("fertig"))
        return hinweis ? QStringLiteral("Fertig umgerechnet. ") + *hinweis : QStringLiteral("Fertig umgerechnet.");
    if (status == QLatin1String("fehler"))
        return QStringLiteral("Das hat nicht geklappt. ") + hinweis.value_or(QStringLiteral("Bitte den Bogen noch einmal hochladen."));
    // Being late matters only while waiting; a finished or failed sheet has returned above,
    // whatever `spaet` says.
    if (spaet)
        return QStringLiteral("Die Umrechnung dauert länger als üblich (seit ") + format::anzahl(minuten, u"Minute", u"Minuten")
               + QStringLiteral("). Ändert sich nichts, bitte dem Betreiber des Servers melden.");
    return QStringLiteral("Wird umgerechnet. Das dauert meist weniger als eine Minute; die Anzeige aktualisiert sich von selbst.");
}

Briefkopf Briefkopf::fromJson(const JsonObjekt &json, QStringList hinweise)
{
    Briefkopf b;
    // A letterhead may lack an id, unlike a user, whose missing id throws.
    b.id = parse::asInt(json["id"]);
    b.daten = json;
    b.hinweise = std::move(hinweise);
    return b;
}

QString Briefkopf::t(QAnyStringView schluessel) const
{
    return parse::asText(daten[schluessel]).value_or(QString()).trimmed();
}

QString Briefkopf::adresszeile() const
{
    QStringList teile;
    // Trimming removes the joining space when one part is missing: no postcode and the town "Bonn"
    // give " Bonn" and then "Bonn"; with both missing the part is empty and is dropped below.
    const QString ort = (t("zip") + u' ' + t("city")).trimmed();
    for (const QString &teil : {t("street"), ort}) {
        if (!teil.isEmpty())
            teile.append(teil);
    }
    return teile.join(QStringLiteral(", "));
}

std::optional<RaenderVorgabe> Briefkopf::raenderVorgabe() const
{
    // The keys stand in the order of the members of RaenderVorgabe, which is filled by position
    // below. Change both together: a swapped pair still compiles and silently exchanges two
    // limits.
    const auto z = briefkopfZahlen(daten["raender_vorgabe"], {"links", "rechts", "oben", "unten", "min_breite", "max_links_rechts",
                                                        "min_hoehe", "max_oben_unten", "min_unten"});
    if (!z)
        return std::nullopt;
    return RaenderVorgabe{z->at(0), z->at(1), z->at(2), z->at(3), z->at(4), z->at(5), z->at(6), z->at(7), z->at(8)};
}

std::optional<SchriftVorgabe> Briefkopf::schriftVorgabe() const
{
    // Reads the same object as raenderVorgabe() but needs only its own six keys, so either set can
    // exist without the other. Again the order is that of the struct's members.
    const auto z = briefkopfZahlen(daten["raender_vorgabe"],
                             {"anschrift_oben", "anschrift_min", "anschrift_max", "schrift_vorgabe", "schrift_min", "schrift_max"});
    if (!z)
        return std::nullopt;
    // The font values arrive as doubles and become whole percent here, 94.6 turning into 95, so
    // pruefeSchrift() compares integers.
    return SchriftVorgabe{z->at(0), z->at(1), z->at(2), std::lround(z->at(3)), std::lround(z->at(4)), std::lround(z->at(5))};
}

std::optional<AnschriftLinksVorgabe> Briefkopf::anschriftLinksVorgabe() const
{
    const auto z = briefkopfZahlen(daten["raender_vorgabe"], {"anschrift_links", "anschrift_links_min", "anschrift_links_max"});
    if (!z)
        return std::nullopt;
    return AnschriftLinksVorgabe{z->at(0), z->at(1), z->at(2)};
}

bool Briefkopf::kenntFolge() const
{
    // The four keys need only be present: a value that doesn't read as a number still counts as
    // offered and shows as an empty field.
    return kenntRaender() && daten.enthaelt("margin2_left") && daten.enthaelt("margin2_right")
           && daten.enthaelt("margin2_top") && daten.enthaelt("margin2_bottom");
}

double Briefkopf::logoHoehe() const
{
    return parse::asDouble(daten["logo_height"]).value_or(14.0);
}

qint64 Briefkopf::sortierung() const
{
    return parse::asInt(daten["sort_order"]).value_or(0);
}

bool Briefkopf::istStandard() const
{
    return parse::asBool(daten["is_default"]);
}

bool Briefkopf::hatLogo() const
{
    return parse::asBool(daten["hat_logo"]);
}

bool Briefkopf::eigenesBriefpapier() const
{
    return parse::asBool(daten["own_letterhead"]);
}

bool Briefkopf::signaturAn() const
{
    return parse::asBool(daten["sig_aktiv"]);
}

bool Briefkopf::signaturLogo() const
{
    return parse::asBool(daten["sig_logo"]);
}

QString Briefkopf::signaturArt() const
{
    // Anything but exactly "html" reads as "felder", a missing key included.
    return t("sig_art") == QLatin1String("html") ? QStringLiteral("html") : QStringLiteral("felder");
}

std::optional<Briefbogen> Briefkopf::bogen(int nummer) const
{
    const JsonWert &boegen = daten["bogen"];
    const JsonWert *eintrag = nullptr;
    if (boegen.isMap()) {
        // In the object form the sheet number itself is the key, as text: sheet 2 is under "2".
        eintrag = &boegen[QString::number(nummer)];
    } else if (boegen.isList()) {
        const JsonListe liste = boegen.toList();
        // Sheet numbers count from 1 and list positions from 0, so sheet 2 is liste[1]. The range
        // test comes first, as 0 or a number past the end must not reach the index.
        if (nummer >= 1 && nummer <= liste.size())
            return liste[nummer - 1].isMap() ? std::optional(Briefbogen::fromJson(liste[nummer - 1].toMap())) : std::nullopt;
        return std::nullopt;
    }
    // The pointer is still null when "bogen" is neither an object nor a list; an entry that is no
    // object counts as no sheet as well.
    if (!eintrag || !eintrag->isMap())
        return std::nullopt;
    return Briefbogen::fromJson(eintrag->toMap());
}

namespace briefkopf {

std::optional<double> randWert(const QString &text)
{
    // "52" and "52,5" pass; "52,55", ",5", "-5" and "1000" don't. An empty text fails too, so
    // callers that treat an empty field as the default must test for it first.
    static const QRegularExpression muster(QStringLiteral("^\\d{1,3}(?:[.,]\\d)?$"));
    const QString t = text.trimmed();
    if (!muster.match(t).hasMatch())
        return std::nullopt;
    return QString(t).replace(u',', u'.').toDouble();
}

qint64 _zehntel(double wert)
{
    // Many decimals such as 52.3 have no exact binary form. Rounding the product to an integer
    // gives 523 and keeps a value that equals a limit from failing by a tiny remainder.
    return std::lround(wert * 10);
}

QString randText(double wert)
{
    // QString::number writes a point in each locale, which the test for ".0" and the replacement
    // below rely on.
    QString text = QString::number(wert, 'f', 1);
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    return text.replace(u'.', u',');
}

std::optional<qint64> schriftWert(const QString &text)
{
    static const QRegularExpression prozent(QStringLiteral("\\s*%$"));
    static const QRegularExpression muster(QStringLiteral("^\\d{1,3}$"));
    QString t = text.trimmed();
    // Takes off one percent sign at the end with the blanks before it: "95 %" leaves "95", while
    // "95%%" leaves "95%" and fails the pattern. The range is not judged here, so "0" reads as 0
    // and is left to pruefeSchrift().
    t.remove(prozent);
    t = t.trimmed();
    if (!muster.match(t).hasMatch())
        return std::nullopt;
    return t.toLongLong();
}

std::optional<QString> pruefeRaender(const RaenderVorgabe &v, double links, double oben, double rechts, double unten)
{
    // What remains of the page width in tenths: 25 mm left and 20 mm right leave 2100 - 250 - 200
    // = 1650, that is 165 mm. A least width of exactly 165 still passes. The parameters run left,
    // top, right, bottom, unlike the members of RaenderVorgabe.
    const qint64 breite = seitenBreite - _zehntel(links) - _zehntel(rechts);
    if (breite < _zehntel(v.minBreite))
        return QStringLiteral("Links (") + mmText(links) + QStringLiteral(" mm) und rechts (") + mmText(rechts)
               + QStringLiteral(" mm) lassen nur ") + mmText(breite / 10.0)
               + QStringLiteral(" mm Breite für den Text. Die Tabelle der Positionen braucht mindestens ") + mmText(v.minBreite)
               + QStringLiteral(" mm, damit die Bezeichnung lesbar bleibt. Links und rechts zusammen dürfen deshalb höchstens ")
               + mmText(v.maxLinksRechts) + QStringLiteral(" mm sein.");
    // The same for the height: 50 mm at the top and 30 mm at the bottom leave 2970 - 500 - 300 =
    // 2170, that is 217 mm.
    const qint64 hoehe = seitenHoehe - _zehntel(oben) - _zehntel(unten);
    if (hoehe < _zehntel(v.minHoehe))
        return QStringLiteral("Oben (") + mmText(oben) + QStringLiteral(" mm) und unten (") + mmText(unten)
               + QStringLiteral(" mm) lassen nur ") + mmText(hoehe / 10.0)
               + QStringLiteral(" mm Höhe für den Text. Es braucht mindestens ") + mmText(v.minHoehe)
               + QStringLiteral(" mm. Oben und unten zusammen dürfen deshalb höchstens ") + mmText(v.maxObenUnten)
               + QStringLiteral(" mm sein.");
    // Reached only when width and height hold, so a page reports one broken rule at a time.
    if (_zehntel(unten) < _zehntel(v.minUnten))
        return QStringLiteral("Unten braucht es mindestens ") + mmText(v.minUnten) + QStringLiteral(" mm: dort steht die Seitenzahl.");
    return std::nullopt;
}

std::optional<QString> pruefeAnschrift(const SchriftVorgabe &v, double wert)
{
    // Both messages end with the allowed range. The limits themselves are allowed, as the
    // comparisons below are strict.
    const QString erlaubt = QStringLiteral(" Erlaubt sind ") + mmText(v.anschriftMin) + QStringLiteral(" bis ") + mmText(v.anschriftMax)
                            + QStringLiteral(" mm.");
    // The limit is rounded like the value: one of 44.96 becomes 450 tenths, so a typed 45 passes,
    // and the message would name it as 45 as well.
    if (_zehntel(wert) < _zehntel(v.anschriftMin))
        return QStringLiteral("Die Anschrift beginnt bei ") + mmText(wert)
               + QStringLiteral(" mm von oben. Sie darf nicht weiter oben beginnen als bei ") + mmText(v.anschriftMin)
               + QStringLiteral(" mm: darüber steht die Absenderzeile im Fenster des Briefumschlags.") + erlaubt;
    if (_zehntel(wert) > _zehntel(v.anschriftMax))
        return QStringLiteral("Die Anschrift beginnt bei ") + mmText(wert)
               + QStringLiteral(" mm von oben. Sie darf nicht weiter unten beginnen als bei ") + mmText(v.anschriftMax)
               + QStringLiteral(" mm: sonst ragt eine Anschrift mit sechs Zeilen aus dem Fenster des Briefumschlags.") + erlaubt;
    return std::nullopt;
}

std::optional<QString> pruefeAnschriftLinks(const AnschriftLinksVorgabe &v, double wert)
{
    const QString erlaubt = QStringLiteral(" Erlaubt sind ") + mmText(v.anschriftLinksMin) + QStringLiteral(" bis ")
                            + mmText(v.anschriftLinksMax) + QStringLiteral(" mm.");
    // Compared in tenths like the distance from the top, again with both limits allowed.
    if (_zehntel(wert) < _zehntel(v.anschriftLinksMin))
        return QStringLiteral("Die Anschrift beginnt bei ") + mmText(wert)
               + QStringLiteral(" mm vom linken Blattrand. Sie darf nicht weiter links beginnen als bei ")
               + mmText(v.anschriftLinksMin)
               + QStringLiteral(" mm: dort beginnt das Fenster des Briefumschlags, weiter links wäre sie verdeckt.") + erlaubt;
    if (_zehntel(wert) > _zehntel(v.anschriftLinksMax))
        return QStringLiteral("Die Anschrift beginnt bei ") + mmText(wert)
               + QStringLiteral(" mm vom linken Blattrand. Sie darf nicht weiter rechts beginnen als bei ")
               + mmText(v.anschriftLinksMax) + QStringLiteral(" mm: es bliebe zu wenig Breite, lange Zeilen der Anschrift brächen um.")
               + erlaubt;
    return std::nullopt;
}

std::optional<QString> pruefeSchrift(const SchriftVorgabe &v, qint64 prozent)
{
    const QString erlaubt = QStringLiteral(" Erlaubt sind ") + QString::number(v.schriftMin) + QStringLiteral(" bis ")
                            + QString::number(v.schriftMax) + QStringLiteral(" %.");
    // Whole percent on both sides, so no rounding is needed; both limits are allowed.
    if (prozent < v.schriftMin)
        return QStringLiteral("Die Tabellenschrift von ") + QString::number(prozent)
               + QStringLiteral(" % ist zu klein: die kleinste Schrift der Tabelle, der Tabellenkopf, würde so klein, dass sie "
                                "im Druck schwer lesbar ist.")
               + erlaubt;
    if (prozent > v.schriftMax)
        return QStringLiteral("Die Tabellenschrift darf nicht größer als ") + QString::number(v.schriftMax)
               + QStringLiteral(" % sein: das ist die Normalgröße, auf die die Spalten ausgelegt sind.") + erlaubt;
    return std::nullopt;
}

} // namespace briefkopf

} // namespace quorvel
