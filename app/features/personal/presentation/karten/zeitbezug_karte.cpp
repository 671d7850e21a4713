/*
 * Shows the entries of a project's schedule as boxes to tick and stores the ticked keys as the
 * binding of one demand. The demand arrives through zeige() and the schedule through the
 * AsyncView, in either order, and the body draws its content once both are there. A click goes
 * from the row to waehle(), which changes m_auswahl and redraws the body from the card's state.
 * Saving and releasing both run _speichern() in the task scope; it locks the rows while the
 * request runs and then invalidates the providers that depend on the binding.
 */
#include "zeitbezug_karte.h"

#include "core/format.h"
#include "core/providers/beobachten.h"
#include "core/ui/aktion.h"
#include "core/ui/asyncview.h"
#include "core/ui/haken.h"
#include "core/ui/hinweis.h"
#include "core/ui/karte.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/personal/presentation/personal_providers.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "features/zeitplan/presentation/zeitplan_providers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel {

namespace {

constexpr int zeitraumEinzug = 27;

// One entry of the schedule: the box with "▬  Aufbau" or "◆  Abnahme", its period below.
class BezugZeile final : public QWidget
{
public:
    // The row is built without an entry. The click handler reads m_schluessel when it fires, so it
    // reports the key that the latest zeige() has set.
    explicit BezugZeile(std::function<void(const QString &, bool)> waehle) : m_waehle(std::move(waehle))
    {
        auto *spalte = new QVBoxLayout(this);
        spalte->setContentsMargins(0, 3, 0, 3);
        spalte->setSpacing(0);
        m_haken = new Haken(QString(), false, [this](bool an) { m_waehle(m_schluessel, an); });
        spalte->addWidget(m_haken, 0, Qt::AlignLeft);
        m_zeitraum = textLabel(QString(), Schrift::klein());
        m_zeitraum->setContentsMargins(zeitraumEinzug, 0, 0, 0);
        spalte->addWidget(m_zeitraum);
    }

    // Fills a blank row as well as one already in use, since the function that creates rows passes
    // no entry on. The object names carry the key and change with it.
    void zeige(const ZeitplanEintrag &e, bool an, bool aenderbar)
    {
        m_schluessel = e.schluessel();
        setObjectName(QStringLiteral("zeitbezug-") + m_schluessel);
        m_haken->setObjectName(QStringLiteral("zeitbezug-haken-") + m_schluessel);
        m_haken->setText((e.istPhase ? QStringLiteral("▬") : QStringLiteral("◆")) + QStringLiteral("  ") + e.name);
        // The tick comes from the card's selection and not from the box, so a click that waehle()
        // has refused is drawn back at the next call.
        m_haken->setzeAn(an);
        m_haken->setEnabled(aenderbar);
        m_zeitraum->setText(format::zeitraum(e.von, e.bis));
    }

private:
    std::function<void(const QString &, bool)> m_waehle;
    QString m_schluessel;
    Haken *m_haken;
    QLabel *m_zeitraum;
};

} // namespace

// The loaded body: the explanation of an empty schedule, or the hint, the rows and the buttons;
// without the right the names of the bound entries.
class ZeitbezugKarte::Koerper final : public QWidget
{
public:
    // Creates the widgets for each state of the card once. Later calls of zeige() switch their
    // visibility, texts and actions, and only the rows come and go with the schedule.
    explicit Koerper(ZeitbezugKarte *karte) : m_karte(karte)
    {
        auto *spalte = new QVBoxLayout(this);
        spalte->setContentsMargins(0, 0, 0, 0);
        spalte->setSpacing(0);
        m_leer = absatz(QStringLiteral("Das Projekt hat noch keinen Zeitplan. Legt im Projekt unter «Zeitplan» Phasen wie "
                                       "«Aufbau» oder «Abbau» an – dann lässt sich dieser Bedarf daran hängen, und die Tage "
                                       "ergeben sich von selbst."),
                        Schrift::klein(), QStringLiteral("zeitbezug-leer"));
        spalte->addWidget(m_leer);
        m_hinweis = new Hinweis(QStringLiteral("Wer Aufbau und Abbau macht, aber nicht die Show, hakt genau diese beiden an – "
                                               "die Tage dazwischen fallen heraus. Verschiebt sich eine Phase, wandern die "
                                               "Tage mit."));
        m_hinweis->setObjectName(QStringLiteral("zeitbezug-hinweis"));
        spalte->addWidget(m_hinweis);
        m_namen = absatz(QString(), Schrift::text(), QStringLiteral("zeitbezug-namen"));
        spalte->addWidget(m_namen);
        auto *zeilen = new QVBoxLayout;
        zeilen->setSpacing(0);
        spalte->addLayout(zeilen);
        // Rows are matched to entries by their key. The last function reads the selection and the
        // busy flag from the card at the moment it runs, so it needs no copy of either.
        m_zeilen = std::make_unique<GeschluesselteKinder<ZeitplanEintrag, BezugZeile, QString>>(
            zeilen, [](const ZeitplanEintrag &e) { return e.schluessel(); },
            [karte](const ZeitplanEintrag &) {
                return new BezugZeile([karte](const QString &s, bool an) { karte->waehle(s, an); });
            },
            [karte](BezugZeile *zeile, const ZeitplanEintrag &e) {
                zeile->zeige(e, karte->m_auswahl.contains(e.schluessel()), !karte->m_beschaeftigt);
            });

        m_knoepfe = new QWidget;
        auto *knoepfe = new QVBoxLayout(m_knoepfe);
        knoepfe->setContentsMargins(0, 10, 0, 0);
        knoepfe->setSpacing(6);
        auto *reihe = new QHBoxLayout;
        reihe->setSpacing(8);
        m_uebernehmen = new Knopf({.text = QStringLiteral("Übernehmen"), .art = KnopfArt::primaer});
        m_uebernehmen->setObjectName(QStringLiteral("zeitbezug-uebernehmen"));
        reihe->addWidget(m_uebernehmen);
        m_loesen = new Knopf({.text = QStringLiteral("Bindung lösen")});
        m_loesen->setObjectName(QStringLiteral("zeitbezug-loesen"));
        reihe->addWidget(m_loesen);
        reihe->addStretch(1);
        knoepfe->addLayout(reihe);
        m_loesenHinweis = textLabel(QStringLiteral("Beim Lösen bleiben die Arbeitszeiten erhalten."), Schrift::klein());
        knoepfe->addWidget(m_loesenHinweis);
        spalte->addWidget(m_knoepfe);
    }

    // Redraws everything from the card's members and can be called after any change. The body is
    // made when the schedule arrives, so at the first call the demand may still be absent.
    void zeige()
    {
        const ZeitbezugKarte &k = *m_karte;
        if (!k.m_plan || !k.m_bedarf)
            return;
        const bool leer = k.m_plan->alle().isEmpty();
        const bool gebunden = k.m_bedarf->haengtAmZeitplan();
        m_leer->setVisible(leer);
        m_hinweis->setVisible(!leer);
        const bool bearbeiten = !leer && k.m_darfBearbeiten;
        // Without the right to edit the list is emptied rather than hidden, so no boxes exist that
        // could be clicked.
        m_zeilen->setze(bearbeiten ? k.m_plan->nachDatum() : QList<ZeitplanEintrag>{});
        m_knoepfe->setVisible(bearbeiten);
        // Release depends on the binding the demand has, not on the ticks: ticking a first entry
        // does not make the button appear before it is saved.
        m_loesen->setVisible(gebunden);
        m_loesenHinweis->setVisible(gebunden);
        QStringList namen;
        for (const QString &s : k.m_bedarf->bezug)
            namen.append(k.m_plan->benenne(s));
        m_namen->setText(namen.join(QStringLiteral(", ")));
        // The names stand in for the rows when the user may not edit. An unbound demand has no
        // names to show, and an empty schedule has its own explanation.
        m_namen->setVisible(!leer && !k.m_darfBearbeiten && gebunden);
        auto *karte = m_karte;
        // During a request both buttons lose their action, so neither can start a second save that
        // would overlap the first.
        if (k.m_beschaeftigt) {
            m_uebernehmen->setzeAktion({});
            m_loesen->setzeAktion({});
        } else {
            m_uebernehmen->setzeAktion([karte] {
                // The ticks are copied at the click and handed over by value; the coroutine thus
                // keeps its own list while it waits.
                karte->m_scope.starte([karte, bezug = karte->m_auswahl] { return karte->_speichern(bezug); });
            });
            // Releasing is a save with no keys. It leaves m_auswahl as it is; the ticks follow
            // when the changed demand comes back through zeige().
            m_loesen->setzeAktion([karte] { karte->m_scope.starte([karte] { return karte->_speichern({}); }); });
        }
    }

private:
    ZeitbezugKarte *m_karte;
    QLabel *m_leer;
    Hinweis *m_hinweis;
    QLabel *m_namen;
    std::unique_ptr<GeschluesselteKinder<ZeitplanEintrag, BezugZeile, QString>> m_zeilen;
    QWidget *m_knoepfe;
    Knopf *m_uebernehmen;
    Knopf *m_loesen;
    QLabel *m_loesenHinweis;
};

ZeitbezugKarte::ZeitbezugKarte(qint64 projektId, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_projektId(projektId)
{
    setObjectName(QStringLiteral("ZeitbezugKarte"));
    auto *ansicht = new AsyncView<Zeitplan>(
        [this](const Zeitplan &plan, QWidget *bisher) { return zeigePlan(plan, bisher); },
        QStringLiteral("Der Zeitplan konnte nicht geladen werden."),
        [this] { m_container.invalidate(zeitplanProvider(m_projektId)); });
    auto *karte = new Karte({.titel = QStringLiteral("Wann wird der Bedarf gebraucht?"), .kind = ansicht});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(karte);
    // m_darfBearbeiten starts as false, so the card is read-only until this observer reports the
    // right.
    beobachte(this, darfProvider(QStringLiteral("projects.edit")), [this](bool darf) {
        m_darfBearbeiten = darf;
        zeigeZustand();
    }, m_container);
    ansicht->beobachte(zeitplanProvider(projektId), m_container);
}

ZeitbezugKarte::~ZeitbezugKarte() = default;

// Takes a new demand without losing unsaved ticks. With a stored binding of A and B and the same
// two ticked, a new binding of A alone leaves only A ticked. Had the user ticked C as well, A, B
// and C would stay ticked.
void ZeitbezugKarte::zeige(const Bedarf &bedarf)
{
    if (!m_bedarf)
        m_auswahl = bedarf.bezug;
    else if (!_gleich(bedarf.bezug, m_bedarf->bezug) && _gleich(m_auswahl, m_bedarf->bezug))
        m_auswahl = bedarf.bezug;
    // Must follow the comparison above, which needs the previous binding to tell whether the user
    // has changed the ticks.
    m_bedarf = bedarf;
    zeigeZustand();
}

// Draws the schedule into the body it returned before, or into a new one when bisher is null. A
// widget passed in has to be a Koerper, because the cast is not checked.
QWidget *ZeitbezugKarte::zeigePlan(const Zeitplan &plan, QWidget *bisher)
{
    m_koerper = bisher ? static_cast<Koerper *>(bisher) : new Koerper(this);
    // The plan has to be stored before the body draws, since zeige() reads it from the card.
    m_plan = plan;
    m_koerper->zeige();
    return m_koerper;
}

// Does nothing until the schedule has loaded for the first time; the demand and the right may
// arrive earlier and are picked up when the body is made.
void ZeitbezugKarte::zeigeZustand()
{
    if (m_koerper)
        m_koerper->zeige();
}

void ZeitbezugKarte::waehle(const QString &schluessel, bool an)
{
    if (m_beschaeftigt)
        return;
    // Removing first keeps a key from standing in the list twice. Ticking A again in the order A,
    // B gives B, A.
    m_auswahl.removeAll(schluessel);
    if (an)
        m_auswahl.append(schluessel);
    zeigeZustand();
}

// Takes copies because it sorts them, which leaves the callers' order of ticking alone. Repeats
// count: A, A, B does not equal A, B, B.
bool ZeitbezugKarte::_gleich(QStringList a, QStringList b)
{
    if (a.size() != b.size())
        return false;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

QString ZeitbezugKarte::meldung(const QStringList &bezug, int tage)
{
    if (bezug.isEmpty())
        return QStringLiteral("Bindung an den Zeitplan gelöst.");
    return QStringLiteral("Zeitbezug gesetzt – %1 %2.").arg(tage).arg(tage == 1 ? QStringLiteral("Tag") : QStringLiteral("Tage"));
}

QCoro::Task<> ZeitbezugKarte::_speichern(QStringList bezug)
{
    if (!m_bedarf)
        co_return;
    // Copied before the wait, during which zeige() may replace m_bedarf.
    const qint64 bedarfId = m_bedarf->id;
    m_beschaeftigt = true;
    zeigeZustand();
    const auto repository = m_container.read(personalRepositoryProvider);
    auto speichern = repository->saveRefs(bedarfId, bezug);
    ProviderContainer &container = m_container;
    const qint64 projektId = m_projektId;
    // Captures the container and the ids instead of the card, so running it needs nothing from
    // this widget.
    const auto neuLesen = [&container, bedarfId, projektId] {
        container.invalidate(bedarfDetailProvider(bedarfId));
        container.invalidate(personalListProvider(projektId));
        container.invalidate(positionenProvider(projektId));
    };
    const std::optional<BedarfMitTagen> antwort = co_await aktion::mitFehleranzeige(this, std::move(speichern), neuLesen);
    // The lock is lifted before the answer is checked, so the card can be used again after a
    // failure too. The ticks are still in m_auswahl then and can be sent once more.
    m_beschaeftigt = false;
    zeigeZustand();
    if (!antwort)
        co_return;
    m_container.invalidate(bedarfDetailProvider(bedarfId));
    m_container.invalidate(personalListProvider(m_projektId));
    m_container.invalidate(positionenProvider(m_projektId));
    // The number of days comes from the answer, as the card does not work it out from the ticked
    // entries itself.
    aktion::melde(this, meldung(bezug, antwort->tage));
}

} // namespace quorvel
