// The writes of the demo projects' positions: saves with conflicts, moves, inserts, removal,
// the rental scale and the previews.
#include "demo_positionen.h"

#include "demo_pdf.h"

#include "core/format.h"
#include "core/parse.h"

#include <QHash>

#include <algorithm>

namespace quorvel::test {

FakeServer::Antwort DemoPositionen::speichere(const JsonObjekt &projekt, const JsonWert &koerper)
{
    if (demoGesperrt(projekt))
        return FakeServer::Antwort::fehler(423, QStringLiteral("positionen_gesperrt"));
    QList<JsonObjekt> &liste = zeilen(projekt);
    // Every number is checked before anything is stored.
    QStringList probleme;
    const char *const zahlen[][2] = {{"charge_days", "Tage"}, {"factor", "Faktor"}, {"unit_price", "Einzelpreis"},
                                     {"discount_percent", "Rabatt"}};
    for (const auto &[id, zeile] : koerper["positionen"].toMap()) {
        for (const auto &[schluessel, name] : zahlen) {
            const JsonWert &wert = zeile[schluessel];
            if (wert.isNull() || (wert.isText() && wert.toText().trimmed().isEmpty()))
                continue;
            if (!demoZahl(wert))
                probleme.append(QStringLiteral("%1 «%2» ist keine Zahl.").arg(QString::fromUtf8(name), wert.toText()));
        }
    }
    if (!probleme.isEmpty())
        return FakeServer::Antwort::fehler(422, QStringLiteral("validation"), probleme);

    qint64 gespeichert = 0;
    JsonListe konflikte;
    for (const auto &[text, neu] : koerper["positionen"].toMap()) {
        const qint64 id = text.toLongLong();
        auto it = std::find_if(liste.begin(), liste.end(), [id](const JsonObjekt &z) { return parse::asInt(z["id"]) == id; });
        if (it == liste.end()) {
            konflikte.append(JsonWert::objekt({{"id", id}, {"name", neu["name"]}, {"grund", "geloescht"}}));
            continue;
        }
        if (neu.enthaelt("_stand") && neu["_stand"].toText() != (*it)["stand"].toText()) {
            konflikte.append(JsonWert::objekt({{"id", id}, {"name", (*it)["name"]}, {"grund", "geaendert"}}));
            continue;
        }
        JsonObjekt &z = *it;
        for (const char *schluessel : {"name", "description", "unit"}) {
            if (neu.enthaelt(schluessel))
                z.setze(QString::fromLatin1(schluessel), neu[schluessel].toText());
        }
        if (neu.enthaelt("quantity"))
            z.setze(QStringLiteral("quantity"), neu["quantity"]);
        for (const auto &[schluessel, name] : zahlen) {
            Q_UNUSED(name);
            if (!neu.enthaelt(schluessel))
                continue;
            const std::optional<double> wert = demoZahl(neu[schluessel]);
            z.setze(QString::fromLatin1(schluessel), wert ? JsonWert(*wert) : JsonWert());
        }
        if (neu.enthaelt("is_option"))
            z.setze(QStringLiteral("is_option"), parse::asBool(neu["is_option"]));
        z.setze(QStringLiteral("stand"), neuerStand());
        ++gespeichert;
    }
    return demoJsonAntwort(JsonWert::objekt({{"gespeichert", gespeichert}, {"konflikte", konflikte}}));
}

FakeServer::Antwort DemoPositionen::schiebe(const JsonObjekt &projekt, qint64 positionId, const QString &richtung)
{
    if (demoGesperrt(projekt))
        return FakeServer::Antwort::fehler(423, QStringLiteral("positionen_gesperrt"));
    QList<JsonObjekt> &liste = zeilen(projekt);
    const auto it = std::find_if(liste.cbegin(), liste.cend(),
                                 [positionId](const JsonObjekt &z) { return parse::asInt(z["id"]) == positionId; });
    if (it == liste.cend())
        return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
    const int index = int(it - liste.cbegin());
    const bool hoch = richtung == u"hoch";
    // The ranges among which the line moves: the units, or the parts of its kit.
    QList<std::pair<int, int>> bereiche = demoEinheiten(liste);
    if (demoIstTeil(liste[index])) {
        for (const auto &[anfang, ende] : demoEinheiten(liste)) {
            if (index > anfang && index < ende) {
                bereiche.clear();
                for (int t = anfang + 1; t < ende; ++t)
                    bereiche.append({t, t + 1});
                break;
            }
        }
    }
    const auto eigener = std::find_if(bereiche.cbegin(), bereiche.cend(), [index](const auto &b) { return b.first == index; });
    const int e = int(eigener - bereiche.cbegin());
    const int nachbar = hoch ? e - 1 : e + 1;
    if (eigener == bereiche.cend() || nachbar < 0 || nachbar >= bereiche.size())
        return FakeServer::Antwort::fehler(422, QStringLiteral("am_rand"));
    const auto [oben, unten] = hoch ? std::pair(bereiche[nachbar], bereiche[e]) : std::pair(bereiche[e], bereiche[nachbar]);
    const QList<JsonObjekt> neu = liste.mid(unten.first, unten.second - unten.first) + liste.mid(oben.first, oben.second - oben.first);
    for (int i = 0; i < neu.size(); ++i)
        liste[oben.first + i] = neu[i];
    return demoJsonAntwort(JsonWert::objekt({{"ok", true}}));
}

FakeServer::Antwort DemoPositionen::aendereFremd(const JsonObjekt &projekt, qint64 positionId)
{
    QList<JsonObjekt> &liste = zeilen(projekt);
    for (JsonObjekt &z : liste) {
        if (parse::asInt(z["id"]) != positionId)
            continue;
        z.setze(QStringLiteral("quantity"), parse::asInt(z["quantity"]).value_or(0) + 1);
        z.setze(QStringLiteral("stand"), neuerStand());
        return demoJsonAntwort(JsonWert::objekt({{"ok", true}}));
    }
    return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
}

int DemoPositionen::indexVon(const QList<JsonObjekt> &liste, qint64 positionId)
{
    for (int i = 0; i < liste.size(); ++i) {
        if (parse::asInt(liste[i]["id"]) == positionId)
            return i;
    }
    return -1;
}

FakeServer::Antwort DemoPositionen::fuegeEin(const JsonObjekt &projekt, const JsonWert &koerper)
{
    if (demoGesperrt(projekt))
        return FakeServer::Antwort::fehler(423, QStringLiteral("positionen_gesperrt"));
    QList<JsonObjekt> &liste = zeilen(projekt);
    const QString art = koerper["line_type"].toText();
    if (art != u"group" && art != u"text")
        return FakeServer::Antwort::fehler(422, QStringLiteral("validation"), {QStringLiteral("Unbekannte Zeilenart.")});
    JsonObjekt z{{"id", m_naechsteId++}, {"line_type", art}, {"name", koerper["name"].toText()}, {"stand", neuerStand()}};

    // Under the line "nach_id" and the parts of its kit; at the end without it or when it is gone.
    qsizetype ziel = liste.size();
    JsonWert antwort = JsonWert::objekt();
    if (const std::optional<qint64> nach = parse::asInt(koerper["nach_id"])) {
        const int stelle = indexVon(liste, *nach);
        if (stelle < 0) {
            antwort.setze(QStringLiteral("platz"), QStringLiteral("ende_unbekannt"));
        } else {
            for (const auto &[anfang, ende] : demoEinheiten(liste)) {
                if (stelle >= anfang && stelle < ende)
                    ziel = ende;
            }
        }
    }
    liste.insert(ziel, z);
    antwort.setze(QStringLiteral("position"), z);
    return demoJsonAntwort(antwort);
}

FakeServer::Antwort DemoPositionen::entferne(const JsonObjekt &projekt, qint64 positionId)
{
    if (demoGesperrt(projekt))
        return FakeServer::Antwort::fehler(423, QStringLiteral("positionen_gesperrt"));
    QList<JsonObjekt> &liste = zeilen(projekt);
    const int stelle = indexVon(liste, positionId);
    if (stelle < 0)
        return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
    liste.removeAt(stelle);
    for (JsonObjekt &z : liste) {
        if (parse::asInt(z["parent_id"]) == positionId) {
            z.setze(QStringLiteral("parent_id"), JsonWert());
            z.setze(QStringLiteral("stand"), neuerStand());
        }
    }
    return FakeServer::Antwort::leer();
}

FakeServer::Antwort DemoPositionen::setzeFaktoren(const JsonObjekt &projekt)
{
    if (demoGesperrt(projekt))
        return FakeServer::Antwort::fehler(423, QStringLiteral("positionen_gesperrt"));
    const qint64 tage = demoTage(projekt);
    const double faktor = demoRund(demoStaffel(tage) * 1000) / 1000;
    qint64 geaendert = 0;
    for (JsonObjekt &z : zeilen(projekt)) {
        const QString art = z["line_type"].toText();
        const bool gemietet = (art == u"item" || art == u"set") && !demoIstTeil(z) && z["kind"].toText() != u"service"
            && z["price_mode"].isNull();
        if (!gemietet)
            continue;
        z.setze(QStringLiteral("charge_days"), tage);
        z.setze(QStringLiteral("factor"), faktor);
        z.setze(QStringLiteral("stand"), neuerStand());
        ++geaendert;
    }
    return demoJsonAntwort(JsonWert::objekt({{"geaendert", geaendert},
                                             {"tage", format::zahl(double(tage), 1)},
                                             {"faktor", format::zahl(faktor, 3)}}));
}

FakeServer::Antwort DemoPositionen::vorschau(const JsonObjekt &projekt, const QString &art)
{
    static const QHash<QString, QString> titel{{QStringLiteral("angebot"), QStringLiteral("Angebot")},
                                               {QStringLiteral("packliste"), QStringLiteral("Packliste")},
                                               {QStringLiteral("rechnung"), QStringLiteral("Rechnung")}};
    if (!titel.contains(art))
        return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
    QStringList zeilenTexte{projekt["number"].toText() + QStringLiteral(" · ") + projekt["name"].toText(),
                            QStringLiteral("Vorschau – noch ohne Nummer"), QString()};
    for (const JsonObjekt &z : zeilen(projekt)) {
        const QString name = z["name"].toText();
        const QString linie = z["line_type"].toText();
        if (linie == u"group")
            zeilenTexte.append(name.toUpper());
        else if (linie == u"text")
            zeilenTexte.append(name);
        else
            zeilenTexte.append(QStringLiteral("%1 × %2").arg(format::mengeAlsText(parse::asDouble(z["quantity"]).value_or(0)), name));
        if (zeilenTexte.size() >= 38)
            break;
    }
    return FakeServer::Antwort::daten(demoPdf(titel.value(art) + QStringLiteral(" – Vorschau"), zeilenTexte),
                                      "application/pdf");
}

} // namespace quorvel::test
