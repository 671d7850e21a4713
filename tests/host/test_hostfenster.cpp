/*
 * Drives a real HostFenster through the window channel and checks the state it ends up in. Each
 * test builds its settings, then the window, then registers the channel handler for it, and
 * removes that handler at the end.
 */
#include "core/platform/fenster.h"
#include "core/platform/kanal.h"
#include "hostfenster.h"
#include "kanaele.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QTemporaryDir>

using namespace quorvel;

class HostFensterTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void doppelklick_data()
    {
        QTest::addColumn<QVariant>("einstellung");
        QTest::addColumn<int>("zustand");
        QTest::newRow("fehlt") << QVariant() << int(Qt::WindowMaximized);
        QTest::newRow("Maximize") << QVariant(QStringLiteral("Maximize")) << int(Qt::WindowMaximized);
        QTest::newRow("Minimize") << QVariant(QStringLiteral("Minimize")) << int(Qt::WindowMinimized);
        QTest::newRow("None") << QVariant(QStringLiteral("None")) << int(Qt::WindowNoState);
    }

    void doppelklick()
    {
        QFETCH(QVariant, einstellung);
        QFETCH(int, zustand);
        QSettings vorgaben(m_dir.filePath(QStringLiteral("vorgaben.ini")), QSettings::IniFormat);
        // The rows share one ini file in m_dir, so a value left by the row before has to go.
        vorgaben.clear();
        // An invalid QVariant stands for a missing key, which must act like Maximize.
        if (einstellung.isValid())
            vorgaben.setValue(QStringLiteral("AppleActionOnDoubleClick"), einstellung);
        host::HostFenster fenster(vorgaben);
        host::registriereFensterKanal(fenster);
        fenster.show();
        // The state is read from a window that is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));

        test::warteAuf(Fenster::doppelklick());
        QCOMPARE(int(fenster.windowState()), zustand);
        if (zustand == Qt::WindowMaximized) {
            // A second double click restores the normal frame.
            test::warteAuf(Fenster::doppelklick());
            QCOMPARE(int(fenster.windowState()), int(Qt::WindowNoState));
        }
        // The handler is registered under the channel's name, while the window is a local that
        // dies with this slot.
        MethodenKanal::setzeHandler(Fenster::kanalName, {});
    }

    void unbekannteMethode()
    {
        QSettings vorgaben(m_dir.filePath(QStringLiteral("vorgaben.ini")), QSettings::IniFormat);
        host::HostFenster fenster(vorgaben);
        host::registriereFensterKanal(fenster);
        MethodenKanal kanal(Fenster::kanalName);
        // The call has to fail with exactly this error type; an empty answer would not do.
        test::fehlerVon<NichtImplementiert>(kanal.rufe(QStringLiteral("schweben")));
        MethodenKanal::setzeHandler(Fenster::kanalName, {});
    }
};

QUORVEL_TEST(HostFensterTest)
#include "test_hostfenster.moc"
