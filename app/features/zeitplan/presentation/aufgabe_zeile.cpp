/*
 * Shows one task as a row and lets users with the right "projects.edit" tick or remove it. The
 * content is never patched but rebuilt by baue, which picks the compact, wide or narrow layout; a
 * changed right, a changed task or a crossed width threshold leads there. m_haken and m_weg point
 * into the current content, so each build sets them anew before setzeBeschaeftigt gives them their
 * actions. A press starts a coroutine that calls the repository, has the tasks loaded again and
 * reports the result.
 */
#include "aufgabe_zeile.h"

#include "aufgaben_karten.h"
#include "zeitplan_providers.h"

#include "core/format.h"
#include "core/providers/beobachten.h"
#include "core/ui/aktion.h"
#include "core/ui/farben.h"
#include "core/ui/knopf.h"
#include "core/ui/linienzeile.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "features/auth/presentation/auth_providers.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QStringList>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// The columns of the wide row.
constexpr int zeileHakenBreite = 44;
// The outer columns have fixed widths so that cells of separate rows line up; the title column
// takes what is left.
constexpr int zeileBezugBreite = 170;
constexpr int zeileFaelligBreite = 130;
constexpr int zeileOwnerBreite = 120;
constexpr int zeileWegBreite = 80;

TextStil aufgabeFehlerFalls(TextStil stil, bool fehler)
{
    if (fehler)
        stil.farbe = farbe::c(farbe::fehler);
    return stil;
}

QLabel *aufgabeKlein(const QString &text, bool fehler = false)
{
    QLabel *label = textLabel(text, aufgabeFehlerFalls(Schrift::klein(), fehler));
    label->setWordWrap(true);
    return label;
}

// Stacks the parts at the top of a column, as the stretch at the end takes the spare height. A
// `breite` of 0 sets no fixed width, which the title columns use to grow with the row. The layout
// makes the parts children of the column, so they are destroyed with it.
QWidget *aufgabeSpalte(const QList<QWidget *> &teile, int breite)
{
    auto *w = new QWidget;
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (QWidget *t : teile)
        layout->addWidget(t);
    layout->addStretch(1);
    if (breite > 0)
        w->setFixedWidth(breite);
    return w;
}

QString aufgabeFaellig(const Aufgabe &a, const QString &ohne)
{
    return a.faellig ? format::datum(a.faellig) : ohne;
}

} // namespace

AufgabeZeile::AufgabeZeile(qint64 projektId, const Aufgabe &aufgabe, bool kompakt, QWidget *parent,
                           ProviderContainer &container)
    : QWidget(parent), m_container(container), m_projektId(projektId), m_aufgabe(aufgabe), m_kompakt(kompakt)
{
    // Set once for the row itself; the names of the inner widgets are given at each build from the
    // task then shown.
    setObjectName(QStringLiteral("aufgabe-%1").arg(aufgabe.id));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A starting assumption, as the width is not known yet; resizeEvent corrects it, and must find
    // a value here to compare with.
    m_breit = true;
    beobachte(this, darfProvider(QStringLiteral("projects.edit")), [this](bool darf) {
        m_darf = darf;
        baue();
    }, m_container);
    // When the handler above has already run, it has built the content. Otherwise the row is built
    // here without waiting for the right.
    if (!m_inhalt)
        baue();
}

void AufgabeZeile::zeige(const Aufgabe &aufgabe)
{
    // An unchanged task keeps its widgets, so reloading the list does not rebuild rows where
    // nothing happened.
    if (aufgabe == m_aufgabe)
        return;
    m_aufgabe = aufgabe;
    baue();
}

void AufgabeZeile::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    const bool breit = e->size().width() >= breitAb;
    // Rebuilds only when the threshold is crossed, not at each step of a resize. A compact row has
    // one layout for every width.
    if (!m_kompakt && breit != m_breit) {
        m_breit = breit;
        baue();
    }
}

void AufgabeZeile::baue()
{
    QWidget *neu = m_kompakt ? baueKompakt() : (m_breit ? baueBreit() : baueSchmal());
    if (m_inhalt) {
        layout()->removeWidget(m_inhalt);
        m_inhalt->hide();
        // Deletion waits for the event loop, because a rebuild may be set off while a button of
        // the old content is still handling its click. Until then the old content is hidden so
        // that it does not show beside the new.
        m_inhalt->deleteLater();
    }
    m_inhalt = neu;
    layout()->addWidget(m_inhalt);
    // Fresh buttons have no action yet. Passing on the stored state also keeps them inactive when
    // the rebuild happens during a running call.
    setzeBeschaeftigt(m_beschaeftigt);
}

QWidget *AufgabeZeile::hakenKnopf()
{
    const QString zeichen = m_aufgabe.done ? QStringLiteral("✓") : QStringLiteral("○");
    // Cleared first, since the old button goes away with the old content and the paths without the
    // right create no new one.
    m_haken = nullptr;
    if (!m_darf) {
        // A compact row drops the sign altogether, and baueKompakt then leaves out the gap as
        // well. The other layouts still show whether the task is done.
        if (m_kompakt)
            return nullptr;
        QLabel *symbol = textLabel(zeichen, Schrift::text());
        symbol->setObjectName(QStringLiteral("aufgabe-symbol-%1").arg(m_aufgabe.id));
        return symbol;
    }
    const QString wozu = m_aufgabe.done ? QStringLiteral("Wieder öffnen") : QStringLiteral("Abhaken");
    m_haken = new Knopf({.text = zeichen, .klein = true, .tooltip = wozu});
    m_haken->setObjectName(QStringLiteral("aufgabe-haken-%1").arg(m_aufgabe.id));
    m_haken->setAccessibleName(wozu);
    m_haken->setMinimumSize(34, 30);
    m_haken->setContentsMargins(0, 0, 0, 0);
    return m_haken;
}

QWidget *AufgabeZeile::baueKompakt()
{
    // This layout has no removal button; the null makes setzeBeschaeftigt skip it.
    m_weg = nullptr;
    auto *w = new QWidget;
    auto *reihe = new QHBoxLayout(w);
    reihe->setContentsMargins(0, 0, 0, 7);
    reihe->setSpacing(0);
    if (QWidget *haken = hakenKnopf()) {
        reihe->addWidget(haken, 0, Qt::AlignTop);
        reihe->addSpacing(8);
    }
    TextStil titelStil = Schrift::text();
    titelStil.schrift = thema::schrift(13);
    QLabel *titel = absatz(m_aufgabe.title, titelStil);
    reihe->addWidget(aufgabeSpalte({titel, aufgabeKlein(unterzeile(m_aufgabe), m_aufgabe.spaet)}, 0), 1);
    return w;
}

// The part shared by the wide and the narrow row: tick column, then title with note. `unterTitel`
// is placed below them when given; the wide row passes null because it shows those details in
// columns. The returned layout lets the caller add its own parts on the right.
QHBoxLayout *AufgabeZeile::baueVoll(QWidget *zeile, QLabel *unterTitel)
{
    auto *reihe = new QHBoxLayout(zeile);
    reihe->setContentsMargins(0, LinienZeile::abstand, 0, LinienZeile::abstand);
    reihe->setSpacing(0);
    // hakenKnopf returns null only for a compact row, which is not built through here, so the
    // column gets a widget.
    reihe->addWidget(aufgabeSpalte({hakenKnopf()}, zeileHakenBreite));
    TextStil titelStil = Schrift::text();
    titelStil.schrift = thema::schrift(14, 600);
    titelStil.schrift.setStrikeOut(m_aufgabe.done);
    QList<QWidget *> titel{absatz(m_aufgabe.title, titelStil, QStringLiteral("aufgabe-titel"))};
    if (m_aufgabe.note && !m_aufgabe.note->isEmpty())
        titel.append(aufgabeKlein(*m_aufgabe.note));
    if (unterTitel)
        titel.append(unterTitel);
    reihe->addWidget(aufgabeSpalte(titel, 0), 1);
    return reihe;
}

QWidget *AufgabeZeile::baueBreit()
{
    auto *w = new LinienZeile;
    QHBoxLayout *reihe = baueVoll(w, nullptr);

    QList<QWidget *> bezug{aufgabeKlein(m_aufgabe.bezug)};
    if (const std::optional<QString> versatz = m_aufgabe.versatzText())
        bezug.append(aufgabeKlein(*versatz));
    reihe->addWidget(aufgabeSpalte(bezug, zeileBezugBreite));

    TextStil faelligStil = aufgabeFehlerFalls(Schrift::text(), m_aufgabe.spaet);
    QList<QWidget *> faellig{textLabel(aufgabeFaellig(m_aufgabe, QStringLiteral("–")), faelligStil)};
    if (m_aufgabe.spaet)
        faellig.append(aufgabeKlein(QStringLiteral("überfällig"), true));
    reihe->addWidget(aufgabeSpalte(faellig, zeileFaelligBreite));

    reihe->addWidget(aufgabeSpalte({aufgabeKlein(m_aufgabe.owner.value_or(QString()))}, zeileOwnerBreite));

    // The column exists even without the button, so the columns to its left stay in place when the
    // right is missing.
    auto *wegSpalte = new QWidget;
    wegSpalte->setFixedWidth(zeileWegBreite);
    auto *wegLayout = new QHBoxLayout(wegSpalte);
    wegLayout->setContentsMargins(0, 0, 0, 0);
    wegLayout->addStretch(1);
    m_weg = nullptr;
    if (m_darf) {
        m_weg = new Knopf({.text = QStringLiteral("Weg"), .art = KnopfArt::gefahr, .klein = true});
        m_weg->setObjectName(QStringLiteral("aufgabe-weg-%1").arg(m_aufgabe.id));
        wegLayout->addWidget(m_weg, 0, Qt::AlignTop);
    }
    reihe->addWidget(wegSpalte);
    return w;
}

QWidget *AufgabeZeile::baueSchmal()
{
    auto *w = new LinienZeile;
    QLabel *zeile = aufgabeKlein(schmaleZeile(m_aufgabe), m_aufgabe.spaet);
    zeile->setObjectName(QStringLiteral("aufgabe-zeile"));
    QHBoxLayout *reihe = baueVoll(w, zeile);
    // Stays null without the right, so no pointer to the previous content's button remains.
    m_weg = nullptr;
    if (m_darf) {
        reihe->addSpacing(8);
        m_weg = new Knopf({.text = QStringLiteral("Weg"), .art = KnopfArt::gefahr, .klein = true});
        m_weg->setObjectName(QStringLiteral("aufgabe-weg-%1").arg(m_aufgabe.id));
        reihe->addWidget(m_weg, 0, Qt::AlignTop);
    }
    return w;
}

// Busy buttons get an empty action, idle ones the action that starts their coroutine. The state is
// stored because baue calls this again for new buttons.
void AufgabeZeile::setzeBeschaeftigt(bool beschaeftigt)
{
    m_beschaeftigt = beschaeftigt;
    if (m_haken)
        m_haken->setzeAktion(beschaeftigt ? std::function<void()>()
                                          : [this] { m_scope.starte([this] { return _haken(); }); });
    if (m_weg)
        m_weg->setzeAktion(beschaeftigt ? std::function<void()>()
                                        : [this] { m_scope.starte([this] { return _loeschen(); }); });
    if (!m_kompakt && m_inhalt) {
        // A done task stands back.
        if (m_aufgabe.done) {
            // The widget takes ownership of the effect and deletes the one it had, so repeated
            // calls do not pile up.
            auto *blass = new QGraphicsOpacityEffect(m_inhalt);
            blass->setOpacity(0.6);
            m_inhalt->setGraphicsEffect(blass);
        } else {
            m_inhalt->setGraphicsEffect(nullptr);
        }
    }
}

QCoro::Task<> AufgabeZeile::_haken()
{
    // Ticking toggles on the server, so a second press during the call would undo the first; the
    // buttons lose their actions until the answer is there.
    setzeBeschaeftigt(true);
    const auto repository = m_container.read(zeitplanRepositoryProvider);
    QCoro::Task<std::pair<bool, AufgabenStand>> haken = repository->aufgabeHaken(m_projektId, m_aufgabe.id);
    ProviderContainer &container = m_container;
    const qint64 projektId = m_projektId;
    // Captures the container and the project id instead of the row, so reloading does not go
    // through the row's members.
    const auto neuLesen = [&container, projektId] { aufgaben_karten::aufgabenNeuLaden(container, projektId); };
    const auto ausgang = co_await aktion::mitFehleranzeige(this, std::move(haken), neuLesen);
    // Comes before the check of the outcome, as a failed call would otherwise leave the buttons
    // without actions.
    setzeBeschaeftigt(false);
    if (!ausgang)
        co_return;
    // The tasks in the answer are not used: the list is loaded again, and only the returned flag
    // decides the message, because the server knows which way the toggle went.
    aufgaben_karten::aufgabenNeuLaden(m_container, m_projektId);
    aktion::melde(this, ausgang->first ? QStringLiteral("Abgehakt.") : QStringLiteral("Wieder offen."));
}

QCoro::Task<> AufgabeZeile::_loeschen()
{
    const QString text = QStringLiteral("«") + m_aufgabe.title + QStringLiteral("» entfernen?");
    const bool weg = co_await aktion::frageNach(this, QStringLiteral("Weg"), text, QStringLiteral("Aufgabe entfernen"), true);
    // The request is created only after this point, so declining sends nothing.
    if (!weg)
        co_return;
    const auto repository = m_container.read(zeitplanRepositoryProvider);
    QCoro::Task<AufgabenStand> loeschen = repository->aufgabeLoeschen(m_projektId, m_aufgabe.id);
    ProviderContainer &container = m_container;
    const qint64 projektId = m_projektId;
    const auto neuLesen = [&container, projektId] { aufgaben_karten::aufgabenNeuLaden(container, projektId); };
    const auto ausgang = co_await aktion::mitFehleranzeige(this, std::move(loeschen), neuLesen);
    // Without an outcome the call failed; the row then neither reloads here nor reports a removal.
    if (!ausgang)
        co_return;
    aufgaben_karten::aufgabenNeuLaden(m_container, m_projektId);
    aktion::melde(this, QStringLiteral("Aufgabe entfernt."));
}

// The second line of a compact row, due date first: a late task on "Aufbau" gives its date,
// "überfällig" and "Aufbau", joined by dots. The due part is present even without a date, so the
// line is never empty.
QString AufgabeZeile::unterzeile(const Aufgabe &aufgabe)
{
    QStringList teile{aufgabeFaellig(aufgabe, QStringLiteral("ohne Termin"))};
    if (aufgabe.spaet)
        teile.append(QStringLiteral("überfällig"));
    if (!aufgabe.bezug.isEmpty())
        teile.append(aufgabe.bezug);
    return teile.join(QStringLiteral(" · "));
}

// Folds the wide row's columns into one line, in their order. A task on "Aufbau" with offset -3,
// no due date and the owner "Lager" reads "Aufbau · -3 Tage · ohne Termin · Lager".
QString AufgabeZeile::schmaleZeile(const Aufgabe &aufgabe)
{
    QStringList teile;
    // A reference that is just a dash is left out like an empty one; in a joined line it would
    // stand between the dots as a part of its own.
    if (!aufgabe.bezug.isEmpty() && aufgabe.bezug != u"–")
        teile.append(aufgabe.bezug);
    if (const std::optional<QString> versatz = aufgabe.versatzText())
        teile.append(*versatz);
    teile.append(aufgabeFaellig(aufgabe, QStringLiteral("ohne Termin")));
    if (aufgabe.spaet)
        teile.append(QStringLiteral("überfällig"));
    if (aufgabe.owner && !aufgabe.owner->isEmpty())
        teile.append(*aufgabe.owner);
    return teile.join(QStringLiteral(" · "));
}

} // namespace quorvel
