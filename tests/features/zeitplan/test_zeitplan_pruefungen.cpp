/*
 * Calls the functions of zeitplan_inhalt directly with plain strings, without a window or a
 * server. In the tables "-" stands for a missing value, since an empty string is a case of its
 * own. The checks return a list of messages, which is joined with blanks and compared as one text,
 * so number, order and wording all count and an empty text means that the input passed.
 */
#include "features/zeitplan/presentation/zeitplan_inhalt.h"
#include "support/testmain.h"

#include <QTest>

using namespace quorvel;

// The checks before a schedule write and the reading of a typed time.
class ZeitplanPruefungenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void uhrzeit_data()
    {
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<QString>("ergebnis"); // "-": no time of day
        QTest::newRow("8") << "8" << "08:00";
        QTest::newRow("8:5") << "8:5" << "08:05";
        // Seconds are accepted but cut off, not rounded.
        QTest::newRow("Sekunden") << "08:30:15" << "08:30";
        QTest::newRow("Leerzeichen") << " 9:00 " << "09:00";
        // Empty input is a valid result, an empty string, and not the failure shown as "-"; this
        // is what lets a milestone go without a time.
        QTest::newRow("leer") << "" << "";
        QTest::newRow("nur Leerzeichen") << "   " << "";
        QTest::newRow("23:59") << "23:59" << "23:59";
        // 23:59 is the last time accepted; 24:00 does not wrap to 00:00.
        QTest::newRow("24:00") << "24:00" << "-";
        QTest::newRow("8:60") << "8:60" << "-";
        // Only a colon separates hours and minutes, so neither a dot nor undivided digits are
        // interpreted.
        QTest::newRow("7.30") << "7.30" << "-";
        QTest::newRow("123") << "123" << "-";
        QTest::newRow("Text") << "mittags" << "-";
    }
    void uhrzeit()
    {
        QFETCH(QString, eingabe);
        QFETCH(QString, ergebnis);
        QCOMPARE(zeitplan_inhalt::uhrzeitNormal(eingabe).value_or(QStringLiteral("-")), ergebnis);
    }

    void phase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("von"); // "-": none
        QTest::addColumn<QString>("bis");
        QTest::addColumn<QString>("meldungen");
        QTest::newRow("gut") << "Aufbau" << "2025-03-04" << "2025-03-06" << "";
        QTest::newRow("ein Tag") << "Aufbau" << "2025-03-04" << "2025-03-04" << "";
        // A name of blanks only counts as missing. With no start there is nothing to compare the
        // end with, so no message about their order appears.
        QTest::newRow("ohne Name und Anfang") << " " << "-" << "2025-03-06"
                                              << "Der Phase fehlt die Bezeichnung. Der Phase fehlt der Anfang.";
        // The end is an empty string here and a missing value in "alles fehlt"; both have to give
        // the same message.
        QTest::newRow("ohne Ende") << "Aufbau" << "2025-03-04" << "" << "Der Phase fehlt das Ende.";
        QTest::newRow("Ende vorher") << "Aufbau" << "2025-03-06" << "2025-03-04" << "Das Ende der Phase liegt vor ihrem Anfang.";
        QTest::newRow("alles fehlt") << "" << "-" << "-"
                                     << "Der Phase fehlt die Bezeichnung. Der Phase fehlt der Anfang. Der Phase fehlt das Ende.";
    }
    void phase()
    {
        QFETCH(QString, name);
        QFETCH(QString, von);
        QFETCH(QString, bis);
        QFETCH(QString, meldungen);
        // Only "-" becomes nullopt. An empty cell stays a value that is present but empty, which
        // the row "ohne Ende" relies on.
        const auto datum = [](const QString &t) { return t == u"-" ? std::nullopt : std::optional(t); };
        QCOMPARE(zeitplan_inhalt::pruefePhase(name, datum(von), datum(bis)).join(QLatin1Char(' ')), meldungen);
    }

    void meilenstein_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("datum"); // "-": none
        QTest::addColumn<QString>("uhrzeit");
        QTest::addColumn<QString>("meldungen");
        QTest::newRow("gut") << "Load-in" << "2025-03-04" << "7" << "";
        QTest::newRow("ohne Zeit") << "Load-in" << "2025-03-04" << "" << "";
        // The check goes on after the first fault, so both are reported in one go.
        QTest::newRow("ohne Name, 7.30") << "" << "2025-03-04" << "7.30"
                                         << "Dem Meilenstein fehlt die Bezeichnung. Die Uhrzeit ist ungültig – bitte etwa "
                                            "08:30 eingeben.";
        QTest::newRow("ohne Datum") << "Load-in" << "-" << "" << "Dem Meilenstein fehlt das Datum.";
    }
    void meilenstein()
    {
        QFETCH(QString, name);
        QFETCH(QString, datum);
        QFETCH(QString, uhrzeit);
        QFETCH(QString, meldungen);
        const std::optional<QString> tag = datum == u"-" ? std::nullopt : std::optional(datum);
        QCOMPARE(zeitplan_inhalt::pruefeMeilenstein(name, tag, uhrzeit).join(QLatin1Char(' ')), meldungen);
    }
};

QUORVEL_TEST(ZeitplanPruefungenTest)
#include "test_zeitplan_pruefungen.moc"
