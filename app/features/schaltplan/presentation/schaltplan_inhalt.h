#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "core/ui/kinder.h"
#include "features/schaltplan/models/schaltplan.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class QStackedLayout;
class QVBoxLayout;

namespace quorvel {

class SchaltplanAnsicht;
struct SchaltplanWahl;
class PlanEintrag;

// The area "Schaltplan", only for users who may see patch plans: every plan (templates
// included) on the left, the chosen one on the right with its sheets and patch list. Drawing
// happens in the web portal, which the page opens through the hand-over.
class SchaltplanInhalt : public QWidget
{
    Q_OBJECT
public:
    explicit SchaltplanInhalt(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());
};

// The page inside the right check. It holds the chosen plan and the sheets' formats while it is
// shown; a page built anew starts from the defaults.
class SchaltplanSeite : public QWidget
{
    Q_OBJECT
public:
    explicit SchaltplanSeite(ProviderContainer &container);
    ~SchaltplanSeite() override;

    const SchaltplanWahl &wahl() const { return *m_wahl; }
    void waehle(qint64 plan);

private:
    QWidget *zeige(const SchaltplanListe &liste, QWidget *bisher);
    QWidget *baueSpalten();
    void zeigePlan();
    QWidget *zeigeDetail(const SchaltplanDetail &detail);
    void holen(SchaltplanBlatt blatt, bool sichern);

    ProviderContainer &m_container;
    std::shared_ptr<SchaltplanWahl> m_wahl;
    QStringList m_formate;
    std::optional<SchaltplanDetail> m_detail;
    QWidget *m_inhalt = nullptr;
    QStackedLayout *m_seiten = nullptr;
    QWidget *m_leer = nullptr;
    QWidget *m_spalten = nullptr;
    std::unique_ptr<GeschluesselteKinder<SchaltplanEintrag, PlanEintrag, qint64>> m_eintraege;
    QVBoxLayout *m_rechts = nullptr;
    QPointer<QWidget> m_planSeite;
    QPointer<SchaltplanAnsicht> m_ansicht;
    TaskScope m_scope{QStringLiteral("Schaltplan-Blatt nicht geholt")};
};

} // namespace quorvel
