#pragma once

#include "core/async/taskscope.h"
#include "core/async/uhr.h"
#include "core/providers/provider.h"

#include <QWidget>

#include <memory>

class QLineEdit;

namespace quorvel {

class Auswahlbox;
class Knopf;
class ProjektListenInhalt;
struct ProjektFilter;
struct ProjekteSeite;

// The page of the area "Projekte": title and "Neues Projekt" (with the right "projects.edit"),
// a search field and the status choice over the table of the filter's page of projects. The
// filter lives in projektFilterProvider, so that a search survives leaving the page; the page
// keeps only the typed text and the timer that sends it 400 ms after the last key.
class ProjektListe : public QWidget
{
    Q_OBJECT
public:
    static constexpr qint64 suchVerzoegerung = 400;

    explicit ProjektListe(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());
    ~ProjektListe() override;

    QLineEdit *suchfeld() const { return m_suche; }
    Auswahlbox *statusWahl() const { return m_status; }
    ProjektListenInhalt *inhalt() const { return m_inhalt; }

private:
    void getippt();
    void zeigeStatus();
    void waehleStatus(int index);

    ProviderContainer &m_container;
    QLineEdit *m_suche;
    Auswahlbox *m_status;
    Knopf *m_neu;
    ProjektListenInhalt *m_inhalt = nullptr;
    std::unique_ptr<Wecker> m_suchWecker;
    QString m_filterStatus;
    QStringList m_statusCodes; // of the page shown last
    TaskScope m_scope{QStringLiteral("Projektliste")};
};

} // namespace quorvel
