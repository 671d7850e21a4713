#pragma once

#include "navigation/navigationsstand.h"

#include "core/providers/provider.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace quorvel {

class Kopfleiste;
class ProjektLeiste;
class ProjektOeffnenKnopf;
class Seitenleiste;

// The frame of the signed-in window: the sidebar on the left; on the right the top bar with the
// save indicator, the strip of open project tabs (or, without tabs, the invisible project picker)
// and the page of the target shown, wrapped in
// the right the target needs. It follows the navigation state: sidebar, top bar and strip are
// updated in place, the page is built anew for every new target. The keyboard shortcuts work
// anywhere inside it.
class Shell : public QWidget
{
    Q_OBJECT
public:
    explicit Shell(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

    Seitenleiste *seitenleiste() const { return m_seitenleiste; }
    Kopfleiste *kopfleiste() const { return m_kopfleiste; }
    ProjektLeiste *projektLeiste() const { return m_projektLeiste; }
    // The invisible project picker that stands in for the strip's while no tab is open.
    ProjektOeffnenKnopf *waehlerAnker() const { return m_waehlerAnker; }
    // The page shown (inside its rights panel when the target needs a right).
    QWidget *seite() const { return m_seite; }

    // The page of a target, as the content area shows it: in a MitRecht with the target's
    // right, if it needs one.
    static QWidget *inhaltFuer(const Ziel &ziel, ProviderContainer &container);

    // The stops of the Tab key in reading order: the areas of the sidebar, the top bar, the tab
    // strip, the page and the sidebar's foot.
    QList<QWidget *> tabFolge() const;

protected:
    void showEvent(QShowEvent *e) override;
    bool focusNextPrevChild(bool vor) override;

private:
    void zeige(const NavigationsStand &stand);

    ProviderContainer &m_container;
    Seitenleiste *m_seitenleiste;
    Kopfleiste *m_kopfleiste;
    ProjektLeiste *m_projektLeiste;
    ProjektOeffnenKnopf *m_waehlerAnker;
    QWidget *m_inhalt;
    QVBoxLayout *m_inhaltLayout;
    QPointer<QWidget> m_seite;
    QString m_seitenZiel; // the target the page was built for, as text
    bool m_fokusGenommen = false;
};

} // namespace quorvel
