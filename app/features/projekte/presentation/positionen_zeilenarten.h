#pragma once

// The kinds of lines of the positions table and their parts; used by ZeilenHuelle and the
// table only.

#include "positionen_zeilen.h"

#include "core/ui/klickflaeche.h"
#include "core/ui/tabellenfeld.h"

#include <QLabel>
#include <QPointer>

#include <functional>
#include <memory>

class QHBoxLayout;

namespace quorvel {

class Knopf;
class Meldung;
class TabellenFeld;
class Zelle;
class ZeilenText;
class ZellenLayout;

namespace positionen_inhalt {

struct Zeile;
class ZeilenMenue;

// The handle of a line: six dots; a vertical drag that starts on it moves the line.
class Griff : public QWidget
{
    Q_OBJECT
public:
    Griff(Tabelle &tabelle, QWidget *parent = nullptr);

    void setzePosition(const Position &position);
    QSize sizeHint() const override { return {12, 30}; }

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    Tabelle &m_tabelle;
    Position m_position;
    std::optional<int> m_druckY; // where the pointer went down, globally
    bool m_zieht = false;
};

// "«Mischpult» wurde inzwischen von jemand anderem geändert.", or "«Mischpult» gibt es nicht
// mehr.": what the conflict line says, and the save indicator when no editor shows the line.
QString konfliktText(const SpeicherKonflikt &konflikt);

// The conflict text with the ways out.
class KonfliktMeldung : public QWidget
{
    Q_OBJECT
public:
    KonfliktMeldung(ListeState &state, const SpeicherKonflikt &konflikt, QWidget *parent = nullptr);

    const SpeicherKonflikt &konflikt() const { return m_konflikt; }

private:
    SpeicherKonflikt m_konflikt;
};

// The frame of a line: the light blue of the highlighted line (or the heading's background),
// the amber bar at its left edge while the line has unsaved edits, a rule below; the cells
// fill it.
class ZeilenRahmen : public QWidget
{
    Q_OBJECT
public:
    ZeilenRahmen(ListeState &state, Tabelle &tabelle, qint64 id, bool gruppe, QWidget *parent = nullptr);

    // Shows the line's state; `zeile` is its editing state (never null here).
    virtual void zeige(const ZeilenSicht &sicht, const Zeile &zeile) = 0;
    // From now on the frame is line `id`'s, a line of the same kind: keys and actions follow it;
    // zeige brings its state.
    virtual void zeigeAndere(qint64 id);

    bool zeigtBalken() const { return m_ungespeichert && m_mitBalken; }
    bool hervorgehoben() const { return m_frisch; }

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *) override;
    // Handle, background and bar; each kind calls it from zeige.
    void zeigeRahmen(const ZeilenSicht &sicht, bool ungespeichert);
    // Column 0: the handle, shown while lines may be dragged.
    QWidget *griffZelle();
    // The last column: the row menu, shown while the lines are editable.
    QWidget *menueZelle();

    ListeState &m_state;
    Tabelle &m_tabelle;
    // The line's id, shared with the actions of the fields, which may outlive the frame.
    const std::shared_ptr<qint64> m_id;
    ZellenLayout *m_zellen;
    Griff *m_griff = nullptr;
    ZeilenMenue *m_menue = nullptr;
    bool m_gruppe;
    bool m_mitBalken = true;
    bool m_ungespeichert = false;
    bool m_frisch = false;
};

// An article, service, sale, free-text or other line: number, name and badges, the additional
// text line, the number fields (or the read-only cells of the kind), the net amount.
class PositionsZeile : public ZeilenRahmen
{
    Q_OBJECT
public:
    PositionsZeile(ListeState &state, Tabelle &tabelle, const ZeilenSicht &sicht, QWidget *parent = nullptr);

    void zeige(const ZeilenSicht &sicht, const Zeile &zeile) override;
    void zeigeAndere(qint64 id) override;
    // Which cells a line of this kind has; another kind needs another row.
    static int bauart(const Position &position);

private:
    // A field of the line, made inside `eltern`, its place in the row.
    TabellenFeld *feld(QWidget *eltern, const QString &schluessel, TabellenFeldArt art, QString Zeile::*text,
                       QString platzhalter = {}, bool ganzzahl = false);
    // The additional text field, the first time the line shows it: most lines never do.
    void macheZusatz();
    Zelle *nurLesen(const QString &schluessel, const QString &text, const QString &tooltip);
    void zeigeMarken(const ZeilenSicht &sicht);
    void entferneMarken();

    ZeilenText *m_nummer;
    TabellenFeld *m_name;
    QHBoxLayout *m_marken;
    QList<MarkenDaten> m_markenDaten;
    QList<QWidget *> m_markenWidgets;
    QWidget *m_bezeichnung;
    QHBoxLayout *m_zusatzReihe;
    TabellenFeld *m_zusatz = nullptr;
    QList<std::pair<TabellenFeld *, QString Zeile::*>> m_felder;
    Zelle *m_faktorText = nullptr;
    ZeilenText *m_netto;
};

// A part of a kit: read only, indented under its kit.
class TeilZeile : public ZeilenRahmen
{
    Q_OBJECT
public:
    TeilZeile(ListeState &state, Tabelle &tabelle, qint64 id, QWidget *parent = nullptr);

    void zeige(const ZeilenSicht &sicht, const Zeile &zeile) override;

private:
    Zelle *m_name;
    Zelle *m_menge;
    Zelle *m_einheit;
};

// A heading's name in capitals; editable lines turn it into a field on a click.
class UeberschriftText : public Klickflaeche
{
    Q_OBJECT
public:
    UeberschriftText(std::function<void()> onKlick, QWidget *parent = nullptr);

    void setzeText(const QString &text, bool klickbar);
    QString text() const { return m_text; }
    QSize sizeHint() const override { return {0, 16}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_text;
};

// A heading: one cell from the name to the amount with its name.
class GruppenZeile : public ZeilenRahmen
{
    Q_OBJECT
public:
    GruppenZeile(ListeState &state, Tabelle &tabelle, qint64 id, QWidget *parent = nullptr);

    void zeige(const ZeilenSicht &sicht, const Zeile &zeile) override;
    // Turns the name into an edit field with the focus.
    void bearbeite();
    TabellenFeld *feld() const { return m_feld; }

private:
    void zurueckZumText();

    QWidget *m_platz;
    UeberschriftText *m_text;
    QPointer<TabellenFeld> m_feld;
    bool m_bearbeitbar = false;
};

} // namespace positionen_inhalt

} // namespace quorvel
