/*
 * Builds a dialog whose content and lifetime follow updateControllerProvider. Each delivered state
 * reaches zeige(), which either refreshes the texts and buttons or calls schliesse(). That sets
 * m_darfSchliessen, the flag that closeEvent() and showEvent() consult. The buttons only start
 * tasks in m_scope; the result of a new check comes back through the subscription, not through the
 * button.
 */
#include "update_noetig_dialog.h"

#include "core/providers/beobachten.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "features/update/data/aktualisierer.h"
#include "update_providers.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int noetigBreite = 420;

// With "1.2" as own and "1.4" as minimum version the text names "(1.2)" and "(mindestens 1.4)". An
// unknown own version appears as "?", and without a minimum that bracket is left out.
QString noetigText(const UpdateStand &stand)
{
    QString text = QStringLiteral("Diese Version der App (") + (stand.eigene ? stand.eigene->kurz() : QStringLiteral("?"))
        + QStringLiteral(") wird nicht mehr unterstützt. Bitte die neue Version ");
    if (stand.info.mindestens)
        text += QStringLiteral("(mindestens ") + stand.info.mindestens->kurz() + QStringLiteral(") ");
    return text + QStringLiteral("installieren.");
}

} // namespace

UpdateNoetigDialog::UpdateNoetigDialog(QWidget *parent, ProviderContainer &container)
    : Dialogfenster(QStringLiteral("Update nötig"), parent), m_container(container)
{
    setObjectName(QStringLiteral("update-noetig"));

    QVBoxLayout *spalte = rollInhalt(noetigBreite, 400);
    spalte->setSpacing(10);
    m_text = absatz(QString(), Schrift::text(), QStringLiteral("update-noetig-text"));
    spalte->addWidget(m_text);
    m_hinweis = absatz(QString(), Schrift::text(), QStringLiteral("update-noetig-hinweis"));
    spalte->addWidget(m_hinweis);
    m_keinDownload = absatz(QStringLiteral("Für dieses System ist kein Download hinterlegt – bitte beim Betreiber melden."),
                            Schrift::text(), QStringLiteral("update-kein-download"));
    spalte->addWidget(m_keinDownload);

    auto *erneut = new TextKnopf(
        QStringLiteral("Erneut prüfen"),
        [this] {
            UpdateController &controller = m_container.read(updateControllerProvider.notifier());
            // Capturing the controller by reference works because its provider keeps it for the
            // whole run, longer than this dialog.
            m_scope.starte([&controller] { return controller.pruefen(); });
        },
        this);
    erneut->setObjectName(QStringLiteral("update-erneut-pruefen"));
    knoepfe()->addWidget(erneut);
    m_herunterladen = new Knopf(
        {.text = QStringLiteral("Herunterladen"), .onPressed = [this] { herunterladen(); }, .art = KnopfArt::primaer}, this);
    m_herunterladen->setObjectName(QStringLiteral("update-herunterladen"));
    knoepfe()->addWidget(m_herunterladen);

    // Subscribed after all labels and buttons exist, since zeige() writes to them.
    beobachte(this, updateControllerProvider, [this](const UpdateStand &stand) { zeige(stand); }, m_container);
}

// Every stage but `noetig` releases the dialog, including `unbekannt` after a switch to another
// server.
void UpdateNoetigDialog::zeige(const UpdateStand &stand)
{
    if (stand.stufe() != UpdateStufe::noetig) {
        schliesse();
        return;
    }
    m_text->setText(noetigText(stand));
    m_hinweis->setText(stand.info.hinweis);
    m_hinweis->setVisible(!stand.info.hinweis.isEmpty());
    // The message and the download button exclude each other: exactly one of them is shown,
    // depending on whether the state has a download.
    m_keinDownload->setVisible(stand.download.isEmpty());
    m_herunterladen->setVisible(!stand.download.isEmpty());
}

void UpdateNoetigDialog::schliesse()
{
    // Set even while the dialog is hidden, because showEvent() reads it later; a release that
    // arrives before the first show would otherwise be lost.
    m_darfSchliessen = true;
    // Not shown yet: it closes as soon as it is.
    if (isVisible())
        done(QDialog::Accepted);
}

void UpdateNoetigDialog::showEvent(QShowEvent *e)
{
    Dialogfenster::showEvent(e);
    // Queued, so that done() runs from the event loop after the show has been handled and does not
    // hide the dialog in the middle of it.
    if (m_darfSchliessen)
        QMetaObject::invokeMethod(this, [this] { done(QDialog::Accepted); }, Qt::QueuedConnection);
}

void UpdateNoetigDialog::keyPressEvent(QKeyEvent *e)
{
    // QDialog answers Escape with reject(), which would end the dialog despite the flag, so the
    // key is consumed here.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    Dialogfenster::keyPressEvent(e);
}

void UpdateNoetigDialog::closeEvent(QCloseEvent *e)
{
    if (m_darfSchliessen)
        Dialogfenster::closeEvent(e);
    else
        e->ignore();
}

void UpdateNoetigDialog::herunterladen()
{
    // State and installer are captured by value, so the download uses the state at the time of the
    // press, even if a later check changes it.
    const UpdateStand stand = m_container.read(updateControllerProvider);
    const auto aktualisierer = m_container.read(aktualisiererProvider);
    m_scope.starte([aktualisierer, stand]() -> QCoro::Task<> { co_await aktualisierer->holen(stand); });
}

} // namespace quorvel
