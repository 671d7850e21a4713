#pragma once

#include "core/async/taskscope.h"
#include "core/providers/asyncvalue.h"
#include "core/providers/provider.h"
#include "features/schaltplan/models/schaltplan.h"

#include <QWidget>

class QStackedLayout;
class QVBoxLayout;

namespace quorvel {

class Karte;
class Knopf;

// The project tab "Schaltpläne", only for users who may see patch plans.
class SchaltplanReiterInhalt : public QWidget
{
    Q_OBJECT
public:
    explicit SchaltplanReiterInhalt(qint64 projektId, QWidget *parent = nullptr,
                                    ProviderContainer &container = ProviderContainer::aktuell());
};

// The tab inside the right check: one card with the project's plans, each with its drawing,
// its patch list (in the server's default formats) and the hand-over to the plan in the portal;
// below them the hand-over to the portal's patch-plan area.
class SchaltplanReiterSeite : public QWidget
{
    Q_OBJECT
public:
    SchaltplanReiterSeite(qint64 projektId, ProviderContainer &container);

    // "<n> Geräte, <m> Kabel · zuletzt geändert <Datum>".
    static QString planZeile(const SchaltplanEintrag &eintrag);

private:
    void zeige(const AsyncValue<SchaltplanListe> &wert);
    void zeigeListe(const SchaltplanListe &liste);
    void zeigeFehler();
    QWidget *baueZeile(const SchaltplanEintrag &eintrag);
    void holen(const SchaltplanEintrag &eintrag, SchaltplanBlatt blatt);

    ProviderContainer &m_container;
    qint64 m_projektId;
    QStackedLayout *m_seiten;
    QWidget *m_laden;
    Karte *m_karte;
    QVBoxLayout *m_koerper;
    TaskScope m_scope{QStringLiteral("Schaltplan-Blatt nicht geholt")};
};

} // namespace quorvel
