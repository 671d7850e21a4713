#pragma once

#include <QWidget>

namespace quorvel {

// Shows its content only while the signed-in user holds `recht` (darfProvider); otherwise it
// is hidden and takes no room.
class NurMitRecht : public QWidget
{
    Q_OBJECT
public:
    NurMitRecht(const QString &recht, QWidget *kind, QWidget *parent = nullptr);

    bool darf() const { return m_darf; }

protected:
    bool event(QEvent *e) override;

private:
    void wendeAn();

    bool m_darf = false;
};

} // namespace quorvel
