#pragma once

#include "core/providers/provider.h"
#include "features/personal/models/bedarf.h"
#include "features/projekte/models/projekt.h"

#include <QList>
#include <QWidget>

namespace quorvel {

class BedarfAnlegen;
class KartenTabelle;
class TabellenZeile;

// The project tab "Personal": the project's demands in a table ("personal-tabelle", a row
// "bedarf-<id>" each) that opens a demand on a click, "Noch kein Personal geplant." without
// any, and below, for users with "projects.edit", the row that creates one.
class PersonalInhalt : public QWidget
{
    Q_OBJECT
public:
    explicit PersonalInhalt(const Projekt &projekt, QWidget *parent = nullptr,
                            ProviderContainer &container = ProviderContainer::aktuell());

    BedarfAnlegen *anlegen() const { return m_anlegen; }

private:
    QWidget *baue();
    void zeige(const QList<Bedarf> &liste);
    void oeffne(qint64 bedarfId);

    ProviderContainer &m_container;
    qint64 m_projektId;
    QWidget *m_leer = nullptr;
    QWidget *m_tabellenKarte = nullptr;
    KartenTabelle *m_tabelle = nullptr;
    BedarfAnlegen *m_anlegen = nullptr;
};

} // namespace quorvel
