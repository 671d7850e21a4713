#pragma once

#include "artikel_karten.h"

#include "core/ui/klickflaeche.h"

#include <optional>

class QLabel;
class QVBoxLayout;

namespace quorvel {
class AuswahlFeld;
class Feld;
class Karte;
class Knopf;
} // namespace quorvel

namespace quorvel::material {

// The badge of a kit part built into an assembled kit, switched by a click between "fest
// verbaut" (out of the free stock while it sits in the kit) and "bleibt verfügbar".
class Wirkung : public Klickflaeche
{
    Q_OBJECT
public:
    Wirkung(const SetTeil &teil, std::function<void()> onUmstellen, QWidget *parent = nullptr);

    const QString &text() const { return m_text; }
    const QString &art() const { return m_art; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_text;
    QString m_art;
};

// The badge of a part: its text and kind, and whether a click may switch it (an article of the
// catalogue in an assembled kit).
struct TeilWirkung
{
    QString text;
    QString art;
    bool umstellbar = false;
};
TeilWirkung teilWirkung(const SetTeil &teil, bool zusammengebaut);

// The card of the tab "Bestandteile" (kits) or "Inhalt" (other articles): the parts, each an
// article of the catalogue or a line of contents, with their badges and quantities; with the
// edit right, adding and removing parts and switching what is built in for good.
class BestandteileKarte : public ArtikelKarte
{
    Q_OBJECT
public:
    BestandteileKarte(const ArtikelVoll &voll, ProviderContainer &container, QWidget *parent = nullptr);

protected:
    void zeige() override;

private:
    QWidget *teilZeile(const SetTeil &teil, bool bearbeiten);
    void hinzufuegen();
    void entfernen(const SetTeil &teil);
    void umstellen(const SetTeil &teil);

    QVBoxLayout *m_zeilen;
    QLabel *m_erklaerung;
    QWidget *m_formular;
    AuswahlFeld *m_artikel;
    Feld *m_inhalt;
    Feld *m_menge;
    std::optional<qint64> m_gewaehlt;
    Karte *m_karte;
};

} // namespace quorvel::material
