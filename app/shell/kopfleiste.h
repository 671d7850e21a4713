#pragma once

#include "navigation/navigationsstand.h"

#include "core/async/taskscope.h"
#include "core/providers/provider.h"

#include <QWidget>

#include <optional>

namespace quorvel {

class KopfPfeil;
class ZeilenText;

// The top bar of the signed-in window: the back and forward arrows, the page title and, at its
// right end, the control the shell passes (the save indicator). A drag on the bar's free
// parts moves the window; a double click there does what the system does on a title bar.
class Kopfleiste : public QWidget
{
    Q_OBJECT
public:
    static constexpr int hoehe = 56;

    explicit Kopfleiste(QWidget *rechts, QWidget *parent = nullptr,
                        ProviderContainer &container = ProviderContainer::aktuell());

    // The title of the target shown: the fixed title of its kind, or the number and name of
    // its project's tab, or "Projekte" when no tab has the project.
    static QString titelFuer(const NavigationsStand &stand);

    QString titel() const;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    void zeige();

    ProviderContainer &m_container;
    KopfPfeil *m_zurueck;
    KopfPfeil *m_vor;
    ZeilenText *m_titel;
    std::optional<NavigationsStand> m_stand;
    std::optional<QString> m_seitenTitel;
    std::optional<QPoint> m_druckPunkt;
    TaskScope m_scope{QStringLiteral("Kopfleiste")};
};

} // namespace quorvel
