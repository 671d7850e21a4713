#pragma once

#include "positionen_zeilen.h"

#include "core/async/uhr.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;

namespace quorvel {

class KartenTabelle;
class ZeilenStapel;
struct Summen;

namespace positionen_inhalt {

class ListeState;

// The table of the positions editor: the compact header and a row per shown line, built as
// the rows come into view and kept by the line's id, so that a poll updates them in place.
// Lines are reordered by dragging their handle: while a drag runs, a blue line shows where the
// line would go, and near the top or bottom of the page the page scrolls along. The table
// itself changes no order; it asks the editor to move the line and the new order comes with the
// reload.
class Tabelle : public QWidget
{
    Q_OBJECT
public:
    // Within this distance from the edge of the page the page scrolls during a drag, at most by
    // `rollSchritt` every `rollTakt` milliseconds.
    static constexpr int rollZone = 56;
    static constexpr int rollSchritt = 18;
    static constexpr qint64 rollTakt = 16;

    explicit Tabelle(ListeState &state, QWidget *parent = nullptr);
    ~Tabelle() override;

    KartenTabelle *kartenTabelle() const { return m_tabelle; }
    ZeilenStapel *stapel() const;
    // Shows the state's lines.
    void zeige();
    // Updates one line's row, when it is built.
    void zeigeZeile(qint64 id);
    // The row of a line, or nullptr while it is not built.
    ZeilenHuelle *huelle(qint64 id) const;
    const QList<Position> &gezeigt() const { return m_gezeigt; }

    // The drag of a line: `y` is the pointer's global vertical position.
    void start(const Position &position, int y);
    void bewegt(int y);
    void ende();
    void abbruch();
    // One step of the auto-scroll while a drag runs.
    void rolle();

    bool ziehtGerade() const { return m_gezogen.has_value(); }
    // The dragged line itself, and the parts of a dragged kit.
    bool wirdGezogen(qint64 id) const;
    std::optional<int> zielIndex() const { return m_zielIndex; }
    // Where the insertion line stands, in the rows' coordinates.
    std::optional<int> linienY() const { return m_linienY; }
    QWidget *einfuegeLinie() const { return m_linie; }

private:
    struct Einheit
    {
        Position kopf;
        QList<Position> teile;
    };

    ZeilenSicht sichtFuer(const Position &position) const;
    QList<Einheit> einheiten() const;
    std::optional<QRect> einheitRect(const Position &position) const;
    void ziel();
    void aufraeumen();
    void zeigeLinie();
    void zeigeGezogene();

    ListeState &m_state;
    KartenTabelle *m_tabelle;
    QList<Position> m_gezeigt;
    QHash<qint64, int> m_gezeigtIndex;
    QHash<qint64, int> m_nummern;
    int m_nummernStellen = 1;

    std::optional<Position> m_gezogen;
    QList<Position> m_block;
    int m_startIndex = 0;
    std::optional<int> m_zielIndex;
    std::optional<int> m_linienY;
    int m_zeigerY = 0;
    std::unique_ptr<Wecker> m_rollTakt;
    QWidget *m_linie;
};

// The totals under the table: "Technik netto" and "Dienstleistung netto" when both are there,
// and "Netto".
class SummenBlock : public QWidget
{
    Q_OBJECT
public:
    explicit SummenBlock(QWidget *parent = nullptr);

    void zeige(const Summen &summen);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QWidget *m_technikZeile;
    QWidget *m_dienstZeile;
    QLabel *m_technik;
    QLabel *m_dienst;
    QLabel *m_netto;
};

} // namespace positionen_inhalt

} // namespace quorvel
