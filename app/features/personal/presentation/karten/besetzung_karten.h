#pragma once

#include "features/personal/models/bedarf.h"

#include <QWidget>

class QLabel;

namespace quorvel {

class Beschreibungsliste;

// The demand page's cards of who staffs the demand and where; the dispatch tab has a place-of-work
// card of its own.
namespace besetzung {

// "Vereinbart: 250,00 € je Tag · 1,5 Tage · 375,00 € gesamt"; empty without an agreed rate.
QString vereinbart(const Bedarf &bedarf);
// "P-1043 · Stadtfest Kassel", "–" for a missing name.
QString projektText(const Bedarf &bedarf);
// "zip" of the demand, else "project_zip", else "nicht hinterlegt".
QString postleitzahl(const Bedarf &bedarf);

// "Besetzt mit" (key "BesetztMitKarte"): the freelancer on the demand with the agreed rate.
class BesetztMitKarte final : public QWidget
{
    Q_OBJECT
public:
    explicit BesetztMitKarte(QWidget *parent = nullptr);
    void zeige(const Bedarf &bedarf);

private:
    QLabel *m_name;
    QLabel *m_email;
    QLabel *m_vereinbart;
};

// "Einsatzort" (key "EinsatzortKarte"): the project and the place of work of the demand.
class EinsatzortKarte final : public QWidget
{
    Q_OBJECT
public:
    explicit EinsatzortKarte(QWidget *parent = nullptr);
    void zeige(const Bedarf &bedarf);

private:
    Beschreibungsliste *m_werte;
};

} // namespace besetzung

} // namespace quorvel
