#pragma once

#include "core/providers/provider.h"

#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace quorvel::test {

// A sheet that shows the kit's controls side by side on the page background, for a look by eye
// (rendered to a PNG by the kit's tests). Each group of controls adds its sections.
class Kitbogen : public QWidget
{
public:
    Kitbogen();

    // A new section with a small heading; put its controls into the returned layout. Sections go
    // into the shorter of two columns; a wide one spans the sheet below them.
    QVBoxLayout *abschnitt(const QString &titel, bool breit = false);

    // The providers of the sheet's controls that follow app state, with sample values.
    ProviderContainer &proben() { return *m_proben; }

private:
    // Made first: the sheet's controls watch it until they are gone.
    std::unique_ptr<ProviderContainer> m_proben = std::make_unique<ProviderContainer>();
    QVBoxLayout *m_links;
    QVBoxLayout *m_rechts;
    QVBoxLayout *m_breit;
};

// The whole sheet: every section of the kit.
std::unique_ptr<Kitbogen> baueKitbogen();

// The sections of the first part of the kit (theme, badges, cards, buttons, async views,
// messages, tab bar, type styles).
void fuelleKitbogenTeil1(Kitbogen &bogen);

} // namespace quorvel::test
