#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "core/ui/kinder.h"
#include "core/ui/rollseite.h"
#include "features/kosten/models/kosten.h"
#include "features/kosten/presentation/bausteine.h"

#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QVBoxLayout;

namespace quorvel {
class NavigationController;
class Verweis;
class ZweiSpalten;
} // namespace quorvel

namespace quorvel::kosten {

class AnfragenKarte;
class ErgebnisKarte;
class NachschlagenKarte;
class PersonalKostenKarte;
class WeitereKostenKarte;
class ZumietungKarte;

// The body of the cost page: breadcrumb ("kosten-krume-projekte", "kosten-krume-projekt"),
// the project's name ("kosten-titel") with "Zum Projekt" ("kosten-zum-projekt"), and the cards:
// sub-hire, requests, crew and further costs in the main column, result and lookup at the
// side ("kosten-spalten": side by side from 1000 px of width, else one below the other). Every
// way off the page asks the leave check first. Updated in place on every reload; the sub-hire
// card is made anew when the sub-hire data of a position changed.
class KostenSeiteAnsicht final : public RollSeite
{
    Q_OBJECT
public:
    static constexpr int zweiSpaltenAb = 1000;
    static constexpr int seitenBreite = 320;
    static constexpr int spaltenLuecke = 16;

    KostenSeiteAnsicht(const KostenSeite &seite, Melde melde, ProviderContainer &container, QWidget *parent = nullptr);

    void zeige(const KostenSeite &seite);

    // To the project: its open tab's last page, else a new tab.
    void _zumProjekt();

    ZweiSpalten *spalten() const { return m_spalten; }

private:
    // Runs `wohin` once the leave check allows it.
    void gehe(std::function<void(NavigationController &)> wohin);

    ProviderContainer &m_container;
    Melde m_melde;
    std::shared_ptr<KostenSeite> m_seite;
    Verweis *m_krumeProjekt;
    QLabel *m_titel;
    ZweiSpalten *m_spalten;
    std::unique_ptr<GeschluesselteKinder<KostenSeite, ZumietungKarte>> m_zumietung;
    AnfragenKarte *m_anfragen;
    PersonalKostenKarte *m_personal;
    WeitereKostenKarte *m_weitere;
    ErgebnisKarte *m_ergebnis;
    NachschlagenKarte *m_nachschlagen;
    TaskScope m_scope{QStringLiteral("Weg von der Kostenseite gescheitert")};
};

} // namespace quorvel::kosten
