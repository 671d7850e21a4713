#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/projekte/models/projekt.h"
#include "navigation/bereich.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace quorvel {

class FliessLayout;
class ZeilenText;

// The head of the project page: the title, the short info, the main venue (when the server
// knows venues and the project has one), "Angebot ansehen" (the server's preview of an offer
// from the current positions) and, for users with "projects.edit", "Projektdaten".
class ProjektKopf : public QWidget
{
    Q_OBJECT
public:
    ProjektKopf(qint64 projektId, const Projekt &projekt, QWidget *parent = nullptr,
                ProviderContainer &container = ProviderContainer::aktuell());

    void zeige(const Projekt &projekt);

private:
    ProviderContainer &m_container;
    qint64 m_projektId;
    QLabel *m_titel;
    QLabel *m_kurzinfo;
    QWidget *m_hauptort;
    ZeilenText *m_hauptortText;
    QObject *m_venuenAbo = nullptr;
    TaskScope m_scope{QStringLiteral("Angebotsvorschau nicht geöffnet")};
};

// The traffic light of a project: one chip per point in the server's order, red for "err",
// amber for "warn", grey otherwise; a point that names one of five tabs leads there. Without
// points it takes no room.
class ProjektAmpel : public QWidget
{
    Q_OBJECT
public:
    explicit ProjektAmpel(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

    void zeige(const AmpelStand &stand);

private:
    ProviderContainer &m_container;
    FliessLayout *m_fluss;
    QList<AmpelPunkt> m_punkte;
    bool m_gezeigt = false;
};

namespace projekt_seite {

// The tab a traffic-light point leads to: only "positionen", "personal", "zeitplan", "belege"
// and "nachberechnen" name one.
std::optional<Reiter> ampelZiel(const QString &ziel);

} // namespace projekt_seite

} // namespace quorvel
