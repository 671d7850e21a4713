#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace quorvel::test {

// One part of a multipart/form-data body.
struct FormularTeil
{
    QString name;
    QString dateiname; // empty for plain fields
    QByteArray typ;    // the part's Content-Type, empty when it has none
    QByteArray daten;
};

// The parts of a multipart/form-data body, in order; `inhaltstyp` is the request's Content-Type
// with the boundary (quoted or not). Empty when there is no boundary or no part.
QList<FormularTeil> leseFormulardaten(const QByteArray &inhaltstyp, const QByteArray &body);

} // namespace quorvel::test
