/*
 * Checks the dispatch card with its grid and bars, from plain geometry up to clicks in a shown
 * window. Static helpers are tested without a window; the other tests open the card for project 7
 * through an environment that routes the answer, signs in, shows the widget and waits for content.
 * Clicks are judged by the target in the navigation provider, the sheet by the file given to a
 * recording opener, and refreshes by whether widgets and focus survive a tick of the fake clock.
 */
#include "core/datei_oeffnen.h"
#include "core/ui/farben.h"
#include "core/ui/karte.h"
#include "dispotest.h"
#include "features/dispo/presentation/dispo_providers.h"
#include "support/tick.h"
#include "features/dispo/presentation/dispo_block.h"
#include "features/dispo/presentation/dispo_gitter.h"
#include "features/dispo/presentation/dispo_karte.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

struct KartenUmgebung : DispoUmgebung
{
    // The route and the login have to come before the card is shown, as the card loads its data by
    // itself. Returns false if the login fails or neither the grid nor the empty notice appears,
    // so a test of the error state cannot use it.
    bool oeffne(const QByteArray &dispo = beispielDispo(), const QByteArray &rechte = dispoBearbeiten)
    {
        server.route("GET", "/api/v1/projekte/7/dispo", Antwort::json(dispo));
        if (!meldeAn(rechte))
            return false;
        karte = zeige<DispoKarte>([this] {
            return new DispoKarte(7, QStringLiteral("Dispo-P-1043-Stadtfest Kassel.pdf"), nullptr, container);
        }, {1300, 600});
        // A request alone does not mean the answer is on screen, hence the second wait for one of
        // the two widgets the card ends up with.
        return warteBis([this] { return anfragenAn("/api/v1/projekte/7/dispo") >= 1; })
               && warteBis([this] {
                      return finde(QStringLiteral("dispo-gitter"), fenster.get())
                             || finde(QStringLiteral("dispo-leer"), fenster.get());
                  });
    }
    DispoGitter *gitter() { return finde<DispoGitter>(QStringLiteral("dispo-gitter"), fenster.get()); }
    // Finds a bar by its title and gives nullptr if there is none. It needs a grid, so it must not
    // be called while the empty notice is shown.
    DispoBalken *balken(const QString &titel)
    {
        for (DispoBalken *b : gitter()->balken()) {
            if (b->block().titel == titel)
                return b;
        }
        return nullptr;
    }

    // The card's title line as screen readers read it: title and subtitle.
    QString kopf()
    {
        for (QWidget *w : karte->findChildren<QWidget *>()) {
            if (w->accessibleName().startsWith(QLatin1String("Dispo ")))
                return w->accessibleName();
        }
        return {};
    }

    // Set by oeffne, or by the test itself if it opens the card on its own; kopf needs it.
    DispoKarte *karte = nullptr;
};

DispoBlock block(const char *art, const char *link)
{
    DispoBlock b;
    b.art = QString::fromLatin1(art);
    b.link = QString::fromLatin1(link);
    return b;
}

} // namespace

class DispoKarteTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The numbers follow from a lane step of 36, a day width of 84 and a margin of 2. Three lanes
    // give 3 * 36 + 4 = 112. The bar from day 2 to day 4 in lane 1 starts at 2 * 84 + 2 = 170 and
    // 36 + 2 = 38, and as its last day counts too, it is 3 * 84 - 4 = 248 wide.
    void masse()
    {
        QCOMPARE(DispoGitter::zeilenHoehe(3), 112);
        DispoBlock b;
        b.von = 2;
        b.bis = 4;
        b.spur = 1;
        QCOMPARE(DispoGitter::balkenPlatz(b), QRect(170, 38, 248, 32));
    }

    // A clash is framed in the error colour; a kind the table does not know has the fallback fill
    // and the letter "·"; a cancelled bar reads "X".
    void balkenBild_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<bool>("kollision");
        QTest::addColumn<QString>("zeile");
        QTest::addColumn<QRgb>("rand");
        QTest::newRow("Kollision") << "besetzt" << true << "B Rigging" << farbe::fehler;
        QTest::newRow("unbekannt") << "urlaub" << false << "· Rigging" << farbe::flaecheHoch;
        QTest::newRow("abgesagt") << "abgesagt" << false << "X Rigging" << farbe::flaecheHoch;
    }
    void balkenBild()
    {
        QFETCH(QString, art);
        QFETCH(bool, kollision);
        QFETCH(QString, zeile);
        QFETCH(QRgb, rand);
        DispoBlock b = block(art.toLatin1().constData(), "");
        b.titel = QStringLiteral("Rigging");
        b.kollision = kollision;
        DispoBalken balken(b, {});
        // A fixed size, so that the sampled points below fall on the frame and on the free area to
        // the right of the text.
        balken.resize(160, 32);
        const QImage bild = balken.grab().toImage();
        QCOMPARE(balken.ersteZeile(), zeile);
        // The frame on the top edge, else the fill beside the text.
        const QPoint stelle = kollision ? QPoint(80, 1) : QPoint(150, 16);
        // rgb() drops the alpha on both sides, so only the colour itself is compared.
        QCOMPARE(QColor(bild.pixel(stelle)).rgb(), QColor::fromRgba(rand).rgb());
    }

    // Which link a bar follows: a cancelled one none, an open demand the link of its row if the
    // user has the right, and otherwise the bar's own.
    void ziel_data()
    {
        QTest::addColumn<QString>("gruppe");
        QTest::addColumn<QString>("art");
        QTest::addColumn<bool>("darf");
        QTest::addColumn<QString>("ziel");
        QTest::newRow("abgesagt nie") << "crew" << "abgesagt" << true << "";
        QTest::newRow("offen mit Recht: die Zeile") << "offen" << "offen" << true << "personal/9";
        QTest::newRow("offen ohne Recht: der Balken") << "offen" << "offen" << false << "freelancer/77";
        QTest::newRow("crew: der Balken") << "crew" << "besetzt" << true << "freelancer/77";
    }
    void ziel()
    {
        QFETCH(QString, gruppe);
        QFETCH(QString, art);
        QFETCH(bool, darf);
        QFETCH(QString, ziel);
        DispoZeile zeile;
        zeile.link = QStringLiteral("personal/9");
        QCOMPARE(DispoGitter::_ziel(gruppe, zeile, block(art.toLatin1().constData(), "freelancer/77"), darf), ziel);
        DispoZeile ohne;
        // An open demand whose row has no link leads nowhere for a user with the right; it does
        // not fall back to the link of the bar.
        QCOMPARE(DispoGitter::_ziel(QStringLiteral("offen"), ohne, block("offen", "freelancer/77"), true), "");
    }

    // A link is a kind and a number. Empty pieces from extra slashes are skipped, then exactly two
    // must remain and the second must be a number, or there is no result.
    void linkTeile_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("art");
        QTest::addColumn<qint64>("id"); // 0: nothing
        QTest::newRow("Schrägstriche") << "//freelancer//5/" << "freelancer" << qint64(5);
        QTest::newRow("drei Teile") << "a/b/c" << "" << qint64(0);
        QTest::newRow("keine Zahl") << "personal/x" << "" << qint64(0);
        QTest::newRow("leer") << "" << "" << qint64(0);
    }
    void linkTeile()
    {
        QFETCH(QString, link);
        QFETCH(QString, art);
        QFETCH(qint64, id);
        const auto teile = DispoGitter::linkTeile(link);
        QCOMPARE(teile.has_value(), id != 0);
        if (teile) {
            QCOMPARE(teile->first, art);
            QCOMPARE(teile->second, id);
        }
    }

    void zeigtGitter()
    {
        KartenUmgebung u;
        QVERIFY(u.oeffne());
        QVERIFY(u.gitter());
        // The figure after the dot is the one from 'zahlen' in the answer.
        QCOMPARE(u.kopf(), "Dispo wer wann auf diesem Projekt ist · 1 offen");
        QVERIFY(finde(QStringLiteral("dispo-gruppe-offen"), u.fenster.get()));
        QCOMPARE(finde<QLabel>(QStringLiteral("dispo-gruppe-crew"), u.fenster.get())->text(), "Freelancer · 1");
        QVERIFY(finde(QStringLiteral("dispo-gruppe-extern"), u.fenster.get()));
        DispoBalken *jana = u.balken(QStringLiteral("Operating Selvaro"));
        QCOMPARE(jana->ersteZeile(), "B Operating Selvaro");
        // Day 0 to day 4 are five days, so the bar is 5 * 84 - 4 = 416 wide and starts at the
        // margin of 2.
        QCOMPARE(jana->geometry(), QRect(2, 2, 5 * 84 - 4, 32));
        QCOMPARE(jana->toolTip(), "Operating Selvaro · 09:00–23:00");
        // This bar overlaps the one before and lies in lane 1, so it starts at 36 + 2 = 38. The
        // row has two lanes and is 2 * 36 + 4 = 76 high.
        QCOMPARE(u.balken(QStringLiteral("P-1051 Messe"))->geometry().top(), 38);
        QCOMPARE(finde(QStringLiteral("dispo-zeile-crew-5"), u.fenster.get())->height(), 76);
        // The cancelled bar does carry a link, yet must not be clickable. The external one has no
        // link, neither on the bar nor on its row.
        QVERIFY(!u.balken(QStringLiteral("Abbau"))->hatAktion());
        QVERIFY(!u.balken(QStringLiteral("vor Ort"))->hatAktion());
        QVERIFY(finde(QStringLiteral("dispo-versenden"), u.fenster.get()));
        speichereBild(u.karte, QStringLiteral("dispo-karte"));
    }

    void ohneOffeneUndOhneRecht()
    {
        KartenUmgebung u;
        // The answer still holds an open row, but its count is 0. The title goes by the count, so
        // the part about open demands vanishes.
        QVERIFY(u.oeffne(beispielDispo(0), dispoLesen));
        QCOMPARE(u.kopf(), "Dispo wer wann auf diesem Projekt ist");
        QVERIFY(!finde(QStringLiteral("dispo-versenden"), u.fenster.get()));
        // Without the right, a bar of an open demand follows its own link.
        klicke(u.balken(QStringLiteral("Rigging")));
        // The row would have led to demand 9, which takes the right to edit; the bar itself leads
        // to the freelancer 77.
        QCOMPARE(u.ziel<FreelancerZiel>()->id, 77);
    }

    void leereDispo()
    {
        KartenUmgebung u;
        // There is a day but no row, and a grid without rows is replaced by the notice.
        QVERIFY(u.oeffne(ausHochkomma("{'dispo':{'tage':[{'datum':'2026-05-08'}],'offen':[],'crew':[]}}")));
        QVERIFY(u.warteAuf(QStringLiteral("dispo-leer")));
        QVERIFY(!u.gitter());
    }

    void klicksFolgenLinks()
    {
        KartenUmgebung u;
        QVERIFY(u.oeffne());
        klicke(u.balken(QStringLiteral("Rigging")));
        // The link personal/9 names the demand alone. The project id 7 comes from the card.
        QCOMPARE(u.ziel<BedarfZiel>()->bedarfId, 9);
        QCOMPARE(u.ziel<BedarfZiel>()->projektId, 7);
        klicke(finde(QStringLiteral("dispo-name-crew-5"), u.fenster.get()));
        QCOMPARE(u.ziel<FreelancerZiel>()->id, 5);
        u.gitter()->_folge(QStringLiteral("//freelancer//6/"));
        QCOMPARE(u.ziel<FreelancerZiel>()->id, 6);
        // A link that cannot be read changes nothing: the target stays at the 6 set just before.
        u.gitter()->_folge(QStringLiteral("a/b/c"));
        QCOMPARE(u.ziel<FreelancerZiel>()->id, 6);
    }

    void fremdesProjektOhneDetail()
    {
        KartenUmgebung u;
        // Project 12 cannot be loaded. The click must still lead to it, with the id from the link
        // as all there is.
        u.server.route("GET", "/api/v1/projekte/12", Antwort::fehler(500, QStringLiteral("server_error")));
        QVERIFY(u.oeffne());
        klicke(u.balken(QStringLiteral("P-1051 Messe")));
        QVERIFY(warteBis([&] { return u.ziel<ProjektZiel>().has_value(); }));
        QCOMPARE(u.ziel<ProjektZiel>()->projektId, 12);
    }

    void fremdesProjektAlsReiter()
    {
        KartenUmgebung u;
        u.server.route("GET", "/api/v1/projekte/12",
                       Antwort::json(ausHochkomma("{'projekt':{'id':12,'number':'P-1051','name':'Messe'}}")));
        QVERIFY(u.oeffne());
        klicke(u.balken(QStringLiteral("P-1051 Messe")));
        // The tab appears once the project has been fetched, and it carries the number from that
        // answer, which the link does not contain.
        QVERIFY(warteBis([&] { return !u.container.read(navigationProvider).offene.isEmpty(); }));
        QCOMPARE(u.container.read(navigationProvider).offene.first().nummer, "P-1051");
    }

    void fehlerMitNochmal()
    {
        KartenUmgebung u;
        u.server.route("GET", "/api/v1/projekte/7/dispo", Antwort::fehler(403, QStringLiteral("forbidden")));
        QVERIFY(u.meldeAn());
        // Shown by hand because oeffne would wait for a grid or an empty notice, and a failed load
        // brings neither but the button to try again.
        u.zeige<DispoKarte>([&] { return new DispoKarte(7, QStringLiteral("x.pdf"), nullptr, u.container); });
        QVERIFY(warteBis([&] { return u.anfragenAn("/api/v1/projekte/7/dispo") >= 1; }));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("erneut-versuchen"), u.fenster.get()) != nullptr; }));
    }

    void blattOeffnen()
    {
        KartenUmgebung u;
        u.server.route("GET", "/api/v1/projekte/7/dispo/blatt", Antwort::daten("%PDF-1.4 blatt", "application/pdf"));
        QVERIFY(u.oeffne());
        // Puts the clock at a known time, because the file name starts with the time in
        // milliseconds.
        u.uhr.stelleAuf(QDateTime::fromMSecsSinceEpoch(1778000000000));
        klicke(finde(QStringLiteral("dispo-blatt"), u.fenster.get()));
        QVERIFY(warteBis([&] { return u.oeffner.geoeffnet.size() == 1; }));
        const QFileInfo datei(u.oeffner.geoeffnet.first().toLocalFile());
        QCOMPARE(datei.absolutePath(), QFileInfo(datei_oeffnen::ordner()).absoluteFilePath());
        // The name passed to the card has a space between the words; on disk it has become a
        // hyphen.
        QVERIFY2(datei.fileName().endsWith(QStringLiteral("-Dispo-P-1043-Stadtfest-Kassel.pdf")), qPrintable(datei.fileName()));
        // The part before the first hyphen is the time stamp, equal to the time the fake clock
        // shows.
        QCOMPARE(datei.fileName().section(u'-', 0, 0), QString::number(u.uhr.jetzt().toMSecsSinceEpoch()));
        QFile f(datei.absoluteFilePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), "%PDF-1.4 blatt");
        // The file lies in the real folder for opened files, not in a temporary directory of the
        // test, so it is deleted here.
        QFile::remove(datei.absoluteFilePath());
    }

    void blattNichtGeoeffnet()
    {
        KartenUmgebung u;
        // The opener now reports failure. The download works, so the file is written and handed
        // over before the message appears, and it still has to be removed at the end.
        u.oeffner.antwort = false;
        u.server.route("GET", "/api/v1/projekte/7/dispo/blatt", Antwort::daten("%PDF-1.4", "application/pdf"));
        QVERIFY(u.oeffne());
        klicke(finde(QStringLiteral("dispo-blatt"), u.fenster.get()));
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Das Blatt liess sich nicht öffnen."); }));
        for (const QUrl &url : u.oeffner.geoeffnet)
            QFile::remove(url.toLocalFile());
    }

    void blattDownloadScheitert()
    {
        KartenUmgebung u;
        u.server.route("GET", "/api/v1/projekte/7/dispo/blatt",
                       Antwort::fehler(422, QStringLiteral("validation"), {"Kein Blatt ohne Tage."}));
        QVERIFY(u.oeffne());
        klicke(finde(QStringLiteral("dispo-blatt"), u.fenster.get()));
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Kein Blatt ohne Tage."); }));
        // Waits and looks again: the server's words must not be replaced a moment later by the
        // general message that the sheet could not be opened.
        u.ruhe();
        QCOMPARE(u.meldung(), "Kein Blatt ohne Tage.");
        QVERIFY(u.oeffner.geoeffnet.isEmpty());
    }

    void tickOhneAenderungBautNichts()
    {
        KartenUmgebung u;
        QVERIFY(u.oeffne());
        DispoBalken *vorher = u.balken(QStringLiteral("Operating Selvaro"));
        // One interval of the refresh. The second request shows that the card did ask again,
        // without which the comparison would prove nothing.
        u.uhr.vorspulen(25000);
        QVERIFY(warteBis([&] { return u.anfragenAn("/api/v1/projekte/7/dispo") >= 2; }));
        u.ruhe();
        // The same pointer means that the bar was kept; a rebuilt grid would hold a new object
        // with the same title.
        QCOMPARE(u.balken(QStringLiteral("Operating Selvaro")), vorher);
    }

    // A tick that brings the same dispatch makes no widget; one that changes it keeps the focus
    // on the row's name that the grid builds anew.
    void tick()
    {
        KartenUmgebung u;
        QByteArray antwort = beispielDispo();
        // The handler captures the answer by reference, so the test can change it between two
        // ticks. oeffne would put a fixed answer in its place, which is why the card is opened by
        // hand here.
        u.server.route("GET", "/api/v1/projekte/7/dispo", [&antwort](const FakeServer::Anfrage &) { return Antwort::json(antwort); });
        QVERIFY(u.meldeAn());
        u.karte = u.zeige<DispoKarte>([&u] { return new DispoKarte(7, QStringLiteral("Dispo.pdf"), nullptr, u.container); },
                                      {1300, 600});
        QVERIFY(u.warteAuf(QStringLiteral("dispo-gitter")));
        // A finished request is not enough: the provider has to have taken in the answer before
        // widgets are counted.
        const auto geladen = [&] { return !u.container.read(dispoProvider(7)).isLoading(); };
        QVERIFY(warteBis(geladen));
        // Delivers what the first build has left in the queue, so that late widgets from it are
        // not counted against the tick.
        QCoreApplication::sendPostedEvents();
        // Counts the widgets made from here on, so it must stand after the first build and
        // directly before the tick.
        NeueWidgets neu;
        QVERIFY(tickAbwarten(u.uhr, u.server, 25'000, {QStringLiteral("/api/v1/projekte/7/dispo")}, geladen));
        QVERIFY2(neu.anzahl() == 0, qPrintable(neu.namen()));

        // This pointer is not used after the next tick, because the rebuild may have destroyed the
        // label. From then on the focus is compared by object name.
        QWidget *name = finde(QStringLiteral("dispo-name-crew-5"), u.fenster.get());
        name->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), name);
        antwort = beispielDispo(2);
        QVERIFY(tickAbwarten(u.uhr, u.server, 25'000, {QStringLiteral("/api/v1/projekte/7/dispo")}, geladen));
        QCOMPARE(u.kopf(), "Dispo wer wann auf diesem Projekt ist · 2 offen");
        // Checked first, since a rebuild that loses the focus leaves a null pointer, which the
        // next line would dereference.
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("dispo-name-crew-5"));
    }
};

// The moc file comes last, after the class with Q_OBJECT that it belongs to.
QUORVEL_TEST(DispoKarteTest)
#include "test_dispo_karte.moc"
