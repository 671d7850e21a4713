#pragma once

#include "aufklapper.h"

#include <QList>
#include <QPointer>

class QScrollArea;

namespace quorvel {

// A dropdown panel that belongs to a field but lies over everything else: a child of the
// field's top-level window, so no scroll area or card clips it. It follows the field: a move or
// resize of the field, of any of its ancestors or of the window places it anew (`platziere`,
// which the subclass gives its rule). It starts hidden; between `oeffne` and `schliesse` it
// keeps following the field even while its rule hides it (a field without a size yet).
class FeldUeberlage : public AufklapperFlaeche
{
    Q_OBJECT
public:
    FeldUeberlage(QWidget *feld, qreal radius = 8, int innenabstand = 6);

    QWidget *feld() const { return m_feld; }
    // The field's rectangle in the window, or none while it has no size (before its first frame).
    std::optional<QRect> feldImFenster() const;
    // Whether a global point lies on the panel.
    bool enthaelt(const QPoint &global) const;

    void oeffne();
    void schliesse();
    bool offen() const { return m_offen; }

    virtual void platziere() = 0;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    // The scrolling part of the panel, without frame and sideways bar, below what the panel
    // puts above it; the content is set with `setzeRollInhalt`.
    QScrollArea *rollbereich();
    // Shows `neu` in the scrolling part. The content before may be what was just tapped: it goes
    // once that tap is over.
    void setzeRollInhalt(QWidget *neu);
    QWidget *rollInhalt() const { return m_rollInhalt; }

private:
    QPointer<QWidget> m_feld;
    QList<QPointer<QWidget>> m_kette; // the field and its ancestors up to the window
    bool m_offen = false;
    QScrollArea *m_rollen = nullptr;
    QWidget *m_rollInhalt = nullptr;
};

} // namespace quorvel
