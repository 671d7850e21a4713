#pragma once

#include "schnelleingabe_liste.h"
#include "schnelleingabe_logik.h"

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/material/models/artikel.h"
#include "features/material/presentation/material_providers.h"
#include "features/zeitplan/models/zeitplan.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QHBoxLayout;
class QLabel;

namespace quorvel {

class FliessLayout;
class Haken;
class KleinAuswahl;
class KleinFeld;
class SchalterChip;
class Verweis;

namespace positionen_inhalt {

class ListeState;

// The line of the positions editor in which articles, services and goods for sale are found by
// typing and inserted as new lines, without leaving the keyboard; a missing one is created on
// the spot, and an inserted article may bring its accessories.
//
// The project's variant (`oben`) stands under the card header: kinds, category chips, the
// phase, the option flag and the placement line; it inserts under the marked line. A change
// order's stands under its table: one search over equipment, services and goods for sale, and
// a service created under the typed name.
class Schnelleingabe : public QWidget
{
    Q_OBJECT
public:
    Schnelleingabe(ListeState &state, bool oben, ProviderContainer &container = ProviderContainer::aktuell(),
                   QWidget *parent = nullptr);
    ~Schnelleingabe() override;

    // "+ Artikel": into the search field.
    void fokussiere();

    KleinFeld *suchfeld() const { return m_suche; }
    // The hit list, nullptr before it first opened.
    TrefferListe *liste() const { return m_liste; }
    bool listeOffen() const { return m_offen; }
    // The hits shown and, in the project's variant, their total.
    const QList<material::Artikel> &treffer() const { return m_treffer; }
    int markiert() const { return m_index; }
    schnell::HinzuArt art() const { return m_art; }

    // The hit list calls these.
    void waehleTreffer(int index);
    void waehleKategorie(std::optional<qint64> kategorie);
    void alleZeigen();
    void anlegenPassend();
    void dienstAnlegenStarten();
    // Whether a search runs (project variant); without one the list offers no rows.
    bool sucheAktiv() const;
    // The change-order variant's row "+ Dienstleistung «…» anlegen und hinzufügen".
    bool zeigeDienstAnlegen() const;
    // The rows Up and Down walk through: hits, the create row and the service row.
    int zeilen() const;
    QString text() const { return m_text; }
    qint64 menge() const { return m_menge; }
    bool istOben() const { return m_oben; }
    const QList<material::Kategorie> &angeboteneKategorien() const { return m_angeboten; }
    std::optional<qint64> kategorie() const { return m_kategorie; }
    qint64 gesamt() const { return m_gesamt; }
    bool alleGezeigt() const { return m_alleZeigen; }
    // The hint above the rows ("hz-leer"), "" for none.
    QString leerHinweis() const;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void paintEvent(QPaintEvent *) override;

private:
    void baueOben();
    void baueUnten();
    // Made under `parent`, where they stand.
    QWidget *mengeFeld(QWidget *parent);
    QWidget *tageFeld(QWidget *parent);
    void ordne();

    // The search for the current inputs: subscribes anew when its parameters changed, takes the
    // answers into the hits and redraws the list.
    void aktualisiere();
    void nimmTreffer();
    void baueNeuKnoepfe();
    void zeigeSteuerung();
    void zeigeOrt();
    bool taste(QKeyEvent *e);
    void getippt(const QString &text);
    void setzeArt(schnell::HinzuArt art);
    void auf();
    void zu();
    // Shows the rows anew while the list is open.
    void zeigeListe();

    // Inserting and creating, each in the scope; see schnelleingabe_einfuegen.cpp.
    QCoro::Task<> einfuegen(material::Artikel artikel);
    QCoro::Task<> neuAnlegen(bool dienst, QString name, bool verkauf);
    QCoro::Task<> dienstAnlegen();
    void starteEinfuegen(const material::Artikel &artikel);

    ListeState &m_state;
    const bool m_oben;
    ProviderContainer &m_container;
    TaskScope m_scope{QStringLiteral("Schnelleingabe")};

    // What the user entered.
    QString m_text;
    qint64 m_menge = 1;
    qint64 m_phaseId = 0;
    bool m_option = false;
    schnell::HinzuArt m_art = schnell::HinzuArt::technik;
    std::optional<qint64> m_kategorie;
    int m_index = 0;
    bool m_alleZeigen = false;
    bool m_offen = false;
    bool m_laeuft = false;

    // What the providers give.
    QList<material::Artikel> m_treffer;
    qint64 m_gesamt = 0;
    QList<material::Kategorie> m_kategorien;
    QList<material::Kategorie> m_angeboten;
    bool m_preisartBekannt = true; // some article carried a price mode (goods for sale search)
    bool m_preisartKennt = false;  // the server knows price modes
    bool m_darfAnlegen = false;
    QList<ZeitplanEintrag> m_phasen;
    std::optional<QString> m_reserveStart;
    std::optional<QString> m_reserveEnd;
    struct Suchen;
    std::unique_ptr<Suchen> m_suchen;

    // The controls.
    QList<QPair<schnell::HinzuArt, SchalterChip *>> m_artChips;
    KleinFeld *m_suche = nullptr;
    QWidget *m_neuKnoepfe = nullptr; // made when "Neu" is first chosen
    QWidget *m_neuVerkauf = nullptr;
    KleinFeld *m_mengeFeld = nullptr;
    KleinFeld *m_tageFeld = nullptr;
    KleinAuswahl *m_zeitraum = nullptr;
    Haken *m_optionHaken = nullptr;
    QWidget *m_steuerung = nullptr;
    QHBoxLayout *m_ersteReihe = nullptr;
    QBoxLayout *m_zweiteReihe = nullptr;
    QLabel *m_ort = nullptr;
    Verweis *m_aufheben = nullptr;
    // A child of the window, made when the list first opens there; it goes with the quick entry.
    QPointer<TrefferListe> m_liste;
    bool m_breit = true;
};

} // namespace positionen_inhalt

} // namespace quorvel
