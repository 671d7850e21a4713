// The search of partners' equipment in the demo: the probe (a search without words is refused
// as input), and for "FX30" five hits of three firms over the asked days: a partner that shows
// quantities and its price, one that shows only the light, a firm that invited us, and a set;
// for "Subwoofer" (the short line of the roadshow's positions) a partner's and a stranger's.
// Other words find nothing. QUORVEL_DEMO_NETZ_SUCHE=bremse refuses every search as too many.
#include "demo_zeit.h"
#include "demorouten.h"

#include "core/parse.h"

#include <QDate>

namespace quorvel::test::netz_suche_demo {

namespace {

FakeServer::Antwort suchAntwort(const JsonWert &wert, int status = 200)
{
    return FakeServer::Antwort::json(wert.alsJson(), status);
}

// The light of firm `firma` on day `i` of the period: the partner in Kiel has its equipment free
// on every day, the others have days taken, reserved and without word.
JsonWert tagVon(const QDate &tag, int firma, int i, bool mitMenge)
{
    static const char *stufen[] = {"gruen", "gruen", "gelb", "rot", "gruen", ""};
    const char *stufe = firma == 301 ? "gruen" : stufen[(i + firma) % 6];
    JsonObjekt t = JsonWert::objekt({{"tag", tag.toString(Qt::ISODate)}, {"stufe", stufe}}).toMap();
    if (mitMenge && QByteArray(stufe) != "rot" && QByteArray(stufe) != "")
        t.setze(QStringLiteral("frei"), qint64(3 - (i % 3)));
    return t;
}

// The coverage badge says what the days' lights say: free on every day only when every day is
// green; else how many days are taken, then how many are reserved or without word.
JsonWert deckungVon(const JsonListe &lichter)
{
    int belegt = 0;
    int knapp = 0;
    for (const JsonWert &tag : lichter) {
        const QString stufe = tag["stufe"].toText();
        belegt += stufe == u"rot";
        knapp += stufe != u"rot" && stufe != u"gruen";
    }
    const auto tage = [](int n) { return n == 1 ? QStringLiteral("an 1 Tag") : QStringLiteral("an %1 Tagen").arg(n); };
    if (belegt > 0)
        return JsonWert::objekt({{"farbe", "err"}, {"text", tage(belegt) + QStringLiteral(" belegt")}});
    if (knapp > 0)
        return JsonWert::objekt({{"farbe", "warn"}, {"text", tage(knapp) + QStringLiteral(" unsicher")}});
    return JsonWert::objekt({{"farbe", "ok"}, {"text", "an allen Tagen frei"}});
}

JsonWert trefferVon(const char *kennung, const char *name, int firma, const char *firmaName, const char *ort,
                    const char *beziehung, const char *stufe, const QList<QDate> &tage, const char *preis = nullptr,
                    bool kombination = false, const char *hersteller = "Sony", const char *kategorie = "Kamera")
{
    JsonListe lichter;
    for (int i = 0; i < tage.size(); ++i)
        lichter.append(tagVon(tage.at(i), firma, i, QByteArray(stufe) != "ampel"));
    JsonObjekt t = JsonWert::objekt({{"kennung", kennung},
                                     {"name", name},
                                     {"hersteller", hersteller},
                                     {"kategorie", kategorie},
                                     {"kombination", kombination},
                                     {"firma_id", firma},
                                     {"firma_name", firmaName},
                                     {"ort", ort},
                                     {"entfernung", QStringLiteral("%1 km").arg(40 + firma)},
                                     {"partner", QByteArray(beziehung) == "verbunden"},
                                     {"beziehung", beziehung},
                                     {"sichtstufe", stufe},
                                     {"tage", lichter},
                                     {"deckung", deckungVon(lichter)},
                                     {"sichtsatz", QByteArray(stufe) == "ampel" ? "Zeigt euch nur die Ampel." : "Zeigt euch Menge und Preis."}})
                       .toMap();
    if (kombination)
        t.setze(QStringLiteral("inhalt_text"), "Body, Objektiv, zwei Akkus, Tasche");
    if (preis)
        t.setze(QStringLiteral("preis"), preis);
    return t;
}

FakeServer::Antwort suche(const FakeServer::Anfrage &anfrage)
{
    const QString technik = anfrage.query.queryItemValue(QStringLiteral("technik")).trimmed();
    if (technik.isEmpty())
        return suchAntwort(JsonWert::objekt({{"ok", false}, {"art", "eingabe"}, {"fehler", "Bitte ein Suchwort eingeben."}}), 422);
    if (qgetenv("QUORVEL_DEMO_NETZ_SUCHE") == "bremse") {
        return suchAntwort(JsonWert::objekt({{"ok", false}, {"art", "bremse"},
                                             {"fehler", "Zu viele Suchen in kurzer Zeit. Bitte in einer Minute noch einmal."}}),
                           422);
    }
    const QDate heute = demoHeute();
    QDate von = QDate::fromString(anfrage.query.queryItemValue(QStringLiteral("von")), Qt::ISODate);
    QDate bis = QDate::fromString(anfrage.query.queryItemValue(QStringLiteral("bis")), Qt::ISODate);
    if (!von.isValid())
        von = heute;
    if (!bis.isValid() || bis < von)
        bis = von.addDays(13);
    QList<QDate> tage;
    JsonListe tagTexte;
    for (QDate d = von; d <= bis && tage.size() < 62; d = d.addDays(1)) {
        tage.append(d);
        tagTexte.append(d.toString(Qt::ISODate));
    }
    JsonListe treffer;
    if (technik.contains(QStringLiteral("FX30"), Qt::CaseInsensitive)) {
        treffer.append(trefferVon("n-301-11", "Sony FX30 Body", 301, "Bühnenbau Nord GmbH", "Kiel", "verbunden", "preis", tage, "45,00 €"));
        treffer.append(trefferVon("n-301-12", "Sony FX30 Set mit Objektiv", 301, "Bühnenbau Nord GmbH", "Kiel", "verbunden", "preis", tage,
                                  "70,00 €", true));
        treffer.append(trefferVon("n-302-40", "Sony FX30", 302, "Licht & Ton Meier", "Kassel", "verbunden", "ampel", tage));
        treffer.append(trefferVon("n-305-3", "Sony FX30 Body", 305, "Tonwerk Bremen", "Bremen", "einladung_an_uns", "ampel", tage));
        treffer.append(trefferVon("n-305-4", "Sony FX30 Cine-Kit", 305, "Tonwerk Bremen", "Bremen", "einladung_an_uns", "ampel", tage));
    }
    if (technik.contains(QStringLiteral("Subwoofer"), Qt::CaseInsensitive)) {
        treffer.append(trefferVon("n-301-40", "Subwoofer 2×18\" d&b B22", 301, "Bühnenbau Nord GmbH", "Kiel", "verbunden", "preis",
                                  tage, "38,00 €", false, "d&b audiotechnik", "Beschallung"));
        treffer.append(trefferVon("n-306-2", "Subwoofer 2×18\" L-Acoustics KS28", 306, "Klangraum Halle", "Halle (Saale)",
                                  "keine", "ampel", tage, nullptr, false, "L-Acoustics", "Beschallung"));
    }
    return suchAntwort(JsonWert::objekt({{"ok", true},
                                         {"treffer", treffer},
                                         {"von", von.toString(Qt::ISODate)},
                                         {"bis", tage.last().toString(Qt::ISODate)},
                                         {"tage", tagTexte},
                                         {"hinweise", JsonWert::liste({"Gesucht wird bei Partnern und bei Unternehmen, die alles für alle freigeben."})},
                                         {"darf_manage", true},
                                         {"darf_anfragen", true}}));
}

void demoNetzSucheRouten(FakeServer &server)
{
    server.route("GET", "/api/v1/netz/suche", [](const FakeServer::Anfrage &anfrage) { return suche(anfrage); });
}

} // namespace

QUORVEL_DEMO_ROUTEN(demoNetzSucheRouten)

} // namespace quorvel::test::netz_suche_demo
