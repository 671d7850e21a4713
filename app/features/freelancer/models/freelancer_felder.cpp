/*
 * Reads a freelancer's record into values that a form can edit and compare, and turns the edited
 * values into the JSON that a save sends. Texts, licence classes and vehicles go through
 * FreelancerFelder: aus() or neu() gives a starting state, geaendertGegen() the difference to an
 * earlier one and alles() the complete body. Trades and skills go from JSON to assignments and
 * then to choices keyed by id; two such maps are compared for changes, and the payload functions
 * merge the choices with the current assignments. Apart from the constant list of keys, nothing is
 * kept between calls.
 */
#include "freelancer_felder.h"

#include "core/format.h"
#include "core/parse.h"

#include <cmath>

namespace quorvel {

namespace {

// A set forgets order and repeats, so "B,BE" and "BE,B,B" become equal values and a mere
// reordering does not count as a change.
QSet<QString> alsMenge(const QStringList &codes)
{
    return QSet<QString>(codes.begin(), codes.end());
}

JsonListe inTabellenfolge(const QSet<QString> &gewaehlt, std::span<const CodeLabel> tabelle)
{
    // A QSet has no fixed order, so the table is walked and the set only asked: {CE, B} gives B,
    // CE.
    JsonListe liste;
    for (const CodeLabel &eintrag : tabelle) {
        const QString code = eintrag.code.toString();
        if (gewaehlt.contains(code))
            liste.append(code);
    }
    return liste;
}

QString felderText(const JsonWert &wert)
{
    return parse::asText(wert).value_or(QString());
}

QString satzText(const std::optional<double> &satz)
{
    return satz ? format::zahl(satz, 2) : QString();
}

template<class W>
bool wahlenGeaendert(const QMap<qint64, W> &jetzt, const QMap<qint64, W> &vorher)
{
    // The default choice, unticked, is used for an id that one map lacks. A missing id therefore
    // equals an unticked one and differs from a ticked one.
    const W ohne;
    for (auto it = jetzt.begin(); it != jetzt.end(); ++it) {
        if (!it.value().gleichWie(vorher.value(it.key(), ohne)))
            return true;
    }
    // The first loop sees only the ids of `jetzt`, so an id found only in `vorher` needs this
    // second pass. With {5: ticked} before and nothing now the result is true, with {5: unticked}
    // before it is false.
    for (auto it = vorher.begin(); it != vorher.end(); ++it) {
        if (!jetzt.contains(it.key()) && !ohne.gleichWie(it.value()))
            return true;
    }
    return false;
}

} // namespace

const std::array<QString, 13> &FreelancerFelder::schluessel()
{
    // Built on the first call and then kept, so the returned reference stays valid for the caller.
    static const std::array<QString, 13> alle{
        QStringLiteral("first_name"), QStringLiteral("last_name"), QStringLiteral("company"),
        QStringLiteral("email"),      QStringLiteral("phone"),     QStringLiteral("birthdate"),
        QStringLiteral("street"),     QStringLiteral("zip"),       QStringLiteral("city"),
        QStringLiteral("country"),    QStringLiteral("vat_id"),    QStringLiteral("licence_note"),
        QStringLiteral("notes"),
    };
    return alle;
}

FreelancerFelder FreelancerFelder::aus(const Freelancer &freelancer)
{
    QHash<QString, QString> werte;
    // Read from `roh`, because "country" has no member of its own in Freelancer. A missing key
    // gives an empty text, so all keys are present after the loop.
    for (const QString &s : schluessel())
        werte.insert(s, felderText(freelancer.roh[s]));
    // The loop has inserted this key, so the reference changes the entry in place.
    // "1990-05-17T00:00:00" keeps its first ten characters, "1990-05-17"; a shorter text stays as
    // it is.
    QString &geburt = werte[QStringLiteral("birthdate")];
    if (geburt.size() > 10)
        geburt.truncate(10);
    return FreelancerFelder(std::move(werte), alsMenge(kommaListe(freelancer.licence, fuehrerscheinKlassen)),
                            alsMenge(kommaListe(freelancer.vehicles, fahrzeugArten)));
}

FreelancerFelder FreelancerFelder::neu()
{
    QHash<QString, QString> werte;
    for (const QString &s : schluessel())
        werte.insert(s, QString());
    // Must follow the loop, whose insert() would otherwise replace the country with an empty text.
    werte.insert(QStringLiteral("country"), QStringLiteral("Deutschland"));
    return FreelancerFelder(std::move(werte), {}, {});
}

JsonObjekt FreelancerFelder::geaendertGegen(const FreelancerFelder &vorher) const
{
    JsonObjekt aenderung;
    for (const QString &s : schluessel()) {
        // Compared as exact text without trimming, so an added blank is a change. A cleared field
        // is sent as an empty text.
        if ((*this)[s] != vorher[s])
            aenderung.setze(s, (*this)[s]);
    }
    // If only the last name changed, the loop has set just that key; the first name is added here
    // although it is the same.
    if (aenderung.enthaelt("first_name") || aenderung.enthaelt("last_name")) {
        aenderung.setze(QStringLiteral("first_name"), (*this)[QStringLiteral("first_name")]);
        aenderung.setze(QStringLiteral("last_name"), (*this)[QStringLiteral("last_name")]);
    }
    // Unticking the last class also makes the sets differ, so an empty list is sent rather than
    // the key left out.
    if (!_gleich(m_klassen, vorher.m_klassen))
        aenderung.setze(QStringLiteral("licence"), klassenListe());
    if (!_gleich(m_fahrzeuge, vorher.m_fahrzeuge))
        aenderung.setze(QStringLiteral("vehicles"), fahrzeugListe());
    return aenderung;
}

bool FreelancerFelder::_gleich(const QSet<QString> &a, const QSet<QString> &b)
{
    // With equal sizes, containment in one direction is enough. Without the size check {B, BE}
    // would pass as equal to {B}.
    return a.size() == b.size() && a.contains(b);
}

JsonObjekt FreelancerFelder::alles() const
{
    JsonObjekt koerper;
    for (const QString &s : schluessel())
        koerper.setze(s, (*this)[s]);
    koerper.setze(QStringLiteral("licence"), klassenListe());
    koerper.setze(QStringLiteral("vehicles"), fahrzeugListe());
    return koerper;
}

JsonListe FreelancerFelder::klassenListe() const
{
    return inTabellenfolge(m_klassen, fuehrerscheinKlassen);
}

JsonListe FreelancerFelder::fahrzeugListe() const
{
    return inTabellenfolge(m_fahrzeuge, fahrzeugArten);
}

GewerkWahl GewerkWahl::mit(std::optional<bool> neuAktiv, std::optional<QString> neuSatz,
                           std::optional<QString> neuNotiz) const
{
    // An absent argument keeps the present value, a given one replaces it even when empty: a
    // `neuNotiz` holding "" clears the note.
    return {neuAktiv.value_or(aktiv), neuSatz.value_or(satz), neuNotiz.value_or(notiz)};
}

bool GewerkWahl::gleichWie(const GewerkWahl &andere) const
{
    if (aktiv != andere.aktiv)
        return false;
    // A rate or note left in an unticked row does not count, because gewerkeNutzlast() sends
    // nothing of that row.
    if (!aktiv)
        return true;
    const std::optional<double> a = format::deutscheZahl(satz);
    const std::optional<double> b = format::deutscheZahl(andere.satz);
    if (a.has_value() != b.has_value())
        return false;
    // After the check above either both have a value or neither has, so `a` alone guards both
    // reads. "250" and "250,00" are equal, while 250 and 250.01 are 0.01 apart and differ.
    if (a && std::abs(*a - *b) >= 0.005)
        return false;
    return notiz.trimmed() == andere.notiz.trimmed();
}

SkillWahl SkillWahl::mit(std::optional<bool> neuAktiv, std::optional<int> neuStufe, std::optional<QString> neuNotiz) const
{
    return {neuAktiv.value_or(aktiv), neuStufe.value_or(stufe), neuNotiz.value_or(notiz)};
}

bool SkillWahl::gleichWie(const SkillWahl &andere) const
{
    if (aktiv != andere.aktiv)
        return false;
    // As with the trades, skillsNutzlast() sends nothing of an unticked skill, so its level and
    // note make no difference.
    if (!aktiv)
        return true;
    return stufe == andere.stufe && notiz.trimmed() == andere.notiz.trimmed();
}

GewerkZuordnung GewerkZuordnung::fromJson(const JsonObjekt &json)
{
    GewerkZuordnung z;
    z.tradeId = parse::requireInt(json["trade_id"], QStringLiteral("trade_id"));
    z.name = felderText(json["name"]);
    z.dayRate = parse::asDouble(json["day_rate"]);
    z.note = parse::asText(json["note"]);
    z.rateBy = parse::asText(json["rate_by"]);
    z.rateAt = parse::asText(json["rate_at"]);
    return z;
}

SkillZuordnung SkillZuordnung::fromJson(const JsonObjekt &json)
{
    SkillZuordnung z;
    z.skillId = parse::requireInt(json["skill_id"], QStringLiteral("skill_id"));
    z.name = felderText(json["name"]);
    z.level = parse::asInt(json["level"]).value_or(2);
    z.note = parse::asText(json["note"]);
    return z;
}

QList<GewerkZuordnung> gewerkZuordnungen(const Freelancer &freelancer)
{
    QList<GewerkZuordnung> liste;
    // Nothing is caught here, so one entry without a usable id fails the whole list.
    for (const JsonObjekt &eintrag : freelancer.gewerke)
        liste.append(GewerkZuordnung::fromJson(eintrag));
    return liste;
}

QList<SkillZuordnung> skillZuordnungen(const Freelancer &freelancer)
{
    QList<SkillZuordnung> liste;
    for (const JsonObjekt &eintrag : freelancer.skills)
        liste.append(SkillZuordnung::fromJson(eintrag));
    return liste;
}

GewerkWahlen gewerkWahlAus(const QList<GewerkZuordnung> &zuordnungen)
{
    GewerkWahlen wahlen;
    // The map holds one choice per id: a second assignment to the same trade would replace the
    // first.
    for (const GewerkZuordnung &z : zuordnungen)
        wahlen.insert(z.tradeId, {true, satzText(z.dayRate), z.note.value_or(QString())});
    return wahlen;
}

SkillWahlen skillWahlAus(const QList<SkillZuordnung> &zuordnungen)
{
    SkillWahlen wahlen;
    for (const SkillZuordnung &z : zuordnungen)
        wahlen.insert(z.skillId, {true, int(z.level), z.note.value_or(QString())});
    return wahlen;
}

bool gewerkeGeaendert(const GewerkWahlen &jetzt, const GewerkWahlen &vorher)
{
    return wahlenGeaendert(jetzt, vorher);
}

bool skillsGeaendert(const SkillWahlen &jetzt, const SkillWahlen &vorher)
{
    return wahlenGeaendert(jetzt, vorher);
}

JsonListe gewerkeNutzlast(const QList<GewerkZuordnung> &zuordnungen, const QList<qint64> &ids,
                          const GewerkWahlen &wahlen)
{
    JsonListe liste;
    for (const qint64 id : ids) {
        const auto wahl = wahlen.find(id);
        // The list sent is the complete one, so leaving an id out removes the trade. The loop
        // below does not bring it back, since `ids` contains it.
        if (wahl == wahlen.end() || !wahl->aktiv)
            continue;
        liste.append(JsonWert::objekt({{QStringLiteral("trade_id"), QString::number(id)},
                                       {QStringLiteral("satz"), wahl->satz.trimmed()},
                                       {QStringLiteral("note"), wahl->notiz}}));
    }
    // With ids {1, 2}, 1 ticked, 2 unticked and current assignments to 2 and 9, the result holds 1
    // from the form, then 9 from the record.
    for (const GewerkZuordnung &z : zuordnungen) {
        if (ids.contains(z.tradeId))
            continue;
        liste.append(JsonWert::objekt({{QStringLiteral("trade_id"), QString::number(z.tradeId)},
                                       {QStringLiteral("satz"), satzText(z.dayRate)},
                                       {QStringLiteral("note"), z.note.value_or(QString())}}));
    }
    return liste;
}

JsonListe skillsNutzlast(const QList<SkillZuordnung> &zuordnungen, const QList<qint64> &ids,
                         const SkillWahlen &wahlen)
{
    JsonListe liste;
    for (const qint64 id : ids) {
        const auto wahl = wahlen.find(id);
        if (wahl == wahlen.end() || !wahl->aktiv)
            continue;
        liste.append(JsonWert::objekt({{QStringLiteral("skill_id"), QString::number(id)},
                                       {QStringLiteral("level"), QString::number(wahl->stufe)},
                                       {QStringLiteral("note"), wahl->notiz}}));
    }
    // Level and note come from the stored assignment here; a choice that `wahlen` may hold for
    // such an id is not read.
    for (const SkillZuordnung &z : zuordnungen) {
        if (ids.contains(z.skillId))
            continue;
        liste.append(JsonWert::objekt({{QStringLiteral("skill_id"), QString::number(z.skillId)},
                                       {QStringLiteral("level"), QString::number(z.level)},
                                       {QStringLiteral("note"), z.note.value_or(QString())}}));
    }
    return liste;
}

QStringList kommaListe(const std::optional<QString> &text, std::span<const CodeLabel> tabelle)
{
    QStringList codes;
    if (!text)
        return codes;
    // " CE,,B,x" gives CE and B for the licence table: blanks are trimmed, the empty piece and the
    // unknown code fall away. Case counts, so "ce" is not found, and a repeated code stays
    // repeated.
    for (const QString &stueck : text->split(QLatin1Char(','))) {
        const QString code = stueck.trimmed();
        if (code.isEmpty())
            continue;
        for (const CodeLabel &eintrag : tabelle) {
            if (eintrag.code == code) {
                codes.append(code);
                break;
            }
        }
    }
    return codes;
}

QString fahrzeugText(const std::optional<QString> &text)
{
    QStringList labels;
    // The order is that of the text, not of the table: "lkw,pkw" reads "LKW, PKW". Only known
    // codes come back from kommaListe(), so each one finds its label.
    for (const QString &code : kommaListe(text, fahrzeugArten)) {
        for (const CodeLabel &eintrag : fahrzeugArten) {
            if (eintrag.code == code)
                labels.append(eintrag.label.toString());
        }
    }
    return labels.join(QStringLiteral(", "));
}

QString fuehrerscheinText(const std::optional<QString> &text)
{
    return kommaListe(text, fuehrerscheinKlassen).join(QStringLiteral(", "));
}

} // namespace quorvel
