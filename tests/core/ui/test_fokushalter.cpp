#include "core/ui/fokushalter.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// A window of a sidebar entry and a page of two cards, each with a field and a button; the page
// keeps the focus inside itself as the shell does.
class FokusSeite final : public QWidget
{
public:
    FokusSeite()
    {
        auto *spalte = new QVBoxLayout(this);
        for (const QString &name : {QStringLiteral("erste"), QStringLiteral("zweite")}) {
            auto *karte = new QWidget;
            karte->setObjectName(name);
            auto *l = new QVBoxLayout(karte);
            auto *feld = new QLineEdit;
            feld->setObjectName(name + QStringLiteral("-feld"));
            l->addWidget(feld);
            auto *knopf = new Knopf({.text = QStringLiteral("Anlegen"), .onPressed = [] {}});
            knopf->setObjectName(name + QStringLiteral("-knopf"));
            l->addWidget(knopf);
            spalte->addWidget(karte);
        }
    }

protected:
    bool focusNextPrevChild(bool vor) override { return fokusBleibtIn(this) || QWidget::focusNextPrevChild(vor); }
};

struct FokusFenster
{
    FokusFenster()
    {
        auto *reihe = new QHBoxLayout(&fenster);
        seitenleiste = new Knopf({.text = QStringLiteral("Übersicht"), .onPressed = [] {}});
        reihe->addWidget(seitenleiste);
        seite = new FokusSeite;
        reihe->addWidget(seite);
        fenster.show();
        (void)QTest::qWaitForWindowExposed(&fenster);
        fenster.activateWindow();
    }
    QWidget *karte(const QString &name) const { return seite->findChild<QWidget *>(name); }
    QWidget *w(const QString &name) const { return seite->findChild<QWidget *>(name); }

    QWidget fenster;
    QWidget *seitenleiste;
    FokusSeite *seite;
};

} // namespace

class FokusHalterTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A focused button that is disabled or hidden (its action runs, its card is rebuilt) hands
    // the focus to the nearest control of its card, not to the first control of the window.
    void versteckterOderGesperrterKnopf_data()
    {
        QTest::addColumn<bool>("verstecken");
        QTest::newRow("gesperrt") << false;
        QTest::newRow("versteckt") << true;
    }
    void versteckterOderGesperrterKnopf()
    {
        QFETCH(bool, verstecken);
        FokusFenster f;
        QWidget *knopf = f.w(QStringLiteral("zweite-knopf"));
        knopf->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), knopf);
        if (verstecken)
            knopf->hide();
        else
            knopf->setEnabled(false);
        QCOMPARE(QApplication::focusWidget(), f.w(QStringLiteral("zweite-feld")));
    }

    // A button disabled while its action runs has the focus back once it is enabled again, unless
    // the user went on elsewhere meanwhile.
    void gesperrterKnopfBekommtDenFokusZurueck_data()
    {
        QTest::addColumn<bool>("weitergegangen");
        QTest::newRow("bleibt") << false;
        QTest::newRow("weitergegangen") << true;
    }
    void gesperrterKnopfBekommtDenFokusZurueck()
    {
        QFETCH(bool, weitergegangen);
        FokusFenster f;
        QWidget *knopf = f.w(QStringLiteral("zweite-knopf"));
        knopf->setFocus(Qt::TabFocusReason);
        knopf->setEnabled(false);
        QCOMPARE(QApplication::focusWidget(), f.w(QStringLiteral("zweite-feld")));
        if (weitergegangen)
            f.w(QStringLiteral("erste-feld"))->setFocus(Qt::TabFocusReason);
        knopf->setEnabled(true);
        QCOMPARE(QApplication::focusWidget(), weitergegangen ? f.w(QStringLiteral("erste-feld")) : knopf);
        // Only once: a later disabling lends it anew, and a plain enabling takes nothing.
        f.w(QStringLiteral("erste-feld"))->setFocus(Qt::TabFocusReason);
        knopf->setEnabled(false);
        knopf->setEnabled(true);
        QCOMPARE(QApplication::focusWidget(), f.w(QStringLiteral("erste-feld")));
    }

    // Rebuilt under the focus, a card gives it to the control of the same key; without one, to
    // the nearest control of the same card; without the card, to the page.
    void haltBeimNeubau()
    {
        FokusFenster f;
        QWidget *karte = f.karte(QStringLiteral("erste"));
        f.w(QStringLiteral("erste-knopf"))->setFocus(Qt::TabFocusReason);
        {
            FokusHalter halter(f.seite);
            leereLayout(karte->layout());
            auto *feld = new QLineEdit;
            feld->setObjectName(QStringLiteral("erste-feld"));
            karte->layout()->addWidget(feld);
            auto *knopf = new Knopf({.text = QStringLiteral("Anlegen"), .onPressed = [] {}});
            knopf->setObjectName(QStringLiteral("erste-knopf"));
            karte->layout()->addWidget(knopf);
        }
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("erste-knopf"));
        QVERIFY(QApplication::focusWidget()->isVisible());
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        {
            FokusHalter halter(f.seite);
            QWidget *knopf = f.w(QStringLiteral("erste-knopf"));
            knopf->hide();
            knopf->deleteLater();
        }
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("erste-feld"));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        {
            FokusHalter halter(f.seite);
            karte->hide();
            karte->deleteLater();
        }
        QVERIFY(f.seite->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("zweite-feld"));
    }

    // An update that deletes the focused control at once leaves Qt's focus nowhere: the keeper
    // still finds the nearest control of the page.
    void geloeschterFokus()
    {
        FokusFenster f;
        f.w(QStringLiteral("zweite-feld"))->setFocus(Qt::OtherFocusReason);
        {
            FokusHalter halter(f.seite);
            delete f.w(QStringLiteral("zweite-feld"));
        }
        QCOMPARE(QApplication::focusWidget(), f.w(QStringLiteral("zweite-knopf")));
    }
};

QUORVEL_TEST(FokusHalterTest)
#include "test_fokushalter.moc"
