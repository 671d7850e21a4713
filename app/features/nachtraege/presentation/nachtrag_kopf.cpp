/*
 * Runs the header of a change order's page. A NachtragDetail comes in through the constructor or
 * zeige, is copied to m_d, and aktualisiere redraws everything from m_d and m_beschaeftigt. A
 * click leads through primaer or waehle to a coroutine in m_scope or to the document's page.
 * Discarding, reopening and deleting share lauf, which holds the busy state around the write. No
 * action edits m_d: after a change neuLaden invalidates the providers, and the new value arrives
 * through zeige. The header can be deleted while a coroutine waits, so a QPointer is checked
 * before its members are used again.
 */
#include "nachtrag_kopf.h"

#include "core/ui/aktion.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "core/ui/menueknopf.h"
#include "core/ui/schrift.h"
#include "features/belege/presentation/belege_aktion.h"
#include "features/nachtraege/presentation/nachtrag_dialoge.h"
#include "features/nachtraege/presentation/nachtrag_karten.h"
#include "features/nachtraege/presentation/nachtrag_providers.h"
#include "features/nachtraege/presentation/nachtrag_teile.h"
#include "navigation/navigationcontroller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quorvel {

namespace {

QString vorschauName(const QString &art, const NachtragDetail &d)
{
    return (art == u"angebot" ? QStringLiteral("Nachtragsangebot") : QStringLiteral("Nachtragsrechnung"))
           + QStringLiteral("-Vorschau-%1-%2.pdf").arg(d.projektId).arg(d.nr);
}

} // namespace

NachtragKopf::NachtragKopf(qint64 projektId, const NachtragDetail &detail, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_projektId(projektId), m_d(detail), m_container(container)
{
    setObjectName(QStringLiteral("nachtrag-kopf"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(10);
    auto *zeile = new QHBoxLayout;
    zeile->setSpacing(10);
    m_titel = textLabel(QString(), Schrift::titelGross());
    m_titel->setObjectName(QStringLiteral("nachtrag-titel"));
    m_titel->setWordWrap(true);
    zeile->addWidget(m_titel, 0);
    m_marke = new StatusMarke(QString(), MarkenArt::neutral);
    m_marke->setObjectName(QStringLiteral("nachtrag-stand"));
    zeile->addWidget(m_marke, 0, Qt::AlignVCenter);
    zeile->addStretch(1);
    m_naechster = new Knopf({.art = KnopfArt::primaer, .klein = true});
    m_naechster->setObjectName(QStringLiteral("nachtrag-naechster-schritt"));
    zeile->addWidget(m_naechster);
    // The entries come from a callback, not from a fixed list, so they follow m_d as it is when
    // the menu asks.
    m_mehr = new MenueKnopf(MenueKnopf::Art::text, QStringLiteral("Mehr ▾"), [this] {
        QList<MenueEintrag> eintraege;
        for (const auto &[wert, text] : menueEintraege())
            eintraege.append({wert, text});
        return eintraege;
    }, [this](const QString &wert) { waehle(wert); });
    m_mehr->setObjectName(QStringLiteral("nachtrag-mehr"));
    m_mehr->setzeHinweis(QStringLiteral("Mehr"));
    zeile->addWidget(m_mehr);
    spalte->addLayout(zeile);
    m_unten = new QVBoxLayout;
    m_unten->setContentsMargins(0, 0, 0, 0);
    spalte->addLayout(m_unten);
    // Must come last, because it fills the label, the mark, the buttons and m_unten made above.
    aktualisiere();
}

void NachtragKopf::zeige(const NachtragDetail &detail)
{
    m_d = detail;
    aktualisiere();
}

void NachtragKopf::aktualisiere()
{
    m_titel->setText(m_d.anzeige());
    if (m_d.verworfen())
        m_marke->setze(QStringLiteral("verworfen"), MarkenArt::neutral);
    else
        m_marke->setze(m_d.standLabel, nachtrag_teile::artDerStufe(m_d.stufe));

    const std::optional<NaechsterSchritt> &s = m_d.naechsterSchritt;
    // Whether the button shows is decided apart from whether it can run. It is hidden for a
    // discarded change order, without a next step, for "positionen", which primaer has no action
    // for, and for an offer once an invoice exists.
    const bool zeigen = !m_d.verworfen() && s && s->art != u"positionen" && !(s->art == u"angebot" && m_d.rechnung);
    m_naechster->setVisible(zeigen);
    if (zeigen) {
        const bool dialog = s->art == u"angebot" || s->art == u"rechnung";
        m_naechster->setzeText(s->label + (dialog ? endeText(KnopfEnde::dialog) : QString()));
        // A step that shows but cannot run, because of a missing right or a running write, gets an
        // empty function in place of its action.
        m_naechster->setzeAktion(!m_beschaeftigt && primaerMoeglich() ? std::function<void()>([this] { primaer(); })
                                                                       : std::function<void()>());
    }
    m_mehr->setEnabled(!m_beschaeftigt);

    // The step bar and the messages below it are small and hold no input: made anew.
    delete std::exchange(m_untenInhalt, new QWidget);
    auto *l = new QVBoxLayout(m_untenInhalt);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    l->addWidget(nachtrag_karten::schrittleiste(m_d));
    if (m_d.gesperrt.aktiv) {
        const QString grund = m_d.gesperrt.grund.value_or(QString());
        auto *m = new Meldung(grund.isEmpty() ? QStringLiteral("Dieser Nachtrag ist festgeschrieben; seine Positionen sind "
                                                               "gesperrt.")
                                              : grund,
                              MarkenArt::warn);
        m->setObjectName(QStringLiteral("nachtrag-gesperrt"));
        l->addWidget(m);
    }
    for (int i = 0; i < m_d.hinweise.size(); ++i) {
        const QString &h = m_d.hinweise.at(i);
        // The kind of a hint is read from its wording, so a hint that phrases the missing offer
        // differently is shown as a warning. Other hints are named by their place in the list: the
        // third is "hinweis-2".
        const bool ohneAngebot = h.contains(QStringLiteral("kein Nachtragsangebot"));
        auto *m = new Meldung(h, ohneAngebot ? MarkenArt::neutral : MarkenArt::warn);
        m->setObjectName(ohneAngebot ? QStringLiteral("hinweis-ohne-angebot") : QStringLiteral("hinweis-%1").arg(i));
        l->addWidget(m);
    }
    // The previous content was deleted above, which also took it out of the layout, so m_unten
    // holds one widget at a time. On the first run there is none, and deleting null does nothing.
    m_unten->addWidget(m_untenInhalt);
}

// Making an offer or invoice needs the right festschreiben, sending and payment need a document
// that exists. Without a next step art is empty and the answer is false.
bool NachtragKopf::primaerMoeglich() const
{
    const QString art = m_d.naechsterSchritt ? m_d.naechsterSchritt->art : QString();
    if (art == u"angebot")
        return m_d.rechte.festschreiben && !m_d.rechnung;
    if (art == u"rechnung")
        return m_d.rechte.festschreiben;
    if (art == u"senden")
        return m_d.rechnung || m_d.angebot;
    if (art == u"zahlung")
        return m_d.rechnung.has_value();
    return false;
}

void NachtragKopf::primaer()
{
    const QString art = m_d.naechsterSchritt ? m_d.naechsterSchritt->art : QString();
    // An offer or invoice goes through a dialog on this page; for sending and payment the header
    // only opens the document. art is copied because the coroutine may outlive this call.
    if (art == u"angebot" || art == u"rechnung")
        m_scope.starte([this, art] { return beleg(art); });
    else if (art == u"senden" || art == u"zahlung")
        zumBeleg();
}

void NachtragKopf::zumBeleg()
{
    // The invoice comes first: with offer 5 and invoice 9 the page of 9 opens.
    const std::optional<BelegKurz> &b = m_d.rechnung ? m_d.rechnung : m_d.angebot;
    if (b)
        m_container.read(navigationProvider.notifier()).zeigeBeleg(b->id, m_projektId);
}

QList<std::pair<QString, QString>> NachtragKopf::menueEintraege() const
{
    QList<std::pair<QString, QString>> e{{QStringLiteral("vorschau-angebot"), QStringLiteral("Vorschau Nachtragsangebot")},
                                         {QStringLiteral("vorschau-rechnung"), QStringLiteral("Vorschau Nachtragsrechnung")}};
    // The previews need no right to edit, so they are in the list before this check.
    if (!m_d.rechte.bearbeiten)
        return e;
    e.append({QStringLiteral("bearbeiten"), QStringLiteral("Nachtrag bearbeiten …")});
    if (m_d.verworfen())
        e.append({QStringLiteral("oeffnen"), QStringLiteral("Wieder öffnen")});
    else
        e.append({QStringLiteral("verwerfen"), QStringLiteral("Nachtrag verwerfen")});
    if (!m_d.hatBeleg())
        e.append({QStringLiteral("loeschen"), QStringLiteral("Nachtrag löschen")});
    return e;
}

void NachtragKopf::waehle(const QString &wert)
{
    if (wert == u"vorschau-angebot" || wert == u"vorschau-rechnung") {
        // "vorschau-" has 9 characters, so "vorschau-angebot" leaves "angebot".
        const QString art = wert.mid(9);
        m_scope.starte([this, art] { return vorschau(art); });
    } else if (wert == u"bearbeiten") {
        m_scope.starte([this] { return bearbeiten(); });
    } else if (wert == u"verwerfen") {
        m_scope.starte([this] { return verwerfen(); });
    } else if (wert == u"oeffnen") {
        m_scope.starte([this] { return oeffnen(); });
    } else if (wert == u"loeschen") {
        m_scope.starte([this] { return loeschen(); });
    }
}

void NachtragKopf::neuLaden()
{
    nachtraegeNeuLaden(m_container, m_projektId, m_d.id);
}

// art is taken by value, since a coroutine keeps its own copy of such a parameter across a wait,
// while a reference could dangle.
QCoro::Task<> NachtragKopf::beleg(QString art)
{
    const QPointer<NachtragKopf> selbst(this);
    const std::optional<NachtragBelegErgebnis> e = co_await nachtrag_dialoge::zeigeNachtragBeleg(this, art, m_d, m_container);
    // Without a result there is nothing to fetch or report, and without the header neuLaden would
    // touch deleted members.
    if (!e || !selbst)
        co_return;
    neuLaden();
    aktion::melde(this, e->meldung);
}

QCoro::Task<> NachtragKopf::vorschau(QString art)
{
    const auto repository = m_container.read(nachtragRepositoryProvider);
    const qint64 id = m_d.id;
    const belege_aktion::ByteLader laden = [repository, id, art] { return repository->vorschau(id, art); };
    // laden holds the repository and the id itself, and nothing of the header is used after the
    // wait, so no QPointer is needed.
    co_await belege_aktion::dateiLadenUndOeffnen(this, laden, vorschauName(art, m_d));
}

QCoro::Task<> NachtragKopf::bearbeiten()
{
    const QPointer<NachtragKopf> selbst(this);
    const std::optional<NachtragDetail> neu = co_await nachtrag_dialoge::zeigeNachtragBearbeiten(this, m_d, m_container);
    // The returned change order only tells that something was saved; the values shown come from
    // the fetch that follows.
    if (!neu || !selbst)
        co_return;
    neuLaden();
    aktion::melde(this, QStringLiteral("Der Nachtrag ist gespeichert."));
}

QCoro::Task<> NachtragKopf::verwerfen()
{
    const QPointer<NachtragKopf> selbst(this);
    const bool ja = co_await belege_aktion::bestaetigen(
        this, QStringLiteral("Den %1 verwerfen? Er zählt dann nicht mehr in die Abrechnung; gelöscht wird nichts.").arg(m_d.name),
        QStringLiteral("Verwerfen"));
    if (!ja || !selbst)
        co_return;
    const auto repository = m_container.read(nachtragRepositoryProvider);
    const qint64 id = m_d.id;
    const std::function<QCoro::Task<QString>()> schritt = [repository, id] { return repository->verwerfen(id); };
    co_await lauf(schritt);
}

QCoro::Task<> NachtragKopf::oeffnen()
{
    const auto repository = m_container.read(nachtragRepositoryProvider);
    const qint64 id = m_d.id;
    const std::function<QCoro::Task<QString>()> schritt = [repository, id] { return repository->oeffnen(id); };
    co_await lauf(schritt);
}

QCoro::Task<> NachtragKopf::loeschen()
{
    const QPointer<NachtragKopf> selbst(this);
    const bool ja = co_await belege_aktion::bestaetigen(
        this, QStringLiteral("Den %1 löschen? Das lässt sich nicht rückgängig machen.").arg(m_d.name),
        QStringLiteral("Löschen"), true);
    if (!ja || !selbst)
        co_return;
    const auto repository = m_container.read(nachtragRepositoryProvider);
    const qint64 id = m_d.id;
    const std::function<QCoro::Task<QString>()> schritt = [repository, id] { return repository->loeschen(id); };
    const std::optional<QString> meldung = co_await lauf(schritt);
    // Only a delete that went through leaves the page; after a failure lauf returns nothing and
    // the header stays. selbst is checked again because lauf waited too.
    if (meldung && selbst)
        m_container.read(navigationProvider.notifier()).zeigeProjekt(m_projektId, Reiter::nachberechnen);
}

QCoro::Task<std::optional<QString>> NachtragKopf::lauf(std::function<QCoro::Task<QString>()> schritt)
{
    const QPointer<NachtragKopf> selbst(this);
    // Set and drawn before schritt is called, so that the next-step button and the menu are off by
    // the time the write begins and cannot start a second one.
    m_beschaeftigt = true;
    aktualisiere();
    QCoro::Task<QString> schreiben = schritt();
    // Done, but its answer unreadable: the change order is read again below as after any ending.
    const std::optional<QString> meldung = co_await aktion::mitFehleranzeige(this, std::move(schreiben), [] {});
    // The caller still gets the message, but no member may be touched any more.
    if (!selbst)
        co_return meldung;
    // Success and failure both come through these lines: the header becomes usable and the data is
    // fetched again either way, only the message needs a success.
    m_beschaeftigt = false;
    aktualisiere();
    neuLaden();
    if (meldung)
        aktion::melde(this, *meldung);
    co_return meldung;
}

} // namespace quorvel
