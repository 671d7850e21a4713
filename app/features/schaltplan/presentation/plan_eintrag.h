#pragma once

#include "core/ui/klickflaeche.h"
#include "features/schaltplan/models/schaltplan.h"

#include <functional>

namespace quorvel {

class GekuerzterText;
class ZeilenText;

// One plan in the list of the patch-plan area: the name on at most two lines, the project (or
// "Vorlage" in italics), the counts with the last editor and the date of the last change, a
// thin rule below. A click chooses it; the chosen one is tinted.
class PlanEintrag : public Klickflaeche
{
    Q_OBJECT
public:
    PlanEintrag(const SchaltplanEintrag &eintrag, std::function<void(qint64)> waehle, QWidget *parent = nullptr);

    void zeige(const SchaltplanEintrag &eintrag);
    void setzeGewaehlt(bool gewaehlt);
    bool gewaehlt() const { return aktuell(); }
    qint64 plan() const { return m_plan; }

    // "<n> Geräte, <m> Kabel" and " · <who>" when someone is named.
    static QString zahlenZeile(const SchaltplanEintrag &eintrag);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    qint64 m_plan;
    GekuerzterText *m_name;
    ZeilenText *m_projekt = nullptr;
    bool m_vorlage = false;
    ZeilenText *m_zahlen;
    ZeilenText *m_datum;
};

} // namespace quorvel
