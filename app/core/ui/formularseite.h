#pragma once

#include "rollseite.h"

class QVBoxLayout;

namespace quorvel {

class Fehlerkasten;

// The scrolling page of a form: one column at most `breite` px wide at the left, 20 px from the
// sides, 16 px from the top and 32 px from the bottom; the form puts its breadcrumb, error box,
// cards and buttons into `spalte()`.
class FormularSeite : public RollSeite
{
    Q_OBJECT
public:
    explicit FormularSeite(int breite, QWidget *parent = nullptr);

    QVBoxLayout *spalte() const { return m_spalte; }
    // The head of the column: the breadcrumb, 6 px below it the title in the large style (key
    // "formular-titel"), 12 px and the error box, which it returns. Cards follow below.
    Fehlerkasten *setzeKopf(QWidget *krumen, const QString &titel);
    // Scrolls to the top in 200 ms with an ease-out curve, where the form shows its errors.
    void rolleNachOben();

private:
    QVBoxLayout *m_spalte;
};

} // namespace quorvel
