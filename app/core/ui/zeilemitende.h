#pragma once

#include <QMargins>
#include <QWidget>

namespace quorvel {

// A line of a main part at the left and a short end part at the right edge (a status beside a
// link, an amount beside its label). Where the two do not fit side by side, the end part goes
// under the main part, still at the right edge, so that neither is cut.
class ZeileMitEnde : public QWidget
{
    Q_OBJECT
public:
    static constexpr int standardLuecke = 8;

    ZeileMitEnde(QWidget *haupt, QWidget *ende, int luecke = standardLuecke, QWidget *parent = nullptr);

    // Space around both, inside the line.
    void setzeRand(QMargins rand);

    // The width at which both stand side by side.
    int nebeneinanderBreite() const;
    // Whether they stand side by side at the present width.
    bool nebeneinander() const { return width() >= nebeneinanderBreite(); }
};

} // namespace quorvel
