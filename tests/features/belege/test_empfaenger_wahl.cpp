/*
 * Checks the rules of the recipient choice without opening a dialog: which addresses count as
 * complete, when a row or the whole choice is refused, how rows are ordered and limited, what the
 * list offers for a search and where it is placed. Most tests build an EmpfaengerWahl, add and
 * fill rows by id, then read the verdict or pass the choice to the functions in empfaenger_block.
 * Small helpers turn rows, optional texts and list contents into plain strings, so that a data
 * table can state the expected result in one line.
 */
#include "features/belege/models/beleg.h"
#include "features/belege/presentation/empfaenger_block.h"
#include "features/belege/presentation/empfaenger_liste.h"
#include "support/jsontest.h"
#include "support/testmain.h"

#include <QSignalSpy>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// A choice with copies allowed and the rows typed in this order: first the To address, then
// "cc:…" and "bcc:…" rows.
std::unique_ptr<EmpfaengerWahl> wahlMit(const QStringList &zeilen, int grenze = 10)
{
    // The constructor already creates the To row, so only the remaining texts are added below.
    // With an empty list, value(0) gives an empty To address. The empty suggestion list means no
    // row gets a label from a suggestion.
    auto wahl = std::make_unique<EmpfaengerWahl>(grenze, true, zeilen.value(0), QList<beleg::Adresse>{});
    for (const QString &z : zeilen.mid(1)) {
        const bool bcc = z.startsWith(u"bcc:");
        const std::optional<EmpfZeile> neu = wahl->hinzufuegen(bcc ? EmpfArt::bcc : EmpfArt::cc);
        // The result is used unchecked: a caller must not list more CC or BCC rows than the limit
        // lets in, or there is no row to read the id from.
        wahl->setze(neu->id, z.mid(bcc ? 4 : 3));
    }
    return wahl;
}

// Keeps "no value" apart from an empty text in comparisons: a missing optional becomes "(nichts)",
// an empty one stays "". The data tables use the same word for "no error".
QString oder(const std::optional<QString> &text)
{
    return text.value_or(QStringLiteral("(nichts)"));
}

// The suggestions of the search tests: two of the customer's firm, one project person, one of
// your own firm only for copies, one contact without mail, and again the firm.
QList<beleg::Adresse> vorschlaege()
{
    // The order matters, since the expected lists follow it. The firm's two entries are kept apart
    // on purpose, to show that groups are not merged across others.
    const char *json[] = {
        "{'name':'Stadtwerke','mail':'info@stadtwerke.example','quelle':'allgemein','gruppe':'firma',"
        "'herkunft':'Stadtwerke Halle'}",
        "{'name':'Jana Vogt','mail':'jana.vogt@stadtwerke.example','quelle':'kontakt','gruppe':'projekt',"
        "'person':'Jana Vogt','position':'Einkauf'}",
        "{'name':'Buchhaltung','mail':'buchhaltung@nordlicht.example','quelle':'ich','gruppe':'ich',"
        "'herkunft':'Buchhaltung','nur_kopie':true}",
        "{'name':'Olaf Berg','mail':'','quelle':'kontakt','gruppe':'kontakte','person':'Olaf Berg'}",
        "{'name':'Rechnung','mail':'rechnung@stadtwerke.example','quelle':'rechnungsadresse','gruppe':'firma',"
        "'herkunft':'Rechnungsadresse'}",
    };
    QList<beleg::Adresse> liste;
    for (const char *j : json)
        liste << beleg::Adresse::fromJson(hochkommaJson(j));
    return liste;
}

// A list as text: "TITEL: label [hinweis] | …", the typed entry as "eingabe: text", the note.
QString alsText(const EmpfInhalt &inhalt)
{
    // The parts have a fixed order: note, groups, typed entry. A list with none of them gives "",
    // which is what the tables expect when nothing is offered.
    QStringList teile;
    if (inhalt.hinweis)
        teile << QStringLiteral("note: ") + *inhalt.hinweis;
    // Each group is written separately even if its title occurred before, so a split group shows
    // up as two parts with the same title.
    for (const EmpfGruppe &g : inhalt.gruppen) {
        QStringList eintraege;
        for (const EmpfEintrag &e : g.eintraege)
            eintraege << e.adresse->beschriftung() + (e.hinweis ? QStringLiteral(" [") + *e.hinweis + u']' : QString());
        teile << g.titel + QStringLiteral(": ") + eintraege.join(QStringLiteral(", "));
    }
    // The typed entry holds its text in an optional of its own, which must be set whenever the
    // entry exists, because it is read here without a check.
    if (inhalt.eingabe)
        teile << QStringLiteral("eingabe: ") + *inhalt.eingabe->eingabe
                     + (inhalt.eingabe->hinweis ? QStringLiteral(" [") + *inhalt.eingabe->hinweis + u']' : QString());
    return teile.join(QStringLiteral(" | "));
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once per row, so both must be renamed together.
class EmpfaengerWahlTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void istAdresse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("adresse");
        QTest::newRow("mit Leerraum") << " a@b.de " << true;
        QTest::newRow("Unterdomäne") << "eva.roth@mail.firma.de" << true;
        QTest::newRow("Ziffer in der Endung") << "x@y.d1" << false;
        QTest::newRow("ein Buchstabe") << "x@y.d" << false;
        QTest::newRow("Leerzeichen") << "a b@c.de" << false;
        QTest::newRow("Semikolon") << "a;b@c.de" << false;
        QTest::newRow("ohne @") << "ab.de" << false;
        QTest::newRow("zwei @") << "a@b@c.de" << false;
    }
    void istAdresse()
    {
        QFETCH(QString, text);
        QFETCH(bool, adresse);
        // The namespace is needed: inside the class the plain name would find this test slot,
        // which hides the free function.
        QCOMPARE(quorvel::istAdresse(text), adresse);
    }

    void urteil_data()
    {
        QTest::addColumn<QStringList>("zeilen");
        QTest::addColumn<QString>("grund");
        QTest::addColumn<QStringList>("fehler"); // per row
        QTest::newRow("BCC doppelt zu CC")
            << QStringList{"a@b.de", "cc:c@d.de", "bcc:C@D.DE "} << "Eine Adresse in BCC steht doppelt."
            << QStringList{"(nichts)", "(nichts)", "Diese Adresse steht schon in CC."};
        QTest::newRow("leeres An vor kaputtem CC")
            << QStringList{"", "cc:kaputt"} << "Tragt eine Adresse in An ein."
            << QStringList{"(nichts)", "„kaputt“ ist keine vollständige Adresse."};
        QTest::newRow("CC wiederholt An") << QStringList{"a@b.de", "cc:A@B.de"} << "Eine Adresse in CC steht doppelt."
                                          << QStringList{"(nichts)", "Diese Adresse steht schon in An."};
        QTest::newRow("An unvollständig") << QStringList{"a@b"} << "Die Adresse in An ist nicht vollständig."
                                          << QStringList{"„a@b“ ist keine vollständige Adresse."};
        // Copy rows that are empty or hold only spaces count as absent: they neither block the
        // choice nor repeat each other.
        QTest::newRow("leere Zeilen stören nicht")
            << QStringList{"a@b.de", "cc:  ", "bcc:"} << "(nichts)" << QStringList{"(nichts)", "(nichts)", "(nichts)"};
    }
    void urteil()
    {
        QFETCH(QStringList, zeilen);
        QFETCH(QString, grund);
        QFETCH(QStringList, fehler);
        const auto wahl = wahlMit(zeilen);
        QCOMPARE(oder(wahl->grund()), grund);
        // A choice is valid exactly when there is no reason against it; checking both for every
        // row of the table keeps the two from drifting apart.
        QCOMPARE(wahl->gueltig(), grund == u"(nichts)");
        QStringList gefunden;
        for (const EmpfZeile &z : wahl->zeilen())
            gefunden << oder(wahl->fehler(z));
        QCOMPARE(gefunden, fehler);
    }

    // The last CC row is added after the BCC row on purpose, to show that it is sorted in before
    // it. Addresses come back trimmed, and the blank CC row is missing from cc() though it still
    // exists as a row.
    void listenOhneLeereZeilen()
    {
        const auto wahl = wahlMit({" a@b.de ", "cc:", "cc:b@x.de", "bcc:d@x.de", "cc: c@x.de"});
        QCOMPARE(wahl->anAdresse(), "a@b.de");
        QCOMPARE(wahl->cc(), (QStringList{"b@x.de", "c@x.de"}));
        QCOMPARE(wahl->bcc(), QStringList{"d@x.de"});
        // CC rows stand before the BCC rows.
        QStringList arten;
        for (const EmpfZeile &z : wahl->zeilen())
            arten << empfArtText(z.art);
        QCOMPARE(arten, (QStringList{"An", "CC", "CC", "CC", "BCC"}));
        // The second argument is the id of a row to leave out, so that a row does not find itself.
        // -1 matches none here, while 0 is the To row, and its own address is therefore not found.
        QCOMPARE(oder(wahl->ort(QStringLiteral("D@x.de"), -1)), "BCC");
        QCOMPARE(oder(wahl->ort(QStringLiteral("a@b.de"), 0)), "(nichts)");
    }

    // Without 'kann_cc' in the form no copy row can be added. Without 'grenze' the limit is ten,
    // which the second half relies on.
    void grenzeUndKopien()
    {
        const beleg::Versandformular ohne = beleg::Versandformular::fromJson(hochkommaJson("{'beleg':{'id':1}}"));
        EmpfaengerWahl keineKopien(ohne.grenze, ohne.kannCc, ohne.vorgabe, ohne.auswahl());
        QVERIFY(!keineKopien.darfHinzufuegen(EmpfArt::cc));
        QVERIFY(!keineKopien.hinzufuegen(EmpfArt::bcc));

        const beleg::Versandformular mit =
            beleg::Versandformular::fromJson(hochkommaJson("{'beleg':{'id':1},'kann_cc':true}"));
        EmpfaengerWahl zehn(mit.grenze, mit.kannCc, QString(), {});
        QSignalSpy geaendert(&zehn, &EmpfaengerWahl::geaendert);
        // The limit counts per kind: ten CC rows fill CC, while BCC stays open. The refused
        // eleventh row emits no signal, so the count stays at ten.
        for (int i = 0; i < 10; ++i)
            QVERIFY(zehn.hinzufuegen(EmpfArt::cc));
        QVERIFY(!zehn.hinzufuegen(EmpfArt::cc));
        QVERIFY(zehn.darfHinzufuegen(EmpfArt::bcc));
        QVERIFY(!zehn.darfHinzufuegen(EmpfArt::an));
        QCOMPARE(geaendert.count(), 10);
        zehn.entfernen(0); // the To row stays
        QCOMPARE(zehn.anzahl(EmpfArt::an), 1);
        // Index 1 is the first CC row, as the To row stands at 0. This removal is the eleventh
        // signal; the attempt on the To row before it emitted none.
        zehn.entfernen(zehn.zeilen().at(1).id);
        QCOMPARE(zehn.anzahl(EmpfArt::cc), 9);
        QCOMPARE(geaendert.count(), 11);
    }

    // The start address is matched with the suggestions regardless of case and outer spaces, and
    // takes over the label of the match. An address without a match has no label until setze()
    // passes one, and leere() clears address and label together.
    void anZeileTraegtDieBeschriftungDesVorschlags()
    {
        const QList<beleg::Adresse> auswahl{
            beleg::Adresse::fromJson(hochkommaJson("{'mail':'Eva@Firma.de','quelle':'ansprechpartner','herkunft':"
                                                   "'Ansprechpartner','person':'Eva Roth'}"))};
        EmpfaengerWahl wahl(10, true, QStringLiteral(" eva@firma.de "), auswahl);
        QCOMPARE(wahl.an().beschriftung, QStringLiteral("Ansprechpartner · Eva Roth"));
        EmpfaengerWahl fremd(10, true, QStringLiteral("x@firma.de"), auswahl);
        QVERIFY(!fremd.an().beschriftung);
        fremd.setze(0, QStringLiteral("eva@firma.de"), QStringLiteral("Eva"));
        QCOMPARE(fremd.an().beschriftung, QStringLiteral("Eva"));
        fremd.leere(0);
        QCOMPARE(fremd.anAdresse(), "");
        QVERIFY(!fremd.an().beschriftung);
    }

    void zeilenUndRegeln()
    {
        EmpfaengerWahl wahl(10, true, QStringLiteral("team@halle.example"), {});
        // The rows are kept as copies because only their ids are needed later; the position of the
        // BCC row shifts from 1 to 2 once the CC row is put before it.
        const EmpfZeile bcc = *wahl.hinzufuegen(EmpfArt::bcc);
        const EmpfZeile cc = *wahl.hinzufuegen(EmpfArt::cc);
        QCOMPARE(wahl.zeilen().at(1).id, cc.id); // the CC row stands before the BCC row
        QCOMPARE(wahl.zeilen().at(2).id, bcc.id);
        wahl.setze(bcc.id, QStringLiteral(" Team@HALLE.example"));
        // Storing trims the text but keeps its spelling; case is ignored only when addresses are
        // compared.
        QCOMPARE(wahl.zeilen().at(2).adresse, "Team@HALLE.example");
        QCOMPARE(oder(wahl.fehler(wahl.zeilen().at(2))), "Diese Adresse steht schon in An.");
        QCOMPARE(oder(wahl.grund()), "Eine Adresse in BCC steht doppelt.");
        wahl.entfernen(0);
        QCOMPARE(wahl.zeilen().size(), 3);

        EmpfaengerWahl ohneKopien(10, false, QString(), {});
        QVERIFY(!ohneKopien.hinzufuegen(EmpfArt::cc));
        QCOMPARE(oder(ohneKopien.grund()), "Tragt eine Adresse in An ein.");
    }

    // This suggestion has no 'herkunft', so its label is made of person and position instead of
    // origin and person.
    void startAdresseFindetDenVorschlag()
    {
        EmpfaengerWahl wahl(10, true, QStringLiteral("Jana.Vogt@Stadtwerke.example"), vorschlaege());
        QCOMPARE(oder(wahl.an().beschriftung), "Jana Vogt · Einkauf");
    }

    // A search first looks at the beginnings of words: "vog" finds Vogt at once. Only if that
    // finds nothing does it look inside words, as for "ogt", and then a note says so. With a blank
    // search, leaving out the copy-only entry also drops its group.
    void suche_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("suche");
        QTest::addColumn<QString>("liste");
        QTest::newRow("leer: alles ohne Kopien, Gruppen in Serverfolge")
            << "an" << "  "
            << "FIRMA: Stadtwerke Halle | PROJEKT: Jana Vogt · Einkauf | KONTAKTE DER FIRMA: Olaf Berg [keine E-Mail "
               "hinterlegt] | FIRMA: Rechnungsadresse [steht schon in CC]";
        QTest::newRow("Kopie auch für CC")
            << "cc" << "buch" << "VON EUCH: Buchhaltung";
        QTest::newRow("Kopie nicht für An") << "an" << "buch" << "";
        QTest::newRow("Wortanfang") << "an" << "vog" << "PROJEKT: Jana Vogt · Einkauf";
        QTest::newRow("groß geschrieben") << "an" << "VOGT" << "PROJEKT: Jana Vogt · Einkauf";
        QTest::newRow("im Wort")
            << "an" << "ogt" << "note: 1 Treffer – keiner fängt so an, darum auch im Namen gesucht. | PROJEKT: Jana Vogt · Einkauf";
        QTest::newRow("nichts") << "an" << "zzz" << "";
        QTest::newRow("neue Adresse") << "an" << " neu@firma.example " << "eingabe: neu@firma.example";
        // A typed address that matches a suggestion, whatever its case, offers that suggestion
        // with its label and no typed entry. Only a complete, unknown address becomes one;
        // "neu@firma" gives nothing.
        QTest::newRow("bekannte Adresse in anderer Schreibung")
            << "an" << "JANA.VOGT@stadtwerke.example" << "PROJEKT: Jana Vogt · Einkauf";
        QTest::newRow("unvollständige Adresse") << "an" << "neu@firma" << "";
        QTest::newRow("schon in CC") << "an" << "rech" << "FIRMA: Rechnungsadresse [steht schon in CC]";
        QTest::newRow("getippt steht schon in CC")
            << "an" << "x@y.example" << "eingabe: x@y.example [steht schon in CC]";
    }
    // What a row's list offers for a search text.
    void suche()
    {
        QFETCH(QString, art);
        QFETCH(QString, suche);
        QFETCH(QString, liste);
        EmpfaengerWahl wahl(10, true, QString(), vorschlaege());
        // The two CC rows are there for the "steht schon in CC" hints. The capital letters in the
        // second one show that this check ignores case as well.
        const EmpfZeile cc = *wahl.hinzufuegen(EmpfArt::cc);
        wahl.setze(cc.id, QStringLiteral("rechnung@stadtwerke.example"));
        const EmpfZeile cc2 = *wahl.hinzufuegen(EmpfArt::cc);
        wahl.setze(cc2.id, QStringLiteral("X@Y.example"));
        // For "cc" the list belongs to a third, empty CC row, so neither of the filled ones is the
        // row being edited.
        const EmpfZeile zeile = art == u"an" ? wahl.an() : *wahl.hinzufuegen(EmpfArt::cc);
        QCOMPARE(alsText(empfaenger_block::inhalt(wahl, zeile, suche)), liste);
    }

    // The arrows and Return reach only what can be chosen: the dimmed entries are skipped, the
    // typed address comes last.
    void waehlbare()
    {
        // Three of the five suggestions remain: the first is already the To address and Olaf Berg
        // has no mail. The copy-only address counts because the row is CC.
        EmpfaengerWahl wahl(10, true, QStringLiteral("info@stadtwerke.example"), vorschlaege());
        const EmpfInhalt inhalt = empfaenger_block::inhalt(wahl, *wahl.hinzufuegen(EmpfArt::cc), QString());
        QStringList mails;
        for (const EmpfEintrag &e : inhalt.waehlbare())
            mails << e.mail();
        QCOMPARE(mails, (QStringList{"jana.vogt@stadtwerke.example", "buchhaltung@nordlicht.example",
                                     "rechnung@stadtwerke.example"}));
    }

    // An unknown group key gives an empty title, not the key itself.
    void gruppenTitel()
    {
        QCOMPARE(empfaenger_block::gruppenTitel(QStringLiteral("kontakte")), "KONTAKTE DER FIRMA");
        QCOMPARE(empfaenger_block::gruppenTitel(QStringLiteral("personen")), "PERSONEN AM PROJEKT");
        QCOMPARE(empfaenger_block::gruppenTitel(QStringLiteral("ich")), "VON EUCH");
        QCOMPARE(empfaenger_block::gruppenTitel(QStringLiteral("sonst")), "");
    }

    // The list keeps a gap of 4 to its field, is at most 420 high and at least 220 wide. In the
    // first row the field ends at 560, which leaves 136 below the gap but 516 above, so the list
    // opens upwards at 520 - 4 - 420 = 96. A content of 200 does not fit below either and starts
    // at 520 - 4 - 200 = 316.
    void platz_data()
    {
        QTest::addColumn<QRect>("feld");
        QTest::addColumn<int>("inhalt");
        QTest::addColumn<QRect>("liste");
        QTest::addColumn<bool>("oben");
        // A window 700 high.
        QTest::newRow("unten eng, oben mehr: nach oben, höchstens 420")
            << QRect(40, 520, 300, 40) << 900 << QRect(40, 520 - 4 - 420, 300, 420) << true;
        QTest::newRow("nach oben, so hoch wie der Inhalt")
            << QRect(40, 520, 300, 40) << 200 << QRect(40, 316, 300, 200) << true;
        QTest::newRow("viel Platz unten") << QRect(40, 160, 300, 40) << 900 << QRect(40, 204, 300, 420) << false;
        QTest::newRow("schmales Feld: 220 breit") << QRect(10, 160, 180, 40) << 100 << QRect(10, 204, 220, 100) << false;
        // Below the gap 700 - 604 = 96 remain, above it only 76, so the list stays below. The
        // minimum height of 120 then wins over the window's edge.
        QTest::newRow("unten eng, oben weniger: unten, mindestens 120")
            << QRect(0, 80, 300, 520) << 900 << QRect(0, 604, 300, 120) << false;
    }
    void platz()
    {
        QFETCH(QRect, feld);
        QFETCH(int, inhalt);
        QFETCH(QRect, liste);
        QFETCH(bool, oben);
        const empfaenger_block::ListenPlatz p = empfaenger_block::listenPlatz(feld, 700, inhalt);
        QCOMPARE(p.rechteck, liste);
        QCOMPARE(p.oben, oben);
    }
};

// The .moc include must follow the class: with Q_OBJECT in a source file, the generated
// meta-object code is compiled in here and needs the full declaration.
QUORVEL_TEST(EmpfaengerWahlTest)
#include "test_empfaenger_wahl.moc"
