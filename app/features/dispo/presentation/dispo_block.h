#pragma once

#include "core/ui/klickflaeche.h"
#include "features/dispo/models/dispo.h"

#include <QColor>

#include <functional>

namespace quorvel {

namespace dispo_karte {

// The fill of a bar kind: light green "besetzt", amber "angefragt", red "offen", blue "extern",
// grey "fremd", beige "gesperrt", the neutral surface for "abgesagt" and anything else.
QColor blockFarbe(const QString &art);

} // namespace dispo_karte

// One bar of the dispatch grid: its kind's colour, a red frame for a clash, the kind's letter
// and title (struck through when cancelled) over its time. Clickable only with an action.
class DispoBalken final : public Klickflaeche
{
    Q_OBJECT
public:
    DispoBalken(const DispoBlock &block, std::function<void()> onKlick, QWidget *parent = nullptr);

    const DispoBlock &block() const { return m_block; }
    // The first line as drawn: letter, blank, title.
    QString ersteZeile() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    DispoBlock m_block;
};

} // namespace quorvel
