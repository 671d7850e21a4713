#pragma once

#include "core/json/jsonwert.h"
#include "features/verwaltung/models/einstellungen.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// The read-only pieces of the settings form: what the server reports about itself, its files
// and photos, and the rental scale it computed.
namespace quorvel::einstellungen_teile {

// The six lines "• …" of what the server does with images and how many files it takes.
QStringList serverZeilen(const JsonObjekt &server);

// The photos on the web space, the ones open for pick-up and the last pick-up.
QString fotoZeile(const JsonObjekt &fotos);

// The preview of the stored rate scale: days, factor and the price of 100 € a day.
QWidget *staffelTabelle(const QList<StaffelPunkt> &staffel);

// The folders that the pick-up script lays out on the NAS, in a box that scrolls sideways.
QWidget *ordnerBaum();

// A line in the monospace font that can be selected (and copied).
QWidget *adressZeile(const QString &text);

} // namespace quorvel::einstellungen_teile
