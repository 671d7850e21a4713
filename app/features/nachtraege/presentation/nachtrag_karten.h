#pragma once

#include "core/ui/marke.h"
#include "features/nachtraege/models/nachtrag.h"

#include <QWidget>

#include <functional>

// The step bar of a change order's page and the cards of its right column.
namespace quorvel {

class Karte;

namespace nachtrag_karten {

// The step a "stand" stands on: 0 draft, 1 offer out, 2 invoice out, 3 paid.
int schrittIndex(const QString &stand);

// The four marks of the course of a change order, separated by a grey "›" (key
// "nachtrag-schritte"; the marks "schritt-0" … "schritt-3", or "schritt-ohne-angebot").
QWidget *schrittleiste(const NachtragDetail &d);

// "Summen": net, VAT with its rate, total, and the tax note (content key "nachtrag-summen").
Karte *summenKarte(const NachtragDetail &d);

// "Eckdaten": name, title, reference, number of positions, and the note.
Karte *eckdatenKarte(const NachtragDetail &d);

// "Dokumente": each document of the change order, which `zeigeBeleg` opens, with its status.
Karte *dokumenteKarte(const NachtragDetail &d, std::function<void(qint64)> zeigeBeleg);

} // namespace nachtrag_karten

// One mark of the step bar: a small pill with a thin border in the colours of its kind; an open
// mark has no fill, a light grey border and grey text.
class SchrittMarke final : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text)
public:
    SchrittMarke(const QString &text, MarkenArt art, bool offen, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    MarkenArt art() const { return m_art; }
    bool offen() const { return m_offen; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_text;
    MarkenArt m_art;
    bool m_offen;
};

} // namespace quorvel
