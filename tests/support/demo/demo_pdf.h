#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quorvel::test {

// A small one-page PDF with a title and lines, as a data sheet, a test report or a document
// preview looks; written by hand, since the demo server has no GUI to paint with.
QByteArray demoPdf(const QString &titel, const QStringList &zeilen);

} // namespace quorvel::test
