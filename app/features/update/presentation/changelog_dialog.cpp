/*
 * Builds two dialogs: one shows the changelog delivered by changelogProvider, the other a fixed
 * text for a demonstration. The changelog dialog creates its loading area and its fallback notice
 * first and subscribes to the provider last; each delivered state then goes through zeige(), which
 * picks what is visible and has zeigeEintraege() build the entries. The two functions at the end
 * create a dialog over the caller's window and hand it to zeigeUndEntsorge(), so a caller only
 * awaits them.
 */
#include "changelog_dialog.h"

#include "core/datei_oeffnen.h"
#include "core/providers/beobachten.h"
#include "core/ui/klappzeile.h"
#include "core/ui/knopf.h"
#include "core/ui/ladekreis.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "features/update/data/changelogrepository.h"
#include "update_providers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int changelogBreite = 540;
constexpr int changelogHoehe = 480;
constexpr int vorfuehrungBreite = 440;

// The date line and the points of a version, each point behind a middle dot and wrapped under
// itself.
QWidget *eintragKoerper(const ChangelogEintrag &eintrag)
{
    // Created without a parent: the caller places it, in the column for the newest version or
    // inside a Klappzeile for an older one.
    auto *koerper = new QWidget;
    auto *spalte = new QVBoxLayout(koerper);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(4);
    const QString datum = eintrag.datumLesbar();
    // A version without a readable date gets neither the line nor the gap below it, so its points
    // start at the top.
    if (!datum.isEmpty()) {
        auto *zeile = textLabel(datum, Schrift::klein());
        zeile->setObjectName(QStringLiteral("changelog-datum"));
        spalte->addWidget(zeile);
        spalte->addSpacing(4);
    }
    for (const QString &punkt : eintrag.punkte) {
        auto *reihe = new QHBoxLayout;
        reihe->setSpacing(8);
        reihe->addWidget(textLabel(QStringLiteral("·"), Schrift::text()), 0, Qt::AlignTop);
        // The stretch of 1 gives the text all the width the dot leaves, and as the dot has a
        // column of its own, wrapped lines start under the text and not under the dot.
        reihe->addWidget(absatz(punkt, Schrift::text(), QStringLiteral("changelog-punkt")), 1);
        spalte->addLayout(reihe);
    }
    return koerper;
}

} // namespace

ChangelogDialog::ChangelogDialog(QWidget *parent, ProviderContainer &container)
    : Dialogfenster(QStringLiteral("Was ist neu"), parent), m_container(container)
{
    setObjectName(QStringLiteral("changelog-dialog"));
    const auto repository = m_container.read(changelogRepositoryProvider);

    m_spalte = rollInhalt(changelogBreite, changelogHoehe);
    m_laden = ladeFlaeche(26);
    m_spalte->addWidget(m_laden);
    m_hinweis = absatz(QStringLiteral("Der Rückblick konnte nicht geladen werden. Er steht auch unter ")
                           + repository->neuigkeitenOhneSchema() + QLatin1Char('.'),
                       Schrift::text(), QStringLiteral("changelog-hinweis"));
    m_hinweis->hide();
    m_spalte->addWidget(m_hinweis);

    // Copied into the press handler, so that opening the page needs neither the repository nor the
    // loaded list; the button works while loading and after a failure too.
    const QString neuigkeiten = repository->neuigkeiten();
    auto *browser = new TextKnopf(
        QStringLiteral("Im Browser öffnen"),
        [this, neuigkeiten] {
            m_scope.starte([neuigkeiten]() -> QCoro::Task<> { co_await datei_oeffnen::adresseOeffnen(neuigkeiten); });
        },
        this);
    browser->setObjectName(QStringLiteral("changelog-browser"));
    knoepfe()->addWidget(browser);
    auto *schliessen = new Knopf(
        {.text = QStringLiteral("Schliessen"), .onPressed = [this] { accept(); }, .art = KnopfArt::primaer}, this);
    schliessen->setObjectName(QStringLiteral("changelog-schliessen"));
    knoepfe()->addWidget(schliessen);

    // Comes last because zeige() uses m_laden, m_hinweis and m_spalte, and the value present at
    // the start is delivered as well.
    beobachte(this, changelogProvider, [this](const AsyncValue<ChangelogListe> &liste) { zeige(liste); }, m_container);
}

// Loading has neither value nor error and shows only the loading area. An error without a value,
// or a value with an empty list, shows the notice; a filled list hides both and shows the entries.
void ChangelogDialog::zeige(const AsyncValue<ChangelogListe> &liste)
{
    const bool daten = liste.hasValue() && !liste.value().leer();
    m_laden->setVisible(!liste.hasValue() && !liste.hasError());
    m_hinweis->setVisible(!daten && (liste.hasValue() || liste.hasError()));
    // The entries are built on the first filled list only; a second delivery would otherwise
    // append another copy to the column.
    if (daten && !m_eintraege)
        zeigeEintraege(liste.value());
}

void ChangelogDialog::zeigeEintraege(const ChangelogListe &liste)
{
    // Read once per run: the list never changes while the dialog is open.
    m_eintraege = new QWidget;
    auto *spalte = new QVBoxLayout(m_eintraege);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    // Dereferenced without a check, so the list must not be empty; zeige() calls this only after
    // testing leer().
    const ChangelogEintrag &neueste = *liste.neueste();
    spalte->addWidget(absatz(neueste.kopf(), Schrift::titel(), QStringLiteral("changelog-neueste")));
    spalte->addSpacing(8);
    spalte->addWidget(eintragKoerper(neueste));

    const QList<ChangelogEintrag> aeltere = liste.aeltere();
    // With a single version there is no "Vorher" heading, as nothing would stand below it.
    if (!aeltere.isEmpty()) {
        spalte->addSpacing(10);
        auto *vorher = textLabel(QStringLiteral("Vorher"), Schrift::klein());
        vorher->setObjectName(QStringLiteral("changelog-vorher"));
        spalte->addWidget(vorher);
        for (const ChangelogEintrag &eintrag : aeltere) {
            auto *zeile = new Klappzeile(eintrag.kopf(), eintragKoerper(eintrag));
            // The version makes the name distinct per row: version 1.4.0 gives "changelog-1.4.0".
            zeile->setObjectName(QStringLiteral("changelog-") + eintrag.version);
            spalte->addWidget(zeile);
        }
    }
    m_spalte->addWidget(m_eintraege);
}

// Needs no provider and no task scope: the text is fixed and the one button just accepts the
// dialog.
VorfuehrungDialog::VorfuehrungDialog(QWidget *parent)
    : Dialogfenster(QStringLiteral("Quorvel aktualisiert sich selbst"), parent)
{
    setObjectName(QStringLiteral("update-vorfuehrung"));
    QVBoxLayout *spalte = rollInhalt(vorfuehrungBreite, changelogHoehe);
    spalte->setSpacing(10);
    for (const QString &text :
         {QStringLiteral("In der installierten Fassung lädt Quorvel eine neue Version hier selbst herunter, prüft ihre "
                         "Signatur, ersetzt das Programm und startet neu. Ihr müsst nichts weiter tun."),
          QStringLiteral("Das hier ist die Vorführung – es wird nichts geladen und nichts verändert.")})
        spalte->addWidget(absatz(text, Schrift::text()));
    auto *verstanden = new Knopf(
        {.text = QStringLiteral("Verstanden"), .onPressed = [this] { accept(); }, .art = KnopfArt::primaer}, this);
    verstanden->setObjectName(QStringLiteral("update-verstanden"));
    knoepfe()->addWidget(verstanden);
}

namespace changelog_dialog {

// The parent is the top-level window of `kontext`, not the widget itself, so the dialog belongs to
// the whole window. A null `kontext` gives a dialog without a parent.
QCoro::Task<> zeigeChangelog(QWidget *kontext)
{
    auto *dialog = new ChangelogDialog(kontext ? kontext->window() : nullptr);
    co_await Dialogfenster::zeigeUndEntsorge(dialog);
}

QCoro::Task<> zeigeVorfuehrung(QWidget *kontext)
{
    auto *dialog = new VorfuehrungDialog(kontext ? kontext->window() : nullptr);
    co_await Dialogfenster::zeigeUndEntsorge(dialog);
}

} // namespace changelog_dialog

} // namespace quorvel
