#include "schnelltest.h"

#include "core/ui/fehlerkasten.h"
#include "support/testmain.h"

#include <QLabel>
#include <QLineEdit>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// The quick entry with the routes of change order 5 and of the quick creation, which answers
// the new article's id 77.
struct AnlegenUmgebung : SchnellUmgebung
{
    AnlegenUmgebung()
    {
        server.route("GET", QStringLiteral("/api/v1/nachtraege/5/positionen"), Antwort::json(positionen.antwort().alsJson()));
        server.route("POST", QStringLiteral("/api/v1/nachtraege/5/position"),
                     Antwort::json(R"({"meldung":"Position im Nachtrag eingefügt."})"));
        server.route("POST", QStringLiteral("/api/v1/technik/schnell"), Antwort::json(R"({"id":77})"));
    }

    void zeigeNachtrag() { zeige(1100, 700, 5); }

    QDialog *schnellanlage() const { return findeDialog(QStringLiteral("schnellanlage")); }

    QString feldText(const QString &schluessel) const
    {
        auto *feld = finde<QLineEdit>(schluessel);
        return feld ? feld->text() : QStringLiteral("(fehlt)");
    }
};

} // namespace

// The change order's quick entry, and creating what is missing on the spot.
class SchnelleingabeAnlegenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // In a change order, fewer than three letters close the list.
    void nachtragKurzerText()
    {
        AnlegenUmgebung u;
        u.artikel.append(katalogArtikel(201, QStringLiteral("Kabel"), "{'kind':'bulk'}"));
        u.zeigeNachtrag();
        QVERIFY(u.eingabe());
        QVERIFY(!u.eingabe()->istOben());
        u.sucheNach(QStringLiteral("kab"));
        QVERIFY(u.eingabe()->listeOffen());
        QVERIFY(warteBis([&] { return u.eingabe()->treffer().size() == 1; }));
        QTest::keyClick(u.suche(), Qt::Key_Backspace);
        QVERIFY(!u.eingabe()->listeOffen());
        QCOMPARE(u.eingabe()->zeilen(), 0);
    }

    // Equipment (without goods for sale), then services, then goods for sale; no badges, no
    // total line; Enter inserts the first through the change order's route.
    void nachtragSuchtAlles()
    {
        AnlegenUmgebung u;
        u.artikel = {katalogArtikel(201, QStringLiteral("Licht A"), "{'kind':'bulk','free':0,'stock_qty':4}"),
                     katalogArtikel(202, QStringLiteral("Licht Folie"), "{'price_mode':'sale','price_sale':3}"),
                     katalogArtikel(203, QStringLiteral("Lichttechniker"), "{'kind':'service'}")};
        u.zeigeNachtrag();
        u.sucheNach(QStringLiteral("licht"));
        QVERIFY(warteBis([&] { return u.eingabe()->treffer().size() == 3; }));
        QList<qint64> ids;
        for (const material::Artikel &a : u.eingabe()->treffer())
            ids.append(a.id);
        QCOMPARE(ids, (QList<qint64>{201, 203, 202}));
        QVERIFY(!finde(QStringLiteral("bestand-201"), u.fenster.get()));
        QVERIFY(!finde(QStringLiteral("dienst-anlegen"), u.fenster.get()));
        u.taste(Qt::Key_Return);
        QVERIFY(warteBis([&] { return u.meldung() == u"Position im Nachtrag eingefügt."; }));
        QCOMPARE(u.koerperAn(QStringLiteral("/api/v1/nachtraege/5/position")),
                 QList<QByteArray>{R"({"art":"material","item_id":201,"quantity":1})"});
    }

    // No service among the hits: the row that inserts the service of that name, found (in any
    // case) without a dialog, or created with a required rate.
    void dienstAnlegen_data()
    {
        QTest::addColumn<bool>("vorhanden");
        QTest::newRow("vorhandener Dienst") << true;
        QTest::newRow("neu angelegt") << false;
    }
    void dienstAnlegen()
    {
        QFETCH(bool, vorhanden);
        AnlegenUmgebung u;
        for (int i = 1; i <= 8; ++i)
            u.artikel.append(katalogArtikel(200 + i, QStringLiteral("Aufbau Set %1").arg(i), "{'kind':'bulk'}"));
        if (vorhanden)
            u.artikel.append(katalogArtikel(300, QStringLiteral(" AUFBAU "), "{'kind':'service','price_day':40}"));
        u.zeigeNachtrag();
        u.sucheNach(QStringLiteral("aufbau "));
        QVERIFY(warteBis([&] { return u.eingabe()->treffer().size() == 8; }));
        auto *zeile = u.zeile(QStringLiteral("dienst-anlegen"));
        QVERIFY(zeile);
        QVERIFY(texteIn(zeile).contains(u"+ Dienstleistung «aufbau» anlegen und hinzufügen"));
        // Up from the first row lands on it: it is the last.
        u.taste(Qt::Key_Up);
        QCOMPARE(u.eingabe()->markiert(), 9);
        u.taste(Qt::Key_Return);
        qint64 id = 300;
        if (!vorhanden) {
            QDialog *dialog = u.schnellanlage();
            QVERIFY(dialog);
            QCOMPARE(u.feldText(QStringLiteral("schnellanlage-name")), "aufbau");
            QCOMPARE(u.feldText(QStringLiteral("schnellanlage-einheit")), "Tage");
            QCOMPARE(u.feldText(QStringLiteral("schnellanlage-preis")), "");
            // The rate is required.
            klicke(finde(QStringLiteral("schnellanlage-anlegen"), dialog));
            QCOMPARE(dialog->findChild<Fehlerkasten *>()->fehler(), QStringList{"«Satz» ist ein Pflichtfeld."});
            QVERIFY(u.koerperAn(QStringLiteral("/api/v1/technik/schnell")).isEmpty());
            tippe(finde(QStringLiteral("schnellanlage-preis"), dialog), QStringLiteral("45"));
            klicke(finde(QStringLiteral("schnellanlage-anlegen"), dialog));
            id = 77;
        }
        QVERIFY(warteBis([&] { return !u.koerperAn(QStringLiteral("/api/v1/nachtraege/5/position")).isEmpty(); }));
        QCOMPARE(u.koerperAn(QStringLiteral("/api/v1/nachtraege/5/position")),
                 QList<QByteArray>{QStringLiteral(R"({"art":"material","item_id":%1,"quantity":1})").arg(id).toUtf8()});
        QCOMPARE(u.koerperAn(QStringLiteral("/api/v1/technik/schnell")).size(), vorhanden ? 0 : 1);
    }

    // With no hits in the kind "Verkauf", Enter creates the good for sale under the typed name
    // and inserts it at once; the create row with a text shorter than three letters opens the
    // dialog without a name.
    void verkaufAnlegen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("Enter") << "xyz" << "xyz";
        QTest::newRow("zu kurz") << "xy" << "";
    }
    void verkaufAnlegen()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        AnlegenUmgebung u;
        // The server knows price modes; "xyz" finds a rented article only.
        u.artikel = {katalogArtikel(201, QStringLiteral("Gaffa"), "{'price_mode':'sale','price_sale':12.9}"),
                     katalogArtikel(202, QStringLiteral("xyz Kiste"), "{'price_mode':'day'}")};
        u.zeige();
        klicke(finde(QStringLiteral("hz-art-verkauf"), u.fenster.get()));
        u.sucheNach(text);
        QVERIFY(warteBis([&] { return u.zeile(QStringLiteral("hz-anlegen")) != nullptr; }));
        QVERIFY(texteIn(u.zeile(QStringLiteral("hz-anlegen"))).contains(u"+ Neue Verkaufsware anlegen …"));
        if (name.isEmpty()) {
            klicke(u.zeile(QStringLiteral("hz-anlegen")));
        } else {
            QVERIFY(u.eingabe()->treffer().isEmpty());
            u.taste(Qt::Key_Return);
        }
        QDialog *dialog = u.schnellanlage();
        QVERIFY(dialog);
        QCOMPARE(u.feldText(QStringLiteral("schnellanlage-name")), name);
        speichereBild(dialog, QStringLiteral("schnellanlage-verkauf"));
        if (name.isEmpty())
            tippe(finde(QStringLiteral("schnellanlage-name"), dialog), QStringLiteral("Folie"));
        tippe(finde(QStringLiteral("schnellanlage-preis"), dialog), QStringLiteral("2,50"));
        klicke(finde(QStringLiteral("schnellanlage-anlegen"), dialog));
        QVERIFY(warteBis([&] { return !u.koerperAn(QStringLiteral("/api/v1/projekte/7/position")).isEmpty(); }));
        const JsonWert gesendet = JsonWert::ausJson(u.koerperAn(QStringLiteral("/api/v1/technik/schnell")).value(0));
        QCOMPARE(gesendet["price_mode"].toText(), "sale");
        QCOMPARE(gesendet["price_sale"].toText(), "2,50");
        // A good for sale goes in without a phase.
        QCOMPARE(u.koerperAn(QStringLiteral("/api/v1/projekte/7/position")),
                 QList<QByteArray>{R"({"line_type":"item","item_id":77,"quantity":1,"is_option":false})"});
    }

    // "Abbrechen" creates and inserts nothing.
    void anlegenAbgebrochen()
    {
        AnlegenUmgebung u;
        u.zeige();
        klicke(finde(QStringLiteral("hz-art-neu"), u.fenster.get()));
        QVERIFY(!u.suche()->isVisible());
        klicke(finde(QStringLiteral("hz-neu-dienst"), u.fenster.get()));
        QDialog *dialog = u.schnellanlage();
        QVERIFY(dialog);
        QCOMPARE(u.feldText(QStringLiteral("schnellanlage-einheit")), "Tage");
        klicke(finde(QStringLiteral("schnellanlage-abbrechen"), dialog));
        QVERIFY(warteBis([&] { return !dialog->isVisible(); }));
        QTest::qWait(50);
        QVERIFY(u.koerperAn(QStringLiteral("/api/v1/technik/schnell")).isEmpty());
        QVERIFY(u.koerperAn(QStringLiteral("/api/v1/projekte/7/position")).isEmpty());
    }

    // A server without price modes: no "Neue Verkaufsware …", and a sale search without hits
    // says so instead of offering the create row.
    void ohnePreisarten()
    {
        AnlegenUmgebung u;
        u.artikel.append(katalogArtikel(201, QStringLiteral("Kabel"), "{'kind':'bulk'}"));
        u.zeige();
        klicke(finde(QStringLiteral("hz-art-neu"), u.fenster.get()));
        QVERIFY(finde(QStringLiteral("hz-neu-dienst"), u.fenster.get()));
        QVERIFY(!finde(QStringLiteral("hz-neu-verkauf"), u.fenster.get()));
        klicke(finde(QStringLiteral("hz-art-verkauf"), u.fenster.get()));
        QVERIFY(u.suche()->hasFocus());
        u.sucheNach(QStringLiteral("xyz"));
        QVERIFY(warteBis([&] { return u.hinweis() == u"Dieses Portal kennt die Preisart «Verkauf» noch nicht."; }));
        QVERIFY(!u.zeile(QStringLiteral("hz-anlegen")));
    }

    // Clicking into the empty field with "Dienstleistung" lists the services.
    void diensteOhneText()
    {
        AnlegenUmgebung u;
        u.artikel = {katalogArtikel(201, QStringLiteral("Kabel"), "{'kind':'bulk'}"),
                     katalogArtikel(301, QStringLiteral("Techniker"), "{'kind':'service'}")};
        u.zeige();
        klicke(finde(QStringLiteral("hz-art-dienst"), u.fenster.get()));
        QVERIFY(warteBis([&] { return u.eingabe()->treffer().size() == 1; }));
        QCOMPARE(u.eingabe()->treffer().constFirst().id, 301);
        QVERIFY(u.materialAnfragen().constLast().startsWith(u"art=dienst&kistenZuerst=1&seite=1"));
        QVERIFY(texteIn(u.zeile(QStringLiteral("hz-anlegen"))).contains(u"+ Neue Dienstleistung anlegen …"));
    }

    // "Neu anlegen" shows the three buttons in the search field's place: Tab reaches them
    // after the chips and before the period, at either width.
    void neuKnoepfeInDerTabFolge_data()
    {
        QTest::addColumn<int>("breite");
        QTest::newRow("breit") << 1100;
        QTest::newRow("schmal") << 900;
    }
    void neuKnoepfeInDerTabFolge()
    {
        QFETCH(int, breite);
        AnlegenUmgebung u;
        u.zeige(breite);
        QWidget *chip = finde(QStringLiteral("hz-art-neu"), u.fenster.get());
        QVERIFY(chip);
        klicke(chip);
        QVERIFY(finde(QStringLiteral("hz-neu-artikel"), u.fenster.get()));
        chip->setFocus(Qt::TabFocusReason);
        QStringList folge;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            folge.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(folge.mid(0, 2), QStringList({"hz-neu-artikel", "hz-neu-dienst"}));
        QVERIFY2(folge.at(2) == u"hz-neu-verkauf" || folge.at(2) == u"schnell-zeitraum", qPrintable(folge.join(u',')));
    }

    // From 980 pixels on, chips, field and the other inputs stand in one row; below, the
    // inputs wrap under the field.
    void breite_data()
    {
        QTest::addColumn<int>("breite");
        QTest::addColumn<bool>("eineReihe");
        QTest::newRow("breit") << 1100 << true;
        QTest::newRow("schmal") << 900 << false;
    }
    void breite()
    {
        QFETCH(int, breite);
        QFETCH(bool, eineReihe);
        AnlegenUmgebung u;
        u.zeige(breite);
        QCoreApplication::processEvents();
        auto *menge = finde(QStringLiteral("schnell-menge"), u.fenster.get());
        const int mengeY = menge->mapTo(u.fenster.get(), QPoint()).y();
        const int sucheY = u.suche()->mapTo(u.fenster.get(), QPoint()).y();
        QCOMPARE(mengeY == sucheY, eineReihe);
        QVERIFY(mengeY >= sucheY);
        speichereBild(u.fenster.get(), QStringLiteral("schnelleingabe-") + QTest::currentDataTag());
    }
};

QUORVEL_TEST(SchnelleingabeAnlegenTest)
#include "test_schnelleingabe_anlegen.moc"
