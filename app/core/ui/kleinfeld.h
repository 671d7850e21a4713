#pragma once

#include <QLineEdit>

#include <functional>
#include <optional>

namespace quorvel {

struct KleinFeldParameter
{
    qreal hoehe = 32;
    qreal schriftgroesse = 13;
    QString text = {};
    QString platzhalter = {};
    std::optional<int> breite = {};
    std::function<void(const QString &)> onChanged = {}; // every change by the user
    bool zahl = false; // the numeric keyboard; no input filter
    bool rechts = false;
};

// The compact single-line field of toolbars and quick-entry rows: exactly `hoehe` high with the
// line centred, 10 px inside left and right. Screens use 32 px with 13 px text, or 34 px with
// 13.5 px.
class KleinFeld : public QLineEdit
{
    Q_OBJECT
public:
    explicit KleinFeld(KleinFeldParameter parameter, QWidget *parent = nullptr);
};

} // namespace quorvel
