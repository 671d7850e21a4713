/*
 * Sets up language and theme when the App is constructed, and builds the update watcher around a
 * new root screen on request.
 */
#include "main.h"

#include "core/anwendung.h"
#include "core/ui/thema.h"
#include "features/update/presentation/update_waechter.h"
#include "root_screen.h"

namespace quorvel {

App::App()
{
    richteSpracheEin();
    thema::installiere();
}

App::~App() = default;

QWidget *App::anwendungsAnsicht()
{
    return new UpdateWaechter(new RootScreen);
}

QString App::version()
{
    return anwendungsVersion();
}

} // namespace quorvel
