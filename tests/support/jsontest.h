#pragma once

#include "core/formatfehler.h"
#include "core/json/jsonwert.h"

#include <QMetaType>
#include <QtTest>

#include <functional>

// JsonWert in QtTest data tables and readable in QCOMPARE failures (as compact JSON).
Q_DECLARE_METATYPE(quorvel::JsonWert)

namespace quorvel {
inline char *toString(const JsonWert &wert)
{
    return qstrdup(wert.alsJson().constData());
}
} // namespace quorvel

namespace quorvel::test {

// JSON written with ' for ", so that fixtures in C++ strings read like the server's answers.
inline QByteArray ausHochkomma(const char *json)
{
    return QByteArray(json).replace('\'', '"');
}

// The same, read as the app reads an answer.
inline JsonWert hochkommaJson(const QByteArray &json)
{
    return JsonWert::ausJson(ausHochkomma(json.constData()));
}

// The text of the format error that `lesen` throws; "(kein Fehler)" when it throws none.
inline QString formatFehlerVon(const std::function<void()> &lesen)
{
    try {
        lesen();
    } catch (const FormatFehler &f) {
        return f.text;
    }
    return QStringLiteral("(kein Fehler)");
}

} // namespace quorvel::test
