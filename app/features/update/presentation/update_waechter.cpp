#include "update_waechter.h"

#include "core/providers/beobachten.h"
#include "features/auth/presentation/auth_providers.h"
#include "update_noetig_dialog.h"
#include "update_providers.h"

#include <QCoreApplication>
#include <QEvent>
#include <QVBoxLayout>

namespace quorvel {

UpdateWaechter::UpdateWaechter(QWidget *kind, qint64 intervallMs, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_kind(kind)
{
    setObjectName(QStringLiteral("update-waechter"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(kind);

    m_takt = Uhr::aktuell().wecke(intervallMs, [this] { takt(); }, true);

    // Changes count; the values at the start only set the baseline.
    beobachte(
        this, authControllerProvider,
        [this](const AuthState &zustand) {
            const std::optional<AuthStatus> vorher = std::exchange(m_status, zustand.status);
            if (vorher && *vorher != AuthStatus::authenticated && zustand.status == AuthStatus::authenticated)
                pruefe();
        },
        m_container);
    beobachte(
        this, updateControllerProvider,
        [this](const UpdateStand &stand) {
            const std::optional<UpdateStufe> vorher = std::exchange(m_stufe, stand.stufe());
            if (vorher && *vorher != UpdateStufe::noetig && *m_stufe == UpdateStufe::noetig)
                sperre();
        },
        m_container);
}

namespace {

// Delivered after every event of normal priority that is waiting: once the first screen has
// been laid out and painted and nothing else is queued.
const QEvent::Type ersterPruefTermin = static_cast<QEvent::Type>(QEvent::registerEventType());

} // namespace

bool UpdateWaechter::event(QEvent *e)
{
    // The first check once the first screen is painted and the window has come to rest: its
    // request sets up the encryption of the connection, which would otherwise hold up the
    // screen the user starts with.
    if (e->type() == QEvent::Paint && !m_gemalt) {
        m_gemalt = true;
        QCoreApplication::postEvent(this, new QEvent(ersterPruefTermin), Qt::LowEventPriority);
    } else if (e->type() == ersterPruefTermin) {
        pruefe();
        return true;
    }
    return QWidget::event(e);
}

void UpdateWaechter::pruefe()
{
    UpdateController &controller = m_container.read(updateControllerProvider.notifier());
    m_scope.starte([&controller] { return controller.pruefen(); });
}

void UpdateWaechter::takt()
{
    pruefe();
    AuthController &sitzung = m_container.read(authControllerProvider.notifier());
    m_scope.starte([&sitzung] { return sitzung.aktualisieren(); }, QStringLiteral("Benutzer nicht neu geladen"));
}

void UpdateWaechter::sperre()
{
    if (m_gesperrt)
        return;
    m_gesperrt = true;
    m_scope.starte([this]() -> QCoro::Task<> {
        auto *dialog = new UpdateNoetigDialog(window(), m_container);
        co_await Dialogfenster::zeigeUndEntsorge(dialog, KlickDaneben::bleibt);
        m_gesperrt = false;
    });
}

} // namespace quorvel
