#include "main.h"

#include "core/anwendung.h"
#include "core/ui/thema.h"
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
    // The update watcher will stand at the root, above the root screen.
    return new RootScreen;
}

QString App::version()
{
    return anwendungsVersion();
}

} // namespace quorvel
