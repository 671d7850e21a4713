#pragma once

#include "fokushalter.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <concepts>
#include <functional>
#include <optional>

namespace quorvel {

// The place of one part of a page (a card, a line) that is built from a value (the part's data,
// a tuple of what it shows): a new value equal to the one shown keeps the part as it is, with
// its focus, open lists and typed input; another value builds the part anew in the same place,
// the focus staying in the page. A page made of such places updates by itself in place on a
// refresh, rebuilding only the parts whose data changed.
template<class T>
    requires std::equality_comparable<T>
class TeilPlatz final : public QWidget
{
public:
    explicit TeilPlatz(QWidget *parent = nullptr) : QWidget(parent)
    {
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(0);
    }

    // Shows the part that `baue` makes of `daten`, unless the part shown was made of equal data.
    template<class F>
    void zeige(const T &daten, F baue)
    {
        setVisible(true);
        if (m_teil && m_daten && *m_daten == daten)
            return;
        FokusHalter fokus(this);
        QWidget *neu = baue(daten);
        if (m_teil) {
            m_layout->removeWidget(m_teil);
            m_teil->hide();
            m_teil->deleteLater();
        }
        m_teil = neu;
        m_daten = daten;
        if (neu)
            m_layout->addWidget(neu);
    }

    // Without the part (its condition does not hold); it is built anew when it comes back.
    void leere()
    {
        setVisible(false);
        if (m_teil) {
            m_layout->removeWidget(m_teil);
            m_teil->deleteLater();
        }
        m_teil = nullptr;
        m_daten.reset();
    }

    QWidget *teil() const { return m_teil; }

private:
    QVBoxLayout *m_layout;
    QPointer<QWidget> m_teil;
    std::optional<T> m_daten;
};

} // namespace quorvel
