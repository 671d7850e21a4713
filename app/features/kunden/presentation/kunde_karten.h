#pragma once

#include "features/kunden/models/kunde.h"

#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace quorvel {

class Beschreibungsliste;
class Karte;

namespace kunde_screen {

// The card "Projekte": one clickable row per project of the customer (number, name, reserved
// period, status), or a small text when there are none.
class ProjekteKarte : public QWidget
{
    Q_OBJECT
public:
    explicit ProjekteKarte(std::function<void(qint64)> oeffnen, QWidget *parent = nullptr);

    void zeige(const QList<KundenProjekt> &projekte);

private:
    std::function<void(qint64)> m_oeffnen;
    QVBoxLayout *m_zeilen;
};

// The card "Stammdaten": label and value lines of the record, then its notes when there are any.
class StammdatenKarte : public QWidget
{
    Q_OBJECT
public:
    explicit StammdatenKarte(QWidget *parent = nullptr);

    void zeige(const Kunde &kunde);

private:
    Beschreibungsliste *m_liste;
    QWidget *m_notizen;
    QLabel *m_notizText;
};

} // namespace kunde_screen

} // namespace quorvel
