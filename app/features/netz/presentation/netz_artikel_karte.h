#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/material/models/netz_freigaben.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace quorvel {

class AuswahlFeld;
class Feld;
class FliessLayout;
class Karte;
class Knopf;
class PartnerSaetze;
class StatusMarke;
class UebertragungsAnzeige;

// The card of the tab "Netz" on the article page: how the article stands in the partner
// network, and, for a manager, its own release, network day price and reserve. `onGeaendert`
// runs after every successful save (the article page reloads the catalogue then).
class NetzArtikelKarte : public QWidget
{
    Q_OBJECT
public:
    NetzArtikelKarte(const NetzArtikel &netz, std::function<void()> onGeaendert, QWidget *parent = nullptr,
                     ProviderContainer &container = ProviderContainer::aktuell());

    // The block after a reload of the article: another article's block starts the inputs
    // afresh; the same article's keeps what was typed and shows the new state.
    void setze(const NetzArtikel &netz);

    const NetzArtikel &netz() const { return m_n; }
    bool beschaeftigt() const { return m_beschaeftigt; }

    // The label of a release key among the block's choices; "Nicht im Netz" for another key.
    static QString wahlText(const NetzArtikel &netz, const QString &schluessel);
    // The first option of the release choice: as the category.
    static QString kategorieText(const NetzArtikel &netz);

private:
    void nimmEingaben(const NetzArtikel &netz);
    void zeige();
    void zeigePartnerSicht();
    void setzeBeschaeftigt(bool beschaeftigt);
    QCoro::Task<> speichere();

    ProviderContainer &m_container;
    std::function<void()> m_onGeaendert;
    NetzArtikel m_n;
    QString m_freigabe;
    bool m_beschaeftigt = false;

    QLabel *m_vorNotiz;
    QWidget *m_grund;
    QLabel *m_grundText;
    QWidget *m_eingabeBlock;
    QWidget *m_eingaben;
    AuswahlFeld *m_auswahl;
    Feld *m_preis;
    Feld *m_reserve;
    Knopf *m_speichern;
    QLabel *m_notiz;

    Karte *m_sichtKarte;
    StatusMarke *m_heute;
    QLabel *m_stand;
    QWidget *m_wochen;
    FliessLayout *m_wochenLayout;
    PartnerSaetze *m_saetze;
    UebertragungsAnzeige *m_uebertragung;

    TaskScope m_scope{QStringLiteral("Speichern der Netzfreigabe gescheitert")};
};

} // namespace quorvel
