#pragma once

#include "core/ui/marke.h"

namespace quorvel {

// The status badge of a freelancer: freelancerStatusText on green for "aktiv", amber for
// "wartet", red for "gesperrt" and grey for any other code.
class FreelancerStatusPlakette : public StatusMarke
{
    Q_OBJECT
public:
    explicit FreelancerStatusPlakette(const QString &status, QWidget *parent = nullptr);

    void setzeStatus(const QString &status);
};

} // namespace quorvel
