#pragma once

#include <QList>
#include <QWidget>

namespace quorvel {

// Fields in rows of equal columns: columns = floor((width + gap) / (minBreite + gap)), at least
// one and at most the number of fields, each (width − (columns − 1) × gap) / columns wide;
// worked out anew whenever the width changes.
class FeldRaster final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int standardLuecke = 8;

    FeldRaster(const QList<QWidget *> &kinder, int minBreite, int luecke = standardLuecke, QWidget *parent = nullptr);

    // The columns at a width.
    static int spalten(int breite, int minBreite, int anzahl, int luecke = standardLuecke);
    // The width of one column.
    static qreal spaltenBreite(int breite, int spalten, int luecke = standardLuecke);
};

} // namespace quorvel
