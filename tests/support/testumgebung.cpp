#include "testumgebung.h"

#include "core/anwendung.h"
#include "core/ui/thema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace quorvel::test {

void richteTestumgebungEin()
{
    // Each test program keeps its temporary files (the documents it opens for viewing among
    // them) in a folder of its own that goes when it ends: the test clock gives every run the
    // same times, and runs must not find each other's files.
    static QTemporaryDir temp(QDir::tempPath() + QStringLiteral("/quorvel-test-XXXXXX"));
    if (temp.isValid())
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
    richteSpracheEin();
    thema::installiere();
}

} // namespace quorvel::test
