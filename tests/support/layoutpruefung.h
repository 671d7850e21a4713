#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace quorvel::test {

// What may scroll sideways on a page without being a fault.
struct LayoutRegeln
{
    // Content that is wide by its nature (days across, a grid of people and days): the keys of
    // the widgets whose sideways scrolling is meant, or of one of their ancestors.
    QStringList breitVonNatur = {};
    // Whether a table may scroll sideways at all (a narrow window); even then not while the page
    // has room beside it.
    bool querRollenErlaubt = false;
};

// Looks at everything that is shown below `wurzel` (a window) as a person would and names what
// does not hold, one line per widget ("<where>: <what>"):
// - a label, button, badge or link whose text is cut without the ellipsis its control draws, a
//   wrapped text that breaks inside a word or is lower than its lines, a column title that does
//   not fit its column, a dropdown whose choice is cut without an ellipsis;
// - a widget smaller than its minimum size hint, or lower than its content;
// - a widget that reaches beyond its parent without a scroll view between them;
// - a scroll view that does not scroll one way (its bar off) while its content is larger that
//   way, so that a part of it is out of reach;
// - a sideways scroll bar on a table, card or page (where `regeln` do not allow it), or while
//   the page has room beside it;
// - a tab of a tab bar that is not fully shown and that the bar's arrows do not bring into view.
// Tab bars are scrolled back to where they stood.
QStringList pruefeLayout(QWidget *wurzel, const LayoutRegeln &regeln = {});

// Whether a person sees all of `w`: no ancestor (a scroll view scrolled away, a frame too
// small) hides a part of it.
bool ganzZuSehen(const QWidget *w);

// A widget as a person finds it in a report: its nearest named ancestors, its class and its key
// or text ("mahnlauf-karte › mahn-zeile-3 › QLabel «RE-2026-028»").
QString widgetName(const QWidget *w);

} // namespace quorvel::test
