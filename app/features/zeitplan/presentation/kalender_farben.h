#pragma once

#include <QList>
#include <QRgb>
#include <QString>

// The colours of the calendar chart: the fills of the phase kinds and the bar kinds with their
// legend.
namespace quorvel::kalender_farben {

inline QRgb phase(const QString &art)
{
    if (art == u"vor" || art == u"nach")
        return 0xFFE6E2F3;
    if (art == u"prep" || art == u"deprep")
        return 0xFFDDEBF7;
    if (art == u"aufbau" || art == u"abbau")
        return 0xFFFBE5C8;
    if (art == u"durch")
        return 0xFFCDEBD3;
    return 0xFFE4E7EB;
}

struct BalkenFarbe
{
    QString art;
    QRgb fuellung;
    QRgb rand;
    QString legende;
};

// The six kinds of the legend, in its order.
inline const QList<BalkenFarbe> &balkenArten()
{
    static const QList<BalkenFarbe> arten{
        {QStringLiteral("frei"), 0xFFD7F0DC, 0xFF7CC08B, QStringLiteral("frei, Zahl = wie viele")},
        {QStringLiteral("knapp"), 0xFFFCEBC5, 0xFFE0B04A, QStringLiteral("letztes Stück weg")},
        {QStringLiteral("weg"), 0xFFF8D2CD, 0xFFD96A5C, QStringLiteral("überbucht, Zahl = Fehlmenge")},
        {QStringLiteral("miete"), 0xFFE7E1F5, 0xFFA592D6, QStringLiteral("zugemietet oder Dienstleistung")},
        {QStringLiteral("crew"), 0xFFD4E2F8, 0xFF7FA3E0, QStringLiteral("Personal, besetzt")},
        {QStringLiteral("offen"), 0xFFEEF2FB, 0xFFC9D6EF, QStringLiteral("angefragt")},
    };
    return arten;
}

inline BalkenFarbe balken(const QString &art)
{
    for (const BalkenFarbe &f : balkenArten()) {
        if (f.art == art)
            return f;
    }
    return {art, 0xFFE4E7EB, 0xFFB0B7C0, QString()};
}

} // namespace quorvel::kalender_farben
