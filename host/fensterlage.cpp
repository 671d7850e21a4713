/*
 * Computes window frames from plain rectangles and keeps no state between calls. For a restore,
 * the main area is chosen, the stored text is parsed, and the size is limited before the position
 * is judged, because the judged strip is as wide as the limited frame. A first start skips the
 * parsing and centres the default size.
 */
#include "fensterlage.h"

#include <QRegularExpression>

#include <algorithm>

namespace quorvel::host {

QRect hauptflaeche(const Bildschirme &bildschirme, const QRect &fensterRahmen)
{
    if (!bildschirme.flaechen.isEmpty())
        return bildschirme.flaechen.first();
    return bildschirme.primaer.value_or(fensterRahmen);
}

QSize pruefeGroesse(const QSize &groesse, const QRect &hauptflaeche)
{
    // The minimum is applied last, so it wins over a smaller area: a width of 1500 on an area 800
    // wide becomes 800, then 1024.
    return {std::max(mindestGroesse.width(), std::min(hauptflaeche.width(), groesse.width())),
            std::max(mindestGroesse.height(), std::min(hauptflaeche.height(), groesse.height()))};
}

QRect zentriert(const QSize &groesse, const QRect &flaeche)
{
    // A size larger than the area gives a negative offset, so it overhangs on both sides: 1024 on
    // a width of 800 starts 112 to the left.
    return {flaeche.x() + (flaeche.width() - groesse.width()) / 2,
            flaeche.y() + (flaeche.height() - groesse.height()) / 2, groesse.width(), groesse.height()};
}

QRect pruefeRahmen(const QRect &rahmen, const QRect &hauptflaeche, const QList<QRect> &sichtbar)
{
    const QRect kandidat(rahmen.topLeft(), pruefeGroesse(rahmen.size(), hauptflaeche));
    const QRect streifen(kandidat.x(), kandidat.y(), kandidat.width(), streifenHoehe);
    // Overlaps with several screens are not added up. With a screen starting at y 0, a frame at y
    // -40 shows 20 of its strip's 60 rows, too few, and is centred.
    for (const QRect &flaeche : sichtbar) {
        const QRect schnitt = flaeche.intersected(streifen);
        if (!schnitt.isEmpty() && schnitt.width() >= streifenMindestBreite && schnitt.height() >= streifenMindestHoehe)
            return kandidat;
    }
    return zentriert(kandidat.size(), hauptflaeche);
}

QRect standardRahmen(const QRect &hauptflaeche)
{
    const QSize groesse(std::min(hauptflaeche.width(), standardGroesse.width()),
                        std::min(hauptflaeche.height(), standardGroesse.height()));
    return zentriert(groesse, hauptflaeche);
}

QString rahmenAlsText(const QRect &rahmen)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}").arg(rahmen.x()).arg(rahmen.y()).arg(rahmen.width()).arg(rahmen.height());
}

QRect rahmenAusText(const QString &text)
{
    // Only the origin may be negative. Fractions are accepted and rounded, so an x of -10.6 reads
    // as -11.
    static const QRegularExpression muster(QStringLiteral(
        R"(^\s*\{\s*\{\s*(-?\d+(?:\.\d+)?)\s*,\s*(-?\d+(?:\.\d+)?)\s*\}\s*,\s*\{\s*(\d+(?:\.\d+)?)\s*,\s*(\d+(?:\.\d+)?)\s*\}\s*\}\s*$)"));
    const QRegularExpressionMatch treffer = muster.match(text);
    if (!treffer.hasMatch())
        return QRect(0, 0, 0, 0);
    const auto zahl = [&](int i) { return qRound(treffer.captured(i).toDouble()); };
    return QRect(zahl(1), zahl(2), zahl(3), zahl(4));
}

} // namespace quorvel::host
