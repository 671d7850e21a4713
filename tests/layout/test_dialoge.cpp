/*
 * Opens dialogs from the pages they belong to and checks their layout at both window sizes. A
 * table gives, for each dialog, the way to its page, the key of the button and the key of the
 * dialog; a data row carries just an index into it. The slot navigates, waits for the button and
 * leaves opening, checking and closing to `pruefeDialog`.
 */
#include "layoutumgebung.h"

#include "navigation/bereich.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <functional>

using namespace quorvel;
using namespace quorvel::test;

namespace {

struct DialogWeg
{
    const char *name;
    std::function<void(NavigationController &)> seite; // where the dialog is opened from
    const char *knopf;                                 // what opens it
    const char *dialog;                                // the dialog's key
};

// Built on the first call and kept for the whole run, so the reference that `dialog()` takes to an
// entry stays valid.
const QList<DialogWeg> &dialoge()
{
    static const QList<DialogWeg> liste{
        {"zahlungen", [](NavigationController &n) { n.geheZu(Bereich::finanzen); }, "posten-zahlungen-151",
         "zahlungen-dialog"},
        {"beleg-versand", [](NavigationController &n) { n.zeigeBeleg(101, 1014); }, "beleg-senden", "beleg-versand"},
        {"geraete", [](NavigationController &n) { n.geheZu(Bereich::uebersicht); }, "fuss-geraete", "geraete-dialog"},
        {"absender", [](NavigationController &n) { n.geheZu(Bereich::uebersicht); }, "fuss-absender", "absender-dialog"},
        {"passwort", [](NavigationController &n) { n.geheZu(Bereich::uebersicht); }, "fuss-passwort", "passwort-aendern"},
        {"changelog", [](NavigationController &n) { n.geheZu(Bereich::uebersicht); }, "changelog-kasten",
         "changelog-dialog"},
    };
    return liste;
}

} // namespace

// The main dialogs over the window, at both window sizes.
class LayoutDialogTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<LayoutUmgebung> u;

private Q_SLOTS:
    void initTestCase() { u = std::make_unique<LayoutUmgebung>(); }
    void cleanupTestCase() { u.reset(); }

    void dialog_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < dialoge().size(); ++i)
            QTest::newRow(dialoge().at(i).name) << i;
    }
    void dialog()
    {
        QFETCH(int, index);
        const DialogWeg &d = dialoge().at(index);
        d.seite(u->nav());
        const QString knopf = QString::fromLatin1(d.knopf);
        // Checked here, outside the callback, because a failed QVERIFY2 must return from the slot
        // itself; the message is the key of the button that did not come.
        QVERIFY2(u->warteAuf(knopf), d.knopf);
        const QStringList befunde = u->pruefeDialog(
            QStringLiteral("dialog-") + QString::fromLatin1(d.name),
            [this, knopf] {
                // The button is looked up again by its key, so the callback holds no widget
                // pointer from before. Without a button it clicks nothing.
                QWidget *k = u->warteAuf(knopf);
                if (k)
                    klicke(k);
            },
            QString::fromLatin1(d.dialog));
        LAYOUT_OHNE_BEFUNDE(befunde);
    }
};

QUORVEL_TEST(LayoutDialogTest)

#include "test_dialoge.moc"
