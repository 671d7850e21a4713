#pragma once

#include "core/async/taskscope.h"
#include "core/json/jsonwert.h"
#include "core/providers/provider.h"
#include "features/netz/models/netz_partner.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <optional>

class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace quorvel {

class Feld;
class Karte;
class Knopf;
class Meldung;
class RollSeite;

// The tab "Partner" of the network page: the groups of firms of the partner state with the
// actions that fit each group, the search in the firm directory and the matching of the own
// suppliers. One busy flag covers actions, search and matching.
class NetzPartnerReiter : public QWidget
{
    Q_OBJECT
public:
    explicit NetzPartnerReiter(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

    bool beschaeftigt() const { return m_beschaeftigt; }

private:
    void zeigeWert(const AsyncValue<std::optional<NetzPartnerStand>> &wert);
    void zeigeKarte(const QString &text);
    void zeigeStand();
    void zeigeTreffer();
    void zeigeGruppen();
    // What a search result hides: "Eigene Lieferanten" and the empty card.
    void folgeErgebnis();
    void setzeBeschaeftigt(bool beschaeftigt);

    void starteHandeln(const QString &aktion, const JsonWert &daten);
    void starteSuche(const QString &text);
    QCoro::Task<> handeln(QString aktion, JsonWert daten);
    QCoro::Task<> suche(QString wort);
    QCoro::Task<> gleicheAb(bool leise);
    // The result of `lauf`, or none when it failed, which is then reported (zeigeFehler).
    template<class T>
    QCoro::Task<std::optional<T>> gemeldet(QCoro::Task<T> lauf, bool leise = false);
    // Reports a failed action, search or matching; `leise` (the matching after an action) only
    // logs it.
    void zeigeFehler(std::exception_ptr fehler, bool leise = false);
    // Shows a text in the snack bar unchanged; a blank one shows nothing.
    void melde(const QString &text, bool fehler = false);

    QWidget *baueListe();
    QWidget *baueKarten();

    ProviderContainer &m_container;
    std::optional<NetzPartnerStand> m_stand;
    std::optional<SuchErgebnis> m_ergebnis;
    QString m_gesucht; // the words of the result shown
    QList<LieferantImNetz> m_lieferanten;
    bool m_beschaeftigt = false;

    QStackedLayout *m_stapel;
    QWidget *m_laden;
    Karte *m_netzKarte;
    QLabel *m_netzText;
    Karte *m_beitrittKarte;
    RollSeite *m_liste;
    Meldung *m_spiegel;
    Feld *m_suchfeld;
    Knopf *m_suchen;
    QVBoxLayout *m_trefferPlatz;
    Karte *m_eigene;
    QVBoxLayout *m_gruppen;
    QPointer<Karte> m_leer;

    TaskScope m_scope{QStringLiteral("Partneraktion gescheitert")};
};

} // namespace quorvel
