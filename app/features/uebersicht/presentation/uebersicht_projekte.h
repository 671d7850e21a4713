#pragma once

#include "core/providers/provider.h"
#include "core/ui/tabelle.h"
#include "features/uebersicht/models/uebersicht.h"
#include "features/uebersicht/presentation/uebersicht_wege.h"

#include <QWidget>

namespace quorvel {

class Karte;
class KartenTabelle;
class SegmentWahl;
class TabellenZeile;

namespace uebersicht {

class Abschnitt;
class TabellenKasten;

// The dashboard's projects by group: the heading with "Alle Projekte ›", the filter and the
// table, or the card for a firm without projects. The filter lives as long as the list: it
// starts at "alle" and stays when new data is handed in.
class Projekte : public QWidget
{
    Q_OBJECT
public:
    explicit Projekte(ProviderContainer &container, QWidget *parent = nullptr);

    static const QList<Spalte> &spalten();

    void zeige(const Uebersicht &uebersicht);

    QString filter() const { return m_filter; }
    SegmentWahl *filterWahl() const { return m_filterWahl; }
    Abschnitt *abschnitt() const { return m_abschnitt; }
    KartenTabelle *tabelle() const;
    // The row of a project, once it is built.
    TabellenZeile *zeile(qint64 projektId) const;

private:
    void waehle(const QString &filter);
    void zeigeListe();

    Wege m_wege;
    QString m_filter = QStringLiteral("alle");
    QList<UebersichtProjekt> m_projekte;
    Abschnitt *m_abschnitt;
    Karte *m_ohneProjekte;
    QWidget *m_mitProjekten;
    SegmentWahl *m_filterWahl;
    TabellenKasten *m_kasten;
};

} // namespace uebersicht
} // namespace quorvel
