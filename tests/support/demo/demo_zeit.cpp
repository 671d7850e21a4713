/*
 * Shifts dates by the distance from a fixed story day to the current day, one at a time, in German
 * text or across a whole JSON body. Both text passes walk their matches from left to right, copy
 * what lies between them and append each moved date. The JSON pass moves ISO dates first and hands
 * its result to the German pass, whose patterns need dots and so leave those dates alone.
 */
#include "demo_zeit.h"

#include <QRegularExpression>

namespace quorvel::test {

QDate demoStoryTag()
{
    return QDate(2026, 3, 14);
}

QDate demoHeute()
{
    return QDate::currentDate();
}

QDate demoDatum(QStringView storyDatum)
{
    // On 20 March 2026 the shift is six days, so "2026-03-19" becomes 2026-03-25. An unreadable
    // date comes back invalid, which demoVerlegt tests for.
    const QDate tag = QDate::fromString(storyDatum.left(10).toString(), Qt::ISODate);
    return tag.isValid() ? tag.addDays(demoStoryTag().daysTo(demoHeute())) : tag;
}

QString demoVerlegt(QStringView storyDatum)
{
    const QDate tag = demoDatum(storyDatum);
    if (!tag.isValid())
        return storyDatum.toString();
    return tag.toString(Qt::ISODate) + storyDatum.mid(10).toString();
}

QByteArray demoTageIn(const QByteArray &json)
{
    // The quote must stand right before the date, so a date in the middle of a JSON string stays.
    // It lies outside group 1 and is copied with the text in between.
    static const QRegularExpression datum(QStringLiteral("\"(\\d{4}-\\d{2}-\\d{2})"));
    const QString text = QString::fromUtf8(json);
    QString ergebnis;
    qsizetype bis = 0;
    for (const QRegularExpressionMatch &treffer : datum.globalMatch(text)) {
        ergebnis += QStringView(text).mid(bis, treffer.capturedStart(1) - bis);
        ergebnis += demoVerlegt(treffer.capturedView(1));
        bis = treffer.capturedEnd(1);
    }
    ergebnis += QStringView(text).mid(bis);
    return demoTexteVerlegt(ergebnis).toUtf8();
}

QString demoTexteVerlegt(const QString &text)
{
    // A period within a month, a period across months, a single day.
    static const QRegularExpression form(QStringLiteral(
        "(\\d{2})\\.–(\\d{2})\\.(\\d{2})\\.(\\d{4})|(\\d{2})\\.(\\d{2})\\.–(\\d{2})\\.(\\d{2})\\.(\\d{4})|(\\d{2})\\.(\\d{2})\\.(\\d{4})"));
    const auto iso = [](QStringView jahr, QStringView monat, QStringView tag) {
        return jahr.toString() + u'-' + monat.toString() + u'-' + tag.toString();
    };
    QString ergebnis;
    qsizetype bis = 0;
    for (const QRegularExpressionMatch &t : form.globalMatch(text)) {
        ergebnis += QStringView(text).mid(bis, t.capturedStart() - bis);
        // Group 1 is set only for "18.–22.03.2026", where one month and year serve both ends.
        if (t.hasCaptured(1))
            ergebnis += demoSpanneText(iso(t.capturedView(4), t.capturedView(3), t.capturedView(1)),
                                       iso(t.capturedView(4), t.capturedView(3), t.capturedView(2)));
        else if (t.hasCaptured(5))
            ergebnis += demoSpanneText(iso(t.capturedView(9), t.capturedView(6), t.capturedView(5)),
                                       iso(t.capturedView(9), t.capturedView(8), t.capturedView(7)));
        else
            ergebnis += demoDatumText(iso(t.capturedView(12), t.capturedView(11), t.capturedView(10)));
        bis = t.capturedEnd();
    }
    ergebnis += QStringView(text).mid(bis);
    return ergebnis;
}

QString demoDatumText(QStringView storyDatum)
{
    return demoDatum(storyDatum).toString(QStringLiteral("dd.MM.yyyy"));
}

QString demoSpanneText(QStringView storyVon, QStringView storyBis)
{
    const QDate von = demoDatum(storyVon);
    const QDate bis = demoDatum(storyBis);
    // The moved dates choose the form: ten days on, "18.–22.03.2026" reads "28.03.–01.04.2026".
    if (von.year() != bis.year())
        return von.toString(QStringLiteral("dd.MM.yyyy")) + u'–' + bis.toString(QStringLiteral("dd.MM.yyyy"));
    if (von.month() != bis.month())
        return von.toString(QStringLiteral("dd.MM.")) + u'–' + bis.toString(QStringLiteral("dd.MM.yyyy"));
    return von.toString(QStringLiteral("dd.")) + u'–' + bis.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace quorvel::test
