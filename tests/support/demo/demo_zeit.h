#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

namespace quorvel::test {

// The demo's story plays in the firm's spring, seen on Saturday 14 March 2026: the Stadtfest in
// Kassel is on, two more productions run, and the spring gala is five days ahead. The demo data
// writes its dates as in that story and hands each to demoVerlegt (or its kin), which moves it
// by the days from the story's day to today. So the story always plays around today, every
// distance between two of its dates stays, and a date written here never contradicts one
// computed from today.

// The story's day, as written in the demo data.
QDate demoStoryTag();

// Today, the day the story's 14 March becomes.
QDate demoHeute();
// A date of the story ("2026-03-19"), moved to today's story.
QDate demoDatum(QStringView storyDatum);
// A date or a point in time of the story ("2026-03-19", "2026-03-19 10:30:00",
// "2026-03-19T10:30:00Z"), moved, in the same form.
QString demoVerlegt(QStringView storyDatum);
// Every date of the story in a JSON text moved: ISO dates ("…":"2026-02-20…") and the German
// forms of demoTexteVerlegt.
QByteArray demoTageIn(const QByteArray &json);
// The German dates and periods of the story in a text moved ("19.03.2026", "18.–22.03.2026",
// "30.03.–01.04.2026").
QString demoTexteVerlegt(const QString &text);
// German forms of a moved date: "19.03.2026", and of a period: "18.–22.03.2026",
// "30.03.–01.04.2026", "28.12.2026–02.01.2027".
QString demoDatumText(QStringView storyDatum);
QString demoSpanneText(QStringView storyVon, QStringView storyBis);

} // namespace quorvel::test
