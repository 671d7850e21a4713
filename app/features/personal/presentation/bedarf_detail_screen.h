#pragma once

#include "core/providers/provider.h"
#include "features/personal/models/bedarf.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace quorvel {

class BedarfKarte;
class ZeitbezugKarte;
class ZeitenKarte;
class BedarfKopf;
class ExternKarte;
class KandidatenKarte;
class Krumen;

namespace besetzung {
class BesetztMitKarte;
class EinsatzortKarte;
} // namespace besetzung

// The page of one crew demand: the breadcrumb "Projekte › <number> › Personal" (key
// "bedarf-krumen"), then the demand, read again on every tick: its head ("bedarf-kopf") and its
// cards, in two columns side by side from 1000 px of width ("bedarf-spalten"), one list below.
class BedarfDetailScreen : public QWidget
{
    Q_OBJECT
public:
    BedarfDetailScreen(qint64 projektId, qint64 bedarfId, QWidget *parent = nullptr,
                       ProviderContainer &container = ProviderContainer::aktuell());

    qint64 bedarfId() const { return m_bedarfId; }

private:
    ProviderContainer &m_container;
    qint64 m_projektId;
    qint64 m_bedarfId;
};

// The loaded body of the demand page; it lays the cards out by its width and hands every newer
// demand to the cards in place.
class BedarfInhalt : public QWidget
{
    Q_OBJECT
public:
    static constexpr int zweiSpaltenAb = 1000;
    static constexpr int rechteSpalte = 340;

    BedarfInhalt(qint64 projektId, qint64 bedarfId, QWidget *parent = nullptr,
                 ProviderContainer &container = ProviderContainer::aktuell());

    void zeige(const Bedarf &bedarf);
    bool nebeneinander() const { return m_nebeneinander; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void ordne(bool nebeneinander);
    void zeigeKarten();

    ProviderContainer &m_container;
    qint64 m_projektId;
    std::optional<Bedarf> m_bedarf;
    bool m_darfBearbeiten = false;
    bool m_nebeneinander = false;
    bool m_geordnet = false;
    qint64 m_bedarfId;
    BedarfKopf *m_kopf;
    QWidget *m_links;
    QWidget *m_rechts;
    QVBoxLayout *m_linksSpalte;
    ZeitbezugKarte *m_zeitbezug;
    ZeitenKarte *m_zeiten;
    BedarfKarte *m_bedarfKarte;
    ExternKarte *m_extern;
    // Made while the demand may be asked about, so that its list is only fetched then.
    QPointer<KandidatenKarte> m_kandidaten;
    besetzung::BesetztMitKarte *m_besetztMit;
    besetzung::EinsatzortKarte *m_einsatzort;
    QStackedLayout *m_seiten;
    QVBoxLayout *m_breitKopf;
    QScrollArea *m_rollLinks;
    QScrollArea *m_rollRechts;
    QScrollArea *m_rollSchmal;
    QVBoxLayout *m_schmal;
};

} // namespace quorvel
