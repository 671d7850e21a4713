#pragma once

#include "core/ui/marke.h"

namespace quorvel::venues {

// The small badge of the venue screens, 11.5 px: plain ("stillgelegt", "Hauptort", "Crew") in
// grey without border, or as a warning ("Position fehlt", "weicht ab") in amber with a border.
class VenueMarke : public StatusMarke
{
    Q_OBJECT
public:
    VenueMarke(const QString &text, bool warnung = false, QWidget *parent = nullptr);

    bool warnung() const { return art() == MarkenArt::warn; }

protected:
    void paintEvent(QPaintEvent *e) override;
};

} // namespace quorvel::venues
