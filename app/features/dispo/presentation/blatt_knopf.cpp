/*
 * Offers a button that loads the dispatch sheet of a project and opens it as a file.
 * setzeBeschaeftigt takes the button's action away while _oeffnen runs and gives it back
 * afterwards, so that a second click starts no second load.
 */
#include "blatt_knopf.h"

#include "core/datei_oeffnen.h"
#include "core/ui/aktion.h"
#include "core/ui/knopf.h"
#include "features/dispo/presentation/dispo_providers.h"

#include <QLoggingCategory>
#include <QVBoxLayout>

namespace quorvel {

BlattKnopf::BlattKnopf(qint64 projektId, QString dateiname, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_projektId(projektId), m_dateiname(std::move(dateiname))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_knopf = new Knopf({.text = QStringLiteral("Blatt ansehen"), .klein = true});
    m_knopf->setObjectName(QStringLiteral("dispo-blatt"));
    layout->addWidget(m_knopf);
    setzeBeschaeftigt(false);
}

void BlattKnopf::setzeBeschaeftigt(bool beschaeftigt)
{
    m_beschaeftigt = beschaeftigt;
    if (beschaeftigt)
        m_knopf->setzeAktion({});
    else
        m_knopf->setzeAktion([this] { m_scope.starte([this] { return _oeffnen(); }); });
}

QCoro::Task<> BlattKnopf::_oeffnen()
{
    setzeBeschaeftigt(true);
    const auto repository = m_container.read(dispoRepositoryProvider);
    auto laden = repository->blatt(m_projektId);
    const std::optional<QByteArray> bytes = co_await aktion::mitFehleranzeige(this, std::move(laden));
    bool geoeffnet = false;
    if (bytes) {
        try {
            geoeffnet = co_await datei_oeffnen::dateiOeffnen(*bytes, m_dateiname);
        } catch (const std::exception &e) {
            // A copy that cannot be written cannot be shown either.
            qCWarning(quorvelLog).noquote() << QStringLiteral("Dispo-Blatt nicht abgelegt: ") + QString::fromUtf8(e.what());
        }
    }
    // Also reached when opening threw, as the catch above lets the coroutine go on; without this
    // call the button would stay without an action.
    setzeBeschaeftigt(false);
    // Speaks only of bytes that arrived but did not open. A load without bytes is left to
    // mitFehleranzeige, so the user does not get two messages.
    if (bytes && !geoeffnet)
        aktion::melde(this, QStringLiteral("Das Blatt liess sich nicht öffnen."));
}

} // namespace quorvel
