#pragma once

#include "core/providers/provider.h"

#include <QWidget>

class QVBoxLayout;

namespace quorvel {

class ApiException;

// The project tab "Zoll": customs papers are made in the web portal, so the tab says so and
// hands the user over to the project's customs page there. A server that does not know that
// place yet ("unbekanntes_ziel") gets the project itself instead; the tab remembers that while
// it stands (a tab built anew asks for customs again).
class ZollInhalt : public QWidget
{
    Q_OBJECT
public:
    explicit ZollInhalt(qint64 projektId, QWidget *parent = nullptr,
                        ProviderContainer &container = ProviderContainer::aktuell());

    bool aelterServer() const { return m_aelterServer; }

    // The handler the customs hand-over gets: takes on "unbekanntes_ziel" (silently switching
    // to the fallback while the tab still stands), leaves every other failure to the hand-over.
    bool _fehlerBehandeln(const ApiException &fehler);

private:
    void baue();

    ProviderContainer &m_container;
    qint64 m_projektId;
    bool m_aelterServer = false;
    QVBoxLayout *m_spalte;
    QWidget *m_knopfTeil = nullptr;
};

} // namespace quorvel
