#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/material/models/netz_freigaben.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QLabel;
class QStackedLayout;

namespace quorvel {

class Blaetterleiste;
class Karte;
class KartenTabelle;
class Knopf;
class Meldung;
class PartnerSaetze;
class RollSeite;

// The tab "Freigaben" of the network page: the firm's released articles page by page with
// release, price, reserve, today's traffic light and transfer state; who sees what; the
// server's transfer runs and a transfer started by hand. A click on an article opens its
// page on the tab "Netz".
class NetzFreigabenInhalt : public QWidget
{
    Q_OBJECT
public:
    explicit NetzFreigabenInhalt(QWidget *parent = nullptr,
                                 ProviderContainer &container = ProviderContainer::aktuell());

    int seite() const { return m_seite; }
    bool beschaeftigt() const { return m_beschaeftigt; }

    // The time of the last run as shown: "05.03.2025 14:07 Uhr"; a text that is no date and
    // time unchanged.
    static QString laufZeit(const QString &letzterLauf);
    // The footer's text.
    static QString fussText(const FreigabenUebersicht &u);

private:
    void folge();
    void zeigeWert(const AsyncValue<std::optional<FreigabenUebersicht>> &wert);
    void zeigeKarte(const QString &text);
    void zeigeListe(const FreigabenUebersicht &u);
    void zeigeTabelle(const FreigabenUebersicht &u);
    QWidget *baueZeile(const FreigabeZeile &z, const NetzWahlen &wahlen);
    void oeffne(qint64 artikelId);
    void waehleSeite(int seite);
    void setzeBeschaeftigt(bool beschaeftigt);
    QCoro::Task<> uebertrage();
    QWidget *baueListe();

    ProviderContainer &m_container;
    int m_seite = 1;
    bool m_beschaeftigt = false;
    bool m_zeigtListe = false;
    Abo m_abo;

    QStackedLayout *m_stapel;
    QWidget *m_laden;
    Karte *m_meldungKarte;
    QLabel *m_meldungText;
    RollSeite *m_liste;

    Meldung *m_box;
    PartnerSaetze *m_saetze;
    QLabel *m_stufenHinweis;
    Karte *m_artikelKarte;
    KartenTabelle *m_tabelle;
    Blaetterleiste *m_blaettern;
    QWidget *m_leer;
    QLabel *m_fussText;
    Knopf *m_uebertragen;

    TaskScope m_scope{QStringLiteral("Übertragung der Netzfreigaben gescheitert")};
};

} // namespace quorvel
