#pragma once

#include "features/schaltplan/models/schaltplan.h"
#include "schaltplan_blatt.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

class KleinAuswahl;
class SchalterChip;

// What the patch-plan area holds while it is shown: the chosen plan and, for the page as a
// whole (not per plan), the format and orientation of each sheet.
struct SchaltplanWahl
{
    std::optional<qint64> plan;
    BlattWahl zeichnung = schaltplan::vorgabe(SchaltplanBlatt::zeichnung);
    BlattWahl patchplan = schaltplan::vorgabe(SchaltplanBlatt::patchplan);

    BlattWahl &fuer(SchaltplanBlatt blatt) { return blatt == SchaltplanBlatt::zeichnung ? zeichnung : patchplan; }
};

namespace schaltplan {

// The formats the pages offer: the server's, or "A4", "A3", "A2", "A1", "A0" when it sends none.
QStringList angeboteneFormate(const SchaltplanListe &liste);

// The format a drop-down shows for the stored one: itself when offered, else the first offered.
QString gezeigtesFormat(const QString &gespeichert, const QStringList &angeboten);

} // namespace schaltplan

// A sheet's line of the plan view: its label, the format, the switch "hochkant", "Ansehen" and
// "Sichern"; wrapping when narrow. Format and orientation are written straight into the page's
// choice, so that they outlive the plan shown. The format stored is always the one shown: a
// stored format the server does not offer becomes the first offered one.
class PdfZeile : public QWidget
{
    Q_OBJECT
public:
    // `holen` fetches the sheet with the page's choice: to look at it, or (`sichern`) to save it.
    PdfZeile(SchaltplanBlatt blatt, std::shared_ptr<SchaltplanWahl> wahl, const QStringList &formate,
             std::function<void(bool sichern)> holen, QWidget *parent = nullptr);

    void setzeFormate(const QStringList &formate);

private:
    SchaltplanBlatt m_blatt;
    std::shared_ptr<SchaltplanWahl> m_wahl;
    QStringList m_formate;
    KleinAuswahl *m_format;
    SchalterChip *m_hoch;
};

} // namespace quorvel
