/*
 * Fills the task card from the observed tasks of a project and keeps its widgets across reloads.
 * Each answer reaches zeige through the AsyncView: the first call builds the form, the empty note
 * and the keyed rows, later calls only update them. The edit permission is observed separately and
 * decides whether the form is visible. After a write, aufgabenNeuLaden invalidates the tasks,
 * which leads back to zeige.
 */
#include "aufgaben_karten.h"

#include "aufgabe_zeile.h"
#include "aufgaben_eingabe.h"
#include "zeitplan_providers.h"

#include "core/providers/beobachten.h"
#include "core/ui/asyncview.h"
#include "core/ui/kinder.h"
#include "core/ui/schrift.h"
#include "features/auth/presentation/auth_providers.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

AufgabenKarte::AufgabenKarte(qint64 projektId, QWidget *parent, ProviderContainer &container)
    : Karte({.titel = QStringLiteral("Aufgaben"), .untertitel = QString()}, parent),
      m_container(container),
      m_projektId(projektId)
{
    setObjectName(QStringLiteral("karte-aufgaben"));
    m_ansicht = new AsyncView<AufgabenStand>(
        [this](const AufgabenStand &stand, QWidget *bisher) { return zeige(stand, bisher); },
        QStringLiteral("Die Aufgaben konnten nicht geladen werden."),
        [this] { m_container.invalidate(aufgabenProvider(m_projektId)); });
    inhalt()->addWidget(m_ansicht);
    // The permission may arrive before the form exists. It is therefore kept in m_darf, which
    // zeige applies when it builds the frame; later changes act on the frame directly.
    beobachte(this, darfProvider(QStringLiteral("projects.edit")), [this](bool darf) {
        m_darf = darf;
        if (m_eingabeRahmen)
            m_eingabeRahmen->setVisible(darf);
    }, m_container);
    m_ansicht->beobachte(aufgabenProvider(projektId), m_container);
}

// Defined here because the header only declares GeschluesselteKinder, and the unique_ptr needs the
// complete type to delete it.
AufgabenKarte::~AufgabenKarte() = default;

// Gives null until the first answer has built the rows.
AufgabeZeile *AufgabenKarte::zeile(const QString &schluessel) const
{
    return m_zeilen ? m_zeilen->kind(schluessel) : nullptr;
}

// A null bisher means that the body must be built; otherwise the members set by the earlier call
// still point into it.
QWidget *AufgabenKarte::zeige(const AufgabenStand &stand, QWidget *bisher)
{
    const int offen = stand.offen();
    setzeUntertitel(offen > 0 ? QString::number(offen) : QString());
    QWidget *koerper = bisher;
    if (!koerper) {
        koerper = new QWidget;
        auto *spalte = new QVBoxLayout(koerper);
        spalte->setContentsMargins(0, 0, 0, 0);
        spalte->setSpacing(0);
        m_eingabe = new AufgabenEingabe(m_projektId, m_container);
        // The form and the 12 px under it, for editors only.
        m_eingabeRahmen = new QWidget;
        auto *eingabeLayout = new QVBoxLayout(m_eingabeRahmen);
        eingabeLayout->setContentsMargins(0, 0, 0, 12);
        eingabeLayout->addWidget(m_eingabe);
        m_eingabeRahmen->setVisible(m_darf);
        spalte->addWidget(m_eingabeRahmen);
        m_leer = textLabel(QStringLiteral("Keine Aufgaben. Das ist erlaubt."), Schrift::klein());
        m_leer->setObjectName(QStringLiteral("aufgaben-leer"));
        spalte->addWidget(m_leer);
        spalte->addStretch(1);
        // An existing row is updated through AufgabeZeile::zeige instead of being replaced, which
        // preserves its busy state.
        m_zeilen = std::make_unique<GeschluesselteKinder<Eintrag, AufgabeZeile, QString>>(
            spalte, [](const Eintrag &e) { return e.first; },
            [this](const Eintrag &e) { return new AufgabeZeile(m_projektId, e.second, false, nullptr, m_container); },
            [](AufgabeZeile *z, const Eintrag &e) { z->zeige(e.second); }, 2);
    }
    m_eingabe->setzePunkte(stand.punkte);
    m_leer->setVisible(stand.aufgaben.isEmpty());
    // Tasks without id are told apart by their place among themselves.
    QList<Eintrag> eintraege;
    // Ids 4, 0, 0 give the keys "4", "#0", "#1". The counter moves only for tasks without id, and
    // the "#" keeps their keys apart from real ids.
    int ohneId = 0;
    for (const Aufgabe &a : stand.aufgaben)
        eintraege.append({a.id ? QString::number(a.id) : QStringLiteral("#%1").arg(ohneId++), a});
    m_zeilen->setze(eintraege);
    return koerper;
}

namespace aufgaben_karten {

// Besides the task list, aufgabenFolgen is told, so that other views depending on the tasks can
// follow.
void aufgabenNeuLaden(ProviderContainer &container, qint64 projektId)
{
    container.invalidate(aufgabenProvider(projektId));
    aufgabenFolgen().melde(container, projektId);
}

} // namespace aufgaben_karten

} // namespace quorvel
