#pragma once

#include "features/schaltplan/models/schaltplan.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

namespace quorvel {

class PdfZeile;
class ZeilenStapel;
struct SchaltplanWahl;

// The chosen plan on the right of the patch-plan area, as a scrolling column: name, project,
// counts, the hand-over to the plan in the portal, the two sheets, and a block per device. The
// blocks (and their tables) are built as they scroll into view.
class SchaltplanAnsicht : public QWidget
{
    Q_OBJECT
public:
    struct Aktionen
    {
        std::function<void()> imPortal;                     // "Diesen Plan im Portal öffnen"
        std::function<void(SchaltplanBlatt, bool)> holen;   // a sheet, to look at or to save
    };

    SchaltplanAnsicht(const SchaltplanDetail &detail, std::shared_ptr<SchaltplanWahl> wahl, const QStringList &formate,
                      Aktionen aktionen, QWidget *parent = nullptr);

    void setzeFormate(const QStringList &formate);
    ZeilenStapel *bloecke() const { return m_bloecke; }

    // "4 Geräte, 3 Kabel · 1 ohne Verbindung · zuletzt geändert 12.03.2026".
    static QString zahlenZeile(const SchaltplanDetail &detail);

private:
    PdfZeile *m_zeichnung;
    PdfZeile *m_patchplan;
    ZeilenStapel *m_bloecke = nullptr;
};

} // namespace quorvel
