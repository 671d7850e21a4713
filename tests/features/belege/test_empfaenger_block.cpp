#include "core/ui/aufklapper.h"
#include "core/ui/kleinfeld.h"
#include "features/belege/presentation/empfaenger_block.h"
#include "features/belege/presentation/empfaenger_liste.h"
#include "features/belege/presentation/empfaenger_zeile.h"
#include "support/testmain.h"
#include "support/widgets.h"
#include "versandtest.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>

using namespace quorvel;
using namespace quorvel::test;
using namespace quorvel::test::versand;

namespace {

// Suggestions in every group, in the server's order: the firm twice around the project, a
// contact without mail, one that may not be chosen with the server's reason, one only for copies.
const char *blockVorschlaege =
    ",'to':'info@stadtwerke.example','grenze':2,'vorschlaege':["
    "{'name':'Stadtwerke','mail':'info@stadtwerke.example','quelle':'allgemein','gruppe':'firma','herkunft':'Stadtwerke Halle'},"
    "{'name':'Jana Vogt','mail':'jana.vogt@stadtwerke.example','quelle':'projektleiter','gruppe':'projekt',"
    "'herkunft':'Projektleitung','person':'Jana Vogt'},"
    "{'name':'Rechnung','mail':'rechnung@stadtwerke.example','quelle':'rechnungsadresse','gruppe':'firma',"
    "'herkunft':'Rechnungsadresse'},"
    "{'name':'Olaf Berg','mail':'','quelle':'kontakt','gruppe':'kontakte','person':'Olaf Berg','position':'Technik'},"
    "{'name':'Ute Sand','mail':'ute@stadtwerke.example','quelle':'kontakt','gruppe':'kontakte','person':'Ute Sand',"
    "'waehlbar':false,'grund':'hat der Kunde gesperrt'},"
    "{'name':'Buchhaltung','mail':'buchhaltung@nordlicht.example','quelle':'ich','gruppe':'ich','herkunft':'Buchhaltung',"
    "'nur_kopie':true}]";

struct BlockTest : VersandTest
{
    bool oeffne(const char *mehr = "") { return VersandTest::oeffne(versandFormular((QByteArray(blockVorschlaege) + mehr).constData())); }
    EmpfFeld *feldVon(const char *schluessel) { return qobject_cast<EmpfFeld *>(gezeigt(schluessel)); }
    EmpfZeileFeld *zeile(const char *schluessel) { return qobject_cast<EmpfZeileFeld *>(feldVon(schluessel)->parentWidget()); }
    QWidget *fokus() { return QApplication::focusWidget(); }
    // The labels of the entries of the open list, in order.
    QStringList eintraege()
    {
        QStringList texte;
        EmpfListe *liste = offeneListe();
        if (!liste)
            return texte;
        for (QWidget *w : liste->findChildren<QWidget *>()) {
            if (w->isVisibleTo(liste) && (w->objectName().startsWith(u"empf-eintrag-") || w->objectName() == u"empf-eingabe"))
                texte << gezeigteTexte(w).value(0);
        }
        return texte;
    }
};

} // namespace

class EmpfaengerBlockTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A character on the closed field opens the list with it, the first entry highlighted and
    // the search focused; Strg with it opens nothing.
    void zeichenOeffnet()
    {
        BlockTest u;
        QVERIFY(u.oeffne());
        EmpfFeld *an = u.feldVon("empf-an-0");
        an->setFocus();
        QTest::keyClick(an, Qt::Key_J, Qt::ControlModifier);
        QVERIFY(!u.offeneListe());
        QTest::keyClick(an, 'j');
        EmpfListe *liste = u.offeneListe();
        QVERIFY(liste);
        QCOMPARE(liste->suche()->text(), "j");
        QCOMPARE(liste->suche()->objectName(), "empf-suche-an-0");
        QCOMPARE(u.zeile("empf-an-0")->markiert(), 0);
        QCOMPARE(u.eintraege(), QStringList{"Projektleitung · Jana Vogt"});
        QVERIFY(warteBis([&] { return u.fokus() == liste->suche(); }));
        // The address of the row is not put into the search.
        QCOMPARE(an->text(), "Stadtwerke Halle  info@stadtwerke.example");
    }

    // Arrows wrap over what can be chosen and skip the dimmed; Return takes the highlighted
    // entry with its label; Escape closes and keeps the row.
    void pfeileUndReturn()
    {
        BlockTest u;
        QVERIFY(u.oeffne());
        EmpfFeld *an = u.feldVon("empf-an-0");
        an->setFocus();
        QTest::keyClick(an, Qt::Key_Down);
        EmpfListe *liste = u.offeneListe();
        QVERIFY(liste);
        EmpfZeileFeld *zeile = u.zeile("empf-an-0");
        QCOMPARE(zeile->markiert(), -1);
        // Selectable in An: the firm, Projektleitung, Rechnungsadresse; not the contact without
        // mail, the blocked one or the copy-only address.
        QTest::keyClick(liste->suche(), Qt::Key_Up);
        QCOMPARE(zeile->markiert(), 2);
        QTest::keyClick(liste->suche(), Qt::Key_Down);
        QCOMPARE(zeile->markiert(), 0);
        QTest::keyClick(liste->suche(), Qt::Key_Escape);
        QVERIFY(!u.offeneListe());
        QCOMPARE(u.fokus(), an);
        QCOMPARE(u.dialog->wahl()->anAdresse(), "info@stadtwerke.example");
        QTest::keyClick(an, Qt::Key_Return);
        liste = u.offeneListe();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(liste->suche(), Qt::Key_Down);
        QTest::keyClick(liste->suche(), Qt::Key_Return);
        QVERIFY(!u.offeneListe());
        QCOMPARE(u.dialog->wahl()->anAdresse(), "rechnung@stadtwerke.example");
        QCOMPARE(an->text(), "Rechnungsadresse  rechnung@stadtwerke.example");
        QCOMPARE(u.fokus(), an);
    }

    // Tab takes over what was typed, complete or not, and moves on.
    void tabUebernimmt()
    {
        BlockTest u;
        QVERIFY(u.oeffne());
        EmpfFeld *an = u.feldVon("empf-an-0");
        an->setFocus();
        tippe(an, QStringLiteral("abc"));
        QTest::keyClick(u.offeneListe()->suche(), Qt::Key_Tab);
        QVERIFY(!u.offeneListe());
        QCOMPARE(u.text("empf-fehler-an-0"), "„abc“ ist keine vollständige Adresse.");
        QCOMPARE(u.text("empf-grund"), "Die Adresse in An ist nicht vollständig.");
        QVERIFY(u.fokus() && u.fokus() != an && !qobject_cast<QLineEdit *>(u.fokus()));
        QCOMPARE(an->text(), "abc");
    }

    // Backspace empties a filled row, removes an empty copy row (the focus goes to the row
    // above) and leaves the empty To row alone.
    void zuruecktaste()
    {
        BlockTest u;
        QVERIFY(u.oeffne());
        klicke(u.gezeigt("empf-plus-cc"));
        QVERIFY(warteBis([&] { return u.offeneListe() != nullptr; }));
        u.tippeAdresse("empf-cc-0", QStringLiteral("b@x.de"));
        EmpfFeld *cc = u.feldVon("empf-cc-0");
        QTest::keyClick(cc, Qt::Key_Backspace);
        QCOMPARE(u.dialog->wahl()->cc(), QStringList());
        QCOMPARE(cc->text(), "Adresse wählen oder tippen");
        QTest::keyClick(cc, Qt::Key_Backspace);
        QCOMPARE(u.dialog->wahl()->anzahl(EmpfArt::cc), 0);
        EmpfFeld *an = u.feldVon("empf-an-0");
        QVERIFY(warteBis([&] { return u.fokus() == an; }));
        QTest::keyClick(an, Qt::Key_Delete);
        QCOMPARE(u.dialog->wahl()->anAdresse(), "");
        QTest::keyClick(an, Qt::Key_Backspace);
        QCOMPARE(u.dialog->wahl()->zeilen().size(), 1);
        QCOMPARE(u.text("empf-grund"), "Tragt eine Adresse in An ein.");
    }

    // "+ CC" opens the new row's list with the search focused; its remove button gives the
    // focus to the row before.
    void neueZeileUndWeg()
    {
        BlockTest u;
        QVERIFY(u.oeffne());
        klicke(u.gezeigt("empf-plus-cc"));
        QVERIFY(warteBis([&] { return u.offeneListe() != nullptr; }));
        EmpfListe *liste = u.offeneListe();
        QCOMPARE(liste->suche()->objectName(), "empf-suche-cc-0");
        QVERIFY(warteBis([&] { return u.fokus() == liste->suche(); }));
        // Copies of your own firm are offered in CC.
        QVERIFY(u.eintraege().contains(QStringLiteral("Buchhaltung")));
        QTest::keyClick(liste->suche(), Qt::Key_Escape);
        klicke(u.gezeigt("empf-weg-cc-0"));
        QVERIFY(warteBis([&] { return u.fokus() == u.feldVon("empf-an-0"); }));
        QCOMPARE(u.dialog->wahl()->anzahl(EmpfArt::cc), 0);
    }

    // A tap on an entry takes it; a dimmed one is not taken; a tap beside the list closes it
    // with the search taken over, without focusing the row.
    void tippen()
    {
        BlockTest u;
        QVERIFY(u.oeffne());
        EmpfFeld *an = u.feldVon("empf-an-0");
        klicke(an);
        EmpfListe *liste = u.offeneListe();
        QVERIFY(liste);
        QCOMPARE(u.eintraege(), (QStringList{"Stadtwerke Halle", "Projektleitung · Jana Vogt", "Rechnungsadresse",
                                             "Olaf Berg · Technik", "Ute Sand"}));
        auto *ute = finde(QStringLiteral("empf-eintrag-4"), liste);
        QCOMPARE(ute->toolTip(), "Beim Kunden unter «Ansprechpartner» nachtragen");
        QVERIFY(gezeigteTexte(ute).contains(QStringLiteral("hat der Kunde gesperrt")));
        klicke(ute);
        QVERIFY(u.offeneListe());
        klicke(finde(QStringLiteral("empf-eintrag-1"), liste));
        QVERIFY(!u.offeneListe());
        QCOMPARE(u.dialog->wahl()->anAdresse(), "jana.vogt@stadtwerke.example");
        QCOMPARE(u.dialog->wahl()->an().beschriftung.value_or(QString()), "Projektleitung · Jana Vogt");

        klicke(an);
        liste = u.offeneListe();
        QVERIFY(liste);
        tippe(liste->suche(), QStringLiteral("neu@firma.example"));
        QCOMPARE(u.eintraege(), QStringList{"„neu@firma.example“ übernehmen"});
        QTest::mouseClick(u.gezeigt("versand-betreff"), Qt::LeftButton);
        QVERIFY(!u.offeneListe());
        QCOMPARE(u.dialog->wahl()->anAdresse(), "neu@firma.example");
        QVERIFY(u.fokus() != an);
        // A tap on the open field closes it as well.
        klicke(an);
        QVERIFY(u.offeneListe());
        klicke(an);
        QVERIFY(!u.offeneListe());
    }

    void keineTreffer_data()
    {
        QTest::addColumn<QString>("suche");
        QTest::addColumn<QString>("text");
        QTest::newRow("leer") << "" << "";
        QTest::newRow("nichts") << "zzz"
                                << "Keine passende Adresse. Eine neue braucht ein @ und eine Endung, z. B. "
                                   "name@firma.example.";
    }
    void keineTreffer()
    {
        QFETCH(QString, suche);
        QFETCH(QString, text);
        BlockTest u;
        QVERIFY(u.oeffne());
        klicke(u.feldVon("empf-an-0"));
        EmpfListe *liste = u.offeneListe();
        tippe(liste->suche(), suche);
        QWidget *keine = finde(QStringLiteral("empf-keine-treffer"), liste);
        QCOMPARE(keine && keine->isVisibleTo(liste) ? angezeigterText(keine) : QString(), text);
    }

    // While the dialog sends, nothing of the block changes anything, and the limit says nothing.
    void nichtAenderbar()
    {
        BlockTest u;
        QVERIFY(u.oeffne(",'grenze':1"));
        klicke(u.gezeigt("empf-plus-bcc"));
        QVERIFY(warteBis([&] { return u.offeneListe() != nullptr; }));
        QTest::keyClick(u.offeneListe()->suche(), Qt::Key_Escape);
        QWidget *plusBcc = u.gezeigt("empf-plus-bcc");
        QWidget *plusCc = u.gezeigt("empf-plus-cc");
        QVERIFY(!plusBcc->isEnabled());
        QCOMPARE(plusBcc->toolTip(), "Höchstens 1 Adressen in BCC.");
        QVERIFY(plusCc->isEnabled());
        auto *block = u.dialog->findChild<EmpfaengerBlock *>();
        block->setzeAenderbar(false);
        QCOMPARE(plusBcc->toolTip(), "");
        QVERIFY(!plusCc->isEnabled());
        QVERIFY(!u.gezeigt("empf-weg-bcc-0")->isEnabled());
        EmpfFeld *an = u.feldVon("empf-an-0");
        klicke(an);
        QTest::keyClick(an, Qt::Key_Backspace);
        QTest::keyClick(an, 'x');
        klicke(plusCc);
        QVERIFY(!u.offeneListe());
        QCOMPARE(u.dialog->wahl()->anAdresse(), "info@stadtwerke.example");
        QCOMPARE(u.dialog->wahl()->zeilen().size(), 2);
        speichereBild(an->parentWidget(), QStringLiteral("empf-gesperrt"));
    }

    // The list lies at its field and follows it when the dialog changes its size.
    void folgtDemFeld()
    {
        BlockTest u;
        QVERIFY(u.oeffne());
        EmpfFeld *an = u.feldVon("empf-an-0");
        klicke(an);
        EmpfListe *liste = u.offeneListe();
        QVERIFY(liste);
        const auto abstand = [&] { return liste->geometry().topLeft() - an->mapTo(u.dialog, QPoint(0, 0)); };
        QCOMPARE(abstand(), QPoint(0, an->height() + 4));
        QCOMPARE(liste->width(), an->width());
        const int vorher = an->width();
        u.dialog->resize(700, 700);
        QVERIFY(warteBis([&] { return an->width() != vorher; }));
        QVERIFY(warteBis([&] { return abstand() == QPoint(0, an->height() + 4) && liste->width() == an->width(); }));
    }

    // A long list builds only the entries near its view; the arrows still reach every entry,
    // bring the highlighted one into view, and Return takes it.
    void langeListe()
    {
        QByteArray vorschlaege = ",'to':'','vorschlaege':[";
        for (int i = 0; i < 300; ++i) {
            const QByteArray n = QByteArray::number(i);
            vorschlaege += QByteArray(i ? "," : "") + "{'name':'Person " + n + "','mail':'p" + n
                           + "@kunde.example','quelle':'kontakt','gruppe':'kontakte','person':'Person " + n + "'}";
        }
        BlockTest u;
        QVERIFY(u.VersandTest::oeffne(versandFormular((vorschlaege + "]").constData())));
        EmpfFeld *an = u.feldVon("empf-an-0");
        an->setFocus();
        QTest::keyClick(an, Qt::Key_Down);
        EmpfListe *liste = u.offeneListe();
        QVERIFY(liste);
        QVERIFY(warteBis([&] { return u.fokus() == liste->suche(); }));
        QVERIFY(finde(QStringLiteral("empf-eintrag-0"), liste));
        QVERIFY(!finde(QStringLiteral("empf-eintrag-299"), liste));
        QVERIFY2(u.eintraege().size() < 60, qPrintable(QString::number(u.eintraege().size())));
        QAbstractScrollArea *roll = liste->findChild<QAbstractScrollArea *>();
        const auto markiertImBild = [&](int index) {
            auto *e = finde<AufklapperEintrag>(QStringLiteral("empf-eintrag-%1").arg(index), liste);
            if (!e || !e->isVisible() || !e->markiert())
                return false;
            const int oben = e->mapTo(roll->viewport(), QPoint(0, 0)).y();
            return oben >= 0 && oben + e->height() <= roll->viewport()->height();
        };

        EmpfZeileFeld *zeile = u.zeile("empf-an-0");
        QTest::keyClick(liste->suche(), Qt::Key_Up);
        QCOMPARE(zeile->markiert(), 299);
        QVERIFY(warteBis([&] { return markiertImBild(299); }));
        QVERIFY(!finde(QStringLiteral("empf-eintrag-0"), liste) || !finde(QStringLiteral("empf-eintrag-0"), liste)->isVisible());
        QTest::keyClick(liste->suche(), Qt::Key_Down);
        QCOMPARE(zeile->markiert(), 0);
        QVERIFY(warteBis([&] { return markiertImBild(0); }));
        QTest::keyClick(liste->suche(), Qt::Key_Up);
        QVERIFY(warteBis([&] { return markiertImBild(299); }));
        QTest::keyClick(liste->suche(), Qt::Key_Up);
        QVERIFY(warteBis([&] { return markiertImBild(298); }));
        QTest::keyClick(liste->suche(), Qt::Key_Return);
        QVERIFY(!u.offeneListe());
        QCOMPARE(u.dialog->wahl()->anAdresse(), "p298@kunde.example");
    }

    // The dialog with An, two CC and one BCC row and an open list of three groups with a note.
    void bild()
    {
        BlockTest u;
        QVERIFY(u.oeffne(",'grenze':3"));
        for (const char *plus : {"empf-plus-cc", "empf-plus-cc", "empf-plus-bcc"}) {
            klicke(u.gezeigt(plus));
            QVERIFY(warteBis([&] { return u.offeneListe() != nullptr; }));
            QTest::keyClick(u.offeneListe()->suche(), Qt::Key_Escape);
        }
        EmpfFeld *cc = u.feldVon("empf-cc-0");
        cc->setFocus();
        tippe(cc, QStringLiteral("jana"));
        QTest::keyClick(u.offeneListe()->suche(), Qt::Key_Return);
        QCOMPARE(u.dialog->wahl()->cc(), QStringList{"jana.vogt@stadtwerke.example"});
        u.tippeAdresse("empf-bcc-0", QStringLiteral("info@stadtwerke.example"));
        klicke(u.feldVon("empf-cc-1"));
        tippe(u.offeneListe()->suche(), QStringLiteral("ch"));
        QCOMPARE(u.eintraege().size(), 3);
        QVERIFY(angezeigterText(finde(QStringLiteral("empf-suche-hinweis"), u.offeneListe()))
                    .startsWith(QStringLiteral("3 Treffer")));
        speichereBild(u.dialog, QStringLiteral("empfaenger-liste"));
    }
};

QUORVEL_TEST(EmpfaengerBlockTest)
#include "test_empfaenger_block.moc"
