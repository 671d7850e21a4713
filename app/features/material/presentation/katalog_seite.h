#pragma once

#include "core/providers/asyncvalue.h"
#include "core/providers/provider.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/listenkoerper.h"
#include "features/material/models/artikel.h"
#include "features/material/models/verwaltungsdaten.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

namespace quorvel {
class NavigationController;
class Seitenkopf;
enum class Bereich;
} // namespace quorvel

// What the catalogue's three list pages share: the frame of the page, the category choice, the
// edit right and the "Bearbeiten" button.
namespace quorvel::material {

namespace katalog {

// "alle" (the empty value), then each category as "— " repeated by its depth and its name.
QList<AuswahlOption> kategorieOptionen(const QList<Kategorie> &kategorien);
// The value the category choice shows: the filter's category when it is among the loaded ones,
// else "alle" (while the filter keeps its category).
QString kategorieWert(std::optional<qint64> kategorie, const QList<Kategorie> &kategorien);
// The loaded categories; none while they load or after a failure.
QList<Kategorie> kategorienVon(const AsyncValue<QList<Kategorie>> &wert);

// The edit right: false while the rights load and after a failure.
bool darfBearbeiten(const AsyncValue<TechnikStand> &stand);

// The category choice of a filter: "alle" clears the category (none), any other sets it.
AuswahlFeld *kategorieFeld(std::function<void(std::optional<qint64>)> onChanged);

// The compact outlined "Bearbeiten" of a row.
QWidget *bearbeitenKnopf(std::function<void()> onPressed);

} // namespace katalog

// The frame of a catalogue list page: the head with title and buttons and the filters above,
// the list below, all in line with the table's sides. It follows the edit right; a page built
// on it calls `baue` once its parts are made, and shows the right in `zeigeRecht`.
class KatalogSeite : public QWidget
{
    Q_OBJECT
public:
    Seitenkopf *kopf() const { return m_kopf; }
    ListenKoerper *tabelle() const { return m_tabelle; }

protected:
    KatalogSeite(const QString &schluessel, const QString &titel, ProviderContainer &container, QWidget *parent);

    // Puts the filters and the list's view in place and starts following the edit right.
    void baue(QWidget *filter, QWidget *ansicht);
    // Called with every change of the edit right, and once at the start.
    virtual void zeigeRecht() = 0;
    bool bearbeiten() const { return m_bearbeiten; }
    NavigationController &navigation() const;
    // An outlined button to another area, a filled one for something new (only with the edit
    // right), in the head.
    QWidget *bereichKnopf(const QString &text, Bereich bereich, const QString &schluessel) const;
    QWidget *neuKnopf(const QString &text, const QString &schluessel, std::function<void()> onPressed) const;

    ProviderContainer &m_container;
    Seitenkopf *m_kopf;
    ListenKoerper *m_tabelle;

private:
    bool m_bearbeiten = false;
};

} // namespace quorvel::material
