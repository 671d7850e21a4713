#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "core/ui/auswahlfeld.h"
#include "features/material/models/verwaltungsdaten.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

namespace quorvel {
class Feld;
class Knopf;
} // namespace quorvel

namespace quorvel::material {

// What follows a category write that came back (`meldung` none: it failed and the error was
// shown): the catalogue reads again and the server's message shows as a snack bar. True when
// the write succeeded.
bool kategorieGeschrieben(QWidget *kontext, ProviderContainer &container, const std::optional<QString> &meldung);

// The form of a new category or, in a row's edit panel, of an existing one: name, parent, sort
// order, the two values of the web catalogue and, where the server lets the user set it, the
// network release of the category's articles. The client checks nothing; the server judges.
class KategorieFormular : public QWidget
{
    Q_OBJECT
public:
    // `eintrag` none: a new category. `nachSpeichern` runs after a successful save.
    KategorieFormular(std::optional<KategorieZeile> eintrag, const KategorienVerwaltung &verwaltung,
                      std::function<void()> nachSpeichern = {}, QWidget *parent = nullptr,
                      ProviderContainer &container = ProviderContainer::aktuell());

    // The tree as it was read anew: the parent choice follows it, the input stays.
    void zeigeVerwaltung(const KategorienVerwaltung &verwaltung);

    bool neu() const { return !m_eintrag; }
    // The network choice is offered: an existing category, a user who may set it, and choices.
    bool netzAuswahl() const;
    bool beschaeftigt() const { return m_beschaeftigt; }
    // Saves (nothing while a save runs).
    void speichern();

    // The parent choice: the top level, then every entry in the tree's order by its path,
    // except the edited category and everything below it (a category cannot move under itself).
    static QList<AuswahlOption> elternOptionen(const QList<KategorieZeile> &eintraege, std::optional<qint64> ohne);

private:
    QCoro::Task<> speichere();
    void setzeBeschaeftigt(bool beschaeftigt);
    void leere();

    ProviderContainer &m_container;
    std::optional<KategorieZeile> m_eintrag;
    KategorienVerwaltung m_verwaltung;
    std::function<void()> m_nachSpeichern;
    QString m_eltern; // the parent's id, empty for the top level
    QString m_netz;   // the release to send
    bool m_beschaeftigt = false;
    Feld *m_name;
    AuswahlFeld *m_elternFeld;
    Feld *m_sortierung;
    Feld *m_kuerzel;
    Feld *m_webName;
    AuswahlFeld *m_netzFeld = nullptr;
    Knopf *m_knopf;
    TaskScope m_scope{QStringLiteral("Kategorie nicht gespeichert")};
};

} // namespace quorvel::material
