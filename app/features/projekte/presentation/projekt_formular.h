#pragma once

#include "features/projekte/models/projekt.h"

#include <QList>
#include <QString>

namespace quorvel::projekt_formular {

// The hint after a status change that found missing equipment; names the first four articles.
QString konfliktHinweis(const QList<Materialkonflikt> &konflikte);

} // namespace quorvel::projekt_formular
