#pragma once

#include <QWidget>

class QGridLayout;
class QVBoxLayout;

namespace quorvel::test {

// A sheet that shows the kit's controls side by side on the page background, for a look by eye
// (rendered to a PNG by the kit's tests). Each group of controls adds its sections.
class Kitbogen : public QWidget
{
public:
    explicit Kitbogen(int spalten = 2);

    // A new section with a small heading; put its controls into the returned layout. A section
    // spans `breite` columns of the sheet.
    QVBoxLayout *abschnitt(const QString &titel, int breite = 1);

private:
    QGridLayout *m_raster;
    int m_spalten;
    int m_zeile = 0;
    int m_spalte = 0;
};

// The whole sheet: every section of the kit.
std::unique_ptr<Kitbogen> baueKitbogen();

// The sections of the first part of the kit (theme, badges, cards, buttons, async views,
// messages, tab bar, type styles).
void fuelleKitbogenTeil1(Kitbogen &bogen);

} // namespace quorvel::test
