#include "core/api/apiexception.h"
#include "core/async/warten.h"
#include "core/platform/dienste.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/farben.h"
#include "core/ui/meldungsleiste.h"
#include "core/ui/thema.h"
#include "features/kosten/presentation/bausteine.h"
#include "support/merkoeffner.h"
#include "support/testmain.h"
#include "support/warte.h"
#include "support/widgets.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::kosten;
using namespace quorvel::test;

namespace {

QCoro::Task<int> nachWeile(int ms, bool scheitern)
{
    co_await schlafe(ms);
    if (scheitern)
        throw ApiException(422, QStringLiteral("validation"), {QStringLiteral("Datei zu gross.")}, JsonWert());
    co_return 7;
}

QCoro::Task<QByteArray> bytes(QByteArray daten)
{
    co_return daten;
}

QCoro::Task<QByteArray> fehlschlag()
{
    throw ApiException(404, QStringLiteral("kein_angebot"), {QStringLiteral("Kein Angebot gespeichert.")}, JsonWert());
    co_return QByteArray();
}

QString meldung(QWidget *w)
{
    return Meldungsleiste::von(w)->text();
}

} // namespace

class KostenBausteineTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void meldungen_data()
    {
        QTest::addColumn<QStringList>("texte");
        QTest::addColumn<QString>("gezeigt");
        QTest::newRow("keine") << QStringList() << "";
        QTest::newRow("eine") << QStringList{"Anfrage gespeichert."} << "Anfrage gespeichert.";
        QTest::newRow("zwei") << QStringList{"Anfrage gespeichert.", "Preis übernommen."}
                              << "Anfrage gespeichert.\nPreis übernommen.";
    }
    void meldungen()
    {
        QFETCH(QStringList, texte);
        QFETCH(QString, gezeigt);
        TestFenster f;
        QList<kosten::Meldung> liste;
        for (const QString &t : texte)
            liste.append({t});
        bausteine::zeigeMeldungen(f.knopf, liste);
        QCOMPARE(meldung(f.knopf), gezeigt);
    }

    void feldRaster_data()
    {
        QTest::addColumn<int>("breite");
        QTest::addColumn<int>("minBreite");
        QTest::addColumn<int>("kinder");
        QTest::addColumn<int>("spalten");
        QTest::addColumn<qreal>("spaltenBreite");
        QTest::newRow("600 bei 130") << 600 << 130 << 4 << 4 << 144.0;
        QTest::newRow("400 bei 130") << 400 << 130 << 4 << 2 << 196.0;
        QTest::newRow("3 bei 110 in 600") << 600 << 110 << 3 << 3 << 600.0 * 0 + (600.0 - 16) / 3;
        QTest::newRow("schmaler als minBreite") << 90 << 130 << 4 << 1 << 90.0;
        QTest::newRow("ohne Kinder") << 600 << 130 << 0 << 1 << 600.0;
    }
    void feldRaster()
    {
        QFETCH(int, breite);
        QFETCH(int, minBreite);
        QFETCH(int, kinder);
        QFETCH(int, spalten);
        QFETCH(qreal, spaltenBreite);
        QCOMPARE(FeldRaster::spalten(breite, minBreite, kinder), spalten);
        QCOMPARE(FeldRaster::spaltenBreite(breite, spalten), spaltenBreite);
        // Laid out at that width, each child takes its column, and a row holds `spalten` children.
        QWidget rahmen;
        QList<QWidget *> felder;
        for (int i = 0; i < kinder; ++i) {
            auto *w = new QWidget;
            w->setMinimumHeight(20);
            felder.append(w);
        }
        auto *raster = new FeldRaster(felder, minBreite, FeldRaster::standardLuecke, &rahmen);
        raster->setGeometry(0, 0, breite, raster->heightForWidth(breite) > 0 ? raster->heightForWidth(breite) : 10);
        raster->layout()->activate();
        for (int i = 0; i < kinder; ++i) {
            QVERIFY(qAbs(felder[i]->width() - spaltenBreite) <= 1);
            QCOMPARE(felder[i]->y() > 0, i >= spalten);
        }
    }

    // Grows and shrinks with its parent: the columns follow the width.
    void feldRasterFolgtDerBreite()
    {
        TestFenster f;
        auto *spalte = new QVBoxLayout(f.knopf);
        spalte->setContentsMargins(0, 0, 0, 0);
        QList<QWidget *> felder;
        for (int i = 0; i < 4; ++i)
            felder.append(new KleinesFeld({.label = QStringLiteral("Feld %1").arg(i)}));
        auto *raster = new FeldRaster(felder, 130, 12);
        spalte->addWidget(raster);
        f.knopf->resize(600, 300);
        QVERIFY(warteBis([&] { return felder[3]->y() == felder[0]->y() && felder[3]->x() > felder[0]->x(); }));
        QCOMPARE(felder[1]->x() - felder[0]->x() - felder[0]->width(), 12);
        f.knopf->resize(400, 300);
        QVERIFY(warteBis([&] { return felder[2]->y() > felder[0]->y(); }));
        QCOMPARE(felder[1]->y(), felder[0]->y());
    }

    // The minimum height is one row: a column of grids is no taller than its rows.
    void feldRasterMindesthoehe()
    {
        QList<QWidget *> felder;
        for (int i = 0; i < 4; ++i)
            felder.append(new KleinesFeld({.label = QStringLiteral("Feld %1").arg(i)}));
        FeldRaster raster(felder, 130);
        QCOMPARE(raster.minimumSizeHint().height(), felder[0]->sizeHint().height());
        QCOMPARE(raster.heightForWidth(130), 4 * felder[0]->sizeHint().height() + 3 * FeldRaster::standardLuecke);
    }

    void kleineAuswahl()
    {
        TestFenster f;
        QList<qint64> gewaehlt;
        const QList<AuswahlEintrag<qint64>> lieferanten{{0, QStringLiteral("– offen –")}, {801, QStringLiteral("Rigging Nord")}};
        KleineAuswahl<qint64> auswahl(QStringLiteral("Von wem"), qint64(0), lieferanten,
                                      [&gewaehlt](qint64 id) { gewaehlt.append(id); }, true, {}, f.knopf);
        QCOMPARE(auswahl.feld()->box()->currentText(), "– offen –");
        waehle(auswahl.feld()->box(), QStringLiteral("Rigging Nord"));
        QCOMPARE(gewaehlt, QList<qint64>{801});
        // A value no entry has: no selection and no error.
        auswahl.setze(qint64(17), lieferanten);
        QCOMPARE(auswahl.feld()->box()->currentIndex(), -1);
        QCOMPARE(eintraege(auswahl.feld()->box()), (QStringList{"– offen –", "Rigging Nord"}));
        QCOMPARE(gewaehlt.size(), 1);

        // Texts as values, for the cost kinds.
        QStringList arten;
        KleineAuswahl<QString> art(QStringLiteral("Art"), QStringLiteral("catering"),
                                   {{QStringLiteral("transport"), QStringLiteral("Transport")},
                                    {QStringLiteral("catering"), QStringLiteral("Catering")}},
                                   [&arten](QString a) { arten.append(a); }, true, {}, f.knopf);
        QCOMPARE(art.feld()->box()->currentText(), "Catering");
        waehle(art.feld()->box(), QStringLiteral("Transport"));
        QCOMPARE(arten, QStringList{"transport"});
    }

    void kleineAuswahlGesperrt()
    {
        TestFenster f;
        f.fenster.resize(300, 200);
        auto *spalte = new QVBoxLayout(f.knopf);
        f.knopf->resize(300, 200);
        auto *auswahl = new KleineAuswahl<qint64>(QStringLiteral("Von wem"), qint64(801),
                                                  {{0, QStringLiteral("– offen –")},
                                                   {801, QStringLiteral("Rigging Nord Verleih und Service GmbH & Co. KG")}},
                                                  [](qint64) { QFAIL("gewählt"); }, false);
        spalte->addWidget(auswahl);
        spalte->addStretch(1);
        QVERIFY(warteBis([&] { return auswahl->isVisible(); }));
        Auswahlbox *box = auswahl->feld()->box();
        QCOMPARE(box->currentText(), "Rigging Nord Verleih und Service GmbH & Co. KG");
        QVERIFY(!box->isEnabled());
        QVERIFY(!auswahl->bearbeitbar());
        // The full column width.
        QCOMPARE(auswahl->width(), f.knopf->width() - spalte->contentsMargins().left() - spalte->contentsMargins().right());
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(!box->view()->isVisible());
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->currentIndex(), 1);
        // Greyed: drawn in the disabled colours.
        QVERIFY(box->palette().color(QPalette::Disabled, QPalette::Text) != box->palette().color(QPalette::Active, QPalette::Text));
    }

    void kleinesFeldZahl_data()
    {
        QTest::addColumn<QString>("getippt");
        QTest::newRow("Komma") << "1,5";
        QTest::newRow("Punkt") << "1.5";
        QTest::newRow("Buchstaben") << "abc";
    }
    void kleinesFeldZahl()
    {
        QFETCH(QString, getippt);
        TestFenster f;
        QStringList gemeldet;
        auto *feld = new KleinesFeld({.label = QStringLiteral("davon zu"), .zahl = true,
                                      .beiAenderung = [&gemeldet](const QString &t) { gemeldet.append(t); }},
                                     f.knopf);
        feld->show();
        tippe(feld->einzeilig(), getippt);
        QCOMPARE(feld->text(), getippt);
        QCOMPARE(gemeldet.last(), getippt);
        QCOMPARE(gemeldet.size(), getippt.size());
        QVERIFY(feld->einzeilig()->alignment() & Qt::AlignRight);
        QVERIFY(!feld->einzeilig()->validator());
    }

    void kleinesFeld()
    {
        TestFenster f;
        KleinesFeld text({.label = QStringLiteral("Bezeichnung"), .platzhalter = QStringLiteral("z.B. Miet-LKW 7,5 t")}, f.knopf);
        QVERIFY(text.einzeilig());
        QCOMPARE(text.einzeilig()->placeholderText(), "z.B. Miet-LKW 7,5 t");
        QVERIFY(!(text.einzeilig()->alignment() & Qt::AlignRight));
        KleinesFeld mehr({.label = QStringLiteral("Notiz"), .zeilen = 3}, f.knopf);
        QVERIFY(mehr.mehrzeilig());
        KleinesFeld gesperrt({.text = QStringLiteral("2"), .label = QStringLiteral("Menge"), .bearbeitbar = false}, f.knopf);
        QVERIFY(!gesperrt.eingabe()->isEnabled());
    }

    // Warnings are amber and done is green, as the kit's badges: the roles of the theme's table
    // swapped would draw every warning green.
    void markenFarben_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<QRgb>("grund");
        QTest::addColumn<QRgb>("text");
        QTest::newRow("neutral") << int(bausteine::MarkenArt::neutral) << quorvel::farbe::flaecheHoch << quorvel::farbe::textSekundaer;
        QTest::newRow("ok") << int(bausteine::MarkenArt::ok) << quorvel::farbe::sekundaerContainer << quorvel::farbe::aufSekundaerContainer;
        QTest::newRow("warnung") << int(bausteine::MarkenArt::warnung) << quorvel::farbe::tertiaerContainer << quorvel::farbe::aufTertiaerContainer;
        QTest::newRow("fehler") << int(bausteine::MarkenArt::fehler) << quorvel::farbe::fehlerContainer << quorvel::farbe::aufFehlerContainer;
    }
    void markenFarben()
    {
        QFETCH(int, art);
        QFETCH(QRgb, grund);
        QFETCH(QRgb, text);
        const auto a = bausteine::MarkenArt(art);
        bausteine::Marke marke(QStringLiteral("Zumietung"), a);
        QCOMPARE(marke.fuellung(), quorvel::farbe::c(grund));
        Hinweiskasten kasten(QStringLiteral("Bestätigt"), a);
        QCOMPARE(kasten.findChild<QLabel *>(QStringLiteral("hinweiskasten-text"))->palette().color(QPalette::WindowText),
                 quorvel::farbe::c(text));
        // The amber of a warning is the kit's amber.
        if (a == bausteine::MarkenArt::warnung)
            QCOMPARE(marke.fuellung(), quorvel::farbe::c(quorvel::markenFarben(MarkenArt::warn).hintergrund));
        if (a == bausteine::MarkenArt::ok)
            QCOMPARE(marke.fuellung(), quorvel::farbe::c(quorvel::markenFarben(MarkenArt::ok).hintergrund));
    }

    void hinweiskasten()
    {
        TestFenster f;
        auto *spalte = new QVBoxLayout(f.knopf);
        spalte->setContentsMargins(0, 0, 0, 0);
        f.knopf->resize(500, 300);
        auto *kasten = new Hinweiskasten(QStringLiteral("Die Bestellung ist raus."), bausteine::MarkenArt::ok);
        spalte->addWidget(kasten);
        spalte->addStretch(1);
        QVERIFY(warteBis([&] { return kasten->width() == 500; }));
        QCOMPARE(kasten->text(), "Die Bestellung ist raus.");
        QCOMPARE(kasten->layout()->contentsMargins().bottom(), 12);
        auto *text = kasten->findChild<QLabel *>(QStringLiteral("hinweiskasten-text"));
        QCOMPARE(text->font(), thema::schrift(13));
        QCOMPARE(text->mapTo(kasten, QPoint(0, 0)), QPoint(12, 12));
        QCOMPARE(text->textFormat(), Qt::PlainText);
    }

    void sperreHaeltStand()
    {
        TestFenster f;
        auto lauf = starte(bausteine::mitSperre(f.knopf, QStringLiteral("Angebot wird abgelegt und gelesen …"),
                                                nachWeile(400, false)));
        QDialog *dialog = findeDialog(QStringLiteral("sperre-dialog"));
        QVERIFY(dialog);
        QCOMPARE(angezeigterText(finde(QStringLiteral("sperre-text"), dialog)), "Angebot wird abgelegt und gelesen …");
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        QWidget *abdunkelung = finde(QStringLiteral("abdunkelung"), &f.fenster);
        QVERIFY(abdunkelung);
        QTest::mouseClick(abdunkelung, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(dialog->isVisible());
        speichereBild(dialog, QStringLiteral("kosten-sperre"));
        const QPointer<QDialog> weg(dialog);
        QCOMPARE(warteAuf(lauf), std::optional<int>(7));
        QVERIFY(warteBis([&] { return weg.isNull() || !weg->isVisible(); }));
        QVERIFY(meldung(f.knopf).isEmpty());
    }

    void sperreNachFehler()
    {
        TestFenster f;
        auto lauf = starte(bausteine::mitSperre(f.knopf, QStringLiteral("Erinnerung wird verschickt …"), nachWeile(50, true)));
        QDialog *dialog = findeDialog(QStringLiteral("sperre-dialog"));
        QVERIFY(dialog);
        const QPointer<QDialog> weg(dialog);
        QVERIFY(!warteAuf(lauf).has_value());
        QVERIFY(warteBis([&] { return weg.isNull(); }));
        QVERIFY(!finde(QStringLiteral("abdunkelung"), &f.fenster));
        QCOMPARE(meldung(f.knopf), "Datei zu gross.");
    }

    void dateiAnsehen()
    {
        MerkOeffner oeffner;
        plattform::setzeOeffner(&oeffner);
        TestFenster f;
        warteAuf(bausteine::dateiAnsehen(f.knopf, [] { return bytes("%PDF angebot"); }, QStringLiteral("Angebot.pdf")));
        QCOMPARE(oeffner.geoeffnet.size(), 1);
        QVERIFY(QFileInfo(oeffner.geoeffnet.at(0).toLocalFile()).fileName().endsWith(u"-Angebot.pdf"));
        QVERIFY(meldung(f.knopf).isEmpty());

        oeffner.antwort = false;
        warteAuf(bausteine::dateiAnsehen(f.knopf, [] { return bytes("%PDF"); }, QStringLiteral("Bestellung-9.pdf")));
        QCOMPARE(meldung(f.knopf), "Die Datei liess sich nicht öffnen.");

        Meldungsleiste::von(f.knopf)->leere();
        warteAuf(bausteine::dateiAnsehen(f.knopf, [] { return fehlschlag(); }, QStringLiteral("Angebot.pdf")));
        QCOMPARE(oeffner.geoeffnet.size(), 2);
        QCOMPARE(meldung(f.knopf), "Kein Angebot gespeichert.");
        plattform::setzeOeffner(nullptr);
    }

    void belegWaehlen_data()
    {
        QTest::addColumn<QStringList>("antwort");
        QTest::addColumn<QString>("pfad");
        QTest::newRow("abgebrochen") << QStringList() << "";
        QTest::newRow("gewählt") << QStringList{"/tmp/angebot.PDF"} << "/tmp/angebot.PDF";
    }
    void belegWaehlen()
    {
        QFETCH(QStringList, antwort);
        QFETCH(QString, pfad);
        MerkWaehler waehler;
        waehler.antwort = antwort;
        plattform::setzeDateiWaehler(&waehler);
        const std::optional<QString> gewaehlt = warteAuf(bausteine::belegWaehlen());
        plattform::setzeDateiWaehler(nullptr);
        QCOMPARE(gewaehlt.value_or(QString()), pfad);
        QCOMPARE(gewaehlt.has_value(), !pfad.isEmpty());
        QCOMPARE(waehler.gefragt, QStringList{"PDF oder Bild|pdf,png,jpg,jpeg,PDF,PNG,JPG,JPEG|eine"});
    }
};

QUORVEL_TEST(KostenBausteineTest)
#include "test_kosten_bausteine.moc"
