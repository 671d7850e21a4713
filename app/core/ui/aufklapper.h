#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace quorvel {

// The panel of a dropdown or overlay list: white, bordered, with a soft shadow, at least 220 wide.
class AufklapperFlaeche : public QWidget
{
    Q_OBJECT
public:
    AufklapperFlaeche(QWidget *kind, qreal radius = 8, int innenabstand = 6, std::optional<int> breite = {},
                      QWidget *parent = nullptr);

    QVBoxLayout *inhalt() const { return m_inhalt; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    qreal m_radius;
    QVBoxLayout *m_inhalt;
};

// One entry of such a panel. Its background marks the keyboard highlight (`markiert`) and the
// pointer; when it becomes highlighted, the nearest scroll area brings it into the middle of view.
class AufklapperEintrag : public QWidget
{
    Q_OBJECT
public:
    AufklapperEintrag(QWidget *kind, std::function<void()> onTap, bool markiert = false, QWidget *parent = nullptr);

    void setzeMarkiert(bool markiert);
    bool markiert() const { return m_markiert; }

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void zeigeMich();

    std::function<void()> m_onTap;
    bool m_markiert;
    bool m_hover = false;
};

} // namespace quorvel
