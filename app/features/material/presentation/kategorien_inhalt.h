#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "core/ui/kinder.h"
#include "features/material/models/verwaltungsdaten.h"
#include "features/material/presentation/kategorie_formular.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QVBoxLayout;

namespace quorvel {
class ArtMarke;
class Karte;
class Knopf;
class Verweis;
class ZweiSpalten;
} // namespace quorvel

namespace quorvel::material {

// The text of a category's network badge: the label the server offers for its release, else the
// fixed label of "aus", "partner" and "alle", else nothing. None when the server offers no
// releases or the category has none or "aus".
std::optional<QString> netzMarkeText(const KategorieZeile &eintrag, const Beschriftungen &netzWahlen);

// One category of the tree: indented by its depth, its name as the link to the equipment list
// of the category, its counts, and for users who may edit "Ändern", which opens the edit panel
// with the category's form and "Löschen" below the row.
class BaumZeile : public QWidget
{
    Q_OBJECT
public:
    static constexpr int einzugJeEbene = 18;

    BaumZeile(const KategorieZeile &eintrag, const KategorienVerwaltung &verwaltung, bool bearbeiten,
              ProviderContainer &container, QWidget *parent = nullptr);

    // The same category read anew (or the edit right changed).
    void zeige(const KategorieZeile &eintrag, const KategorienVerwaltung &verwaltung, bool bearbeiten);

    bool offen() const { return bool(m_panel); }
    void schalteOffen();
    KategorieFormular *formular() const { return m_formular; }
    int einzug() const;
    Verweis *name() const { return m_name; }
    ArtMarke *marke() const { return m_marke; }
    // Asks, then deletes the category.
    void loeschen();
    // The equipment list filtered by this category.
    void zeigeTechnik();

private:
    QCoro::Task<> loesche();
    void schliesse();
    void setzeLoeschtGerade(bool loescht);

    ProviderContainer &m_container;
    KategorieZeile m_eintrag;
    KategorienVerwaltung m_verwaltung;
    bool m_bearbeiten;
    bool m_loeschtGerade = false;
    QWidget *m_einzug;
    QLabel *m_haken;
    Verweis *m_name;
    ArtMarke *m_marke = nullptr;
    QVBoxLayout *m_nameSpalte;
    QLabel *m_anzahl;
    QLabel *m_sortierung;
    Knopf *m_aendern;
    QVBoxLayout *m_spalte;
    QPointer<QWidget> m_panel;
    QPointer<KategorieFormular> m_formular;
    QPointer<Knopf> m_loeschen;
    TaskScope m_scope{QStringLiteral("Kategorie nicht gelöscht")};
};

// Breadcrumb and cards of the category page, built anew in place whenever the tree is read.
class KategorienKoerper : public QWidget
{
    Q_OBJECT
public:
    // At this width and more the form stands beside the tree.
    static constexpr int nebeneinanderAb = 900;
    static constexpr int formularBreite = 360;

    explicit KategorienKoerper(ProviderContainer &container, QWidget *parent = nullptr);

    void zeige(const KategorienVerwaltung &verwaltung);
    void zeigeRecht(bool bearbeiten);

    BaumZeile *zeile(qint64 id) const;
    KategorieFormular *neuFormular() const { return m_neu; }
    Karte *neuKarte() const { return m_neuKarte; }
    Karte *baumKarte() const { return m_baumKarte; }
    ZweiSpalten *spalten() const { return m_spalten; }

private:
    void baueNeuFormular();

    ProviderContainer &m_container;
    KategorienVerwaltung m_verwaltung;
    bool m_bearbeiten = false;
    Karte *m_baumKarte;
    QLabel *m_leer;
    QWidget *m_kopfzeile;
    QVBoxLayout *m_zeilenLayout;
    std::unique_ptr<GeschluesselteKinder<KategorieZeile, BaumZeile, qint64>> m_zeilen;
    Karte *m_neuKarte;
    QPointer<KategorieFormular> m_neu;
    ZweiSpalten *m_spalten;
};

// The area "Kategorien": the firm's category tree with the number of articles in each; users
// who may edit articles create, change and delete categories here. A click on a name opens the
// equipment list of that category.
class KategorienInhalt : public QWidget
{
    Q_OBJECT
public:
    explicit KategorienInhalt(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

    KategorienKoerper *koerper() const { return m_koerper; }

private:
    ProviderContainer &m_container;
    KategorienKoerper *m_koerper;
};

} // namespace quorvel::material
