#pragma once

#include "klickflaeche.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace quorvel {

// One choice of a segmented control: the value the screen works with and its label.
struct Segment
{
    QString wert;
    QString label;
};

// A segmented control: the segments side by side in one outlined row, exactly one of them
// chosen (filled, without check mark). It does not switch itself: choosing a segment runs
// `onWahl` with its value, and the screen sets the choice. Each segment is a radio button for
// the keyboard and assistive technology, keyed by `schluessel`, "-" and its value.
class SegmentWahl : public QWidget
{
    Q_OBJECT
public:
    SegmentWahl(QList<Segment> segmente, const QString &gewaehlt, std::function<void(const QString &)> onWahl,
                const QString &schluessel = {}, QWidget *parent = nullptr);

    void setzeGewaehlt(const QString &wert);
    QString gewaehlt() const { return m_gewaehlt; }
    // The segment of a value, nullptr when there is none.
    Klickflaeche *segment(const QString &wert) const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    class SegmentKnopf;

    QList<Segment> m_segmente;
    QList<SegmentKnopf *> m_knoepfe;
    QString m_gewaehlt;
    std::function<void(const QString &)> m_onWahl;
};

} // namespace quorvel
