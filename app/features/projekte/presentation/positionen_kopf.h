#pragma once

#include "core/ui/menueknopf.h"
#include "features/projekte/models/position.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace quorvel {

class Knopf;
class KleinFeld;
class SchalterChip;

namespace positionen_inhalt {

class ListeState;

// The more-menu of the positions card: "Staffel neu anwenden …", for a project "Lieferanten
// anfragen …" (the batch request to the suppliers), then the previews of the source.
class MehrMenue : public MenueKnopf
{
    Q_OBJECT
public:
    explicit MehrMenue(ListeState &state, QWidget *parent = nullptr);

    // The entries as the menu shows them now.
    static QList<MenueEintrag> eintraege(bool nachtrag);

private:
    void waehle(const QString &wert);

    ListeState &m_state;
};

// The header line of the positions card: title, lock, count, search, "Nur Engpässe" and, while
// the lines are editable, the buttons to add lines and the more-menu. It follows the editor's
// state; "+ Artikel" calls `zurSchnelleingabe` (no such button without it).
class KartenKopf : public QWidget
{
    Q_OBJECT
public:
    KartenKopf(ListeState &state, std::function<void()> zurSchnelleingabe, QWidget *parent = nullptr);

    // "<n>" or "<n> · <k> knapp" for the whole stand.
    static QString anzahlText(qsizetype positionen, qsizetype knapp);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void zeige();

    ListeState &m_state;
    QWidget *m_schloss;
    QLabel *m_anzahl;
    KleinFeld *m_suche;
    SchalterChip *m_nurEngpaesse;
    QList<QWidget *> m_knoepfe; // shown only while the lines are editable
};

// The menu at the end of an editable row: open the article or service, the option flag, the
// moves and "Entfernen …".
class ZeilenMenue : public MenueKnopf
{
    Q_OBJECT
public:
    ZeilenMenue(ListeState &state, qint64 id, QWidget *parent = nullptr);

    // The entries for a line and its option flag as the row shows it.
    static QList<MenueEintrag> eintraege(const Position &position, bool istOption);
    // Names the menu by its line.
    void setzeName(const QString &name);
    // From now on the menu is line `id`'s.
    void setzeId(qint64 id);
    // The button is wider than its column's inside: the column grows to hold it whole.
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    void waehle(const QString &wert);

    ListeState &m_state;
    qint64 m_id;
};

} // namespace positionen_inhalt

} // namespace quorvel
