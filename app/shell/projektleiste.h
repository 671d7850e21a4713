#pragma once

#include "navigation/navigationsstand.h"

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "core/ui/kinder.h"
#include "core/ui/klickflaeche.h"

#include <QWidget>

#include <memory>

class QHBoxLayout;

namespace quorvel {

class ProjektKarte;
class QuerStreifen;
class ProjektOeffnenKnopf;

// The strip of open project tabs below the top bar, in the order of the navigation state, with
// the project picker at its end. A click on a tab shows its project's last page; its close mark
// closes it. Only closing the tab
// shown asks the leave guard: closing another leaves the page as it is. When the tabs do not
// fit, the row scrolls sideways with arrows at its end, and the picker stays in view.
class ProjektLeiste : public QWidget
{
    Q_OBJECT
public:
    explicit ProjektLeiste(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());
    ~ProjektLeiste() override;

    // The tab of a project, or nullptr.
    ProjektKarte *karte(qint64 projektId) const;
    int anzahl() const;
    ProjektOeffnenKnopf *waehler() const { return m_waehler; }
    QuerStreifen *streifen() const { return m_streifen; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void zeige(const NavigationsStand &stand);
    void waehle(qint64 projektId);
    void schliesse(qint64 projektId);

    ProviderContainer &m_container;
    QuerStreifen *m_streifen;
    QHBoxLayout *m_zeile;
    ProjektOeffnenKnopf *m_waehler;
    std::unique_ptr<GeschluesselteKinder<OffenesProjekt, ProjektKarte, qint64>> m_karten;
    std::optional<qint64> m_aktiv;
    TaskScope m_scope{QStringLiteral("Projektreiter")};
};

// One tab of the strip: number, name and a close mark. At most 260 wide; a long name is cut.
// The active one is the tab of the project shown.
class ProjektKarte : public Klickflaeche
{
    Q_OBJECT
public:
    static constexpr int maxBreite = 260;

    ProjektKarte(std::function<void()> onWaehlen, std::function<void()> onSchliessen, QWidget *parent = nullptr);

    void setze(const OffenesProjekt &projekt, bool aktiv);
    bool aktiv() const { return aktuell(); }
    // The close mark.
    Klickflaeche *schliessen() const;
    // The name as drawn, cut when the tab is at its widest.
    QString sichtbarerName() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    class Schliessen;

    int nameRaum() const;

    QString m_nummer;
    QString m_name;
    Schliessen *m_schliessen;
};

} // namespace quorvel
