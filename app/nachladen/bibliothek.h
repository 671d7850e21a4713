#pragma once

#include <QString>

namespace quorvel::nachladen {

// A function of a part of the program that the app library loads when it is first needed. The
// part's library lies beside the app library under the name it was built with; neither the
// environment nor an argument can choose another. Loaded once, never unloaded.
struct Einstieg
{
    void *funktion = nullptr;
    // Why there is none, for the user.
    QString fehler;
};

Einstieg lade(const char *datei, const char *funktion);

} // namespace quorvel::nachladen
