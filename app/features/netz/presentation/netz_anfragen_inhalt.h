#pragma once

#include "core/providers/provider.h"
#include "core/ui/kinder.h"
#include "features/netz/models/netz_anfrage.h"

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QStackedLayout;

namespace quorvel {

class Karte;
class Knopf;
class LeerHinweis;
class Meldung;
class NetzAnfrageKarte;
class RollSeite;

// The tab "Anfragen" of the network page: the requests partners put to the firm and the firm's
// own, one card each with its actions. The tab places no requests itself; they come from the
// hits of the search.
class NetzAnfragenInhalt final : public QWidget
{
    Q_OBJECT
public:
    explicit NetzAnfragenInhalt(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

    // The key of a request's card: "netz-rein-" or "netz-raus-", its id, "-" and its state code.
    static QString kartenSchluessel(const NetzAnfrageZeile &zeile);

private:
    // One of the two lists: its card, the request cards kept by their keys, the empty text.
    struct Liste
    {
        Karte *karte = nullptr;
        LeerHinweis *leer = nullptr;
        std::unique_ptr<GeschluesselteKinder<NetzAnfrageZeile, NetzAnfrageKarte>> kinder;
    };

    void zeigeWert(const AsyncValue<std::optional<NetzAnfragenStand>> &wert);
    void zeigeKarte(const QString &text, bool nochmal);
    void zeigeSeite(const NetzAnfragenStand &stand);
    static void fuelle(Liste &liste, const QList<NetzAnfrageZeile> &zeilen);
    Liste baueListe(const QString &titel, const QString &leer, const QString &schluessel);
    QWidget *baueSeite();

    ProviderContainer &m_container;
    bool m_gezeigt = false; // something else than the spinner is on screen
    std::optional<int> m_sitzung;

    QStackedLayout *m_stapel;
    QWidget *m_laden;
    QWidget *m_kartenSeite;
    Karte *m_karte;
    QLabel *m_kartenText;
    Knopf *m_nochmal;
    Karte *m_beitritt;
    RollSeite *m_liste;
    Meldung *m_demo;
    QLabel *m_rechte;
    Liste m_rein;
    Liste m_raus;
};

} // namespace quorvel
