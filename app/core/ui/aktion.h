#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>

// The routines with which a screen tells the user something or asks first. `kontext` is the
// widget that acts: messages go to its window's snack bar, questions are dialogs over its window.
namespace quorvel::aktion {

// A message for the usual time.
void melde(QWidget *kontext, const QString &text);

// Removes every message shown or waiting and shows `text` until it is closed or replaced, with
// the action "Rückgängig  Strg+Z" that runs `onUndo`.
void meldeMitRueckweg(QWidget *kontext, const QString &text, std::function<void()> onUndo);

// Asks for a confirmation: true when the user confirmed, false for "Abbrechen" or Escape. The
// confirming button is red when `gefaehrlich` is set.
QCoro::Task<bool> frageNach(QWidget *kontext, QString bestaetigen, QString text, QString titel,
                            bool gefaehrlich = false);

} // namespace quorvel::aktion
