#pragma once

#include "core/ui/marke.h"
#include "features/netz/models/netz_suche.h"

#include <QWidget>

#include <functional>

namespace quorvel {

class Knopf;

// One day of a hit's traffic light: the day of the month over the free pieces (or the weekday),
// on the colour of its level. Painted, so that a result of many hits over many days stays light.
class NetzSucheKaestchen final : public QWidget
{
    Q_OBJECT
public:
    NetzSucheKaestchen(const NetzSucheTag &tag, bool mitMenge, QWidget *parent = nullptr);

    const QString &oben() const { return m_oben; }
    const QString &unten() const { return m_unten; }
    MarkenArt art() const { return m_art; }

    // What a level means: "frei", "vorläufig reserviert", "belegt", else "keine Angabe".
    static QString bedeutung(const QString &stufe);
    // The colours of a level: "gruen" ok, "gelb" warn, "rot" fehler, anything else neutral.
    static MarkenArt artVon(const QString &stufe);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_oben;
    QString m_unten;
    MarkenArt m_art;
    QSize m_groesse;
};

// What a hit row offers: invite the hit's firm, ask it for the hit.
struct NetzSucheTrefferAktionen
{
    std::function<void(qint64 firmaId)> einladen;
    std::function<void(const NetzSucheTreffer &treffer)> anfragen;
};

// One hit of the search: article and firm, the day boxes, coverage and price, what the firm
// shows, and the request or invitation that fits the relation. Its buttons carry the property
// "netzSucheAktion", so that the tab can disable them while it is busy.
class NetzSucheTrefferZeile final : public QWidget
{
    Q_OBJECT
public:
    NetzSucheTrefferZeile(const NetzSucheTreffer &treffer, bool darfManage, bool darfAnfragen, bool eingeladenHier,
                          bool beschaeftigt, const NetzSucheTrefferAktionen &aktionen, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QWidget *bloecke(const NetzSucheTreffer &t, bool eingeladenHier);
    QWidget *anfragen(const NetzSucheTreffer &t, bool darfManage, bool darfAnfragen, bool beschaeftigt,
                      const NetzSucheTrefferAktionen &aktionen);
};

// The badge of a hit's firm: "Partner", "eingeladen", "hat euch eingeladen" or "kein Partner".
StatusMarke *netzFirmaMarke(const NetzSucheTreffer &treffer, bool eingeladenHier);

// The meanings of the four colours of the day boxes.
QWidget *netzSucheLegende();

// The result of the last search: a refusal's box, or the notes and the card with its hits.
QWidget *netzSucheErgebnis(const NetzSucheVerlauf &verlauf, bool beschaeftigt, const NetzSucheTrefferAktionen &aktionen);

// The subtitle of a result: "15. Apr. bis 28. Apr. (14 Tage)".
QString netzSucheUntertitel(const NetzSucheAntwort &antwort);

} // namespace quorvel
