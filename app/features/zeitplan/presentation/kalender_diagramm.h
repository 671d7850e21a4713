#pragma once

#include "core/providers/provider.h"
#include "features/zeitplan/models/kalender.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QScrollBar;
class QVariantAnimation;

namespace quorvel {

class Haken;
class KalenderDetail;
class KalenderRahmen;
class KalenderStreifen;
class UebersichtFeld;

// The chart of one project's calendar, in its full form (the overview over the detail grid of
// equipment and crew) or its strip form (the collapsible overview above the positions). It
// keeps its state for as long as it is shown: a new calendar is handed to it in place, so zoom,
// scroll position and ticked boxes survive a reload.
class KalenderDiagramm : public QWidget
{
    Q_OBJECT
public:
    KalenderDiagramm(const Kalender &kalender, qint64 projektId, bool voll, std::function<void()> onPhaseTap,
                     ProviderContainer &container, QWidget *parent = nullptr);
    ~KalenderDiagramm() override;

    void setzeKalender(const Kalender &kalender);
    const Kalender &kalender() const { return m_kalender; }
    bool voll() const { return m_voll; }
    qint64 projektId() const { return m_projektId; }
    // Whether `von` and `bis` are dates: without them strip and grid draw nothing.
    bool hatZeitraum() const { return m_hatZeitraum; }

    // Days across the grid's visible width: 7, 14 or 21.
    int zoom() const { return m_zoom; }
    double tagBreite() const { return m_tagBreite; }
    double sichtBreite() const { return m_sichtBreite; }
    bool meilensteineGezeigt() const { return m_meilensteine; }
    bool uebersichtGezeigt() const { return m_uebersicht; }
    bool streifenOffen() const { return m_streifenOffen; }
    bool aktualisiertGerade() const { return m_aktualisiert; }
    // The grid's scroll offset, once the grid has been laid out; nothing before and in the strip.
    std::optional<int> versatz() const;
    QScrollBar *leiste() const;
    int maxVersatz() const;

    void setzeMeilensteine(bool an);
    void setzeUebersicht(bool an);
    void setzeStreifenOffen(bool offen);

    // Moves the grid to a day: centred or at the left edge, animated over 300 ms or at once. In
    // the strip form it calls the phase callback instead.
    void springeZu(const QString &tag, bool mittig = true, bool sanft = true);
    // Sets the zoom and keeps the centre day where the period allows.
    void setzeZoom(int tage);
    // Fetches the calendar again; the button waits until the reload ended.
    void aktualisieren();
    // The reload of the calendar has ended (with a value or an error).
    void ladenBeendet();
    // A click on a phase or a milestone of the strip form.
    void phaseAngetippt();
    // Scrolls the grid by `pixel` at once, within its range.
    void rolleUm(double pixel);

    // The grid's layout at `breite` pixels: sets the day width, and the first time schedules the
    // jump to the start day.
    void rasterAusgelegt(double breite);

    UebersichtFeld *uebersichtFeld() const { return m_feld; }
    KalenderDetail *detail() const { return m_detail; }
    KalenderStreifen *streifen() const { return m_streifen; }
    bool animiert() const;

    // "4 Phasen · 1 Meilenstein" and the period text "30. Jan – 29. Apr 2026".
    QString zaehlText() const;
    QString zeitraumText() const;

Q_SIGNALS:
    // Data, zoom, scroll position or a box changed: the parts show it anew.
    void geaendert();
    // A new calendar arrived.
    void datenGeaendert();

private:
    QWidget *baueUebersicht();
    QWidget *gesamtSpalte();
    void setzeVersatz(int versatz, bool sanft);

    ProviderContainer &m_container;
    Kalender m_kalender;
    qint64 m_projektId;
    bool m_voll;
    std::function<void()> m_onPhaseTap;
    bool m_hatZeitraum = false;

    int m_zoom = 14;
    bool m_meilensteine = true;
    bool m_uebersicht = true;
    bool m_streifenOffen = false;
    double m_tagBreite = 44;
    double m_sichtBreite = 0;
    bool m_ersterSprung = false;
    bool m_aktualisiert = false;
    double m_rest = 0; // the part of a pixel that a drag has not scrolled yet

    UebersichtFeld *m_feld = nullptr;
    KalenderDetail *m_detail = nullptr;
    KalenderStreifen *m_streifen = nullptr;
    KalenderRahmen *m_uebersichtRahmen = nullptr;
    QLabel *m_zeitraum = nullptr;
    QLabel *m_summe = nullptr;
    Haken *m_hakenMeilensteine = nullptr;
    Haken *m_hakenUebersicht = nullptr;
    QPointer<QVariantAnimation> m_animation;
};

} // namespace quorvel
