/*
 * Records the failure in the running test, then throws, because qFail itself returns normally.
 */
#include "warte.h"

namespace quorvel::test {

void haengt(const char *was)
{
    const QByteArray text = QByteArray(was) + " hängt in " + QTest::currentTestFunction() + "()";
    QTest::qFail(text.constData(), __FILE__, __LINE__);
    throw std::runtime_error(text.toStdString());
}

} // namespace quorvel::test
