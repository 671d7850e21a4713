#pragma once

#include "core/providers/provider.h"
#include "core/ui/asyncview.h"
#include "features/finanzen/models/finanzen.h"

#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace quorvel {

class Haken;
class Karte;
class Knopf;

namespace finanzen {

// One row of the dunning proposal: the box (only for a due row and a user who may dun), the
// invoice, the customer with the last step sent, the open amount, the days overdue and the
// step due with its claim, or why nothing is due.
class MahnZeileKachel final : public QWidget
{
    Q_OBJECT
public:
    MahnZeileKachel(const MahnZeile &zeile, bool angehakt, bool darf, std::function<void(bool)> onChanged,
                    QWidget *parent = nullptr);

    void zeige(const MahnZeile &zeile, bool angehakt, bool darf);

private:
    void baue();

    MahnZeile m_zeile;
    bool m_angehakt;
    bool m_darf;
    std::function<void(bool)> m_onChanged;
    QVBoxLayout *m_spalte;
};

// The card "Was gerade gilt" with the rules in force.
Karte *regelnKarte(const MahnRegeln &regeln);

// The tab "Mahnungen": the proposal with its boxes, the creation of the documents and the rules.
class Mahnungen final : public QWidget
{
    Q_OBJECT
public:
    explicit Mahnungen(ProviderContainer &container, QWidget *parent = nullptr);

private:
    QWidget *zeigeLauf(const Mahnlauf &lauf, QWidget *bisher);
    void erzeugen(const QList<MahnZeile> &faellige);
    void neuZeigen();

    ProviderContainer &m_container;
    // The due invoices the user has unticked.
    QSet<qint64> m_ausgeschlossen;
    bool m_beschaeftigt = false;
    AsyncView<Mahnlauf> *m_ansicht;
    std::optional<Mahnlauf> m_gezeigt;
    bool m_gezeigtDarf = false;
    bool m_gezeigtBeschaeftigt = false;
};

} // namespace finanzen
} // namespace quorvel
