/*
 * Renders sample forms, tables and the calendar to picture files for a look by eye. The tests
 * check only that the window appeared and the file exists, not what it shows. Each one builds its
 * sample, gives it a size, waits until the window is exposed and then saves, since a picture taken
 * earlier could miss the final layout.
 */
#include "support/kitbogen2.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/ui/datumfeld.h"
#include "core/ui/farben.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

// A page background around a sample, for a look by eye.
std::unique_ptr<QWidget> seiteMit(QWidget *kind, QSize groesse)
{
    // The layout makes the sample a child of the page, so whoever holds the returned pointer owns
    // both.
    auto seite = std::make_unique<QWidget>();
    seite->setAutoFillBackground(true);
    QPalette p = seite->palette();
    p.setColor(QPalette::Window, farbe::c(farbe::seite));
    seite->setPalette(p);
    auto *spalte = new QVBoxLayout(seite.get());
    spalte->setContentsMargins(24, 24, 24, 14);
    spalte->addWidget(kind);
    spalte->addStretch(1);
    seite->resize(groesse);
    return seite;
}

} // namespace

class BilderTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void formularAlsBild()
    {
        auto seite = seiteMit(baueFormularBeispiel(), {760, 10});
        // The height follows from the width, so the 10 passed to seiteMit() is only a start value
        // and the picture ends where the content does.
        seite->resize(760, seite->heightForWidth(760));
        seite->show();
        QVERIFY(QTest::qWaitForWindowExposed(seite.get()));
        QVERIFY(QFile::exists(speichereBild(seite.get(), QStringLiteral("formular"))));
    }

    void tabelleAlsBild()
    {
        auto seite = seiteMit(baueTabellenBeispiel(), {980, 10});
        seite->resize(980, seite->heightForWidth(980));
        seite->show();
        QVERIFY(QTest::qWaitForWindowExposed(seite.get()));
        // Rows are measured once built; then the page takes their height.
        QTest::qWait(20);
        seite->resize(980, seite->heightForWidth(980));
        QTest::qWait(20);
        QVERIFY(QFile::exists(speichereBild(seite.get(), QStringLiteral("tabelle"))));
    }

    void kalenderAlsBild()
    {
        KalenderDialog dialog(QDate(2021, 1, 1), QDate(2036, 1, 1), QDate(2026, 3, 5), nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(QFile::exists(speichereBild(&dialog, QStringLiteral("kalender"))));
    }

    void gerollteTabelleAlsBild()
    {
        // Narrow and scrolled: the header sits at the top of the view over the rows, and the
        // table scrolls sideways.
        QScrollArea roll;
        roll.setWidgetResizable(true);
        // The scroll area takes ownership of its widget, so the unique_ptr has to let go;
        // otherwise the page would be deleted twice.
        roll.setWidget(seiteMit(baueTabellenBeispiel(), {10, 10}).release());
        roll.resize(640, 240);
        roll.show();
        QVERIFY(QTest::qWaitForWindowExposed(&roll));
        roll.verticalScrollBar()->setValue(110);
        QTest::qWait(20);
        QVERIFY(QFile::exists(speichereBild(&roll, QStringLiteral("tabelle-gerollt"))));
    }
};

QUORVEL_TEST(BilderTest)
#include "test_bilder.moc"
