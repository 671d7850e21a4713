#include "freelancer_formular_screen.h"

#include "core/providers/beobachten.h"
#include "core/async/taskscope.h"
#include "core/ui/asyncview.h"
#include "core/ui/schrift.h"
#include "features/stammdaten/presentation/gewerk_providers.h"
#include "freelancer_formular.h"
#include "freelancer_providers.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

namespace {

template<class T>
QList<T> nurAktive(const QList<T> &liste)
{
    QList<T> aktive;
    for (const T &eintrag : liste) {
        if (eintrag.isActive)
            aktive.append(eintrag);
    }
    return aktive;
}

} // namespace

FreelancerFormularScreen::FreelancerFormularScreen(std::optional<qint64> id, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_id(id)
{
    setObjectName(QStringLiteral("freelancer-formular"));
    // All three are asked for at once; the views below show them one after the other.
    beobachte(this, gewerkeProvider, [](const auto &) {}, m_container);
    beobachte(this, skillsProvider, [](const auto &) {}, m_container);
    if (m_id)
        beobachte(this, freelancerDetailProvider(*m_id), [](const auto &) {}, m_container);

    const auto freelancerEbene = [this]() -> QWidget * {
        if (!m_id)
            return baueFormular();
        auto *ansicht = new AsyncView<Freelancer>(
            [this](const Freelancer &f, QWidget *bisher) -> QWidget * {
                m_freelancer = f;
                if (bisher) {
                    if (m_formular)
                        m_formular->setzeFreelancer(f);
                    return bisher;
                }
                return baueFormular();
            },
            QStringLiteral("Der Freelancer konnte nicht geladen werden."),
            [this] { m_container.invalidate(freelancerDetailProvider(*m_id)); });
        ansicht->beobachte(freelancerDetailProvider(*m_id), m_container);
        return ansicht;
    };
    const auto skillsEbene = [this, freelancerEbene]() -> QWidget * {
        auto *ansicht = new AsyncView<QList<Skill>>(
            [this, freelancerEbene](const QList<Skill> &skills, QWidget *bisher) -> QWidget * {
                m_skills = skills;
                return bisher ? bisher : freelancerEbene();
            },
            QStringLiteral("Die Skills konnten nicht geladen werden."),
            [this] { m_container.invalidate(skillsProvider); });
        ansicht->beobachte(skillsProvider, m_container);
        return ansicht;
    };
    auto *gewerke = new AsyncView<QList<Gewerk>>(
        [this, skillsEbene](const QList<Gewerk> &liste, QWidget *bisher) -> QWidget * {
            m_gewerke = liste;
            return bisher ? bisher : skillsEbene();
        },
        QStringLiteral("Die Gewerke konnten nicht geladen werden."), [this] { m_container.invalidate(gewerkeProvider); });
    gewerke->beobachte(gewerkeProvider, m_container);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(gewerke);
}

// Built once: a reload of the lists or of the freelancer keeps what was typed.
QWidget *FreelancerFormularScreen::baueFormular()
{
    try {
        m_formular = new FreelancerFormular(nurAktive(m_gewerke), nurAktive(m_skills), m_freelancer, nullptr, m_container);
        return m_formular;
    } catch (const std::exception &e) {
        // A trade or skill of his without a usable id: the form could not hold it.
        qCWarning(quorvelLog).noquote() << QStringLiteral("Freelancer-Formular nicht aufgebaut: ") + QString::fromUtf8(e.what());
        auto *fehler = textLabel(QStringLiteral("Der Freelancer konnte nicht geladen werden."), Schrift::text());
        fehler->setObjectName(QStringLiteral("ladefehler"));
        fehler->setAlignment(Qt::AlignCenter);
        return fehler;
    }
}

} // namespace quorvel
