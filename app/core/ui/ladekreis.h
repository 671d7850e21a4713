#pragma once

#include "core/async/uhr.h"

#include <QColor>

#include <QWidget>

#include <memory>

namespace quorvel {

// The circular progress spinner: a blue arc turning on a grey track. It turns only while it is
// shown, on the current Uhr.
class Ladekreis : public QWidget
{
    Q_OBJECT
public:
    explicit Ladekreis(int groesse = 36, QWidget *parent = nullptr);

    // Other colours (the white spinner on a filled button); a transparent track draws none.
    void setzeFarben(const QColor &bogen, const QColor &spur);
    // The line width; by default it grows with the size, at least 2.
    void setzeStrich(qreal strich);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    int m_groesse;
    QColor m_bogen;
    QColor m_spur;
    qreal m_strich;
    int m_schritt = 0;
    std::unique_ptr<Wecker> m_wecker;
};

// A spinner in the middle of a row with `abstand` free above and below it (where a list or a
// dialog's content is still loading).
QWidget *ladeFlaeche(int abstand, QWidget *parent = nullptr);

} // namespace quorvel
