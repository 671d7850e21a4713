#pragma once

#include "core/json/jsonwert.h"
#include "core/providers/provider.h"

#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

class QGridLayout;

namespace quorvel {

class AuswahlFeld;
class SuchFeld;

namespace freelancer_inhalt {

// The filter row of the freelancer list: search words, trade and status. The search applies
// 350 ms after the last keystroke (on the current Uhr), trimmed; the two choices apply at once.
// From 700 px of width the three stand in one row (3 : 2 : 2), narrower the search stands above
// the two choices. Keys: "freelancer-suche", "freelancer-gewerk", "freelancer-status".
class Filterzeile : public QWidget
{
    Q_OBJECT
public:
    static constexpr int warteMs = 350;
    static constexpr int einzeiligAb = 700;

    explicit Filterzeile(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());
    ~Filterzeile() override;

    // The trades the list's last answer offers ("id", "name"); empty before the first answer.
    void setzeGewerke(const QList<JsonObjekt> &gewerke);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void zeigeFilter();
    void ordne(bool einzeilig);

    ProviderContainer &m_container;
    QList<JsonObjekt> m_gewerke;
    SuchFeld *m_suche;
    AuswahlFeld *m_gewerk;
    AuswahlFeld *m_status;
    QGridLayout *m_raster;
    std::optional<bool> m_einzeilig;
};

} // namespace freelancer_inhalt
} // namespace quorvel
