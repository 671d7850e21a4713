#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/venues/models/venue.h"
#include "navigation/verlassenschutz.h"

#include <QByteArray>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;

namespace quorvel {
class Fehlerkasten;
class Knopf;
class Krumen;
class Meldung;
} // namespace quorvel

namespace quorvel::venues {

class BesonderheitenFelder;
class EigenschaftenEditor;
class EigenschaftenSteuerung;
class GeoSchalter;
class KontakteEditor;
class KontakteSteuerung;
class LageKarte;
class NurLesenHinweis;
class ProjekteKarte;
class SpeicherZeile;
class TextSteuerung;
class VenueDateienKarte;
class VenueMarke;
class VenueStammFelder;
class VenueStammSteuerung;
class VenueSucheBlock;
class ZeilenSteuerung;

// The loaded page of one venue (key "venue-seite-<id>"). It keeps its own detail and replaces it
// only with the answers of its own calls: master data, properties and contacts each save on
// their own, the position is determined on demand, files change through their card, and the
// venue is deleted (or, in use, deactivated) and reactivated. Its leave check asks before
// unsaved input is lost.
class VenueDetailSeite : public QWidget
{
    Q_OBJECT
public:
    explicit VenueDetailSeite(VenueDetail detail, QWidget *parent = nullptr,
                        ProviderContainer &container = ProviderContainer::aktuell());
    ~VenueDetailSeite() override;

    const VenueDetail &detail() const { return m_d; }
    VenueStammSteuerung *stamm() const { return m_stamm; }
    EigenschaftenSteuerung *eigenschaften() const { return m_eig; }
    KontakteSteuerung *kontakte() const { return m_kon; }
    // Whether any card has input that is not saved.
    bool ungespeichert() const;

private:
    // ---- building and drawing (venue_seite.cpp)
    QWidget *baueKopf();
    QWidget *baueStammKarte();
    QWidget *baueEigKarte();
    QWidget *baueKonKarte();
    QWidget *bauePosition();
    void zeigeRechte();
    void zeigeKopf();
    void zeigeStamm();
    void zeigeEig();
    void zeigeKon();
    void zeigeZeilenKarten();
    void zeigeErfolg();
    void nachUebernahme();
    // An edit of the master-data card: its shown sentences are checked anew, then it is drawn.
    void stammEingabe();
    // Tells the save indicator whether a card holds unsaved input.
    void meldeEingabe();

    // ---- state and actions (venue_seite_aktionen.cpp)
    // The master-data card's state: the controller's fingerprint and both notes as typed.
    QByteArray stammStand() const;
    static QByteArray stammStandVon(const QByteArray &merkzeichen, const QString &zufahrt, const QString &hinweise);
    bool stammGeaendert() const;
    bool eigGeaendert() const;
    bool konGeaendert() const;
    // Loads the master data from `venue` into every field that still holds what `gesendet` had
    // (all of them without one) and takes the base as the answer gives it.
    struct StammBild;
    StammBild stammBild() const;
    void ladeStamm(const Venue &venue, const std::optional<StammBild> &gesendet);
    void setzeDetail(const VenueDetail &detail);

    QCoro::Task<> _speichereStamm();
    QCoro::Task<> _speichereEig();
    QCoro::Task<> _speichereKon();
    // The save of the properties or the contacts: the card's controller, its key in the body,
    // its success line, and its busy flag, sentences and base.
    QCoro::Task<> _speichereZeilen(ZeilenSteuerung *steuerung, QString schluessel, QString erfolg,
                                   bool VenueDetailSeite::*laeuft, QStringList VenueDetailSeite::*fehler,
                                   QByteArray VenueDetailSeite::*basis);
    QCoro::Task<> _positionBestimmen();
    QCoro::Task<> _loeschen();
    QCoro::Task<> _reaktivieren();
    QCoro::Task<> _oeffneProjekt(qint64 projektId);
    QCoro::Task<> _zurListe();
    QCoro::Task<bool> _darfGehen();

    ProviderContainer &m_container;
    VenueDetail m_d;
    VenueStammSteuerung *m_stamm;
    TextSteuerung *m_zufahrt;
    TextSteuerung *m_hinweise;
    EigenschaftenSteuerung *m_eig;
    KontakteSteuerung *m_kon;
    QByteArray m_stammBasis;
    QByteArray m_eigBasis;
    QByteArray m_konBasis;
    bool m_stammLaeuft = false;
    bool m_eigLaeuft = false;
    bool m_konLaeuft = false;
    bool m_positionLaeuft = false;
    bool m_reaktiviertLaeuft = false;
    QStringList m_stammFehler;
    QStringList m_eigFehler;
    QStringList m_konFehler;
    std::optional<QString> m_erfolg;
    bool m_darfBearbeiten = false;
    bool m_darfLoeschen = false;
    VerlassenSchutz::Anmeldung m_schutz;

    Krumen *m_krumen;
    QLabel *m_titel;
    VenueMarke *m_stillgelegtMarke;
    Knopf *m_loeschen;
    Knopf *m_reaktivieren;
    NurLesenHinweis *m_nurLesen;
    Meldung *m_stillgelegt;
    QWidget *m_stillgelegtRand;
    QLabel *m_gespeichert;
    QWidget *m_sucheStelle;
    VenueSucheBlock *m_suche = nullptr;
    VenueStammFelder *m_stammFelder;
    BesonderheitenFelder *m_besonderheiten;
    GeoSchalter *m_geo;
    QLabel *m_geoText;
    Knopf *m_positionJetzt;
    QLabel *m_positionHinweis;
    Fehlerkasten *m_stammKasten;
    SpeicherZeile *m_stammZeile;
    EigenschaftenEditor *m_eigEditor;
    Fehlerkasten *m_eigKasten;
    SpeicherZeile *m_eigZeile;
    KontakteEditor *m_konEditor;
    Fehlerkasten *m_konKasten;
    SpeicherZeile *m_konZeile;
    LageKarte *m_lage;
    VenueDateienKarte *m_dateien = nullptr;
    ProjekteKarte *m_projekte;

    TaskScope m_scope{QStringLiteral("Venue-Seite")};
};

} // namespace quorvel::venues
