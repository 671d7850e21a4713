#pragma once

#include "core/ui/marke.h"
#include "core/ui/tabelle.h"
#include "features/projekte/models/position.h"
#include "features/projekte/models/positionenstand.h"
#include "features/projekte/models/speicherergebnis.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace quorvel {

class TabellenFeld;

namespace positionen_inhalt {

class ListeState;
class Tabelle;
class KonfliktMeldung;
class ZeilenRahmen;

// The ten columns of the positions table: handle, Bezeichnung, Menge, Einheit, Tage, Faktor,
// Einzel, Rab. %, Gesamt, row menu. Each width is the cell's whole width; the cells keep 5 px
// free at either side.
const QList<Spalte> &spaltenAusVorgabe();
// The free space inside every cell of the table.
QMargins zellenAbstand();

// Everything a row shows of its line besides the texts of the line's editing state.
struct ZeilenSicht
{
    Position position;
    std::optional<int> nummer;
    int nummernStellen = 1; // digits of the list's highest line number
    bool hatZeile = false; // the line has an editing state; without one nothing is drawn
    bool bearbeitbar = false;
    bool ziehbar = false;
    bool markierbar = false;
    bool markiert = false;
    bool frisch = false;
    bool gezogen = false;
    bool fokusDrin = false; // the focus is in one of the line's fields
    QSet<QString> ungueltig;
    std::optional<SpeicherKonflikt> konflikt;
    std::optional<qint64> projektId; // absent for a change order
    const PositionenStand *stand = nullptr;
};

// One badge of a line: a status badge, or the network search for `netzMenge` missing pieces.
struct MarkenDaten
{
    QString text;
    MarkenArt art = MarkenArt::neutral;
    QString tooltip;
    std::optional<qint64> netzMenge;

    friend bool operator==(const MarkenDaten &, const MarkenDaten &) = default;
};

// A line's badges after its name: stock, price mode, kit, option, sub-hire.
QList<MarkenDaten> markenDaten(const Position &position, const PositionenStand &stand, std::optional<qint64> projektId);
QList<QWidget *> marken(const Position &position, const PositionenStand &stand, std::optional<qint64> projektId);

// One row of the positions table, kept by its position's id: the conflict line above the line
// when the save of the line was refused, and the line itself (article and free-text lines,
// kit parts, headings) in its frame. A new state of its line updates it in place, so that the
// field being typed in keeps its focus and cursor. Pressing on the line or the focus entering
// one of its fields marks it as the insertion place.
class ZeilenHuelle : public QWidget
{
    Q_OBJECT
public:
    ZeilenHuelle(ListeState &state, Tabelle &tabelle, qint64 id, QWidget *parent = nullptr);

    qint64 id() const { return m_id; }
    void zeige(const ZeilenSicht &sicht);
    // Shows another line (`sicht`) in this row, which scrolled away from its own, as a row built
    // for that line would: its keys, texts, marks and the edits of its fields go to the new line.
    // False, with nothing changed, for a line of another kind, and while the row holds something
    // of its line's: an open field (typing may have begun in it) or a drag.
    bool zeigeAndere(const ZeilenSicht &sicht);
    // Whether the keyboard focus is inside the line.
    bool fokusDrin() const { return m_fokusDrin; }
    ZeilenRahmen *rahmen() const { return m_rahmen; }
    // The height class for rows not built yet: headings, kit parts, lines with and without an
    // additional text line, and a conflict line above.
    static int hoehenKlasse(const Position &position, bool konflikt);

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void beobachte(QObject *o);
    void fokusGeaendert();
    void zeigeMarkierung(bool markiert);

    ListeState &m_state;
    Tabelle &m_tabelle;
    qint64 m_id;
    QVBoxLayout *m_spalte;
    KonfliktMeldung *m_konflikt = nullptr;
    ZeilenRahmen *m_rahmen = nullptr;
    QWidget *m_markierung = nullptr; // the bar of the marked line, made for the first mark
    int m_bauart = -1;
    bool m_fokusDrin = false;
    bool m_markierbar = false;
    ZeilenSicht m_sicht;
};

} // namespace positionen_inhalt

} // namespace quorvel
