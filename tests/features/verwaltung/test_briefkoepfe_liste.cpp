/*
 * Drives the letterhead list page against a fake server and checks what the user sees: columns,
 * row texts, logo, sample document, sheet preview and error state. A test first sets the answers
 * of the server, then shows the list and waits for widgets by object name, because loading runs
 * asynchronously. Clicks are judged by the navigation target, the requests counted or the files
 * handed to the opener. An answer can be replaced while the page is open, and the page notices it
 * only at its next request.
 */
#include "briefkopftest.h"

#include "core/ui/asyncview.h"
#include "core/ui/knopf.h"
#include "core/ui/tabelle.h"
#include "core/ui/tabellenzeile.h"
#include "features/verwaltung/presentation/briefkopf_bilder.h"
#include "features/verwaltung/presentation/briefkopf_providers.h"
#include "features/verwaltung/presentation/briefkopf_teile.h"
#include "support/testmain.h"

#include <QBuffer>
#include <QImage>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// A plain letterhead without letter paper, logo or other feature keys.
JsonObjekt schlicht(qint64 id, const char *name)
{
    // The name arrives as UTF-8 bytes, so umlauts such as in "Süd" survive the conversion. The
    // other values are the same for every id, which lets tests compare row texts literally.
    return JsonWert::objekt({{QStringLiteral("id"), id},
                             {QStringLiteral("name"), QString::fromUtf8(name)},
                             {QStringLiteral("owner_name"), QStringLiteral("Nordlicht GmbH")},
                             {QStringLiteral("street"), QStringLiteral("Am Kai 1")},
                             {QStringLiteral("zip"), QStringLiteral("20457")},
                             {QStringLiteral("city"), QStringLiteral("Hamburg")},
                             {QStringLiteral("tax_number"), QStringLiteral("47/1")},
                             {QStringLiteral("vat_id"), QStringLiteral("DE1")},
                             {QStringLiteral("iban"), QStringLiteral("DE12")}})
        .toMap();
}

// Encodes a real PNG in memory, so that the widgets under test have something they can decode and
// report as a loaded image.
QByteArray png(QSize groesse)
{
    // A new QImage of this format has undefined pixels, hence the fill before it is saved.
    QImage bild(groesse, QImage::Format_RGB32);
    bild.fill(Qt::blue);
    QByteArray bytes;
    QBuffer puffer(&bytes);
    // QImage writes into the device it is given; the buffer has to be open for writing first, and
    // it fills the byte array behind it.
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "PNG");
    return bytes;
}

// One entry of the "bogen" object. With the defaults it has no preview, so even a finished sheet
// built this way leads to the cell without preview.
JsonObjekt bogen(const char *status, bool vorschau = false, int minuten = 0)
{
    return JsonWert::objekt({{QStringLiteral("status"), QString::fromUtf8(status)},
                             {QStringLiteral("name"), QStringLiteral("Bogen.pdf")},
                             {QStringLiteral("minuten"), minuten},
                             {QStringLiteral("vorschau"), vorschau}})
        .toMap();
}

} // namespace

// Tests share no state: each builds its own environment with server, clock, opener and window, so
// they can run alone or in any order.
class BriefkopfListeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The column for letter paper appears between name and sender as soon as one of three
    // letterheads knows the key; the other titles keep their order.
    void spaltenNachBriefpapier_data()
    {
        QTest::addColumn<bool>("einerMitBogen");
        QTest::addColumn<QStringList>("titel");
        QTest::newRow("keiner kennt Bogen") << false << QStringList{"", "Bezeichnung", "Absender", "Steuer", "Bank", ""};
        QTest::newRow("einer von drei") << true
                                        << QStringList{"", "Bezeichnung", "Briefpapier", "Absender", "Steuer", "Bank", ""};
    }
    void spaltenNachBriefpapier()
    {
        QFETCH(bool, einerMitBogen);
        QFETCH(QStringList, titel);
        BriefkopfUmgebung u;
        JsonObjekt zwei = schlicht(2, "Süd");
        // An empty object is enough: the presence of the key decides about the column, not an
        // uploaded sheet.
        if (einerMitBogen)
            zwei = abgewandelt(zwei, {{QStringLiteral("bogen"), JsonObjekt{}}});
        u.liste({schlicht(1, "Nord"), zwei, schlicht(3, "Messe")});
        QVERIFY(u.zeigeListe());
        // Waiting for the last row makes sure the table is built before its header and cells are
        // counted.
        QVERIFY(u.warteAuf(QStringLiteral("briefkopf-zeile-3")));
        QStringList gezeigt;
        for (const Spalte &s : u.fenster->findChild<TabellenKopf *>()->spalten())
            gezeigt << s.titel;
        QCOMPARE(gezeigt, titel);
        // Every row has the cell, also those of letterheads without letter paper.
        QCOMPARE(u.fenster->findChildren<BogenZelle *>().size(), einerMitBogen ? 3 : 0);
    }

    void zeilen()
    {
        BriefkopfUmgebung u;
        // The blanks around the name must not reach the screen: the row is expected to show
        // "Nordlicht".
        const JsonObjekt standard = abgewandelt(schlicht(1, "  Nordlicht  "), {{QStringLiteral("is_default"), true},
                                                                               {QStringLiteral("brand_name"), QStringLiteral("NORDLICHT")},
                                                                               {QStringLiteral("hat_logo"), true}});
        // A VAT id of three blanks counts as missing and gives "keine USt-IdNr."; the empty IBAN
        // becomes a dash, while the empty tax number leaves no line at all.
        const JsonObjekt ohneUst = abgewandelt(schlicht(2, "Süd"), {{QStringLiteral("vat_id"), QStringLiteral("   ")},
                                                                    {QStringLiteral("iban"), QString()},
                                                                    {QStringLiteral("tax_number"), QString()}});
        // A malformed entry: a logo but no id.
        const JsonObjekt ohneId = abgewandelt(schlicht(0, "Ohne Id"), {{QStringLiteral("hat_logo"), true}}, {"id"});
        u.liste({standard, ohneUst, ohneId});
        u.server.route("GET", "/api/v1/briefkoepfe/1/logo", Antwort::daten(png({120, 40}), "image/png"));
        QVERIFY(u.zeigeListe());
        auto *erste = u.warteAuf<TabellenZeile>(QStringLiteral("briefkopf-zeile-1"));
        QVERIFY(erste);
        // The texts are compared in display order, so a moved, added or dropped label fails here
        // too.
        QCOMPARE(gezeigteTexte(erste), QStringList({"Nordlicht", "Standard", "NORDLICHT", "Nordlicht GmbH", "Am Kai 1, 20457 Hamburg",
                                                    "St.-Nr. 47/1", "USt-IdNr. DE1", "DE12", "Muster", "Bearbeiten"}));
        auto *logo = finde<LogoBild>(QStringLiteral("logo-bild"), erste);
        QVERIFY(logo);
        // The logo comes with a request of its own, after the row is already there, so its image
        // has to be waited for.
        QVERIFY(warteBis([logo] { return logo->hatBild(); }));
        QCOMPARE(gezeigteTexte(u.warteAuf(QStringLiteral("briefkopf-zeile-2"))),
                 QStringList({"Text", "Süd", "Nordlicht GmbH", "Am Kai 1, 20457 Hamburg", "keine USt-IdNr.", "–", "Muster", "Bearbeiten"}));
        // Without an id the row takes its object name from the letterhead name. It shows neither
        // logo nor sample button, even though the entry claims a logo.
        QWidget *dritte = u.warteAuf(QStringLiteral("briefkopf-zeile-ohne-Ohne Id"));
        QVERIFY(dritte);
        QCOMPARE(gezeigteTexte(dritte).first(), "Text");
        QVERIFY(!finde(QStringLiteral("logo-bild"), dritte));
        QVERIFY(!finde(QStringLiteral("muster-knopf"), dritte));
        QTest::qWait(100);
        speichereBild(u.fenster.get(), QStringLiteral("briefkoepfe-liste"));

        // The edit button and a click on the row itself lead to the same kind of target. Row 2 is
        // opened by its button and row 1 by its surface, so the ids tell the two ways apart.
        klicke(finde(QStringLiteral("briefkopf-bearbeiten"), u.warteAuf(QStringLiteral("briefkopf-zeile-2"))));
        QCOMPARE(u.ziel(), zielText(BriefkopfFormZiel{2}));
        klicke(erste);
        QCOMPARE(u.ziel(), zielText(BriefkopfFormZiel{1}));
        // Creating uses the same form target, but without an id.
        klicke(finde(QStringLiteral("briefkopf-anlegen"), u.fenster.get()));
        QCOMPARE(u.ziel(), zielText(BriefkopfFormZiel{}));
    }

    void logoMitMuellBleibtLeer()
    {
        BriefkopfUmgebung u;
        u.liste({abgewandelt(schlicht(1, "Nord"), {{QStringLiteral("hat_logo"), true}})});
        // The content type promises a PNG but the body is no image. The widget has to go by the
        // decoded content and stay empty without a message to the user.
        u.server.route("GET", "/api/v1/briefkoepfe/1/logo", Antwort::daten("kein Bild", "image/png"));
        QVERIFY(u.zeigeListe());
        QVERIFY(u.warteAuf(QStringLiteral("logo-bild")));
        // The list and the logo make two requests. Without this wait and the short pause after it,
        // the check for a missing image could pass simply because the answer had not been handled
        // yet.
        u.server.warteAufAnfragen(2);
        QTest::qWait(50);
        QVERIFY(!u.fenster->findChild<LogoBild *>()->hatBild());
        QCOMPARE(u.meldung(), QString());
    }

    // An empty list is a valid result: the table itself is still shown, with no rows in it.
    void leereListeZeigtNurDenKopf()
    {
        BriefkopfUmgebung u;
        u.liste({});
        QVERIFY(u.zeigeListe());
        QVERIFY(u.warteAuf(QStringLiteral("briefkoepfe-tabelle")));
        QVERIFY(u.fenster->findChildren<TabellenZeile *>().isEmpty());
    }

    void fehlerMitNochmal()
    {
        BriefkopfUmgebung u;
        u.server.route("GET", "/api/v1/briefkoepfe", Antwort::fehler(500, QStringLiteral("server_error")));
        QVERIFY(u.zeigeListe());
        QWidget *nochmal = u.warteAuf(QStringLiteral("erneut-versuchen"));
        QVERIFY(nochmal);
        QVERIFY(!finde<QLabel>(QStringLiteral("ladefehler"), u.fenster.get())->text().isEmpty());
        // The good answer must be in place before the click, since the click starts the new
        // request.
        u.liste({schlicht(1, "Nord")});
        klicke(nochmal);
        QVERIFY(u.warteAuf(QStringLiteral("briefkopf-zeile-1")));
    }

    void muster()
    {
        BriefkopfUmgebung u;
        u.liste({schlicht(2, "Süd")});
        // The body is just the start of a PDF; this test checks that the file is fetched and
        // handed over, not that it can be read.
        u.server.route("GET", "/api/v1/briefkoepfe/2/muster", Antwort::daten("%PDF-1.4", "application/pdf"));
        QVERIFY(u.zeigeListe());
        auto *knopf = u.warteAuf<MusterKnopf>(QStringLiteral("muster-knopf"));
        QVERIFY(knopf);
        klicke(knopf);
        // Opening follows the download, so the opener is polled instead of being checked right
        // after the click.
        QVERIFY(warteBis([&u] { return !u.oeffner.geoeffnet.isEmpty(); }));
        QVERIFY(u.oeffner.geoeffnet.last().fileName().endsWith(QStringLiteral("-Musterbeleg.pdf")));
        QCOMPARE(u.anfragenAn(QStringLiteral("/briefkoepfe/2/muster")), 1);

        // The system refuses to open it.
        u.oeffner.antwort = false;
        // The button is disabled while it works, so a click before the first run has ended would
        // have no effect.
        QVERIFY(warteBis([knopf] { return !knopf->arbeitet(); }));
        klicke(knopf);
        QVERIFY(warteBis([&u] { return u.meldung() == QStringLiteral("Der Musterbeleg liess sich nicht öffnen."); }));

        // While it works, the button is disabled.
        u.server.route("GET", "/api/v1/briefkoepfe/2/muster", Antwort::haengen());
        // The previous run has to be over here as well; then the unanswered request keeps the
        // button in its working state for the two checks below.
        QVERIFY(warteBis([knopf] { return knopf->isEnabled(); }));
        klicke(knopf);
        QVERIFY(knopf->arbeitet());
        QVERIFY(!knopf->isEnabled());
    }

    // Each row gives JSON members in single quotes, whether the letterhead has an id, and the
    // suffix of the object name expected for the cell.
    void bogenZelle_data()
    {
        QTest::addColumn<QByteArray>("mehr");
        QTest::addColumn<bool>("mitId");
        QTest::addColumn<QString>("fall");
        // The switch set to 0 wins over a finished sheet with preview.
        QTest::newRow("eigenes Papier aus") << QByteArray("'own_letterhead':0,'bogen':{'1':{'status':'fertig','vorschau':1}}")
                                            << true << "selbst";
        // A missing switch does not count as 0: the sheet decides.
        QTest::newRow("ohne Schalter nach Bogen 1") << QByteArray("'bogen':{'1':{'status':'fertig','vorschau':1}}") << true
                                                    << "vorschau";
        // The cell speaks about page 1, so a finished sheet 2 alone still means no sheet.
        QTest::newRow("nur Folgeseiten") << QByteArray("'own_letterhead':1,'bogen':{'2':{'status':'fertig','vorschau':1}}")
                                         << true << "ohne";
        // The server may also send a list; its first entry is then sheet 1.
        QTest::newRow("fertig ohne Vorschau") << QByteArray("'bogen':[{'status':'fertig','vorschau':0}]") << true
                                              << "ohne-vorschau";
        // The sheet does offer a preview, but the image address contains the letterhead id, so
        // without one the cell falls back to the text.
        QTest::newRow("ohne Id") << QByteArray("'bogen':{'1':{'status':'fertig','vorschau':1}}") << false << "ohne-vorschau";
        // The status "neu" is shown as waiting, and a late conversion gets no different text in
        // the list.
        QTest::newRow("wartet seit 40 Minuten") << QByteArray("'bogen':{'1':{'status':'neu','minuten':40,'spaet':1}}") << true
                                                << "wartet";
        QTest::newRow("fehlgeschlagen") << QByteArray("'bogen':{'1':{'status':'fehler'}}") << true << "fehler";
    }
    void bogenZelle()
    {
        QFETCH(QByteArray, mehr);
        QFETCH(bool, mitId);
        QFETCH(QString, fall);
        BriefkopfUmgebung u;
        // The optional id brings its own trailing comma and the name always follows, so the pieces
        // form valid JSON in both cases.
        const QByteArray json = "{" + QByteArray(mitId ? "'id':4," : "") + "'name':'Nord'," + mehr + "}";
        u.liste({briefkopfObjekt(json.constData())});
        u.server.route("GET", "/api/v1/briefkoepfe/4/bogen/1", Antwort::daten(png({210, 297}), "image/png"));
        QVERIFY(u.zeigeListe());
        // The object name carries the case, so waiting for it already proves which state the cell
        // chose.
        auto *zelle = u.warteAuf<BogenZelle>(QStringLiteral("bogen-zelle-") + fall);
        QVERIFY(zelle);
        const QMap<QString, QString> texte{{"selbst", "druckt selbst"},          {"ohne", "kein Bogen"},
                                           {"ohne-vorschau", "keine Vorschau"},  {"wartet", "wird umgerechnet"},
                                           {"fehler", "Umrechnung fehlgeschlagen"}};
        // The preview is the one case without a text: it is checked by image, accessible name and
        // width.
        if (fall == QLatin1String("vorschau")) {
            auto *bild = finde<BogenBild>(QStringLiteral("bogen-bild"), zelle);
            QVERIFY(bild);
            QCOMPARE(bild->accessibleName(), "Briefpapier, Seite 1: Nord");
            QCOMPARE(bild->width(), 48);
            QVERIFY(warteBis([bild] { return bild->hatBild(); }));
        } else {
            QCOMPARE(gezeigteTexte(zelle), QStringList{texte.value(fall)});
        }
    }

    // The list does not poll: a sheet that finishes changes the cell only after a new load.
    void zelleFolgtErstDemNeuenLaden()
    {
        BriefkopfUmgebung u;
        u.liste({abgewandelt(schlicht(4, "Nord"), {{QStringLiteral("bogen"), JsonObjekt{{QStringLiteral("1"), bogen("wartet")}}}})});
        QVERIFY(u.zeigeListe());
        QVERIFY(u.warteAuf(QStringLiteral("bogen-zelle-wartet")));
        u.liste({abgewandelt(schlicht(4, "Nord"), {{QStringLiteral("bogen"), JsonObjekt{{QStringLiteral("1"), bogen("fertig")}}}})});
        // A minute passes on the test clock with the new answer already waiting at the server; the
        // old cell must remain, which shows that no timer reloads the list.
        u.uhr.vorspulen(60000);
        QTest::qWait(50);
        QVERIFY(u.sichtbar(QStringLiteral("bogen-zelle-wartet")));
        // Invalidating the provider causes the new load. The finished sheet has no preview, hence
        // the expected name.
        u.container.invalidate(briefkoepfeProvider);
        QVERIFY(u.warteAuf(QStringLiteral("bogen-zelle-ohne-vorschau")));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included here.
QUORVEL_TEST(BriefkopfListeTest)
#include "test_briefkoepfe_liste.moc"
