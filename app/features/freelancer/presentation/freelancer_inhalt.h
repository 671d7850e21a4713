#pragma once

#include "core/providers/provider.h"

#include <QWidget>

class QLabel;

namespace quorvel {

class Knopf;
class Meldung;

namespace freelancer_inhalt {
class Filterzeile;
}

// The sidebar area "Freelancer": every freelancer of the firm in one table (name and company,
// trades with day rates, contact, status), filtered by search words, trade and status, with a
// hint when registrations wait for approval and, for users with "crew.edit", the ways to the
// trades page ("Gewerke") and to a new freelancer ("Anlegen"). A click on a row opens the
// freelancer. While a new list loads, table, hint and the filter's trades show the last answer.
// Keys: "freelancer-gewerke", "freelancer-anlegen", "freelancer-wartend" (the hint) with
// "freelancer-ansehen", the filter row's keys, and "freelancer-zeile-<id>" per row.
class FreelancerInhalt : public QWidget
{
    Q_OBJECT
public:
    explicit FreelancerInhalt(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

private:
    ProviderContainer &m_container;
    Knopf *m_gewerke;
    Knopf *m_anlegen;
    QWidget *m_hinweis;
    Meldung *m_hinweisText;
    freelancer_inhalt::Filterzeile *m_filter;
};

} // namespace quorvel
