#pragma once

#include "core/providers/provider.h"
#include "core/storage/storage_providers.h"
#include "features/update/data/changelogrepository.h"
#include "features/update/presentation/update_providers.h"
#include "support/fakeserver.h"
#include "support/fakeuhr.h"
#include "support/sitzung.h"
#include "support/testzertifikate.h"
#include "support/warte.h"
#include "support/widgets.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace quorvel::test {

// The update state against a fake firm server, with the running version given by the test and
// the product website pointed at the same fake server. The clock stands still.
struct UpdateUmgebung
{
    explicit UpdateUmgebung(const QString &eigene = QStringLiteral("2.0.1")) : sitzung(server, container)
    {
        const std::optional<AppVersion> version = AppVersion::lesen(eigene);
        container.ueberschreibe(eigeneVersionProvider,
                                [version](Ref) -> QCoro::Task<std::optional<AppVersion>> { co_return version; });
        ChangelogRepository::Einstellungen webseite{.webseite = server.adresse(), .zusaetzlicheCas = alsPem(server.caZertifikate())};
        container.ueberschreibe(changelogRepositoryProvider,
                                [webseite](Ref &) { return std::make_shared<ChangelogRepository>(webseite); });
    }

    // What "/version" answers from now on.
    void version(const QByteArray &json, int status = 200)
    {
        server.route("GET", QStringLiteral("/api/v1/version"), FakeServer::Antwort::json(json, status));
    }

    UpdateController &controller() { return container.read(updateControllerProvider.notifier()); }
    UpdateStand stand() { return container.read(updateControllerProvider); }
    void pruefe() { warteAuf(controller().pruefen()); }

    // How many version checks reached the server, each asked for the platform "macos".
    int pruefungen() const
    {
        int n = 0;
        for (const auto &a : server.anfragen()) {
            if (a.pfad == u"/api/v1/version") {
                QTEST_ASSERT(a.query.queryItemValue(QStringLiteral("plattform")) == u"macos");
                ++n;
            }
        }
        return n;
    }
    int anfragenAn(const QString &pfad) const
    {
        int n = 0;
        for (const auto &a : server.anfragen())
            n += a.pfad == pfad ? 1 : 0;
        return n;
    }

    FakeUhr uhr;
    FakeServer server;
    ProviderContainer container;
    Sitzung sitzung;
};

} // namespace quorvel::test
