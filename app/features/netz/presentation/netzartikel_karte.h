#pragma once

#include "features/netz/models/netzartikel.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace quorvel {

// The card of the tab "Netz" on the article page: how the article stands in the partner
// network. `onGeaendert` runs after a successful change of the release (the article page
// reloads the catalogue then).
//
// Stand-in until the partner network is built: it shows the release in force and where it
// comes from, read-only; changing the release, price and reserve comes with the network.
class NetzArtikelKarte : public QWidget
{
    Q_OBJECT
public:
    NetzArtikelKarte(const NetzArtikel &netz, std::function<void()> onGeaendert, QWidget *parent = nullptr);

    // The block after a reload of the article.
    void setze(const NetzArtikel &netz);

    // The label of a release key among the block's choices; "Nicht im Netz" for another key.
    static QString wahlText(const NetzArtikel &netz, const QString &schluessel);

private:
    std::function<void()> m_onGeaendert;
    QLabel *m_wirksam;
};

} // namespace quorvel
