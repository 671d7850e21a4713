#pragma once

#include "core/providers/provider.h"
#include "core/ui/reiterleiste.h"

#include <QList>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace quorvel {

class ReiterLeiste;

// The page of the sidebar area "Finanzen": open items, statement matching and the dunning run
// in three tabs with their counts. It watches all three sources, so that the open items and the
// dunning proposal are polled whichever tab shows. Each visit starts on "Offene Posten".
class FinanzenInhalt final : public QWidget
{
    Q_OBJECT
public:
    explicit FinanzenInhalt(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

    int index() const { return m_index; }

private:
    void waehle(int index);
    void zeigePlaketten();

    ProviderContainer &m_container;
    int m_index = 0;
    ReiterLeiste *m_reiter;
    QVBoxLayout *m_platz;
    QWidget *m_tab = nullptr;
    QList<std::optional<Plakette>> m_plaketten{std::nullopt, std::nullopt, std::nullopt};
};

} // namespace quorvel
