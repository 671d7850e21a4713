/*
 * Builds the page of a project's demands. An AsyncView watches the list provider, and for every
 * list that arrives it gets the page: made by baue() the first time, reused after that, and filled
 * by zeige(). zeige() switches between the empty note and the table and gives the table its rows,
 * whose clicks end in oeffne() and the navigation controller. The create row under the table has a
 * source of its own, the project's schedule. baue() sets the widget pointers that zeige() uses, so
 * it has to run first.
 */
#include "personal_inhalt.h"

#include "bedarf_anlegen.h"
#include "core/format.h"
#include "core/ui/asyncview.h"
#include "core/ui/karte.h"
#include "core/ui/listenkoerper.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/rollseite.h"
#include "core/ui/schrift.h"
#include "core/ui/tabelle.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/zeilenstapel.h"
#include "features/auth/presentation/nurmitrecht.h"
#include "features/personal/presentation/personal_providers.h"
#include "features/zeitplan/presentation/zeitplan_providers.h"
#include "core/providers/beobachten.h"
#include "navigation/navigationcontroller.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int personalLeerAbstand = 28;
constexpr int anlegenAbstand = 20;

// Used for the table's head and again for its rows. The cells in zeige() stand in the same order,
// so a column added here needs its cell there at the same place.
QList<Spalte> personalSpalten()
{
    return {{.titel = QStringLiteral("Aufgabe"), .flex = 3},
            {.titel = QStringLiteral("Gewerk"), .flex = 2},
            {.titel = QStringLiteral("Zeitraum"), .breite = 150},
            {.titel = QStringLiteral("Wer"), .flex = 2},
            {.titel = QStringLiteral("Status"), .breite = 100}};
}

} // namespace

PersonalInhalt::PersonalInhalt(const Projekt &projekt, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_projektId(projekt.id)
{
    setObjectName(QStringLiteral("personal-inhalt"));
    auto *ansicht = new AsyncView<QList<Bedarf>>(
        [this](const QList<Bedarf> &liste, QWidget *bisher) -> QWidget * {
            // `bisher` is the page handed back earlier, null at first. Reusing it keeps the
            // widgets, and with them whatever is being entered in the create row, across a tick.
            QWidget *seite = bisher ? bisher : baue();
            zeige(liste);
            return seite;
        },
        QStringLiteral("Das Personal konnte nicht geladen werden."),
        [this] { m_container.invalidate(personalListProvider(m_projektId)); }, true);
    ansicht->beobachte(personalListProvider(m_projektId), m_container);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ansicht);
}

QWidget *PersonalInhalt::baue()
{
    auto *innen = new QWidget;
    auto *spalte = new QVBoxLayout(innen);
    spalte->setContentsMargins(20, 16, 20, 24);
    spalte->setSpacing(0);

    auto *leer = textLabel(QStringLiteral("Noch kein Personal geplant."), Schrift::klein());
    leer->setAlignment(Qt::AlignCenter);
    leer->setContentsMargins(0, personalLeerAbstand, 0, personalLeerAbstand);
    leer->setObjectName(QStringLiteral("personal-leer"));
    m_leer = leer;
    spalte->addWidget(m_leer);

    m_tabelle = new KartenTabelle(personalSpalten());
    m_tabelle->setObjectName(QStringLiteral("personal-tabelle"));
    m_tabellenKarte = new Karte({.ohneInnenabstand = true, .kind = m_tabelle});
    spalte->addWidget(m_tabellenKarte);

    m_anlegen = new BedarfAnlegen(m_projektId, nullptr, m_container);
    auto *mitRecht = new NurMitRecht(QStringLiteral("projects.edit"), m_anlegen);
    mitRecht->setContentsMargins(0, anlegenAbstand, 0, 0);
    spalte->addWidget(mitRecht);
    spalte->addStretch(1);
    // The chips "Wann (optional)" follow the project's schedule.
    beobachte(m_anlegen, zeitplanProvider(m_projektId), [this](const AsyncValue<Zeitplan> &plan) {
        // Without a value there is nothing to offer yet, so the chips stay as they are instead of
        // being emptied.
        if (!plan.hasValue())
            return;
        // Each choice pairs the entry's key with its label: "▬" for a phase or "◆" otherwise, then
        // the name and the period.
        QList<BedarfAnlegen::ZeitplanWahl> wahl;
        for (const ZeitplanEintrag &e : plan.value().nachDatum())
            wahl.append({e.schluessel(), (e.istPhase ? QStringLiteral("▬") : QStringLiteral("◆")) + QStringLiteral("  ")
                                             + e.name + QStringLiteral(" · ") + format::zeitraum(e.von, e.bis)});
        m_anlegen->setzeZeitplan(wahl);
    }, m_container);
    return new RollSeite(innen);
}

void PersonalInhalt::zeige(const QList<Bedarf> &liste)
{
    // Exactly one of the two shows, whatever the list holds.
    m_leer->setVisible(liste.isEmpty());
    m_tabellenKarte->setVisible(!liste.isEmpty());
    // Rows kept by the demand's id and refilled only when their demand changed, so a tick without
    // changes touches none.
    m_tabelle->zeilen()->setzeQuelle(zeilenQuelle<Bedarf>(
        liste, QStringLiteral("bedarf-"), personalSpalten(), [](const Bedarf &b) { return b.id; },
        [this](const Bedarf &b) {
            // The id is copied because the click comes long after `b` has gone out of reach. The
            // title cell and the row as a whole both lead to oeffne() with it.
            const qint64 id = b.id;
            auto *aufgabe = new Zelle({.text = bedarfTitel(b), .fett = true, .onTap = [this, id] { oeffne(id); }});
            // A demand without a trade shows the dash, so the row still has five cells for the
            // five columns.
            return ZeilenInhalt{{aufgabe, new Zelle({.text = b.tradeName.value_or(format::strich.toString())}),
                                 new Zelle({.text = format::zeitraum(b.dateFrom, b.dateTo), .klein = true}),
                                 new Zelle({.text = b.besetztMit()}), new Zelle({.text = bedarfStatusText(b.status)})},
                                [this, id] { oeffne(id); }, false, bedarfTitel(b)};
        }));
}

void PersonalInhalt::oeffne(qint64 bedarfId)
{
    m_container.read(navigationProvider.notifier()).zeigeBedarf(bedarfId, m_projektId);
}

} // namespace quorvel
