#pragma once

#include "core/ui/karte.h"
#include "features/freelancer/models/freelancer.h"

namespace quorvel::freelancer_screen {

// The cards of the freelancer page, each built from the loaded freelancer. For now they show
// what he has; entering absences, setting the status and sending invitations come later.

// "Gewerke und Tagessätze": his trades with their day rates.
class GewerkeKarte : public Karte
{
    Q_OBJECT
public:
    explicit GewerkeKarte(const Freelancer &freelancer, QWidget *parent = nullptr);
};

// "Eure Einstufung": the firm's rating of his skills (only for a freelancer with skills).
class EinstufungKarte : public Karte
{
    Q_OBJECT
public:
    explicit EinstufungKarte(const Freelancer &freelancer, QWidget *parent = nullptr);
};

// "Kontakt": company, e-mail, phone, address, VAT number, date of birth, licences, last sign-in.
class KontaktKarte : public Karte
{
    Q_OBJECT
public:
    explicit KontaktKarte(const Freelancer &freelancer, QWidget *parent = nullptr);
};

// "Nicht verfügbar": the periods in which he cannot be booked.
class AbwesendKarte : public Karte
{
    Q_OBJECT
public:
    explicit AbwesendKarte(const Freelancer &freelancer, QWidget *parent = nullptr);
};

// "Zugang" (for users with "crew.edit"): the portal status and whether a password is set.
class ZugangKarte : public Karte
{
    Q_OBJECT
public:
    explicit ZugangKarte(const Freelancer &freelancer, QWidget *parent = nullptr);
};

} // namespace quorvel::freelancer_screen
