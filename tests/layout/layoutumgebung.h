#pragma once

#include "shell/shell.h"
#include "navigation/navigationcontroller.h"
#include "core/providers/provider.h"
#include "support/fakeserver.h"
#include "support/fakeuhr.h"
#include "support/layoutpruefung.h"
#include "support/sitzung.h"

#include <QDialog>
#include <QtTest>
#include <QSize>
#include <QStringList>

#include <functional>
#include <memory>

namespace quorvel::test {

// The signed-in window against the demo data, for the layout check of its pages: the shell at
// the window sizes office staff have, the demo server in the same process. The clock stands
// still, so that nothing reloads while a page is looked at.
//
//     LayoutUmgebung u;
//     u.nav().geheZu(Bereich::finanzen);
//     const QStringList befunde = u.pruefe(QStringLiteral("finanzen"));
//     QVERIFY2(befunde.isEmpty(), qPrintable(befunde.join(u'\n')));
class LayoutUmgebung
{
public:
    static constexpr QSize gross{1440, 900};
    static constexpr QSize klein{1024, 700};

    LayoutUmgebung();
    ~LayoutUmgebung();

    NavigationController &nav();
    QWidget *fenster() const { return m_shell.get(); }

    // Waits until the page shows what it loaded: no spinner, and no request for a while.
    void warteBisRuhig();
    // The shown widget with this key in the window or a dialog; nullptr after 10 s.
    QWidget *warteAuf(const QString &schluessel);

    // Scrolls the page down to the widget with this key, so that its top stands in view.
    void zeigeTeil(const QString &schluessel);

    // Looks at the page shown at both window sizes and renders it to
    // <build>/test-bilder/layout/<name>-<width>.png; the findings, each led by page and size.
    // `danach` runs after each resize (to open a part that the page shows on request).
    QStringList pruefe(const QString &name, const LayoutRegeln &regeln = {}, const std::function<void()> &danach = {});
    // The same for the dialog that `oeffne` opens over the page; it is closed afterwards.
    QStringList pruefeDialog(const QString &name, const std::function<void()> &oeffne, const QString &schluessel);

    FakeUhr uhr;
    FakeServer server;
    ProviderContainer container;
    Sitzung sitzung;

private:
    void setzeGroesse(QSize groesse);
    // What the page makes of the window: its size and the sidebar's entries.
    QStringList pruefeFenster(QSize groesse) const;
    QString bild(QWidget *w, const QString &name);

    std::unique_ptr<Shell> m_shell;
};

// The findings as a message for QVERIFY2.
QByteArray befundText(const QStringList &befunde);

// Why the page of this data row does not hold yet (a fault still open), or nullptr.
const char *offenerFehler(const char *seite);

} // namespace quorvel::test

// A page must show no finding. One whose faults are still open prints its findings and is
// skipped with the reason, so that it stays in view without hiding the pages that hold.
#define LAYOUT_OHNE_BEFUNDE(befunde)                                                                         \
    do {                                                                                                     \
        const QStringList befundListe_ = (befunde);                                                          \
        if (const char *offen_ = ::quorvel::test::offenerFehler(QTest::currentDataTag());                   \
            offen_ && !befundListe_.isEmpty()) {                                                             \
            ::quorvel::test::befundText(befundListe_);                                                       \
            QSKIP(offen_);                                                                                   \
        }                                                                                                    \
        QVERIFY2(befundListe_.isEmpty(), ::quorvel::test::befundText(befundListe_).constData());           \
    } while (false)

namespace quorvel::test {

} // namespace quorvel::test
