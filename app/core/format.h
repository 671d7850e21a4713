#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <utility>

// German display of numbers, amounts, dates, periods, times and project states, and reading of
// numbers typed in German. Nothing here fails: what cannot be converted comes back unchanged,
// as "" or as the dash "–", as each routine says. Dates arrive as ISO texts ("2025-03-05",
// sometimes followed by a time).
namespace quorvel::format {

// The en dash shown for a missing value.
inline constexpr QStringView strich = u"–";

// The project status codes in their order; statusText gives their labels.
inline constexpr std::array<QStringView, 9> projektStatus{
    u"konzept",   u"angebot", u"option",      u"bestaetigt", u"kommissioniert",
    u"unterwegs", u"zurueck", u"abgerechnet", u"abgesagt",
};

// ---- Numbers

// `stellen` decimals rounded from the exact binary value, an exact tie rounding up; "." between
// groups of three digits, "," before the decimals, "-" for any value below 0 (also "-0,00").
// 1234.5 → "1.234,50", 2.675 → "2,67", 0.125 → "0,13". Absent (or not finite) gives "".
QString zahl(std::optional<double> wert, int stellen = 2);

// zahl with two decimals and " €"; absent gives "–".
QString euro(std::optional<double> wert);

// A quantity: rounded to two decimals; whole ones in plain digits ("1234"), others like zahl
// without a final 0 ("1.234,5", "2,25").
QString mengeAlsText(double wert);

// Whether a typed number is unambiguous in German: digits with an optional comma part, or one
// to three digits followed by groups of "." and three digits with an optional comma part; no
// sign. Trimmed; the empty text passes.
bool zahlEindeutig(const QString &text);

// An unambiguous German number ("1.234,5" → 1234.5); absent when empty or ambiguous.
std::optional<double> deutscheZahl(const QString &text);

// A count with its noun, the singular for exactly 1: anzahl(1, u"Tag", u"Tage") → "1 Tag",
// anzahl(3, …) → "3 Tage". The noun in the case the sentence needs ("in 1 Tag", "in 3 Tagen").
QString anzahl(qint64 zahl, QStringView einzahl, QStringView mehrzahl);

// ---- Dates

// The first ten characters as an ISO date; days and months beyond their range roll over
// ("2025-02-30" is the 2nd of March 2025). Absent when absent, empty or not a date.
std::optional<QDate> ausIso(const std::optional<QString> &text);

// "YYYY-MM-DD" with the year as a plain number; "" for an invalid date.
QString alsIso(const QDate &datum);

// "2025-03-05" → "05.03.2025", "2025-3-5" → "5.3.2025" (a time behind the day falls away);
// other texts unchanged; absent or empty gives "–".
QString datum(const std::optional<QString> &text);

// A period: "03.–05.03.2025", "28.02.–05.03.2025", "30.12.2024–02.01.2025", "bis …", "ab …",
// one date when both are the same, "–" when both are missing.
QString zeitraum(const std::optional<QString> &von, const std::optional<QString> &bis);

// zeitraum split at its first dash for two-line display: ("03.", "05.03.2025"); without a
// dash inside, ("", the whole text).
std::pair<QString, QString> zeitraumTeile(const std::optional<QString> &von, const std::optional<QString> &bis);

// "Mo" … "So"; "" when the text is no date.
QString wochentag(const QString &text);
bool istWochenende(const QString &text);

// A number of days: whole ones in plain digits (3.0 → "3"), others with one decimal (1.5 →
// "1,5", 0.25 → "0,3"); absent gives "–".
QString tage(std::optional<double> wert);

// ---- Times of day

// "8:5" → "08:05", "08:30:00" → "08:30"; a text without ":" unchanged; absent or empty gives "".
QString uhrzeit(const std::optional<QString> &text);

// A point in time as the server writes it: the German date and, when the text carries a time
// behind the day, one blank and the time ("2025-01-15 17:30:12" → "15.01.2025 17:30"). A time
// with a zone ("…T16:30:00Z", "…+02:00") is shown in the local time of this computer; one
// without a zone stays as the server wrote it. Absent or empty gives "".
QString zeitpunkt(const std::optional<QString> &text);

// A server time written with its zone ("2025-03-07T13:05:09Z", "…+01:00", "…+0100", "…+01"),
// converted to the local time: "07.03.2025 14:05" (with `sekunden` "07.03.2025 14:05:09").
// Absent for a text without a zone, which callers show as the server wrote it.
std::optional<QString> ortszeit(const QString &text, bool sekunden = false);

// "8:30" → 510; absent unless hour 0–23 and minute 0–59 read as integers.
std::optional<int> minutenAmTag(const QString &text);

// ---- Texts

// The German label of a project status code, "Offene" for "offen", "Alle" for ""; other codes
// unchanged.
QString statusText(const QString &code);

// A schedule reference "phase:Aufbau" → "Phase Aufbau", "milestone:…" → "Meilenstein …".
QString zeitbezug(const QString &text);

// A phone number as typed, dialable: "+" and digits ("030 1234567" → "+49301234567",
// "+49 (0)30 1234567" → "+49301234567", "0041 …" → "+41…"); "" with 8 digits or fewer.
QString telWaehlbar(const QString &text);

} // namespace quorvel::format
