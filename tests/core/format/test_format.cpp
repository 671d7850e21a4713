/*
 * Pins down the exact texts and values that the format functions give for numbers, amounts, dates,
 * times, status codes and phone numbers, including absent and unreadable input. Most tests are
 * pairs that Qt Test joins by name: the _data slot fills a table, and the slot without the suffix
 * runs once per row and fetches the columns by their names. A column's name and type must
 * therefore agree in both slots. Absent input is written as a null QString and turned into an
 * empty optional just before the call.
 */
#include "core/format.h"
#include "support/testmain.h"
#include "support/zeitzone.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace quorvel;

namespace {

// A null QString in a table stands for an absent value.
std::optional<QString> optional(const QString &text)
{
    // Asks for null, not for empty: an empty text is a value of its own and is handed on as one.
    return text.isNull() ? std::nullopt : std::optional<QString>(text);
}

const QString ohne; // absent

} // namespace

class FormatTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zahl_data()
    {
        QTest::addColumn<double>("wert");
        QTest::addColumn<int>("stellen");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("1234.5") << 1234.5 << 2 << "1.234,50";
        QTest::newRow("1234567 ohne Stellen") << 1234567.0 << 0 << "1.234.567";
        QTest::newRow("-3") << -3.0 << 2 << "-3,00";
        // A value below zero keeps its minus even when all its digits round to zero. Negative zero
        // is not below zero and gets none.
        QTest::newRow("-0.001") << -0.001 << 2 << "-0,00";
        QTest::newRow("-0") << -0.0 << 2 << "0,00";
        // The stored binary value decides, not the decimal text. 999.995 is stored slightly above
        // itself, so it rounds up and the carry even adds a grouping point; 1.005 and 2.675 are
        // stored slightly below and round down.
        QTest::newRow("999.995 liegt darueber") << 999.995 << 2 << "1.000,00";
        QTest::newRow("1.005 liegt darunter") << 1.005 << 2 << "1,00";
        QTest::newRow("2.675 liegt darunter") << 2.675 << 2 << "2,67";
        // Eighths are stored exactly, so this is a true half, and halves go away from zero: 0.125
        // gives 0,13 and -0.125 gives -0,13. Rounding halves to the even digit would give 0,12
        // here, and 2 for the 2.5 further down.
        QTest::newRow("0.125 genau die Mitte") << 0.125 << 2 << "0,13";
        QTest::newRow("-0.125 genau die Mitte") << -0.125 << 2 << "-0,13";
        QTest::newRow("0.375 genau die Mitte") << 0.375 << 2 << "0,38";
        QTest::newRow("2.5 ohne Stellen") << 2.5 << 0 << "3";
        QTest::newRow("0.5 ohne Stellen") << 0.5 << 0 << "1";
        QTest::newRow("999999.5 ohne Stellen") << 999999.5 << 0 << "1.000.000";
        QTest::newRow("99.875 genau die Mitte") << 99.875 << 2 << "99,88";
        QTest::newRow("9.9995 liegt darunter") << 9.9995 << 3 << "9,999";
        QTest::newRow("0.9375 genau die Mitte") << 0.9375 << 3 << "0,938";
        QTest::newRow("123456789.125") << 123456789.125 << 2 << "123.456.789,13";
        QTest::newRow("100") << 100.0 << 2 << "100,00";
        QTest::newRow("1000") << 1000.0 << 2 << "1.000,00";
        QTest::newRow("12 mit drei Stellen") << 12.0 << 3 << "12,000";
        // Larger than a 64-bit integer can hold, so the digits can't be made by way of qint64.
        QTest::newRow("1e21") << 1e21 << 0 << "1.000.000.000.000.000.000.000";
        // The smallest positive double; it must come out as plain zero without an exponent.
        QTest::newRow("kleinste") << 5e-324 << 2 << "0,00";
    }

    void zahl()
    {
        QFETCH(double, wert);
        QFETCH(int, stellen);
        QFETCH(QString, erwartet);
        QCOMPARE(format::zahl(wert, stellen), erwartet);
    }

    void zahlOhneWert()
    {
        // No value and NaN both give an empty text. QCOMPARE takes a null and an empty QString as
        // equal, so it stays open which of the two it is.
        QCOMPARE(format::zahl(std::nullopt), QString());
        QCOMPARE(format::zahl(std::numeric_limits<double>::quiet_NaN()), QString());
        // Without a second argument there are two decimal places.
        QCOMPARE(format::zahl(1234.5), QStringLiteral("1.234,50"));
        QCOMPARE(format::zahl(std::optional<qint64>(7), 0), QStringLiteral("7"));
    }

    void euro_data()
    {
        QTest::addColumn<double>("wert");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("0") << 0.0 << "0,00 €";
        QTest::newRow("1234.5") << 1234.5 << "1.234,50 €";
        QTest::newRow("-5") << -5.0 << "-5,00 €";
        // The same rounding as in zahl: true halves go away from zero, and 999.995 carries over to
        // 1.000,00.
        QTest::newRow("0.125") << 0.125 << "0,13 €";
        QTest::newRow("999.995") << 999.995 << "1.000,00 €";
    }

    void euro()
    {
        QFETCH(double, wert);
        QFETCH(QString, erwartet);
        QCOMPARE(format::euro(wert), erwartet);
    }

    void euroOhneWert()
    {
        // An amount that is absent or not finite shows a dash, where zahl leaves the text empty.
        QCOMPARE(format::euro(std::nullopt), QStringLiteral("–"));
        QCOMPARE(format::euro(std::numeric_limits<double>::infinity()), QStringLiteral("–"));
    }

    void mengeAlsText_data()
    {
        QTest::addColumn<double>("wert");
        QTest::addColumn<QString>("erwartet");
        // Whole quantities have no grouping points, but ones with a fraction do: 1234 stays 1234,
        // while 1234.5 becomes 1.234,5.
        QTest::newRow("1234") << 1234.0 << "1234";
        QTest::newRow("-3") << -3.0 << "-3";
        QTest::newRow("2.5") << 2.5 << "2,5";
        QTest::newRow("2.25") << 2.25 << "2,25";
        QTest::newRow("1234.5") << 1234.5 << "1.234,5";
        // Rounded to two places first, then trailing zeros go: 2.004 becomes 2,00 and then 2.
        // Likewise 1.999 rounds up to 2.
        QTest::newRow("2.004") << 2.004 << "2";
        QTest::newRow("1.999") << 1.999 << "2";
        QTest::newRow("0.125") << 0.125 << "0,13";
        // Unlike zahl, which keeps the minus in -0,00, this leaves a bare 0.
        QTest::newRow("-0.001") << -0.001 << "0";
        QTest::newRow("1234567.5") << 1234567.5 << "1.234.567,5";
        QTest::newRow("NaN") << std::nan("") << "";
    }

    void mengeAlsText()
    {
        QFETCH(double, wert);
        QFETCH(QString, erwartet);
        QCOMPARE(format::mengeAlsText(wert), erwartet);
    }

    void zahlEindeutig_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("eindeutig");
        // A point counts only as a grouping mark in front of exactly three digits, so this is
        // 1234. In 1.5 the point could be meant as a decimal sign, and the text is refused.
        QTest::newRow("1.234") << "1.234" << true;
        QTest::newRow("1,5") << "1,5" << true;
        QTest::newRow("12.345.678,9") << "12.345.678,9" << true;
        QTest::newRow("1.5") << "1.5" << false;
        QTest::newRow("1,234.5") << "1,234.5" << false;
        QTest::newRow("-1") << "-1" << false;
        // Empty and blank texts pass although they hold no number, so true does not promise that
        // deutscheZahl finds one.
        QTest::newRow("leer") << "" << true;
        QTest::newRow("Blanks") << "   " << true;
        QTest::newRow("mit Blanks") << " 12 " << true;
        // Grouping may be left out altogether, but not in part: 1234.567 fails because its first
        // group has four digits.
        QTest::newRow("1234") << "1234" << true;
        QTest::newRow("1234,56") << "1234,56" << true;
        QTest::newRow("1.23") << "1.23" << false;
        QTest::newRow("1.2345") << "1.2345" << false;
        QTest::newRow("1234.567") << "1234.567" << false;
        QTest::newRow(",5") << ",5" << false;
        QTest::newRow("5,") << "5," << false;
        QTest::newRow("1,2,3") << "1,2,3" << false;
        QTest::newRow(".123") << ".123" << false;
        QTest::newRow("1..234") << "1..234" << false;
        QTest::newRow("1.234.") << "1.234." << false;
        QTest::newRow("+1") << "+1" << false;
        QTest::newRow("abc") << "abc" << false;
        QTest::newRow("1 234") << "1 234" << false;
        // Unicode counts this character as a digit too; only 0 to 9 are accepted.
        QTest::newRow("arabisch-indische Ziffer") << QString(QChar(0x0661)) << false;
    }

    void zahlEindeutig()
    {
        QFETCH(QString, text);
        QFETCH(bool, eindeutig);
        QCOMPARE(format::zahlEindeutig(text), eindeutig);
    }

    void deutscheZahl_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("erwartet");
        // The points drop out and the comma becomes the decimal sign.
        QTest::newRow("1.234,5") << "1.234,5" << "1234.5";
        QTest::newRow("1,5") << "1,5" << "1.5";
        QTest::newRow("mit Blanks") << " 12 " << "12";
        QTest::newRow("12.345.678,9") << "12.345.678,9" << "12345678.9";
        // Passes as unambiguous in the test above and still yields no number.
        QTest::newRow("leer") << "" << "(fehlt)";
        // What zahlEindeutig refuses gives no value here, rather than a guess between 1.5 and 15.
        QTest::newRow("1.5") << "1.5" << "(fehlt)";
        QTest::newRow("-1") << "-1" << "(fehlt)";
    }

    void deutscheZahl()
    {
        QFETCH(QString, text);
        QFETCH(QString, erwartet);
        const std::optional<double> zahl = format::deutscheZahl(text);
        // Twelve significant digits are enough for 12345678.9 and hide the binary remainder. The
        // word in brackets lets absent results share the text column.
        QCOMPARE(zahl ? QString::number(*zahl, 'g', 12) : QStringLiteral("(fehlt)"), erwartet);
    }

    void ausIso_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("Datum") << "2025-03-05" << "2025-03-05";
        QTest::newRow("mit Uhrzeit") << "2025-03-05T10:00:00Z" << "2025-03-05";
        // A day past the month's end runs on into the next month: February 2025 has 28 days, so
        // day 30 is 2 March. With the 29 days of 2024 it is 1 March.
        QTest::newRow("30. Februar") << "2025-02-30" << "2025-03-02";
        QTest::newRow("30. Februar im Schaltjahr") << "2024-02-30" << "2024-03-01";
        // Months run over as well: 13 is January of the next year and 0 is December of the year
        // before. Day 0 is the last day of the previous month.
        QTest::newRow("Monat 13") << "2025-13-01" << "2026-01-01";
        QTest::newRow("Monat 0") << "2025-00-10" << "2024-12-10";
        QTest::newRow("Tag 0") << "2025-03-00" << "2025-02-28";
        // January, February and March 2025 have 31 + 28 + 31 = 90 days, which leaves 9 April.
        QTest::newRow("Tag 99") << "2025-01-99" << "2025-04-09";
        QTest::newRow("ohne Striche") << "20250305" << "2025-03-05";
        // The dashes may be missing, but month and day need two digits each.
        QTest::newRow("ohne Nullen") << "2025-3-5" << "(fehlt)";
        QTest::newRow("deutsch") << "05.03.2025" << "(fehlt)";
        QTest::newRow("Buchstaben") << "2025-0a-05" << "(fehlt)";
        QTest::newRow("leer") << "" << "(fehlt)";
        QTest::newRow("fehlt") << ohne << "(fehlt)";
    }

    void ausIso()
    {
        QFETCH(QString, text);
        QFETCH(QString, erwartet);
        const std::optional<QDate> datum = format::ausIso(optional(text));
        QCOMPARE(datum ? format::alsIso(*datum) : QStringLiteral("(fehlt)"), erwartet);
    }

    void alsIso()
    {
        QCOMPARE(format::alsIso(QDate(2025, 3, 5)), QStringLiteral("2025-03-05"));
        // The year is not filled up to four digits. An invalid QDate gives an empty text.
        QCOMPARE(format::alsIso(QDate(999, 12, 31)), QStringLiteral("999-12-31"));
        QCOMPARE(format::alsIso(QDate()), QString());
    }

    void datum_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("Datum") << "2025-03-05" << "05.03.2025";
        QTest::newRow("mit Uhrzeit") << "2025-03-05T10:00" << "05.03.2025";
        // The parts are put in a new order as they stand, without added zeros. ausIso finds no
        // date in this same text.
        QTest::newRow("ohne Nullen") << "2025-3-5" << "5.3.2025";
        // A first part that is not a four-digit year leaves the whole text unchanged.
        QTest::newRow("zweistelliges Jahr") << "25-03-05" << "25-03-05";
        QTest::newRow("schon deutsch") << "05.03.2025" << "05.03.2025";
        QTest::newRow("vier Teile") << "2025-03-05-1" << "2025-03-05-1";
        // The dash of the offset makes a fourth part, so the text comes back as it is, although a
        // time without an offset is simply cut off.
        QTest::newRow("Zeitzone") << "2025-03-05T10:00-05:00" << "2025-03-05T10:00-05:00";
        QTest::newRow("leer") << "" << "–";
        QTest::newRow("fehlt") << ohne << "–";
    }

    void datum()
    {
        QFETCH(QString, text);
        QFETCH(QString, erwartet);
        QCOMPARE(format::datum(optional(text)), erwartet);
    }

    void zeitraum_data()
    {
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("bis");
        QTest::addColumn<QString>("erwartet");
        QTest::addColumn<QString>("links");
        QTest::addColumn<QString>("rechts");
        // The left side leaves out what the right side repeats: only the day within one month, day
        // and month within one year, the full date across years.
        QTest::newRow("gleicher Monat") << "2025-03-03" << "2025-03-05" << "03.–05.03.2025" << "03." << "05.03.2025";
        QTest::newRow("gleiches Jahr")
            << "2025-02-28" << "2025-03-05" << "28.02.–05.03.2025" << "28.02." << "05.03.2025";
        QTest::newRow("Jahreswechsel")
            << "2024-12-30" << "2025-01-02" << "30.12.2024–02.01.2025" << "30.12.2024" << "02.01.2025";
        // With one end missing, the whole text is in the right part and the left one is empty; the
        // same goes for a single day and for no dates at all.
        QTest::newRow("nur bis") << ohne << "2025-03-05" << "bis 05.03.2025" << "" << "bis 05.03.2025";
        QTest::newRow("nur von") << "2025-03-03" << ohne << "ab 03.03.2025" << "" << "ab 03.03.2025";
        QTest::newRow("von leer") << "" << "2025-03-05" << "bis 05.03.2025" << "" << "bis 05.03.2025";
        QTest::newRow("gleicher Tag") << "2025-03-05" << "2025-03-05" << "05.03.2025" << "" << "05.03.2025";
        QTest::newRow("beide fehlen") << ohne << ohne << "–" << "" << "–";
        QTest::newRow("beide leer") << "" << "" << "–" << "" << "–";
        // Texts that are not dates are kept and joined by the dash.
        QTest::newRow("keine Daten") << "abc" << "xyz" << "abc–xyz" << "abc" << "xyz";
        QTest::newRow("mit Uhrzeit")
            << "2025-02-28T10:00" << "2025-03-05" << "28.02.–05.03.2025" << "28.02." << "05.03.2025";
        // 30 February 2025 counts as 2 March, which then shares its month with the other end, so
        // only the day is left.
        QTest::newRow("uebergelaufener Tag") << "2025-02-30" << "2025-03-05" << "02.–05.03.2025" << "02." << "05.03.2025";
    }

    void zeitraum()
    {
        QFETCH(QString, von);
        QFETCH(QString, bis);
        QFETCH(QString, erwartet);
        QFETCH(QString, links);
        QFETCH(QString, rechts);
        QCOMPARE(format::zeitraum(optional(von), optional(bis)), erwartet);
        // The parts come without the dash between them; it is found only in the joined text.
        const auto [l, r] = format::zeitraumTeile(optional(von), optional(bis));
        QCOMPARE(l, links);
        QCOMPARE(r, rechts);
    }

    void wochentag_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("wochenende");
        // 3 March 2025 is a Monday, and the seven rows run through one whole week.
        QTest::newRow("Montag") << "2025-03-03" << "Mo" << false;
        QTest::newRow("Dienstag") << "2025-03-04" << "Di" << false;
        QTest::newRow("Mittwoch") << "2025-03-05" << "Mi" << false;
        QTest::newRow("Donnerstag") << "2025-03-06" << "Do" << false;
        QTest::newRow("Freitag") << "2025-03-07T23:59" << "Fr" << false;
        QTest::newRow("Samstag") << "2025-03-08" << "Sa" << true;
        QTest::newRow("Sonntag") << "2025-03-09" << "So" << true;
        // Without a date there is no day name, and the weekend check says no instead of failing.
        QTest::newRow("kein Datum") << "abc" << "" << false;
    }

    void wochentag()
    {
        QFETCH(QString, text);
        QFETCH(QString, tag);
        QFETCH(bool, wochenende);
        QCOMPARE(format::wochentag(text), tag);
        QCOMPARE(format::istWochenende(text), wochenende);
    }

    void tage_data()
    {
        QTest::addColumn<double>("wert");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("3.0") << 3.0 << "3";
        QTest::newRow("-2") << -2.0 << "-2";
        QTest::newRow("-0") << -0.0 << "0";
        QTest::newRow("1.5") << 1.5 << "1,5";
        // At most one decimal place. 0.25 is a true half and goes up to 0,3, whereas 0.35 is
        // stored slightly below itself and goes down to 0,3 too.
        QTest::newRow("0.25 genau die Mitte") << 0.25 << "0,3";
        QTest::newRow("2.25 genau die Mitte") << 2.25 << "2,3";
        QTest::newRow("0.35 liegt darunter") << 0.35 << "0,3";
        // No grouping points here, unlike zahl and unlike fractions in mengeAlsText.
        QTest::newRow("1234.5 ohne Punkte") << 1234.5 << "1234,5";
        QTest::newRow("1234567 ohne Punkte") << 1234567.0 << "1234567";
    }

    void tage()
    {
        QFETCH(double, wert);
        QFETCH(QString, erwartet);
        QCOMPARE(format::tage(wert), erwartet);
    }

    void tageOhneWert()
    {
        QCOMPARE(format::tage(std::nullopt), QStringLiteral("–"));
    }

    // One is singular, every other count plural, in the case the sentence gives.
    void anzahl_data()
    {
        QTest::addColumn<qint64>("zahl");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("1") << qint64(1) << "1 Tag";
        QTest::newRow("0") << qint64(0) << "0 Tagen";
        QTest::newRow("2") << qint64(2) << "2 Tagen";
        QTest::newRow("-1") << qint64(-1) << "-1 Tagen";
        // The whole number counts, not its last digit.
        QTest::newRow("11") << qint64(11) << "11 Tagen";
    }
    void anzahl()
    {
        QFETCH(qint64, zahl);
        QFETCH(QString, erwartet);
        QCOMPARE(format::anzahl(zahl, u"Tag", u"Tagen"), erwartet);
    }

    void uhrzeit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("erwartet");
        // Hour and minute are each filled up to two digits, and seconds are dropped.
        QTest::newRow("8:5") << "8:5" << "08:05";
        QTest::newRow("mit Sekunden") << "08:30:00" << "08:30";
        QTest::newRow("ohne Doppelpunkt") << "0830" << "0830";
        // Filling up never shortens, and the hour's range is not checked: this formats text and
        // does not validate it, as minutenAmTag does.
        QTest::newRow("lange Stunde") << "123:4" << "123:04";
        QTest::newRow("leer") << "" << "";
        QTest::newRow("fehlt") << ohne << "";
    }

    void uhrzeit()
    {
        QFETCH(QString, text);
        QFETCH(QString, erwartet);
        QCOMPARE(format::uhrzeit(optional(text)), erwartet);
    }

    void zeitpunkt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("erwartet");
        // A time without a zone is shown as written, only without its seconds; nothing is
        // converted.
        QTest::newRow("ohne Zone") << "2025-01-15 17:30:12" << "15.01.2025 17:30";
        QTest::newRow("ohne Zone mit T") << "2025-01-15T17:30:12" << "15.01.2025 17:30";
        QTest::newRow("nur Datum") << "2025-01-15" << "15.01.2025";
        // A time with Z or an offset is converted to local time. Berlin is one hour ahead of UTC
        // in winter and two in summer, so 16:30 becomes 17:30 in January and 06:00 becomes 08:00
        // in July.
        QTest::newRow("UTC im Winter") << "2025-01-15T16:30:00Z" << "15.01.2025 17:30";
        QTest::newRow("UTC im Sommer") << "2025-07-01T06:00:00Z" << "01.07.2025 08:00";
        // The conversion can move the date too, here into the next year.
        QTest::newRow("UTC über Mitternacht") << "2025-12-31 23:30:00Z" << "01.01.2026 00:30";
        QTest::newRow("Versatz") << "2025-07-01T08:00:00+02:00" << "01.07.2025 08:00";
        // 12:30 at five hours behind UTC is 17:30 UTC, which is 18:30 in Berlin in winter.
        QTest::newRow("Versatz ohne Doppelpunkt") << "2025-01-15T12:30:00-0500" << "15.01.2025 18:30";
        QTest::newRow("Versatz in Stunden") << "2025-01-15T12:30+01" << "15.01.2025 12:30";
        QTest::newRow("Millisekunden") << "2025-01-15T16:30:00.250Z" << "15.01.2025 17:30";
        QTest::newRow("kein Datum") << "gestern" << "gestern";
        QTest::newRow("leer") << "" << "";
        QTest::newRow("fehlt") << ohne << "";
    }

    void zeitpunkt()
    {
        QFETCH(QString, text);
        QFETCH(QString, erwartet);
        // The expected texts hold for Berlin, whatever zone the machine has. The object needs a
        // name so that it lives until the comparison is done.
        const test::Zeitzone berlin("Europe/Berlin");
        QCOMPARE(format::zeitpunkt(optional(text)), erwartet);
    }

    void minutenAmTag_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minuten"); // -1: absent
        // Hours times 60 plus minutes: 8 * 60 + 30 = 510. The largest result is 1439, for 23:59.
        QTest::newRow("8:30") << "8:30" << 510;
        QTest::newRow("7:5") << "7:5" << 425;
        QTest::newRow("0:00") << "0:00" << 0;
        QTest::newRow("23:59") << "23:59" << 1439;
        QTest::newRow("mit Sekunden") << "08:30:15" << 510;
        QTest::newRow("mit Blanks") << " 8:30 " << 510;
        // The end of the day is not a valid time; midnight exists only as 0:00.
        QTest::newRow("24:00") << "24:00" << -1;
        QTest::newRow("8:60") << "8:60" << -1;
        QTest::newRow("-1:00") << "-1:00" << -1;
        QTest::newRow("ohne Doppelpunkt") << "830" << -1;
        QTest::newRow("Buchstaben") << "a:b" << -1;
        QTest::newRow("Komma") << "8,5:00" << -1;
        QTest::newRow("leer") << "" << -1;
    }

    void minutenAmTag()
    {
        QFETCH(QString, text);
        QFETCH(int, minuten);
        // 0 is a real result, midnight, so absence is mapped to a number outside 0 to 1439.
        QCOMPARE(format::minutenAmTag(text).value_or(-1), minuten);
    }

    void statusText_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("label");
        QTest::newRow("konzept") << "konzept" << "Konzept";
        QTest::newRow("angebot") << "angebot" << "Angebot";
        QTest::newRow("option") << "option" << "Option";
        QTest::newRow("bestaetigt") << "bestaetigt" << "Bestätigt";
        QTest::newRow("kommissioniert") << "kommissioniert" << "Kommissioniert";
        QTest::newRow("unterwegs") << "unterwegs" << "Unterwegs";
        QTest::newRow("zurueck") << "zurueck" << "Zurück";
        QTest::newRow("abgerechnet") << "abgerechnet" << "Abgerechnet";
        QTest::newRow("abgesagt") << "abgesagt" << "Abgesagt";
        // This code and the empty one have labels but are not among the project states listed in
        // the next test.
        QTest::newRow("offen") << "offen" << "Offene";
        QTest::newRow("leer") << "" << "Alle";
        // An unknown code comes back unchanged, so it stays visible instead of vanishing.
        QTest::newRow("unbekannt") << "archiviert" << "archiviert";
    }

    void statusText()
    {
        QFETCH(QString, code);
        QFETCH(QString, label);
        QCOMPARE(format::statusText(code), label);
    }

    void projektStatusInIhrerReihenfolge()
    {
        QStringList labels;
        // Goes through the array itself, so a moved, missing or added state fails the test, and so
        // does one that has no label.
        for (QStringView code : format::projektStatus)
            labels << format::statusText(code.toString());
        QCOMPARE(labels, (QStringList{"Konzept", "Angebot", "Option", "Bestätigt", "Kommissioniert", "Unterwegs",
                                      "Zurück", "Abgerechnet", "Abgesagt"}));
    }

    void zeitbezug_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("Phase") << "phase:Aufbau" << "Phase Aufbau";
        QTest::newRow("Meilenstein") << "milestone:Abnahme" << "Meilenstein Abnahme";
        // Only phase and milestone are translated; any other kind keeps its word, and the colon
        // becomes a space.
        QTest::newRow("andere Art") << "task:Licht" << "task Licht";
        QTest::newRow("ohne Doppelpunkt") << "Aufbau" << "Aufbau";
        // A second colon makes the split unclear, so the text stays as it is.
        QTest::newRow("drei Teile") << "phase:Auf:bau" << "phase:Auf:bau";
    }

    void zeitbezug()
    {
        QFETCH(QString, text);
        QFETCH(QString, erwartet);
        QCOMPARE(format::zeitbezug(text), erwartet);
    }

    void telWaehlbar_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("erwartet");
        // The leading 0 gives way to the country code: 0301234567 becomes +49301234567.
        QTest::newRow("national") << "030 1234567" << "+49301234567";
        // The 0 in brackets is dialled only inside the country, so it must drop out after +49,
        // with or without blanks around it.
        QTest::newRow("+49 mit (0)") << "+49 (0)30 1234567" << "+49301234567";
        QTest::newRow("+49 mit ( 0 )") << " +49 ( 0 ) 30 1234567" << "+49301234567";
        // A leading 00 stands for the plus sign, and the number keeps its own country code.
        QTest::newRow("00 und Landesvorwahl") << "0041 44 123 45 67" << "+41441234567";
        QTest::newRow("Schraegstrich und Strich") << "089/12345-67" << "+49891234567";
        // Letters are skipped, not turned into keypad digits: 0800123456 is left, which gives
        // +49800123456.
        QTest::newRow("Buchstaben") << "0800 FLOWERS 123456" << "+49800123456";
        QTest::newRow("Notruf") << "110" << "";
        // The digits are counted in the result, country code included: +49123456 has eight and is
        // refused, while the next row's +491234567 has nine and passes.
        QTest::newRow("acht Ziffern") << "0123456" << "";
        QTest::newRow("neun Ziffern") << "01234567" << "+491234567";
        QTest::newRow("nur +") << "+" << "";
        QTest::newRow("leer") << "" << "";
        QTest::newRow("Blanks") << "   " << "";
    }

    void telWaehlbar()
    {
        QFETCH(QString, text);
        QFETCH(QString, erwartet);
        QCOMPARE(format::telWaehlbar(text), erwartet);
    }
};

// The Q_OBJECT class stands in this .cpp, so moc's output has to be included after it, or the
// class would lack its meta-object at link time.
QUORVEL_TEST(FormatTest)
#include "test_format.moc"
