#pragma once

#include "core/providers/provider.h"
#include "core/ui/karte.h"
#include "features/zeitplan/models/kalender.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <tuple>

class QBoxLayout;
class QLabel;

namespace quorvel {

class AuswahlFeld;
class DatumFeld;
class Knopf;
template<class T>
class AsyncView;
template<class T, class W, class K>
class GeschluesselteKinder;

// One equipment position's period: what it is, how many, the period in force and where it
// comes from; for editors the inputs that bind it to a phase or give it dates of its own. A
// reload keeps inputs the user is still working on; after "Setzen" the row follows the server.
class ZeitraumZeile : public QWidget
{
    Q_OBJECT
public:
    ZeitraumZeile(qint64 projektId, ProviderContainer &container, QWidget *parent = nullptr);

    void zeige(const PositionsZeitraum &position, const QList<KalenderPhase> &phasen);
    // Whether the editor's inputs are shown.
    void setzeDarf(bool darf);

    // (phase or 0, own start, own end)
    using Tripel = std::tuple<qint64, std::optional<QString>, std::optional<QString>>;
    Tripel gewaehlt() const { return {m_phase, m_von, m_bis}; }
    bool beschaeftigt() const { return m_beschaeftigt; }

    // "3 Tage": the days from `von` to `bis`, both counted.
    static QString laengeText(const PositionsZeitraum &position);
    // Where the period comes from: the phase's name, "eigener Zeitraum" or "Projektzeitraum".
    static QString quelle(const PositionsZeitraum &position, const QList<KalenderPhase> &phasen);

    static constexpr int einzeiligAb = 1000;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    static Tripel eigenes(const PositionsZeitraum &position);
    void uebernimm(const PositionsZeitraum &position);
    void zeigeEingaben();
    void ordne();
    void setzeBeschaeftigt(bool beschaeftigt);
    void setzen();

    ProviderContainer &m_container;
    qint64 m_projektId;
    std::optional<PositionsZeitraum> m_position;
    QList<KalenderPhase> m_phasen;
    qint64 m_phase = 0;
    std::optional<QString> m_von;
    std::optional<QString> m_bis;
    std::optional<Tripel> m_gesendet;
    bool m_beschaeftigt = false;
    bool m_darf = false;
    bool m_einzeilig = true;
    // In a row too narrow for the phase list beside the dates, the list goes above them.
    bool m_phaseDarueber = false;

    QBoxLayout *m_layout;
    QWidget *m_anzeige;
    QWidget *m_eingaben;
    QBoxLayout *m_eingabenLayout;
    QWidget *m_zeitraumSpalte;
    int m_datenBreite = 0;
    QLabel *m_name;
    QLabel *m_zumiete;
    QLabel *m_menge;
    QLabel *m_zeitraum;
    QLabel *m_quelle;
    QLabel *m_laenge;
    AuswahlFeld *m_phaseWahl;
    DatumFeld *m_vonFeld;
    DatumFeld *m_bisFeld;
    Knopf *m_setzen;
};

// The card "Zeiträume der Positionen" of a project's schedule, over the project's calendar.
class ZeitraeumeKarte : public Karte
{
    Q_OBJECT
public:
    explicit ZeitraeumeKarte(qint64 projektId, QWidget *parent = nullptr,
                             ProviderContainer &container = ProviderContainer::aktuell());
    ~ZeitraeumeKarte() override;

    // The row of a position, by its id.
    ZeitraumZeile *zeile(qint64 positionId) const;

private:
    QWidget *zeige(const Kalender &kalender, QWidget *bisher);

    ProviderContainer &m_container;
    qint64 m_projektId;
    bool m_darf = false;
    AsyncView<Kalender> *m_ansicht;
    QLabel *m_leer = nullptr;
    QLabel *m_erklaerung = nullptr;
    QList<KalenderPhase> m_phasen;
    std::unique_ptr<GeschluesselteKinder<PositionsZeitraum, ZeitraumZeile, QString>> m_zeilen;
};

} // namespace quorvel
