#pragma once

#include "core/ui/karte.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace quorvel {

class KalenderDiagramm;
class Klickflaeche;
class ZeilenText;

// A frame of the full chart: a head and an optional body below a rule, inside a 1 px border
// with rounded corners.
class KalenderRahmen : public QWidget
{
    Q_OBJECT
public:
    KalenderRahmen(QWidget *kopf, QWidget *koerper, QWidget *parent = nullptr);

    void setzeKoerperSichtbar(bool sichtbar);
    bool koerperSichtbar() const;
    QWidget *koerper() const { return m_koerper; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QWidget *m_kopf;
    QWidget *m_koerper;
};

// The strip form: a card whose head opens and closes the overview of the project period.
class KalenderStreifen : public Karte
{
    Q_OBJECT
public:
    KalenderStreifen(KalenderDiagramm *diagramm, QWidget *koerper, QWidget *parent = nullptr);

    Klickflaeche *kopf() const { return m_kopf; }
    QWidget *koerper() const { return m_koerper; }
    // The grey line of the head and its chevron.
    QString kopfText() const;
    QString pfeil() const;

private:
    void zeige();

    KalenderDiagramm *m_diagramm;
    Klickflaeche *m_kopf;
    ZeilenText *m_text;
    QLabel *m_pfeil;
    QWidget *m_koerper;
};

} // namespace quorvel
