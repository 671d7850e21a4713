/*
 * Checks the venue card and the helpers behind it: how an address is put together from the
 * project's raw fields, how a route link is made from it, and what the card shows with and without
 * an address. The helpers are called directly with small JSON objects. The card is shown in a test
 * environment whose link opener records the request and can be told to fail. A last test covers
 * the file name of the sheet for an empty project.
 */
#include "core/einstellungen.h"
#include "core/ui/knopf.h"
#include "dispotest.h"
#include "features/dispo/presentation/unterlagen_inhalt.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QLabel>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Sets just the id and the raw map; typed fields such as name and number keep their defaults, so
// the card's texts have to come from the raw map.
Projekt projekt(const char *json)
{
    Projekt p;
    p.id = 7;
    p.roh = hochkommaJson(json).toMap();
    return p;
}

struct EinsatzortUmgebung : DispoUmgebung
{
    bool oeffne(const char *json)
    {
        if (!meldeAn())
            return false;
        karte = zeige<EinsatzortKarte>([] { return new EinsatzortKarte; }, {700, 400});
        karte->zeige(projekt(json));
        // Lets the event loop turn once the project is set, so that the card's contents are in
        // place before a test reads them.
        ruhe();
        return karte != nullptr;
    }
    EinsatzortKarte *karte = nullptr;
};

} // namespace

class EinsatzortTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Street, postcode and city take precedence over the name of the place: with 'Halle' and '
    // 34127 ' the result is "34127". The name is used when those parts are missing. Values are
    // trimmed, postcode and city are joined by a space, and the street is set off by a comma.
    void adresse_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("adresse");
        QTest::newRow("nur Ort") << QByteArray("{'location':' Kongresshalle '}") << "Kongresshalle";
        QTest::newRow("PLZ ohne Stadt") << QByteArray("{'location':'Halle','location_zip':' 34127 '}") << "34127";
        QTest::newRow("nur Straße") << QByteArray("{'location_address':'Holländische Str. 1'}") << "Holländische Str. 1";
        QTest::newRow("alles") << QByteArray("{'location_address':'Holländische Str. 1','location_zip':'34127',"
                                             "'location_city':'Kassel'}")
                               << "Holländische Str. 1, 34127 Kassel";
        QTest::newRow("nichts") << QByteArray("{}") << "";
    }
    void adresse()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, adresse);
        QCOMPARE(einsatzAdresse(hochkommaJson(json.constData()).toMap()), adresse);
    }

    void route()
    {
        const JsonObjekt p = hochkommaJson("{'location_address':'Holländische Str. 1','location_zip':'34127',"
                                           "'location_city':'Kassel'}")
                                 .toMap();
        // The address is percent-encoded as UTF-8: "ä" becomes %C3%A4, a space %20 and the comma
        // %2C. With value_or a missing link shows up as a failed comparison.
        QCOMPARE(routeUrl(p).value_or(QString()), QString(einstellungen::kartenDienst)
                                  + QStringLiteral("/maps/dir/?api=1&destination=Holl%C3%A4ndische%20Str.%201%2C%2034127%20Kassel"));
        QVERIFY(!routeUrl({}));
    }

    void karteMitRoute()
    {
        EinsatzortUmgebung u;
        // Makes the opener report failure, which leads to the notice checked below. The address is
        // recorded all the same.
        u.oeffner.antwort = false;
        QVERIFY(u.oeffne("{'location':'Kongresshalle','location_info':'<b>Tor 3</b>'}"));
        const QStringList texte = texteIn(u.karte);
        QVERIFY(texte.contains(QStringLiteral("Kongresshalle")));
        // The tags have to appear literally. A QLabel left on its default format would detect them
        // and render bold text, hence the check of the format on every label.
        QVERIFY(texte.contains(QStringLiteral("<b>Tor 3</b>")));
        for (QLabel *l : u.karte->findChildren<QLabel *>())
            QCOMPARE(l->textFormat(), Qt::PlainText);
        speichereBild(u.karte, QStringLiteral("einsatzort-dispo"));
        klicke(finde(QStringLiteral("einsatzort-route"), u.karte));
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Die Karte liess sich nicht öffnen."); }));
        QCOMPARE(u.oeffner.geoeffnet.size(), 1);
        // No street, postcode or city is given, so the name of the place becomes the destination.
        QVERIFY(u.oeffner.geoeffnet.first().toString(QUrl::FullyEncoded).endsWith(QLatin1String("destination=Kongresshalle")));
    }

    // Without an address the card shows placeholders and a hint where to enter one, and there is
    // no route button.
    void ohneAnschrift()
    {
        EinsatzortUmgebung u;
        QVERIFY(u.oeffne("{}"));
        const QStringList texte = texteIn(u.karte);
        QVERIFY(texte.contains(QStringLiteral("nicht hinterlegt")));
        QVERIFY(texte.contains(QStringLiteral("–")));
        QVERIFY(texte.contains(QStringLiteral("Tragt unter Projektdaten eine Anschrift ein, dann bekommt die Crew hier und im "
                                              "Portal einen Routenknopf.")));
        QVERIFY(!finde(QStringLiteral("einsatzort-route"), u.karte));
    }

    void blattOhneNummerUndName()
    {
        // Number and name are both empty, but the separators stay: "Dispo-" + "" + "-" + "" +
        // ".pdf".
        QCOMPARE(UnterlagenInhalt::blattName(Projekt{}), "Dispo--.pdf");
    }
};

QUORVEL_TEST(EinsatzortTest)
#include "test_einsatzort.moc"
