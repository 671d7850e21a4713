#pragma once

#include "core/providers/provider.h"
#include "features/nachtraege/models/nachtrag.h"

#include <QWidget>

#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace quorvel {

class NachtragKopf;
class PositionenInhalt;

// The body of a change order's page: the header, the positions editor bound to the change order
// and the column of totals, documents and key data. From 1000 px two columns (the editor takes
// the left column's height, the right one is 340 px and scrolls by itself); narrower one
// scrolling column with the editor 640 px high. The editor and the totals are made once and
// keep their state; the header and the cards follow each new value of the change order.
class NachtragInhalt final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int zweiSpaltenAb = 1000;
    static constexpr int rechtsBreite = 340;
    static constexpr int editorHoehe = 640;

    NachtragInhalt(qint64 projektId, const NachtragDetail &detail, QWidget *parent = nullptr,
                   ProviderContainer &container = ProviderContainer::aktuell());

    void zeige(const NachtragDetail &detail);
    bool zweiSpaltig() const { return m_breit.value_or(false); }
    PositionenInhalt *editor() const { return m_editor; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void ordne();
    void zeigeKarten();

    qint64 m_projektId;
    NachtragDetail m_d;
    QByteArray m_abdruck;
    ProviderContainer &m_container;
    NachtragKopf *m_kopf;
    PositionenInhalt *m_editor;
    QWidget *m_rechts;
    QVBoxLayout *m_karten;
    QList<QWidget *> m_kartenWidgets;
    QWidget *m_rahmen = nullptr;
    std::optional<bool> m_breit;
};

// The page of one change order: the breadcrumb and, once loaded, its body.
class NachtragScreen final : public QWidget
{
    Q_OBJECT
public:
    NachtragScreen(qint64 projektId, qint64 nachtragId, QWidget *parent = nullptr,
                   ProviderContainer &container = ProviderContainer::aktuell());

private:
    qint64 m_projektId;
    qint64 m_nachtragId;
    ProviderContainer &m_container;
};

} // namespace quorvel
