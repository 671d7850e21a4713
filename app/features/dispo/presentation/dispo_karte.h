#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/dispo/models/dispo.h"

#include <QString>
#include <QWidget>

namespace quorvel {

class BlattKnopf;
class DispoGitter;
class Karte;
class Knopf;

// The card "Dispo" of the tab "Unterlagen/Dispo" (key "DispoKarte"): who is where on which day
// of the project, read again on every tick, with "Blatt ansehen" and, for users with
// "projects.edit", "Dispo versenden" ("dispo-versenden").
class DispoKarte : public QWidget
{
    Q_OBJECT
public:
    DispoKarte(qint64 projektId, QString dateiname, QWidget *parent = nullptr,
               ProviderContainer &container = ProviderContainer::aktuell());

    // The sheet's file name follows the project's number and name.
    void setzeDateiname(const QString &dateiname);
    Karte *karte() const { return m_karte; }

private:
    QWidget *zeige(const Dispo &dispo, QWidget *bisher);

    ProviderContainer &m_container;
    qint64 m_projektId;
    Karte *m_karte;
    BlattKnopf *m_blatt;
    Knopf *m_versenden;
    TaskScope m_scope{QStringLiteral("Dispo-Versand nicht geöffnet")};
};

} // namespace quorvel
