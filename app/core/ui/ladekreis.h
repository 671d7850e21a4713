#pragma once

#include "core/async/uhr.h"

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

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    int m_groesse;
    int m_schritt = 0;
    std::unique_ptr<Wecker> m_wecker;
};

} // namespace quorvel
