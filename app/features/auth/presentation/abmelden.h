#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

// Signing out from a screen (the sidebar's foot, the signed-in page).
namespace quorvel::abmelden {

// Signs out once the user may leave: changes that still wait in the save queue are asked about
// first ("Abbrechen" stays signed in). Then at the server as far as it answers, here in any case.
QCoro::Task<> abmelden(QWidget *kontext);

} // namespace quorvel::abmelden
