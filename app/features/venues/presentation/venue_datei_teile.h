#pragma once

#include "core/providers/provider.h"
#include "core/ui/dialog.h"
#include "core/ui/klickflaeche.h"
#include "features/venues/models/venue.h"

#include <QPixmap>

#include <functional>
#include <optional>

namespace quorvel {
class AuswahlFeld;
class Feld;
class Haken;
class MenueKnopf;
} // namespace quorvel

namespace quorvel::venues {

// What the file menu reports: "aendern" or "loeschen".
using DateiWahl = std::function<void(const QString &)>;

// The menu of one file ("venue-datei-menue-<id>", tooltip "Datei bearbeiten") with "Ändern …"
// and "Löschen" ("venue-datei-aendern-<id>", "venue-datei-loeschen-<id>").
MenueKnopf *dateiMenue(qint64 id, DateiWahl wahl);

// A photo as a 110 px tile ("venue-foto-<id>"): the preview (or an icon), the label with the
// menu, and "Crew" when the crew sees it. A click opens the file.
class FotoKachel : public Klickflaeche
{
    Q_OBJECT
public:
    FotoKachel(qint64 venueId, const VenueDatei &datei, std::function<void()> oeffne, DateiWahl wahl,
               ProviderContainer &container, QWidget *parent = nullptr);

    // What the preview shows: "laedt", "bild", "kaputt" or "ohne".
    const QString &vorschau() const { return m_stand; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    class Vorschau;

    QString m_stand;
};

// A plan or document as a row ("venue-datei-<id>"): icon, label, kind and size, "Crew" and the
// menu. A click opens the file.
class PlanZeile : public Klickflaeche
{
    Q_OBJECT
public:
    PlanZeile(const VenueDatei &datei, std::function<void()> oeffne, DateiWahl wahl, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;
};

// What the change dialog gives back: the kind, the crew flag and the title as typed.
struct DateiAenderung
{
    QString art;
    bool crew = false;
    QString titel;
};

// "Datei ändern" ("venue-datei-dialog"): title, kind (no "Foto" for a PDF) and crew flag of one
// file. No result for "Abbrechen", Escape or a click beside it.
class DateiDialog : public Dialogfenster
{
    Q_OBJECT
public:
    DateiDialog(const VenueDatei &datei, QWidget *parent);

    DateiAenderung aenderung() const;

private:
    Feld *m_titel;
    AuswahlFeld *m_art;
    Haken *m_crew;
};

QCoro::Task<std::optional<DateiAenderung>> frageDateiAenderung(QWidget *kontext, VenueDatei datei);

} // namespace quorvel::venues
