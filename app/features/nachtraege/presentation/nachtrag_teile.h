#pragma once

#include "core/ui/marke.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

// The small pieces of the change-order screens: the state badge, the document link, the
// struck-through text of a discarded change order and the label-value lines of the totals, the
// billing footer and the document dialog.
namespace quorvel {

class ZeilenText;

namespace nachtrag_teile {

// The colours of a change order's "stufe": "ok", "warn", "err", "info"; anything else neutral.
MarkenArt artDerStufe(const QString &stufe);

// Grey, struck-through text; as an amount right-aligned in figures of one width.
QLabel *durch(const QString &text, bool betrag);
// The same on one line that is cut with an ellipsis where its column is narrower (a discarded
// change order's name in a table, like the names of the others).
ZeilenText *durchGekuerzt(const QString &text);

// A line of the totals: the label grey at the left, the value at the right in figures of one
// width, semi-bold when `fett`. Keyed "<schluessel>" on the line and "<schluessel>-wert" on the value.
QWidget *mnZeile(const QString &label, const QString &wert, bool fett = false, const QString &schluessel = {});

// One pair of the billing footer: the label grey, two blanks, the value semi-bold.
QWidget *fuss(const QString &label, const QString &wert);

// A line of the document dialog's summary: the label grey in a column 110 px wide, the value
// beside it; as an amount right-aligned in figures of one width; semi-bold when `fett`.
QWidget *kv(const QString &label, const QString &wert, bool betrag = false, bool fett = false);

} // namespace nachtrag_teile

// The state badge of a change order in the colours of its "stufe".
class NachtragStandMarke final : public StatusMarke
{
    Q_OBJECT
public:
    NachtragStandMarke(const QString &label, const QString &stufe, QWidget *parent = nullptr);
};

// A document's number in a table cell: a blue link in the number style, or grey and struck
// through for a discarded change order (it still opens the document); a grey "–" without
// action when there is no number.
class BelegLink final : public QWidget
{
    Q_OBJECT
public:
    BelegLink(const std::optional<QString> &nummer, std::function<void()> aktion, bool durchgestrichen = false,
              QWidget *parent = nullptr);

    bool istLink() const { return m_link; }
    QString text() const { return m_text; }

private:
    bool m_link = false;
    QString m_text;
};

} // namespace quorvel
