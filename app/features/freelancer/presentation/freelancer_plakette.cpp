/*
 * Turns a freelancer's status code into a badge, with the same text and colour lookups at
 * construction and on each later change.
 */
#include "freelancer_plakette.h"

#include "features/freelancer/models/freelancer.h"

namespace quorvel {

namespace {

MarkenArt statusArt(const QString &status)
{
    if (status == QLatin1String("aktiv"))
        return MarkenArt::ok;
    if (status == QLatin1String("wartet"))
        return MarkenArt::warn;
    if (status == QLatin1String("gesperrt"))
        return MarkenArt::fehler;
    // Also taken by the empty code that the page's badge is built with before a freelancer is
    // shown.
    return MarkenArt::neutral;
}

} // namespace

FreelancerStatusPlakette::FreelancerStatusPlakette(const QString &status, QWidget *parent)
    : StatusMarke(freelancerStatusText(status), statusArt(status), {}, parent)
{
}

void FreelancerStatusPlakette::setzeStatus(const QString &status)
{
    setze(freelancerStatusText(status), statusArt(status));
}

} // namespace quorvel
