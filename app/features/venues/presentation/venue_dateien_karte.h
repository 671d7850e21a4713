#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/venues/models/venue.h"
#include "features/venues/presentation/venue_providers.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace quorvel {
class AuswahlFeld;
class Feld;
class Fehlerkasten;
class Haken;
class Karte;
class Knopf;
} // namespace quorvel

namespace quorvel::venues {

// The card "Fotos und Pläne" of the venue page: photos as tiles, plans and documents as rows,
// each opened with the system on a click; for editors a menu per file (change, delete) and the
// upload form, which checks every chosen file before it goes out, one request per file. The
// list of files is the host's: every change hands the fresh detail to `beiAenderung`, and the
// host shows the new list with `zeige`.
class VenueDateienKarte : public QWidget
{
    Q_OBJECT
public:
    static constexpr qsizetype hoechstensAufEinmal = 20;

    VenueDateienKarte(qint64 venueId, const QList<VenueDatei> &dateien, bool nurLesen,
                      std::function<void(const VenueDetail &)> beiAenderung, QWidget *parent = nullptr,
                      ProviderContainer &container = ProviderContainer::aktuell());

    void zeige(const QList<VenueDatei> &dateien);
    void setzeNurLesen(bool nurLesen);

    bool beschaeftigt() const { return m_beschaeftigt; }
    const QStringList &fehler() const { return m_fehler; }
    const std::optional<QString> &erfolg() const { return m_erfolg; }

private:
    void zeigeDateien();
    void zeigeStand();
    void wahl(const VenueDatei &datei, const QString &was);

    QCoro::Task<> _oeffne(VenueDatei datei);
    QCoro::Task<> _waehle();
    QCoro::Task<> _aendern(VenueDatei datei);
    QCoro::Task<> _loeschen(VenueDatei datei);
    // The card's sentences for a failed change or deletion.
    static QStringList fehlerSaetze(std::exception_ptr fehler, const QString &aktion);

    ProviderContainer &m_container;
    qint64 m_venueId;
    QList<VenueDatei> m_dateien;
    bool m_nurLesen;
    std::function<void(const VenueDetail &)> m_beiAenderung;
    QString m_art = QStringLiteral("foto");
    bool m_crew = false;
    bool m_beschaeftigt = false;
    QStringList m_fehler;
    std::optional<QString> m_erfolg;

    Karte *m_karte;
    QVBoxLayout *m_liste;
    QWidget *m_form;
    AuswahlFeld *m_artFeld;
    Feld *m_titel;
    Knopf *m_waehlen;
    Haken *m_crewHaken;
    QLabel *m_ok;
    Fehlerkasten *m_kasten;
    TaskScope m_scope{QStringLiteral("Venue-Dateien")};
};

} // namespace quorvel::venues
