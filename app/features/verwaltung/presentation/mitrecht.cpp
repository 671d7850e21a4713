/*
 * Switches one layout between a page and a refusal panel as a permission changes. The constructor
 * makes two subscriptions: the login state keeps the role text current, and the permission drives
 * zeige(), which removes the widget that no longer applies before it builds the other. The panel
 * takes its role line from the stored text, so both paths meet in m_rollenText and m_rolle.
 */
#include "mitrecht.h"

#include "features/verwaltung/models/rollen.h"

#include "navigation/navigationcontroller.h"
#include "core/providers/beobachten.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "features/auth/presentation/auth_providers.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

MitRecht::MitRecht(QString recht, Bau baue, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_recht(std::move(recht)), m_baue(std::move(baue))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    beobachte(
        this, authControllerProvider,
        [this](const AuthState &zustand) {
            // Both the user and the role can be missing; the line then ends after the colon.
            const QString rolle = zustand.user && zustand.user->role ? rollenLabel(*zustand.user->role) : QString();
            m_rollenText = QStringLiteral("Eure Rolle: ") + rolle;
            // m_rolle is null while no panel stands; the stored text then waits for baueTafel().
            if (m_rolle)
                m_rolle->setText(m_rollenText);
        },
        m_container);
    beobachte(this, darfProvider(m_recht), [this](bool darf) { zeige(darf); }, m_container);
}

void MitRecht::zeige(bool darf)
{
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    // Never deleted under a click that is still running through it; forgotten at once, so that
    // a change back within the same pass builds anew instead of keeping what is about to go.
    const auto entferne = [](QPointer<QWidget> &w) {
        // Hidden first because deleteLater() acts only once control is back in the event loop;
        // until then the old widget would stand beside its successor.
        w->hide();
        w->deleteLater();
        w = nullptr;
    };
    if (darf) {
        if (m_tafel) {
            entferne(m_tafel);
            // A plain pointer into the panel, which does not clear itself as the QPointer members
            // do. Left set, the next login change would write to a deleted label.
            m_rolle = nullptr;
        }
        // A repeated "allowed" keeps the standing page and whatever state it holds.
        if (!m_kind) {
            m_kind = m_baue();
            layout->addWidget(m_kind);
            m_kind->show();
        }
        return;
    }
    if (m_kind)
        entferne(m_kind);
    if (!m_tafel) {
        m_tafel = baueTafel();
        layout->addWidget(m_tafel);
        m_tafel->show();
    }
}

// Sets m_rolle as a side effect, so only one panel may exist at a time; zeige() sees to that.
QWidget *MitRecht::baueTafel()
{
    auto *tafel = new QWidget;
    tafel->setObjectName(QStringLiteral("recht-fehlt"));
    auto *aussen = new QVBoxLayout(tafel);
    aussen->setContentsMargins(24, 24, 24, 24);

    auto *spalte = new QVBoxLayout;
    spalte->setSpacing(0);
    auto *satz = textLabel(QStringLiteral("Dafür fehlt euch die Berechtigung."),
                           TextStil{thema::schrift(14, 600), farbe::c(farbe::text)});
    satz->setAlignment(Qt::AlignHCenter);
    m_rolle = textLabel(m_rollenText, Schrift::klein());
    m_rolle->setObjectName(QStringLiteral("recht-fehlt-rolle"));
    m_rolle->setAlignment(Qt::AlignHCenter);
    auto *zurUebersicht = new Knopf({.text = QStringLiteral("Zur Übersicht"), .onPressed = [this] {
                                         // Leads out of a page the user may not see: nothing there to keep.
                                         m_container.read(navigationProvider.notifier()).geheZu(Bereich::uebersicht);
                                     }});
    zurUebersicht->setObjectName(QStringLiteral("recht-fehlt-uebersicht"));
    spalte->addWidget(satz, 0, Qt::AlignHCenter);
    spalte->addSpacing(6);
    spalte->addWidget(m_rolle, 0, Qt::AlignHCenter);
    spalte->addSpacing(12);
    spalte->addWidget(zurUebersicht, 0, Qt::AlignHCenter);

    // Equal stretches above and below hold the column at mid-height.
    aussen->addStretch(1);
    aussen->addLayout(spalte);
    aussen->addStretch(1);
    return tafel;
}

} // namespace quorvel
