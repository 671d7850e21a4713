#pragma once

#include <QCoro/QCoroTask>
#include <QTime>

#include <optional>

class QWidget;

namespace quorvel::zeitdialog {

// Asks for a time of day in 24-hour form ("HH:mm"), starting at `anfang`: the chosen time, or
// nothing when the dialog was dismissed.
QCoro::Task<std::optional<QTime>> waehleUhrzeit(QWidget *kontext, QTime anfang);

} // namespace quorvel::zeitdialog
