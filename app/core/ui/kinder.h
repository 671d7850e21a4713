#pragma once

#include <QBoxLayout>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace quorvel {

// Takes every item out of a layout; their widgets are hidden at once and deleted later (one of
// them may be running the slot that empties the layout).
inline void leereLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

// Shows or hides `w` as setVisible does, except that a widget to be shown that only waits for
// its parent to appear is left as it is: it appears with its parent all the same, and shown
// ahead it would be polished and laid out on its own, at no size yet, before the parent does
// all of that once more.
inline void setzeSichtbar(QWidget *w, bool sichtbar)
{
    const bool verborgen = w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
    const bool wartet = w->isHidden() && !verborgen && w->parentWidget() && !w->parentWidget()->isVisible();
    if (sichtbar ? !wartet && w->isHidden() : !verborgen)
        w->setVisible(sichtbar);
}

// Widgets one below the other without margins, `abstand` px apart: a cell of two lines, a
// column of cards.
inline QWidget *untereinander(const QList<QWidget *> &teile, int abstand = 0)
{
    auto *w = new QWidget;
    auto *spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(abstand);
    for (QWidget *t : teile)
        spalte->addWidget(t);
    return w;
}

// The rows or cards of a list, kept by the identity of what they show. Given the new items,
// a child whose key is still there is kept and handed the new item (so focus, scroll position
// and typed input survive a reload); an item with a new key gets a new child (its inputs start
// afresh); children of vanished keys are removed; the children stand in the items' order.
// The children live in a box layout, from position `anfang` on.
template<class T, class W, class K = QString>
class GeschluesselteKinder
{
public:
    using Schluessel = std::function<K(const T &)>;
    using Erzeuge = std::function<W *(const T &)>;
    using Zeige = std::function<void(W *, const T &)>;

    GeschluesselteKinder(QBoxLayout *layout, Schluessel schluessel, Erzeuge erzeuge, Zeige zeige, int anfang = 0)
        : m_layout(layout),
          m_schluessel(std::move(schluessel)),
          m_erzeuge(std::move(erzeuge)),
          m_zeige(std::move(zeige)),
          m_anfang(anfang)
    {
    }

    template<class Liste>
    void setze(const Liste &daten)
    {
        std::map<K, QPointer<W>> alt;
        for (auto &[k, w] : m_kinder) {
            if (w)
                alt.emplace(k, w);
        }
        std::vector<std::pair<K, QPointer<W>>> neu;
        int position = m_anfang;
        for (const T &eintrag : daten) {
            K k = m_schluessel(eintrag);
            W *w = nullptr;
            auto it = alt.find(k);
            if (it != alt.end()) {
                w = it->second;
                alt.erase(it);
            } else {
                w = m_erzeuge(eintrag);
            }
            m_zeige(w, eintrag);
            if (m_layout->indexOf(w) != position) {
                m_layout->removeWidget(w);
                m_layout->insertWidget(position, w);
            }
            w->show();
            neu.emplace_back(std::move(k), w);
            ++position;
        }
        for (auto &[k, w] : alt) {
            if (!w)
                continue;
            m_layout->removeWidget(w);
            w->hide();
            w->deleteLater();
        }
        m_kinder = std::move(neu);
    }

    // The child of a key, or nullptr.
    W *kind(const K &k) const
    {
        for (const auto &[schluessel, w] : m_kinder) {
            if (schluessel == k)
                return w;
        }
        return nullptr;
    }

    QList<W *> kinder() const
    {
        QList<W *> liste;
        for (const auto &[k, w] : m_kinder)
            liste.append(w);
        return liste;
    }

    int anzahl() const { return int(m_kinder.size()); }

private:
    QBoxLayout *m_layout;
    Schluessel m_schluessel;
    Erzeuge m_erzeuge;
    Zeige m_zeige;
    int m_anfang;
    std::vector<std::pair<K, QPointer<W>>> m_kinder;
};

} // namespace quorvel
