#pragma once

#include "core/ui/karte.h"
#include "core/ui/marke.h"
#include "features/freelancer/models/freelancer.h"

class QVBoxLayout;

namespace quorvel {

class Beschreibungsliste;

namespace freelancer_screen {

// The cards of the freelancer page that only show him. Each is made once and shown the
// freelancer again whenever he is read anew.

// A small badge of the page: green when strong, else amber when weak, else grey.
class Marke : public StatusMarke
{
    Q_OBJECT
public:
    Marke(const QString &text, bool stark, bool schwach, QWidget *parent = nullptr);
};

// One line of the trade and skill lists: the left part takes the width, the right part follows,
// both at their top, a thin rule along the bottom.
class Zeile : public QWidget
{
    Q_OBJECT
public:
    Zeile(QWidget *links, QWidget *rechts, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;
};

// A card whose content is built anew from each reading of the freelancer.
class ZeigeKarte : public Karte
{
    Q_OBJECT
public:
    using Karte::Karte;

protected:
    // Drops the content shown for the last reading; the returned layout takes the new one.
    QVBoxLayout *neuerKoerper();

private:
    QWidget *m_koerper = nullptr;
};

// "Gewerke und Tagessätze": his trades, each with its day rate and who set it ("karte-gewerke").
class GewerkeKarte : public ZeigeKarte
{
    Q_OBJECT
public:
    explicit GewerkeKarte(QWidget *parent = nullptr);
    void zeige(const Freelancer &freelancer);
};

// "Eure Einstufung": the firm's rating of his skills ("karte-einstufung").
class EinstufungKarte : public ZeigeKarte
{
    Q_OBJECT
public:
    explicit EinstufungKarte(QWidget *parent = nullptr);
    void zeige(const Freelancer &freelancer);
};

// "Kontakt": company, e-mail, phone, address, VAT number, date of birth with his age on the
// clock's day, driving, last sign-in ("karte-kontakt").
class KontaktKarte : public Karte
{
    Q_OBJECT
public:
    explicit KontaktKarte(QWidget *parent = nullptr);
    void zeige(const Freelancer &freelancer);

private:
    Beschreibungsliste *m_liste;
};

} // namespace freelancer_screen
} // namespace quorvel
