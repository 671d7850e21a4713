#include "portal_oeffnen.h"

#include "schaltplan_providers.h"

#include "core/api/apiexception.h"
#include "core/async/taskscope.h"
#include "core/datei_oeffnen.h"
#include "core/formatfehler.h"
#include "core/ui/aktion.h"

#include <QPointer>

#include <memory>

namespace quorvel::portal_oeffnen {

namespace {

// Asks for the address; a failure that `beiFehler` takes on ends here without a message and
// sets `erledigt`, any other goes on to the error display.
QCoro::Task<std::optional<QString>> frageAdresse(std::shared_ptr<SchaltplanRepository> repository, QString ziel,
                                                 std::optional<qint64> id, BeiFehler beiFehler,
                                                 std::shared_ptr<bool> erledigt)
{
    try {
        std::optional<QString> adresse = co_await repository->portalLink(ziel, id);
        co_return adresse;
    } catch (const ApiException &e) {
        if (!beiFehler || !beiFehler(e))
            throw;
        *erledigt = true;
    }
    co_return std::nullopt;
}

// Opens the address with the system. An address the system cannot even read counts as a
// browser that did not open; the text of that failure would hold the address, so it is not
// logged.
QCoro::Task<bool> oeffne(QString adresse)
{
    try {
        const bool geoeffnet = co_await datei_oeffnen::adresseOeffnen(std::move(adresse));
        co_return geoeffnet;
    } catch (const FormatFehler &) {
    }
    co_return false;
}

} // namespace

QCoro::Task<> uebergabe(QWidget *kontext, QString ziel, std::optional<qint64> id, BeiFehler beiFehler,
                        ProviderContainer &container)
{
    const QPointer<QWidget> bildschirm(kontext);
    const auto repository = container.read(schaltplanRepositoryProvider);
    auto erledigt = std::make_shared<bool>(false);
    QCoro::Task<std::optional<QString>> frage = frageAdresse(repository, std::move(ziel), id, std::move(beiFehler), erledigt);
    const std::optional<std::optional<QString>> ergebnis = co_await aktion::mitFehleranzeige(kontext, std::move(frage));
    if (*erledigt || !bildschirm)
        co_return;
    const std::optional<QString> adresse = ergebnis ? *ergebnis : std::nullopt;
    if (!adresse) {
        aktion::melde(bildschirm, keineAdresse);
        co_return;
    }
    const bool geoeffnet = co_await oeffne(*adresse);
    if (!geoeffnet && bildschirm)
        aktion::melde(bildschirm, browserZu);
}

void portalOeffnen(QWidget *kontext, const QString &ziel, std::optional<qint64> id, BeiFehler beiFehler,
                   ProviderContainer &container)
{
    ProviderContainer *c = &container;
    laufScope().starte([kontext, ziel, id, beiFehler, c] { return uebergabe(kontext, ziel, id, beiFehler, *c); },
                       QStringLiteral("Übergabe ans Portal gescheitert"));
}

} // namespace quorvel::portal_oeffnen
