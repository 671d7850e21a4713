#include "demoshell.h"
#include "shelltest.h"

#include "navigation/bereich.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Counts the timer events Qt delivers to the window's widgets and their helpers while it lives.
class Weckzaehler final : public QObject
{
public:
    explicit Weckzaehler(QWidget *fenster) : m_fenster(fenster) { qApp->installEventFilter(this); }
    ~Weckzaehler() override { qApp->removeEventFilter(this); }

    int anzahl() const
    {
        int n = 0;
        for (const int k : m_empfaenger)
            n += k;
        return n;
    }
    QString namen() const
    {
        QStringList namen;
        for (auto it = m_empfaenger.cbegin(); it != m_empfaenger.cend(); ++it)
            namen << QStringLiteral("%1: %2").arg(it.key()).arg(it.value());
        return namen.join(u'\n');
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Timer && imFenster(o)) {
            QString name = QString::fromLatin1(o->metaObject()->className());
            for (QObject *x = o; x; x = x->parent()) {
                if (!x->objectName().isEmpty()) {
                    name += QStringLiteral(" in ") + x->objectName();
                    break;
                }
            }
            ++m_empfaenger[name];
        }
        return false;
    }

private:
    bool imFenster(QObject *o) const
    {
        for (QObject *x = o; x; x = x->parent()) {
            if (x == m_fenster)
                return true;
        }
        return false;
    }

    QPointer<QWidget> m_fenster;
    QHash<QString, int> m_empfaenger;
};

} // namespace

// A page left alone costs nothing between its ticks: no animation or timer runs while nothing
// changes, and the tick that brings the demo's unchanged answers makes no widget.
class ShellRuheTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The text cursor's blinking is Qt's own and not the page's doing.
        QApplication::setCursorFlashTime(0);
    }

    void seiteRuht_data()
    {
        QTest::addColumn<int>("bereich");
        for (const BereichDaten &b : bereiche)
            QTest::newRow(qPrintable(b.schluessel.toString())) << int(b.bereich);
    }

    void seiteRuht()
    {
        QFETCH(int, bereich);
        DemoShell u;
        QVERIFY(u.ok);
        u.nav().geheZu(Bereich(bereich));
        u.warteBisRuhig();

        // On the clock only ticks wait, none more often than every few seconds.
        const QList<qint64> wiederholungen = u.uhr.wiederholungen();
        QVERIFY2(wiederholungen.isEmpty() || wiederholungen.first() >= 5000,
                 qPrintable(QStringLiteral("kürzeste Wiederholung %1 ms").arg(wiederholungen.value(0))));
        // Nor does Qt wake a widget of the window.
        {
            Weckzaehler wecker(u.shell.get());
            QTest::qWait(400);
            QVERIFY2(wecker.anzahl() == 0, qPrintable(wecker.namen()));
        }

        // The ticks of the next three minutes bring the same answers: no widget is made.
        NeueWidgets neu;
        u.uhr.vorspulen(180'000);
        u.warteBisRuhig();
        QVERIFY2(neu.anzahl() == 0, qPrintable(neu.namen()));
    }
};

QUORVEL_TEST(ShellRuheTest)
#include "test_ruhe.moc"
