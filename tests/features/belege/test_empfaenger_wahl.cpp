#include "features/belege/models/beleg.h"
#include "features/belege/presentation/empfaenger_block.h"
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
    auto wahl = std::make_unique<EmpfaengerWahl>(grenze, true, zeilen.value(0), QList<beleg::Adresse>{});
    for (const QString &z : zeilen.mid(1)) {
        const bool bcc = z.startsWith(u"bcc:");
        const std::optional<EmpfZeile> neu = wahl->hinzufuegen(bcc ? EmpfArt::bcc : EmpfArt::cc);
        wahl->setze(neu->id, z.mid(bcc ? 4 : 3));
    }
    return wahl;
}

QString oder(const std::optional<QString> &text)
{
    return text.value_or(QStringLiteral("(nichts)"));
}

} // namespace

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
        QCOMPARE(wahl->gueltig(), grund == u"(nichts)");
        QStringList gefunden;
        for (const EmpfZeile &z : wahl->zeilen())
            gefunden << oder(wahl->fehler(z));
        QCOMPARE(gefunden, fehler);
    }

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
        QCOMPARE(oder(wahl->ort(QStringLiteral("D@x.de"), -1)), "BCC");
        QCOMPARE(oder(wahl->ort(QStringLiteral("a@b.de"), 0)), "(nichts)");
    }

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
        for (int i = 0; i < 10; ++i)
            QVERIFY(zehn.hinzufuegen(EmpfArt::cc));
        QVERIFY(!zehn.hinzufuegen(EmpfArt::cc));
        QVERIFY(zehn.darfHinzufuegen(EmpfArt::bcc));
        QVERIFY(!zehn.darfHinzufuegen(EmpfArt::an));
        QCOMPARE(geaendert.count(), 10);
        zehn.entfernen(0); // the To row stays
        QCOMPARE(zehn.anzahl(EmpfArt::an), 1);
        zehn.entfernen(zehn.zeilen().at(1).id);
        QCOMPARE(zehn.anzahl(EmpfArt::cc), 9);
        QCOMPARE(geaendert.count(), 11);
    }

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
};

QUORVEL_TEST(EmpfaengerWahlTest)
#include "test_empfaenger_wahl.moc"
