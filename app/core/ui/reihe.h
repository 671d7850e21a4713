#pragma once

#include <QWidget>

namespace quorvel {

// Fields side by side in shares of the width (equal unless set), 12 px apart and aligned at their
// top, when at least 620 px are available; below that, stacked, each as wide as the row.
class Reihe : public QWidget
{
    Q_OBJECT
public:
    static constexpr int mindestBreiteNebeneinander = 620;
    static constexpr int luecke = 12;

    explicit Reihe(const QList<QWidget *> &kinder, QWidget *parent = nullptr);

    void fuegeHinzu(QWidget *kind);
    // The children's shares of the width side by side, in their order ("3 : 2"); a child
    // without one takes a share of 1.
    void setzeAnteile(const QList<int> &anteile);
    // Side by side from `abBreite` px (0: always) with `luecke` px between, in place of 620 and 12.
    void setzeUmbruch(int abBreite, int luecke);
    // Whether the children stand side by side at the current width.
    bool nebeneinander() const;
};

} // namespace quorvel
