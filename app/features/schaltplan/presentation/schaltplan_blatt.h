#pragma once

#include "features/schaltplan/models/schaltplan.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <memory>

namespace quorvel {

class SchaltplanRepository;

// Paper format and orientation of one sheet.
struct BlattWahl
{
    QString format;
    bool hoch = false;
};

namespace schaltplan {

// What the server renders unless asked otherwise: the drawing as A1 landscape, the patch list
// as A4 portrait.
BlattWahl vorgabe(SchaltplanBlatt blatt);

// Fetches a sheet of a plan through the document routines: to look at it (the PDF at once into
// the private temporary folder and into the system's viewer) or, with `sichern`, to keep it
// (the save panel first, the PDF only after a place was chosen). The file is named by
// schaltplanDateiname.
QCoro::Task<> blattHolen(QWidget *kontext, std::shared_ptr<SchaltplanRepository> repository, qint64 plan, QString name,
                         SchaltplanBlatt blatt, BlattWahl wahl, bool sichern);

} // namespace schaltplan

} // namespace quorvel
