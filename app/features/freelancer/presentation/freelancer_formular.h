#pragma once

#include "core/api/einmalig.h"
#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "core/ui/aktion.h"
#include "features/freelancer/models/freelancer.h"
#include "features/freelancer/models/freelancer_felder.h"
#include "features/stammdaten/models/gewerk.h"
#include "freelancer_formular_karten.h"
#include "navigation/verlassenschutz.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace quorvel {

// The form that creates a freelancer (who then gets his invitation) or edits one: contact,
// address, licences and vehicles, trades with day rates, the firm's rating of skills and the
// internal note. It offers the active trades and skills only; assignments to inactive ones are
// kept as they are. While it holds unsaved input, leaving it asks first. A new form keeps one
// idempotency key until the server refuses the creation, so that a repeated press never creates
// a second freelancer. Object name: "neu" or "freelancer-<id>".
class FreelancerFormular : public QWidget
{
    Q_OBJECT
public:
    FreelancerFormular(QList<Gewerk> gewerke, QList<Skill> skills, std::optional<Freelancer> freelancer,
                       QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());
    ~FreelancerFormular() override;

    // A newer reading of the same freelancer: the values typed so far stay.
    void setzeFreelancer(const Freelancer &freelancer);

    // The messages of the last check or rejection, as the error box shows them.
    QStringList fehler() const { return m_fehler; }
    bool beschaeftigt() const { return m_beschaeftigt; }

private:
    bool _neu() const { return !m_freelancer.has_value(); }

    FreelancerFelder _jetzt() const;
    GewerkWahlen _gewerkeJetzt() const;
    SkillWahlen _skillsJetzt() const;
    bool _gewerkeAnders() const;
    bool _skillsAnders() const;
    bool _etwasGeaendert() const;

    QStringList _pruefe() const;
    void _zeigeFehler(const QStringList &fehler);
    void setzeBeschaeftigt(bool beschaeftigt);

    QCoro::Task<> _speichern();
    // A failed save, as the kit reported it.
    void _gescheitert(const aktion::Formularfehler &fehler);
    QCoro::Task<> _anlegen();
    QCoro::Task<> _aendern();
    QCoro::Task<bool> _darfGehen();
    QCoro::Task<> _abbrechen();
    // After a save: the freelancer, the list and the trade and skill lists are read again.
    void neuLaden(qint64 id);
    void geheZuFreelancer(qint64 id);

    ProviderContainer &m_container;
    QList<Gewerk> m_angeboteneGewerke;
    QList<Skill> m_angeboteneSkills;
    std::optional<Freelancer> m_freelancer;

    FreelancerFelder m_vorher;
    GewerkWahlen m_gewerkeVorher;
    SkillWahlen m_skillsVorher;
    QSet<QString> m_klassen;
    QSet<QString> m_fahrzeuge;
    GewerkWahlen m_gewerke;
    SkillWahlen m_skills;
    QString m_geburt;
    // The idempotency key of a creation.
    std::shared_ptr<einmalig::Schluesselpfand> m_schluessel = std::make_shared<einmalig::Schluesselpfand>();
    QStringList m_fehler;
    bool m_beschaeftigt = false;

    freelancer_formular::Eingaben m_eingaben;
    VerlassenSchutz::Anmeldung m_schutz;
    TaskScope m_scope{QStringLiteral("Freelancer nicht gespeichert")};
};

} // namespace quorvel
