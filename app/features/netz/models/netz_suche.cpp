/*
 * Builds the query of an equipment search, reads its answer and works out the dates to search for.
 * A project's period goes through projektZeitraumFuerSuche(), which cuts it to what the other
 * firms' traffic light covers or says why no search is possible; netzSucheZeitraumFuerFormular()
 * fills in missing form dates. Both take today from Uhr and hand out ISO texts, with
 * netzSucheDatum() and netzSucheIso() converting between text and date.
 */
#include "netz_suche.h"

#include "core/async/uhr.h"
#include "core/parse.h"

#include <QRegularExpression>

namespace quorvel {

namespace {

QString sucheText(const JsonWert &wert, const QString &vorgabe = {})
{
    return parse::asText(wert).value_or(vorgabe);
}

// Unreadable entries stay as empty texts, so positions and length match the list sent.
QStringList alsTexte(const JsonWert &liste)
{
    QStringList texte;
    for (const JsonWert &eintrag : parse::asList(liste))
        texte << parse::asText(eintrag).value_or(QString());
    return texte;
}

// The horizon of the other firms' traffic light: today and the 179 days after it.
constexpr int ampelTage = 180;
// This span and the next count their first day, so the code adds one day less: 62 days from 1
// March end on 1 May.
constexpr int hoechstensTage = 62;
constexpr int formularTage = 14;

} // namespace

QList<std::pair<QString, QString>> NetzSucheAnfrage::abfrage() const
{
    // "technik" goes out even when empty, the rest only when set. The tests on umkreis and menge
    // ask for presence, so a 0 is sent.
    QList<std::pair<QString, QString>> q{{QStringLiteral("technik"), technik}};
    if (!von.isEmpty())
        q.append({QStringLiteral("von"), von});
    if (!bis.isEmpty())
        q.append({QStringLiteral("bis"), bis});
    if (umkreis)
        q.append({QStringLiteral("umkreis"), QString::number(*umkreis)});
    if (menge)
        q.append({QStringLiteral("menge"), QString::number(*menge)});
    return q;
}

NetzSucheDeckung NetzSucheDeckung::fromJson(const JsonWert &json)
{
    return {sucheText(json["farbe"], QStringLiteral("info")), sucheText(json["text"])};
}

NetzSucheTag NetzSucheTag::fromJson(const JsonWert &json)
{
    return {sucheText(json["tag"]), sucheText(json["stufe"]), parse::asInt(json["frei"])};
}

NetzSucheTreffer NetzSucheTreffer::fromJson(const JsonWert &json)
{
    NetzSucheTreffer t;
    t.kennung = sucheText(json["kennung"]);
    t.name = sucheText(json["name"]);
    t.hersteller = sucheText(json["hersteller"]);
    t.kategorie = sucheText(json["kategorie"]);
    t.kombination = parse::asBool(json["kombination"]);
    t.inhaltText = sucheText(json["inhalt_text"]);
    t.firmaId = parse::asInt(json["firma_id"]).value_or(0);
    t.firmaName = sucheText(json["firma_name"]);
    t.ort = sucheText(json["ort"]);
    t.entfernung = sucheText(json["entfernung"]);
    t.partner = parse::asBool(json["partner"]);
    t.beziehung = sucheText(json["beziehung"], t.beziehung);
    t.sichtstufe = sucheText(json["sichtstufe"], t.sichtstufe);
    t.preis = parse::asText(json["preis"]);
    for (const JsonWert &tag : parse::asList(json["tage"]))
        t.tage.append(NetzSucheTag::fromJson(parse::asMap(tag)));
    // A missing "deckung" passes through asMap as an empty object and reads as colour "info"
    // without text.
    t.deckung = NetzSucheDeckung::fromJson(parse::asMap(json["deckung"]));
    t.sichtsatz = sucheText(json["sichtsatz"]);
    return t;
}

NetzSucheAntwort NetzSucheAntwort::absage(const QString &art, const QString &fehler)
{
    NetzSucheAntwort a;
    a.art = art;
    a.fehler = fehler;
    return a;
}

NetzSucheAntwort NetzSucheAntwort::fromJson(const JsonWert &json)
{
    NetzSucheAntwort a;
    a.ok = parse::asBool(json["ok"]);
    a.art = sucheText(json["art"]);
    a.fehler = sucheText(json["fehler"]);
    for (const JsonWert &treffer : parse::asList(json["treffer"]))
        a.treffer.append(NetzSucheTreffer::fromJson(parse::asMap(treffer)));
    a.von = sucheText(json["von"]);
    a.bis = sucheText(json["bis"]);
    a.tage = alsTexte(json["tage"]);
    a.hinweise = alsTexte(json["hinweise"]);
    a.darfManage = parse::asBool(json["darf_manage"]);
    a.darfAnfragen = parse::asBool(json["darf_anfragen"]);
    return a;
}

NetzSucheVerlauf NetzSucheVerlauf::mitEingeladen(qint64 firmaId) const
{
    NetzSucheVerlauf v = *this;
    v.eingeladen.insert(firmaId);
    return v;
}

std::optional<QDate> netzSucheDatum(const QString &text)
{
    // Anchored only at the start, so "2025-03-07 10:00" reads as 7 March. The pattern checks
    // digits, not the calendar: "2025-02-30" matches and is turned away by isValid() below.
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})"));
    const QRegularExpressionMatch treffer = form.match(text);
    if (!treffer.hasMatch())
        return std::nullopt;
    const QDate tag(treffer.captured(1).toInt(), treffer.captured(2).toInt(), treffer.captured(3).toInt());
    if (!tag.isValid())
        return std::nullopt;
    return tag;
}

QString netzSucheIso(const QDate &tag)
{
    // The padding matters: netzSucheDatum() wants two digits for month and day, so 7 March 2025
    // must become "2025-03-07".
    return QStringLiteral("%1-%2-%3")
        .arg(tag.year(), 4, 10, QLatin1Char('0'))
        .arg(tag.month(), 2, 10, QLatin1Char('0'))
        .arg(tag.day(), 2, 10, QLatin1Char('0'));
}

QString netzSucheDatumKurz(const QString &iso)
{
    static const QStringList monate{
        QStringLiteral("Jan."), QStringLiteral("Feb."), QStringLiteral("März"), QStringLiteral("Apr."),
        QStringLiteral("Mai"),  QStringLiteral("Juni"), QStringLiteral("Juli"), QStringLiteral("Aug."),
        QStringLiteral("Sep."), QStringLiteral("Okt."), QStringLiteral("Nov."), QStringLiteral("Dez.")};
    const std::optional<QDate> tag = netzSucheDatum(iso);
    if (!tag)
        return iso;
    // The list starts at 0, so month 3 takes entry 2: "2025-03-07" gives "7. März". A valid date
    // keeps the index within 0 to 11.
    return QString::number(tag->day()) + QStringLiteral(". ") + monate.at(tag->month() - 1);
}

QString netzSucheWortFuerArtikel(const QString &name)
{
    static const QRegularExpression leer(QStringLiteral("\\s+"));
    // At most five words, joined by single blanks; a shorter name keeps all its words.
    return name.trimmed().split(leer, Qt::SkipEmptyParts).mid(0, 5).join(u' ');
}

NetzSucheZeitraum projektZeitraumFuerSuche(const std::optional<QString> &start, const std::optional<QString> &ende)
{
    // Read once, so that the comparisons below use the same day even around midnight.
    const QDate heute = Uhr::aktuell().heute();
    const QDate horizont = heute.addDays(ampelTage - 1);
    // Cuts off a time after the ten characters of the date. A shorter text such as "2025-3-7"
    // counts as empty, so the other end may stand in for it.
    const auto zehn = [](const std::optional<QString> &t) {
        return t && t->size() >= 10 ? t->left(10) : QString();
    };
    QString a = zehn(start);
    QString b = zehn(ende);
    const NetzSucheZeitraum ohne{.stand = QStringLiteral("ohne"),
                                 .text = QStringLiteral("Das Projekt hat keinen Reservierungszeitraum.")};
    if (a.isEmpty() && b.isEmpty())
        return ohne;
    // One known end makes a period of one day.
    if (a.isEmpty())
        a = b;
    if (b.isEmpty())
        b = a;
    std::optional<QDate> von = netzSucheDatum(a);
    std::optional<QDate> bis = netzSucheDatum(b);
    if (!von || !bis)
        return ohne;
    // The checks below rely on von being the earlier day.
    if (*bis < *von)
        std::swap(von, bis);
    if (*bis < heute)
        return {.stand = QStringLiteral("vorbei"), .text = QStringLiteral("Der Reservierungszeitraum liegt in der Vergangenheit.")};
    if (*von > horizont) {
        return {.stand = QStringLiteral("spaeter"),
                .text = QStringLiteral("Die Ampel der anderen reicht ") + QString::number(ampelTage)
                    + QStringLiteral(" Tage voraus, bis zum ") + horizont.toString(QStringLiteral("dd.MM.yyyy"))
                    + QStringLiteral(". Der Zeitraum beginnt danach.")};
    }
    bool gekappt = false;
    QDate erster = *von;
    if (erster < heute) {
        erster = heute;
        gekappt = true;
    }
    QDate letzter = *bis;
    // Counted from the first day after its move to today, so this must follow that step. With
    // today 1 March, a project from 1 February to 30 June is searched from 1 March to 1 May.
    if (letzter > erster.addDays(hoechstensTage - 1)) {
        letzter = erster.addDays(hoechstensTage - 1);
        gekappt = true;
    }
    // letzter cannot fall before erster here: erster is today or a von that passed the horizon
    // check. With today 1 January 2025, a period from 1 June to 31 July is cut to 29 June.
    if (letzter > horizont) {
        letzter = horizont;
        gekappt = true;
    }
    NetzSucheZeitraum z{.moeglich = true, .stand = QStringLiteral("ok"), .von = netzSucheIso(erster), .bis = netzSucheIso(letzter)};
    if (gekappt) {
        z.text = QStringLiteral("Gesucht wird für ") + netzSucheDatumKurz(z.von) + QStringLiteral(" bis ")
            + netzSucheDatumKurz(z.bis) + QStringLiteral(" (der Reservierungszeitraum, soweit die Ampel der anderen ihn abdeckt).");
    }
    return z;
}

std::pair<QString, QString> netzSucheZeitraumFuerFormular(const QString &von, const QString &bis)
{
    const QDate heute = Uhr::aktuell().heute();
    const QString erster = von.isEmpty() ? netzSucheIso(heute) : von;
    if (!bis.isEmpty())
        return {erster, bis};
    // An unreadable start is returned as it came, but the end is then counted from today. A start
    // of "2025-03-01" gives the end "2025-03-14", its 14th day.
    const QDate ab = netzSucheDatum(erster).value_or(heute);
    return {erster, netzSucheIso(ab.addDays(formularTage - 1))};
}

} // namespace quorvel
