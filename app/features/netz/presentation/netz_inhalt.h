#pragma once

#include "core/async/taskscope.h"
#include "core/json/jsonwert.h"
#include "core/providers/provider.h"
#include "features/netz/models/netz_stand.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QStackedLayout;
class QVBoxLayout;

namespace quorvel {

class AuswahlFeld;
class Beschreibungsliste;
class Fehlerkasten;
class Feld;
class Haken;
class Karte;
class Knopf;
class Meldung;
class RollSeite;

// The tab "Netz" of the settings page: what the network is, its terms with their confirmation,
// the firm's participation, contact person, lapse time of requests and mail on events, how the
// index lists the firm; saving these settings and checking the connection to the index. It
// works on netzProvider and shows nothing while that holds no state.
//
// The form takes a state when one arrives (and the answer of a save); a check that brings a new
// state redraws the cards and leaves what the user has entered.
class NetzInhalt : public QWidget
{
    Q_OBJECT
public:
    explicit NetzInhalt(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

    bool speichert() const { return _speichert; }
    bool prueft() const { return _prueft; }

    // A time of the server ("2026-02-10 09:05:33" or "2026-02-10") in German; "" stays "".
    static QString _zeitText(const QString &zeit);
    // How the index lists the firm, "–" when it says nothing.
    static QString indexText(const NetzIndexStand &stand);
    // The line of terms already confirmed: "Bestätigt am … von … (Fassung …)".
    static QString bestaetigtText(const NetzBedingungen &bedingungen);

private:
    void zeigeWert(const std::optional<NetzStand> &stand);
    void _uebernehmen(const NetzStand &stand);
    void zeigeStand();
    void zeigeLauf();
    void zeigePruefung();
    void nachOben();

    void _speichern();
    void _pruefen();
    QCoro::Task<> speichereLauf(JsonWert felder);
    QCoro::Task<> pruefeLauf();

    // A dense check box row; without `onChanged` it is disabled.
    static Haken *_schalter(const QString &text, bool wert, std::function<void(bool)> onChanged);

    // The cards (netz_inhalt_karten.cpp).
    Karte *baueWasKarte();
    Karte *baueTeilnahmeKarte();
    Karte *baueIndexKarte();
    QWidget *baueKnoepfe();
    void zeigeBedingungen();
    void zeigeTeilnahme();
    void zeigeIndex();

    ProviderContainer &m_container;
    std::optional<NetzStand> m_stand;

    // The form.
    bool _bestaetigt = false;
    bool _dabei = false;
    bool _mail = false;
    qint64 _ansprechpartner = 0;
    bool _speichert = false;
    bool _prueft = false;
    QStringList _speicherFehler;
    std::optional<QStringList> _saetze;
    QStringList _pruefFehler;

    QStackedLayout *m_stapel;
    RollSeite *m_rolle;
    Fehlerkasten *m_speicherFehler;
    QWidget *m_nichtEingerichtet;
    QWidget *m_eingerichtetHinweis;
    QWidget *m_eingerichtet;
    QVBoxLayout *m_bedingungenPlatz;
    QPointer<Karte> m_bedingungenKarte; // made anew for every state
    Meldung *m_abweichung;
    Meldung *m_fehlt;
    Haken *m_teilnahme;
    AuswahlFeld *m_kontakt;
    Feld *m_stunden;
    Haken *m_mail;
    Beschreibungsliste *m_index;
    Knopf *m_speichern;
    Knopf *m_pruefen;
    Fehlerkasten *m_pruefFehler;
    Meldung *m_saetze;

    TaskScope m_scope{QStringLiteral("Netz-Einstellungen")};
};

} // namespace quorvel
