#pragma once

#include "schrift.h"

#include <QList>
#include <QWidget>

class QTextLayout;

namespace quorvel {

// One stretch of a paragraph; `gewicht` as in CSS (400 normal, 600 semi-bold).
struct AbsatzTeil
{
    QString text;
    int gewicht = 400;

    friend bool operator==(const AbsatzTeil &, const AbsatzTeil &) = default;
};

// A wrapping paragraph whose stretches differ in weight ("Hat sich selbst registriert" in bold,
// then the rest). Every stretch is plain text, never markup, so texts from the server are
// shown as they are.
class Absatz : public QWidget
{
    Q_OBJECT
public:
    explicit Absatz(const TextStil &stil, QList<AbsatzTeil> teile = {}, QWidget *parent = nullptr);

    void setzeTeile(QList<AbsatzTeil> teile);
    // The whole text, without weights.
    QString text() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    // Lays the text out at `breite`; the height it takes.
    qreal ordne(QTextLayout &layout, qreal breite) const;

    TextStil m_stil;
    QList<AbsatzTeil> m_teile;
};

} // namespace quorvel
