/*
 * Builds the small widgets around a change order one at a time, without server or page, and checks
 * their texts, colours and fonts. JSON snippets are parsed into a NachtragDetail and handed to the
 * builder functions, whose results are read back by object name. The builders return widgets
 * without a parent, so a test either owns and deletes them or places them in a sheet that does.
 * One test draws the step bars and two cards together and saves a picture.
 */
#include "core/ui/karte.h"
#include "core/ui/marke.h"
#include "features/nachtraege/presentation/nachtrag_karten.h"
#include "features/nachtraege/presentation/nachtrag_teile.h"
#include "features/projekte/presentation/positionen_gesperrt_hinweis.h"
#include "support/jsontest.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

// Needed for the enum to serve as a table column in stufen_data. At global scope and ahead of the
// using directives, the type has to be written with its namespace.
Q_DECLARE_METATYPE(quorvel::MarkenArt)

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Takes a plain pointer and parses at once, so callers may pass the data of a temporary byte array
// that lives until the end of the statement.
NachtragDetail teileDetail(const char *json)
{
    return NachtragDetail::fromJson(hochkommaJson(json));
}

// Takes ownership: the texts are collected first, and the widget is deleted on return. The pointer
// passed in must not be used afterwards.
QStringList texteVon(QWidget *w)
{
    std::unique_ptr<QWidget> halter(w);
    return texteIn(w);
}

} // namespace

// The pieces of the change-order page, the billing tab and the dialogs, each shown as it is made.
class NachtragTeileTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stufen_data()
    {
        QTest::addColumn<QString>("stufe");
        QTest::addColumn<MarkenArt>("art");
        QTest::newRow("ok") << "ok" << MarkenArt::ok;
        QTest::newRow("warn") << "warn" << MarkenArt::warn;
        QTest::newRow("err") << "err" << MarkenArt::fehler;
        QTest::newRow("info") << "info" << MarkenArt::info;
        // Levels other than the four above end up neutral, whether unknown like this one or a
        // level the server data uses, like the next.
        QTest::newRow("anders") << "anders" << MarkenArt::neutral;
        QTest::newRow("leise") << "leise" << MarkenArt::neutral;
    }
    void stufen()
    {
        QFETCH(QString, stufe);
        QFETCH(MarkenArt, art);
        QCOMPARE(NachtragStandMarke(QStringLiteral("Entwurf"), stufe).art(), art);
        std::unique_ptr<QWidget> leiste(nachtrag_karten::schrittleiste(
            teileDetail(QStringLiteral("{'id':1,'stand':'entwurf','stand_label':'Entwurf','stufe':'%1'}").arg(stufe).toUtf8())));
        // The level colours the current step, here the first. The step after it stays neutral
        // whatever the level is.
        QCOMPARE(leiste->findChild<SchrittMarke *>(QStringLiteral("schritt-0"))->art(), art);
        QCOMPARE(leiste->findChild<SchrittMarke *>(QStringLiteral("schritt-1"))->art(), MarkenArt::neutral);
    }

    // Every stand's step bar, in one picture.
    void schrittleistenAllerStaende()
    {
        const QList<QByteArray> staende{
            "{'id':1,'stand':'entwurf','stand_label':'Entwurf','stufe':'leise'}",
            "{'id':1,'stand':'angebot_fertig','stand_label':'Angebot fertig','stufe':'info','angebot':{'id':4,'number':'NA-4'}}",
            "{'id':1,'stand':'angebot_raus','stand_label':'Angebot raus','stufe':'info','angebot':{'id':4,'number':'NA-4'}}",
            "{'id':1,'stand':'angebot_angenommen','stand_label':'Angebot angenommen','stufe':'ok','angebot':{'id':4,'number':'NA-4'}}",
            "{'id':1,'stand':'rechnung_fertig','stand_label':'Rechnung fertig','stufe':'warn','rechnung':{'id':5,'number':'NR-5'}}",
            "{'id':1,'stand':'rechnung_raus','stand_label':'Rechnung raus','stufe':'info','angebot':{'id':4,'number':'NA-4'},"
            "'rechnung':{'id':5,'number':'NR-5'}}",
            "{'id':1,'stand':'ueberfaellig','stand_label':'Überfällig','stufe':'err'}",
            "{'id':1,'stand':'bezahlt','stand_label':'Bezahlt','stufe':'ok','rechnung':{'id':5,'number':'NR-5'}}",
        };
        // The sheet lives on the stack and becomes the parent of what its layout takes in, so the
        // bars and cards need no deletion of their own.
        QWidget bogen;
        auto *spalte = new QVBoxLayout(&bogen);
        for (const QByteArray &json : staende)
            spalte->addWidget(nachtrag_karten::schrittleiste(teileDetail(json.constData())));
        // The figures fit together: 19 % of 2084 is 395.96, which makes 2479.96 in total.
        Karte *summen = nachtrag_karten::summenKarte(
            teileDetail("{'id':1,'summen':{'netto':2084,'vat_rate':19,'steuer':395.96,'brutto':2479.96,"
                        "'tax_note':'Steuerschuldnerschaft des Leistungsempfängers.'}}"));
        Karte *eckdaten = nachtrag_karten::eckdatenKarte(
            teileDetail("{'id':1,'nr':1,'titel':'Zweiter LED-Screen','notiz':'Vom Kunden am Stand bestellt.',"
                        "'bezug':{'number':'RE-2026-027'},'anzahl_positionen':2}"));
        // Has no parent until addLayout below hands it to the column; at that point its cards
        // become children of the sheet too.
        auto *karten = new QHBoxLayout;
        summen->setFixedWidth(340);
        eckdaten->setFixedWidth(340);
        karten->addWidget(summen);
        karten->addWidget(eckdaten);
        // Takes up the width that the two cards of 340 leave free, so they stay side by side on
        // the left.
        karten->addStretch(1);
        spalte->addLayout(karten);
        bogen.resize(760, 520);
        bogen.show();
        // The picture is taken after the window is exposed, when its layout has been applied.
        QVERIFY(QTest::qWaitForWindowExposed(&bogen));
        speichereBild(&bogen, QStringLiteral("nachtrag-schrittleisten"));
        // Eight stands give 32 marks. A bar has four steps even where the offer or invoice is
        // absent, as with the overdue stand, which has neither.
        QCOMPARE(bogen.findChildren<SchrittMarke *>().size(), 4 * staende.size());
    }

    void summen_data()
    {
        QTest::addColumn<QByteArray>("summen");
        QTest::addColumn<QStringList>("texte");
        QTest::newRow("7 %") << QByteArray("{'netto':100,'vat_rate':7,'steuer':7,'brutto':107}")
                             << QStringList{"Netto", "100,00 €", "Umsatzsteuer 7 %", "7,00 €", "Gesamt", "107,00 €"};
        // The older-looking keys 'net' and 'vat' fill in for 'netto' and 'steuer'. The total has
        // no such substitute here: it shows 0,00 € and is not added up from 200 and 38.
        QTest::newRow("nur net und vat, mit Hinweis")
            << QByteArray("{'net':200,'vat':38,'vat_rate':19,'tax_note':'Reverse Charge'}")
            << QStringList{"Netto", "200,00 €", "Umsatzsteuer 19 %", "38,00 €", "Gesamt", "0,00 €", "Reverse Charge"};
    }
    void summen()
    {
        QFETCH(QByteArray, summen);
        QFETCH(QStringList, texte);
        Karte *karte = nachtrag_karten::summenKarte(teileDetail("{'id':1,'summen':" + summen + "}"));
        // texteVon deletes the inner widget, and a deleted child removes itself from its parent.
        // The card can therefore still be deleted below without freeing it twice.
        QCOMPARE(texteVon(karte->findChild<QWidget *>(QStringLiteral("nachtrag-summen"))), texte);
        delete karte;
    }

    void eckdaten_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("texte");
        // A title or note of nothing but spaces counts as empty and gets no row; the name is then
        // made from the number.
        QTest::newRow("leerer Titel und Notiz")
            << QByteArray("{'id':1,'nr':2,'titel':'  ','notiz':' ','anzahl_positionen':3}")
            << QStringList{"Nachtrag", "Nachtrag 2", "Positionen", "3"};
        // Without 'anzahl_positionen' the count reads 0 and its row stays. The note comes last and
        // has no label.
        QTest::newRow("mit Bezug") << QByteArray("{'id':1,'nr':2,'titel':'Aufbau','notiz':'intern','bezug':{'number':'RE-9'}}")
                                   << QStringList{"Nachtrag", "Nachtrag 2", "Bezeichnung", "Aufbau", "Bezug", "Rechnung RE-9",
                                                  "Positionen", "0", "intern"};
    }
    void eckdaten()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, texte);
        // The card keeps its inner widget here, because texteIn just reads it; deleting the card
        // frees both.
        Karte *karte = nachtrag_karten::eckdatenKarte(teileDetail(json.constData()));
        QCOMPARE(texteIn(karte->findChild<QWidget *>(QStringLiteral("nachtrag-eckdaten"))), texte);
        delete karte;
    }

    void kvUndFuss()
    {
        std::unique_ptr<QWidget> kv(nachtrag_teile::kv(QStringLiteral("Brutto"), QStringLiteral("119,00 €"), true, true));
        // Label first, value second. With both flags set the value is right-aligned and demi-bold,
        // while the minimum width of 110 belongs to the label.
        auto labels = kv->findChildren<QLabel *>();
        QCOMPARE(labels.size(), 2);
        QCOMPARE(labels.at(0)->minimumWidth(), 110);
        QVERIFY(labels.at(1)->alignment() & Qt::AlignRight);
        QCOMPARE(labels.at(1)->font().weight(), QFont::DemiBold);
        std::unique_ptr<QWidget> fuss(nachtrag_teile::fuss(QStringLiteral("Offen, in Rechnung"), QStringLiteral("1.200,00 €")));
        // The two spaces after the label are part of its text and set it apart from the amount.
        QCOMPARE(texteIn(fuss.get()), (QStringList{"Offen, in Rechnung  ", "1.200,00 €"}));
        std::unique_ptr<QLabel> durch(nachtrag_teile::durch(QStringLiteral("140,00 €"), true));
        QVERIFY(durch->font().strikeOut());
        QVERIFY(durch->alignment() & Qt::AlignRight);
    }

    void belegLink()
    {
        int geklickt = 0;
        // Without a number there is nothing to open, so a dash is shown and it is no link, even
        // though a callback was given.
        BelegLink ohne(QString(), [&] { ++geklickt; });
        QVERIFY(!ohne.istLink());
        QCOMPARE(ohne.text(), "–");
        BelegLink durch(QStringLiteral("NA-9"), [&] { ++geklickt; }, true);
        QVERIFY(durch.istLink());
        // The struck-out font and the click belong to the first child widget, not to the link
        // object itself. Being struck out does not stop it from working as a link.
        QWidget *verweis = durch.findChildren<QWidget *>().value(0);
        QVERIFY(verweis->font().strikeOut());
        klicke(verweis);
        QCOMPARE(geklickt, 1);
    }

    void gesperrtHinweis()
    {
        // Spaces alone count as no reason, so the general sentence appears. The button depends on
        // the second argument: without a callback there is none, and even an empty one brings it
        // in.
        PositionenGesperrtHinweis ohne(QStringLiteral("   "));
        QCOMPARE(ohne.text(), "Diese Rechnung ist festgeschrieben. Mehrarbeit oder nachgebuchte Technik tragt ihr unter "
                              "«Nachberechnen» ein.");
        QVERIFY(!ohne.findChild<QWidget *>(QStringLiteral("positionen-gesperrt-nachberechnen")));
        PositionenGesperrtHinweis mit(QStringLiteral("NR-5 ist fest."), [] {});
        QCOMPARE(mit.text(), "NR-5 ist fest.");
        QVERIFY(mit.findChild<QWidget *>(QStringLiteral("positionen-gesperrt-nachberechnen")));
    }
};

QUORVEL_TEST(NachtragTeileTest)
#include "test_nachtrag_teile.moc"
