#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/material/models/artikelvoll.h"

#include <QWidget>

class QVBoxLayout;

namespace quorvel {
class Karte;
}

namespace quorvel::material {

// The card "Stammdaten" beside the tabs: the article's master data, one row a fact, with the
// supplier's offer to open, the short description and the internal note below.
class StammdatenKarte : public QWidget
{
    Q_OBJECT
public:
    StammdatenKarte(const ArtikelVoll &voll, ProviderContainer &container, QWidget *parent = nullptr);

    void zeige(const ArtikelVoll &voll);

private:
    void zeile(const QString &label, QWidget *wert);
    void zeile(const QString &label, const QString &wert);
    void angebotOeffnen();

    ProviderContainer &m_container;
    Karte *m_karte;
    QVBoxLayout *m_zeilen;
    JsonObjekt m_roh;
    bool m_gezeigt = false;
    TaskScope m_scope{QStringLiteral("Angebot nicht geöffnet")};
};

} // namespace quorvel::material
