#pragma once

#include "shell/shell.h"
#include "navigation/navigationcontroller.h"
#include "navigation/verlassenschutz.h"
#include "core/providers/provider.h"
#include "features/projekte/models/projekt.h"
#include "support/sitzung.h"
#include "support/fakeserver.h"
#include "support/fakeuhr.h"
#include "support/warte.h"
#include "support/widgets.h"

#include <QByteArray>
#include <QString>
#include <QTest>

#include <memory>

namespace quorvel::test {

// A project detail as the server sends it.
inline QByteArray projektDetailJson(qint64 id, const QString &nummer, const QString &name, const QString &kunde = {})
{
    QByteArray json = "{\"projekt\":{\"id\":" + QByteArray::number(id) + ",\"number\":\"" + nummer.toUtf8()
        + "\",\"name\":\"" + name.toUtf8() + "\"";
    if (!kunde.isEmpty())
        json += ",\"company\":\"" + kunde.toUtf8() + "\"";
    return json + "}}";
}

// A project as a list sends it, for opening a tab.
inline Projekt testProjekt(qint64 id, const QString &nummer, const QString &name, const QString &kunde = {})
{
    Projekt p;
    p.id = id;
    p.number = nummer;
    p.name = name;
    if (!kunde.isEmpty())
        p.company = kunde;
    return p;
}

// The signed-in window against a fake server: the shell in a window of a laptop's size over a
// Sitzung. The clock stands still, so that nothing reloads or retries by itself.
struct ShellUmgebung
{
    ShellUmgebung() : sitzung(server, container) {}

    bool meldeAn(const QByteArray &user) { return sitzung.meldeAn(user); }
    void ladeNutzerNeu(const QByteArray &user) { sitzung.ladeNutzerNeu(user); }

    void zeigeShell()
    {
        shell = std::make_unique<Shell>(nullptr, container);
        shell->resize(1100, 720);
        shell->show();
        QVERIFY(QTest::qWaitForWindowActive(shell.get()));
    }

    NavigationController &nav() { return container.read(navigationProvider.notifier()); }
    NavigationsStand stand() { return container.read(navigationProvider); }

    // Registers a leave check that counts its questions and answers `antwort`.
    VerlassenSchutz::Anmeldung schutz(int &gefragt, bool antwort)
    {
        return container.read(verlassenSchutzProvider)->melde([&gefragt, antwort]() -> QCoro::Task<bool> {
            ++gefragt;
            co_return antwort;
        });
    }

    FakeUhr uhr;
    FakeServer server;
    ProviderContainer container;
    Sitzung sitzung;
    std::unique_ptr<Shell> shell;
};

} // namespace quorvel::test
