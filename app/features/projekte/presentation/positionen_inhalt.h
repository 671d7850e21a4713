#pragma once

#include "core/providers/provider.h"
#include "features/projekte/models/positionenquelle.h"
#include "features/projekte/models/positionenstand.h"

#include <QScrollArea>

#include <memory>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace quorvel {

class Karte;
class Meldung;
class PositionenGesperrtHinweis;
class ProjektKalender;

namespace positionen_inhalt {

class ListeState;
class Schnelleingabe;
class SummenBlock;
class Tabelle;

// The positions of one source on a scrolling page: the lock hint above a locked list, the
// project's calendar strip, and the card with its header, the quick entry and the table with
// the totals (or the text of an empty list or of a filter that leaves nothing).
class Liste : public QScrollArea
{
    Q_OBJECT
public:
    Liste(PositionenQuelle quelle, PositionenStand stand, ProviderContainer &container = ProviderContainer::aktuell(),
          QWidget *parent = nullptr);
    ~Liste() override;

    const PositionenQuelle &quelle() const;
    // New data of the same source.
    void zeige(PositionenStand stand);

    ListeState &state() const { return *m_state; }
    Tabelle *tabelle() const { return m_tabelle; }
    SummenBlock *summen() const { return m_summen; }
    Karte *karte() const { return m_karte; }
    // The quick entry while the lines are editable (above the table for a project, below it for
    // a change order), else nullptr.
    Schnelleingabe *schnelleingabe() const { return m_schnell; }
    // "+ Artikel": the focus into the quick entry.
    void zurSchnelleingabe();
    // The text shown instead of the table, or "" while the table shows.
    QString leerText() const;
    // Says above the card that a reload failed while the last data stays; "" hides it.
    void zeigeLadefehler(const QString &text);

protected:
    bool event(QEvent *e) override;

private:
    void aktualisiere();
    void nimmHintergrund();

    ProviderContainer &m_container;
    std::unique_ptr<ListeState> m_state;
    PositionenGesperrtHinweis *m_gesperrt;
    Meldung *m_ladefehler;
    QWidget *m_ladefehlerPlatz;
    QWidget *m_gesperrtPlatz;
    ProjektKalender *m_kalender = nullptr;
    Karte *m_karte;
    QVBoxLayout *m_schnellPlatz;
    Schnelleingabe *m_schnell = nullptr;
    QLabel *m_leer;
    QWidget *m_mitZeilen;
    Tabelle *m_tabelle;
    SummenBlock *m_summen;
    QWidget *m_innen = nullptr;
};

} // namespace positionen_inhalt

// The positions editor: the positions of a project, or with `nachtrag` those of one of its
// change orders, edited in place and saved line by line.
class PositionenInhalt : public QWidget
{
    Q_OBJECT
public:
    explicit PositionenInhalt(qint64 projekt, std::optional<qint64> nachtrag = std::nullopt, QWidget *parent = nullptr,
                              ProviderContainer &container = ProviderContainer::aktuell());

    PositionenQuelle quelle() const { return m_quelle; }
    // The list once the data is there, else nullptr.
    positionen_inhalt::Liste *liste() const;

private:
    PositionenQuelle m_quelle;
    QWidget *m_ansicht;
};

} // namespace quorvel
