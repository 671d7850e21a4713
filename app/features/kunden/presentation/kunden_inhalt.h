#pragma once

#include "core/providers/provider.h"
#include "features/kunden/models/kunde.h"
#include "features/kunden/models/kunden_filter.h"

#include <QWidget>

#include <optional>

namespace quorvel {

class Haken;
class ListenKoerper;
class NavigationController;
class Seitenkopf;
class SuchFeld;

// The page of the areas "Kunden" and "Lieferanten": the paged table of customer records (for
// `lieferanten` only the suppliers) with a search that waits for a pause in typing and a box
// for the deactivated records. Search, page and box live in the list's filter, so they are kept
// when the user leaves the area and comes back. A row leads to the customer page, the button
// "Neuer Kunde" (with the right "customers.edit") to the customer form.
class KundenInhalt : public QWidget
{
    Q_OBJECT
public:
    explicit KundenInhalt(bool lieferanten, QWidget *parent = nullptr,
                          ProviderContainer &container = ProviderContainer::aktuell());

    bool lieferanten() const { return m_lieferanten; }
    Seitenkopf *kopf() const { return m_kopf; }
    ListenKoerper *tabelle() const { return m_tabelle; }

private:
    // Replaces the whole filter of the list.
    void setze(const KundenFilter &filter);
    KundenFilter filter() const;
    void zeigeRecht(bool darf);
    void zeigeTitel();
    QWidget *zeigeListe(const KundenSeite &seite);
    NavigationController &navigation() const;

    ProviderContainer &m_container;
    const bool m_lieferanten;
    Seitenkopf *m_kopf;
    SuchFeld *m_suche;
    Haken *m_stillgelegte;
    ListenKoerper *m_tabelle;
    std::optional<qint64> m_gesamt;
};

} // namespace quorvel
