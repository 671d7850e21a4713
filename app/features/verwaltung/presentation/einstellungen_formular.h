#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/verwaltung/data/verwaltung_repository.h"
#include "features/verwaltung/models/einstellungen.h"
#include "features/verwaltung/models/einstellungen_felder.h"
#include "navigation/verlassenschutz.h"

#include <QCoro/QCoroTask>

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QStackedLayout;
class QVBoxLayout;

namespace quorvel {

class Feld;
class Fehlerkasten;
class GeheimFeld;
class Haken;
class Karte;
class Knopf;
class ReiterLeiste;
class RollSeite;

// What a field of the settings form shows besides its label.
struct EinstellungsFeldArt
{
    QString hinweis = {};
    QString platzhalter = {};
    bool zahl = false;
    int zeilen = 1;
};

// The settings form for one loaded `Einstellungen`: the title "Einstellungen", the tab bar
// ("reiter-0", "reiter-1", …) and the shown tab below, filling the rest. The firm's six own tabs
// come first; each is built when first shown and then kept, and all of them edit one set of
// values that starts from the loaded settings. "Netz" follows while the network state is known,
// and "Import" is always the last tab; both show their feature's page without a save button of
// this page, and another tab removes them with their state.
//
// Every own tab ends with "Einstellungen speichern" ("einstellungen-speichern"), which saves all
// of them at once (asking first when the pick-up token changes) and has the settings loaded
// anew; "E-Mail" sends a test mail with the values as typed ("testmail"). Leaving the page with
// typed changes asks first; switching tabs keeps every value.
//
// Every text field carries its setting's key as its key; the choices are
// "einstellungen-versandweg" and "einstellungen-verschluesselung", the switches
// "einstellungen-<key>", the secrets "smtp_pass" and "photo_sync_token".
class EinstellungenFormular : public QWidget
{
    Q_OBJECT
public:
    // Stands for "Import" in the chosen tab, so that it stays chosen when tabs before it come
    // or go.
    static constexpr int importReiter = 1048576;
    // The place of "Netz", right after the six own tabs, while it is offered.
    static constexpr int netzReiter = 6;

    EinstellungenFormular(Einstellungen einstellungen, QWidget *parent = nullptr,
                          ProviderContainer &container = ProviderContainer::aktuell());

    // The settings this form was made for.
    const Einstellungen &einstellungen() const { return m_einstellungen; }
    // The index of the tab shown.
    int gezeigt() const;
    QString versandweg() const { return _versandweg; }
    QString verschluesselung() const { return _verschluesselung; }

    // The values as loaded, and as they are now.
    const EinstellungenFelder &vorher() const { return _vorher; }
    EinstellungenFelder _jetzt() const;

    bool speichert() const { return _speichert; }
    bool testLaeuft() const { return _testLaeuft; }
    QStringList fehler() const { return _fehler; }

private:
    QStringList titel() const;
    void waehle(int index);
    void zeigeReiter();
    QWidget *eigenerReiter(int index);

    // The builders of the tabs: a field of a text key, a switch row, two columns of cards.
    Feld *_f(const QString &schluessel, const QString &label, EinstellungsFeldArt art = {});
    Haken *_haken(const QString &schluessel, const QString &text);
    QWidget *_zwei(const QList<QWidget *> &links, const QList<QWidget *> &rechts);
    void zeigeTokenStand();

    // The six own tabs, top to bottom (einstellungen_reiter.cpp).
    void baueFirma(QVBoxLayout *spalte);
    void bauePreise(QVBoxLayout *spalte);
    void baueAngebote(QVBoxLayout *spalte);
    void baueEmail(QVBoxLayout *spalte);
    void baueVerfuegbarkeit(QVBoxLayout *spalte);
    void baueDateien(QVBoxLayout *spalte);
    Karte *mietstaffelKarte();
    Karte *nummernKarte();
    Karte *ampelKarte();
    QWidget *testmailZeile();

    // Saving, the test mail and the leave check (einstellungen_speichern.cpp).
    void _speichern();
    QCoro::Task<> speichereLauf();
    void _testmail();
    QCoro::Task<> testmailLauf();
    QCoro::Task<bool> _darfGehen();
    void meldeSchutz();
    void folgeNeuLaden(const AsyncValue<Einstellungen> &wert);
    // Shows the busy state, the error box of every own tab and the test's result.
    void zeigeStand();
    void nachOben();

    ProviderContainer &m_container;
    const Einstellungen m_einstellungen;
    const EinstellungenFelder _vorher;
    QHash<QString, QString> _felder; // the text of every text key, shown or not
    QString _versandweg;
    QString _verschluesselung;
    QHash<QString, bool> _schalter;
    QString _smtpPasswort;
    QString _abholToken;
    bool _tokenLoeschen = false;

    bool _speichert = false;
    QStringList _fehler;
    bool _testLaeuft = false;
    std::optional<TestmailErgebnis> _testErgebnis;
    bool m_wartetAufNeuLaden = false; // saved: the settings load anew
    VerlassenSchutz::Anmeldung m_schutz;

    int _reiter = 0;
    ReiterLeiste *m_leiste;
    QStackedLayout *m_flaeche;
    QList<QPointer<QWidget>> m_eigene;
    QList<QPointer<Fehlerkasten>> m_fehlerKaesten;
    QList<QPointer<Knopf>> m_speicherKnoepfe;
    QPointer<Knopf> m_testKnopf;
    QPointer<QWidget> m_testErgebnis;
    QPointer<QWidget> m_import;
    bool m_netz = false; // the network state is known: the tab "Netz" is offered
    QPointer<QWidget> m_netzInhalt;
    QPointer<GeheimFeld> m_tokenFeld;

    TaskScope m_scope{QStringLiteral("Einstellungen")};
};

} // namespace quorvel
