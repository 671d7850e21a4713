/*
 * Shows and changes a freelancer's portal access. zeige takes in each reading; the two buttons
 * start _setzen and _einladen as tasks of m_scope. Both work on a copy of the freelancer, ask
 * first where a mail is due, take the buttons' actions away during the write, and on success
 * reload and report. The reload comes back as another zeige. zeige must have run before a button
 * is pressed, because both tasks read m_freelancer.
 */
#include "freelancer_zugang_karte.h"

#include "core/api/einmalig.h"
#include "core/ui/aktion.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/trenner.h"
#include "features/freelancer/data/freelancerrepository.h"
#include "freelancer_providers.h"
#include "freelancer_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::freelancer_screen {

namespace {

constexpr int wahlBreite = 220;
constexpr int trennerHoehe = 28;

// An absent value means that the server did not say, which differs from false. The text keeps the
// three cases apart, while the comparisons with true further down treat unknown like no password.
QString passwortText(const std::optional<bool> &hatPasswort)
{
    if (!hatPasswort)
        return QStringLiteral("Ob ein Passwort gesetzt ist, meldet der Server noch nicht.");
    return *hatPasswort ? QStringLiteral("Passwort ist gesetzt, der Zugang funktioniert.")
                        : QStringLiteral("Hat noch kein Passwort gesetzt.");
}

// Whom a mail goes to, as the questions name him.
QString empfaenger(const Freelancer &f)
{
    return f.email.value_or(QStringLiteral("den Freelancer"));
}

} // namespace

ZugangKarte::ZugangKarte(ProviderContainer &container, QWidget *parent)
    : Karte({.titel = QStringLiteral("Zugang")}, parent), m_container(container)
{
    setObjectName(QStringLiteral("karte-zugang"));
    m_passwort = textLabel(QString(), Schrift::klein());
    m_passwort->setWordWrap(true);
    inhalt()->addWidget(m_passwort);
    inhalt()->addSpacing(10);
    m_einladen = new Knopf({});
    m_einladen->setObjectName(QStringLiteral("zugang-einladen"));
    inhalt()->addWidget(m_einladen, 0, Qt::AlignLeft);
    inhalt()->addWidget(new Trenner(trennerHoehe));

    QList<AuswahlOption> status;
    for (const CodeLabel &s : freelancerStatusListe)
        status.append({s.code.toString(), s.label.toString()});
    // A choice is only remembered in m_status; nothing is sent until the button beside it is
    // pressed.
    m_wahl = new AuswahlFeld({.label = QStringLiteral("Status"), .optionen = status,
                              .onChanged = [this](const QString &wert) { m_status = wert; }, .unbekanntLeer = true});
    m_wahl->setFixedWidth(wahlBreite);
    m_setzen = new Knopf({.text = QStringLiteral("Setzen")});
    m_setzen->setObjectName(QStringLiteral("status-setzen"));
    auto *reihe = new QHBoxLayout;
    reihe->setSpacing(8);
    reihe->addWidget(m_wahl, 0, Qt::AlignBottom);
    reihe->addWidget(m_setzen, 0, Qt::AlignBottom);
    reihe->addStretch(1);
    inhalt()->addLayout(reihe);
    setzeBeschaeftigt(false);
}

// Example: the server says "wartet" and "aktiv" is chosen. A reading that still says "wartet"
// leaves "aktiv" in place; one that says "gesperrt" replaces it.
void ZugangKarte::zeige(const Freelancer &freelancer)
{
    // Another status from the server starts the choice afresh; the same one keeps what was
    // chosen.
    if (!m_freelancer || m_freelancer->status != freelancer.status) {
        m_status = freelancer.status;
        m_wahl->setzeWert(m_status);
        m_wahl->box()->setObjectName(QStringLiteral("status-") + freelancer.status);
    }
    // Stored only after the comparison above, which needs the previous reading.
    m_freelancer = freelancer;
    m_passwort->setText(passwortText(freelancer.hatPasswort));
    m_einladen->setzeText(einladungsText());
}

// Comparing the optional with true holds only for a value that is present and true, so false and
// unknown both offer a first invitation, as does a card without a reading.
QString ZugangKarte::einladungsText() const
{
    return m_freelancer && m_freelancer->hatPasswort == true ? QStringLiteral("Neuen Zugangslink schicken")
                                                             : QStringLiteral("Einladung schicken");
}

// Replaces the actions themselves, so neither button can start a second write while one runs.
// Whoever passes true must pass false after the wait, also after a failure, or both buttons stay
// dead.
void ZugangKarte::setzeBeschaeftigt(bool beschaeftigt)
{
    m_beschaeftigt = beschaeftigt;
    if (beschaeftigt) {
        m_einladen->setzeAktion({});
        m_setzen->setzeAktion({});
        return;
    }
    m_einladen->setzeAktion([this] { m_scope.starte([this] { return _einladen(); }); });
    m_setzen->setzeAktion([this] { m_scope.starte([this] { return _setzen(); }); });
}

QCoro::Task<> ZugangKarte::_setzen()
{
    // Copied before the first wait: a new reading or another choice may change the members while
    // the question is open, and what is sent must be what was confirmed.
    const Freelancer f = *m_freelancer;
    const QString status = m_status;
    // Asks only if activating him is a change and no password is known. From "wartet" to "aktiv"
    // with hatPasswort false or absent it asks; with a password set, or if he is "aktiv" already,
    // it goes straight on.
    if (status == QLatin1String("aktiv") && f.hatPasswort != true && f.status != QLatin1String("aktiv")) {
        const bool freischalten = co_await aktion::frageNach(
            this, QStringLiteral("Freischalten"),
            QStringLiteral("Hat noch kein Passwort gesetzt – es geht gleich eine Einladung an ") + empfaenger(f)
                + QStringLiteral("."),
            QStringLiteral("Freischalten"));
        if (!freischalten)
            co_return;
    }
    setzeBeschaeftigt(true);
    const auto repository = m_container.read(freelancerRepositoryProvider);
    QCoro::Task<FreelancerMitEinladung> schreiben = repository->statusSetzen(f.id, status);
    ProviderContainer &container = m_container;
    const qint64 id = f.id;
    // The callback captures the container and the id but not the card, so it needs no living
    // widget.
    const std::optional<FreelancerMitEinladung> neu = co_await aktion::mitFehleranzeige(
        this, std::move(schreiben), [&container, id] { freelancerNeuLaden(container, id); });
    // Comes before the test of the result, so the buttons work again after a failed write too.
    setzeBeschaeftigt(false);
    if (!neu)
        co_return;
    freelancerNeuLaden(m_container, f.id);
    QString meldung = QStringLiteral("Status auf «") + freelancerStatusText(status) + QStringLiteral("» gesetzt.");
    // The answer may carry an invitation; its message then follows the confirmation in the same
    // notice.
    if (neu->einladung)
        meldung += QLatin1Char(' ') + neu->einladung->meldung;
    aktion::melde(this, meldung);
}

QCoro::Task<> ZugangKarte::_einladen()
{
    const Freelancer f = *m_freelancer;
    const bool schicken = co_await aktion::frageNach(
        this, QStringLiteral("Schicken"), QStringLiteral("Es geht eine E-Mail an ") + empfaenger(f) + QStringLiteral("."),
        einladungsText());
    if (!schicken)
        co_return;
    setzeBeschaeftigt(true);
    const auto repository = m_container.read(freelancerRepositoryProvider);
    const qint64 id = f.id;
    // The key is a parameter because einmalig supplies it for the pledge below; the lambda holds
    // its own shared pointer to the repository.
    const auto vorgang = [repository, id](QString schluessel) { return repository->einladen(id, schluessel); };
    // The invitation pressed again after no answer carries the same key: one mail.
    const auto pfand = einmalig::pfandFuer(QStringLiteral("einladen/%1").arg(id));
    QCoro::Task<Einladung> schreiben = einmalig::einmalig(this, vorgang, pfand, QByteArray());
    ProviderContainer &container = m_container;
    const std::optional<Einladung> einladung = co_await aktion::mitFehleranzeige(
        this, std::move(schreiben), [&container, id] { freelancerNeuLaden(container, id); });
    setzeBeschaeftigt(false);
    if (!einladung)
        co_return;
    freelancerNeuLaden(m_container, f.id);
    aktion::melde(this, einladung->meldung);
}

} // namespace quorvel::freelancer_screen
