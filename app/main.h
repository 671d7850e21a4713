#pragma once

#include "core/providers/provider.h"

#include <QWidget>

namespace quorvel {

// The app's entry. The host program creates it once its QApplication exists, puts the
// application view into its window and keeps the App alive for the run. Everything of the app
// lives under its provider container.
class App
{
public:
    App();
    ~App();
    App(const App &) = delete;
    App &operator=(const App &) = delete;

    // The application view: the update watcher with the root screen under it, in the German
    // theme and locale. Overrides of providers go into container() before the view is built.
    QWidget *anwendungsAnsicht();

    ProviderContainer &container() { return m_container; }

    static QString version();

private:
    ProviderContainer m_container;
};

} // namespace quorvel
