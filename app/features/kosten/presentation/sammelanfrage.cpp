/*
 * Sends one batch of supplier requests for lines picked from a project. zeigeSammelanfrage runs
 * the steps in order: the dialog returns ids, a question confirms them, the repository writes
 * under a busy dialog, and the answer goes to antwortVerarbeiten. The dialog fixes its lines when
 * it is built and follows the cost page for the suppliers, which decide between the list and a
 * hint and whether the button can act. The ticks live in m_angehakt, apart from the boxes. A
 * constant at the end hooks the function into the positions table when the program starts.
 */
#include "sammelanfrage.h"

#include "anfragen_karte.h"
#include "kosten_providers.h"

#include "core/api/einmalig.h"
#include "core/ui/aktion.h"
#include "core/ui/haken.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/sperrdialog.h"
#include "features/projekte/presentation/positionen_nahtstellen.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quorvel::kosten {

namespace {

constexpr int sammelBreite = 560;
constexpr int sammelMaxHoehe = 440;

const QString sammelEinleitung = QStringLiteral(
    "«Anfrage schicken» verschickt für jede angehakte Zeile eine Mail an den Lieferanten, der am Artikel hinterlegt "
    "ist – ohne vorher zu speichern.");
const QString sammelKeinLieferant = QStringLiteral(
    "Es ist noch keine Firma als Lieferant gekennzeichnet. Bei den Kunden das Häkchen «Auch Lieferant» setzen, dann "
    "steht sie hier zur Auswahl.");

} // namespace

SammelanfrageDialog::SammelanfrageDialog(qint64 projektId, const QList<Position> &positionen, QWidget *parent,
                                         ProviderContainer &container)
    : Dialogfenster(QStringLiteral("Anfrage schicken"), parent)
{
    setObjectName(QStringLiteral("sammelanfrage"));
    for (const Position &p : positionen) {
        if (waehlbar(p))
            m_zeilen.append(p);
    }
    QVBoxLayout *spalte = rollInhalt(sammelBreite, sammelMaxHoehe);
    m_ansicht = new AsyncView<KostenSeite>([this](const KostenSeite &seite, QWidget *bisher) { return inhaltFuer(seite, bisher); },
                                           QStringLiteral("Die Lieferanten konnten nicht geladen werden."));
    m_ansicht->setObjectName(QStringLiteral("sammelanfrage-ansicht"));
    spalte->addWidget(m_ansicht);

    auto *abbrechen = new TextKnopf(QStringLiteral("Abbrechen"), [this] { reject(); }, this);
    abbrechen->setObjectName(QStringLiteral("sammelanfrage-abbrechen"));
    knoepfe()->addWidget(abbrechen);
    // Starts without an action; inhaltFuer gives it one when a page with suppliers has arrived.
    m_schicken = new Knopf({.text = QStringLiteral("Anfrage schicken"), .art = KnopfArt::primaer}, this);
    m_schicken->setObjectName(QStringLiteral("sammelanfrage-schicken"));
    knoepfe()->addWidget(m_schicken);
    // Comes last because the view may then call inhaltFuer, which needs m_schicken.
    m_ansicht->beobachte(kostenProvider(projektId), container);
}

// itemId is checked for presence before it is read, and an id of 0 or below counts as no article.
bool SammelanfrageDialog::waehlbar(const Position &p)
{
    return p.lineType == u"item" && p.itemId && *p.itemId > 0;
}

QList<qint64> SammelanfrageDialog::angehakt() const
{
    QList<qint64> ids;
    for (const Position &p : m_zeilen) {
        if (m_angehakt.contains(p.id) && !ids.contains(p.id))
            ids.append(p.id);
    }
    return ids;
}

QWidget *SammelanfrageDialog::inhaltFuer(const KostenSeite &seite, QWidget *bisher)
{
    const bool mitLieferanten = !seite.lieferanten.isEmpty();
    // The button is set before the early return below, so it follows a reload even when the
    // content stays. An empty function takes the action away.
    m_schicken->setzeAktion(mitLieferanten ? [this] { accept(); } : std::function<void()>());
    // The lines do not change while the dialog is open; only the suppliers decide the content.
    if (bisher && bisher->property("mitLieferanten").toBool() == mitLieferanten)
        return bisher;
    QWidget *inhalt = mitLieferanten ? zeilen()
                                     : absatz(sammelKeinLieferant, Schrift::klein(), QStringLiteral("sammelanfrage-kein-lieferant"));
    // Remembers which of the two contents this is, for the comparison when the next page comes.
    inhalt->setProperty("mitLieferanten", mitLieferanten);
    return inhalt;
}

QWidget *SammelanfrageDialog::zeilen()
{
    auto *w = new QWidget;
    auto *spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(4);
    spalte->addWidget(absatz(sammelEinleitung, Schrift::klein(), QStringLiteral("sammelanfrage-einleitung")));
    spalte->addSpacing(8);
    if (m_zeilen.isEmpty())
        spalte->addWidget(absatz(QStringLiteral("Keine Artikelpositionen."), Schrift::klein(), QStringLiteral("sammelanfrage-leer")));
    for (const Position &p : m_zeilen) {
        const qint64 id = p.id;
        // The tick is read from m_angehakt, so it survives when the suppliers vanish on a reload,
        // come back and the boxes are built anew. The label reads for example "Zelt (3)".
        auto *haken = new Haken(p.name + QStringLiteral(" (") + QString::number(p.quantity) + u')', m_angehakt.contains(id),
                                [this, id](bool an) {
                                    if (an)
                                        m_angehakt.insert(id);
                                    else
                                        m_angehakt.remove(id);
                                });
        haken->setObjectName(QStringLiteral("sammelanfrage-zeile-%1").arg(id));
        haken->setToolTip(QStringLiteral("Bei dieser Zeile eine Zumietanfrage an den Lieferanten des Artikels schicken"));
        spalte->addWidget(haken);
    }
    return w;
}

QCoro::Task<std::optional<QList<qint64>>> SammelanfrageDialog::zeige(QWidget *kontext, ProviderContainer &container,
                                                                   qint64 projektId, QList<Position> positionen)
{
    auto *dialog = new SammelanfrageDialog(projektId, positionen, kontext ? kontext->window() : nullptr, container);
    DialogWeg weg{dialog};
    const int ergebnis = co_await zeigeDialog(dialog, KlickDaneben::bleibt);
    // An accepted dialog without a tick gives an empty list, a cancelled one gives no value, so a
    // caller can tell the two apart.
    if (ergebnis != QDialog::Accepted || !weg.dialog)
        co_return std::nullopt;
    QList<qint64> ids = dialog->angehakt();
    co_return ids;
}

} // namespace quorvel::kosten

namespace quorvel::sammelanfrage {

QCoro::Task<> zeigeSammelanfrage(QWidget *kontext, ProviderContainer &container, qint64 projektId,
                                 QList<Position> positionen)
{
    // The calling widget may be destroyed during the waits below. This pointer turns null when
    // that happens and is checked after a wait before the widget is used again.
    const QPointer<QWidget> bildschirm(kontext);
    const std::optional<QList<qint64>> ids
        = co_await kosten::SammelanfrageDialog::zeige(kontext, container, projektId, std::move(positionen));
    if (!ids || ids->isEmpty() || !bildschirm)
        co_return;
    const bool ja = co_await aktion::frageNach(
        bildschirm, QStringLiteral("Anfrage schicken"),
        QStringLiteral("Für die angehakten Zeilen jetzt Anfragen an die hinterlegten Lieferanten verschicken?"),
        QStringLiteral("Anfrage schicken"));
    if (!ja || !bildschirm)
        co_return;
    const auto repository = container.read(kosten::kostenRepositoryProvider);
    const QList<qint64> zeilen = *ids;
    const auto vorgang = [repository, projektId, zeilen](QString schluessel) {
        return repository->ausPositionen(projektId, zeilen, schluessel);
    };
    // The dialog is gone after a failure: the key of the same lines waits in the kit's store.
    const auto pfand = einmalig::pfandFuer(QStringLiteral("sammelanfrage/%1").arg(projektId));
    // The slot for the key is named per project, for project 12 "sammelanfrage/12", and the ticked
    // lines go in as the content the key belongs to.
    QCoro::Task<kosten::KostenAntwort> schreiben =
        einmalig::einmalig(bildschirm.data(), vorgang, pfand, einmalig::inhalt(zeilen));
    const std::optional<kosten::KostenAntwort> antwort = co_await aktion::mitSperre(
        bildschirm.data(), QStringLiteral("Anfragen werden verschickt …"), std::move(schreiben));
    // Without an answer there is nothing to process, and a vanished screen leaves no widget to
    // show it on.
    if (!antwort || !bildschirm)
        co_return;
    // The answer handling marks the positions stale with the cost page and the project.
    co_await kosten::anfragen_karte::antwortVerarbeiten(bildschirm, container, projektId, *antwort);
}

// The positions table's header offers it.
const bool sammelanfrageAmPositionskopf = (positionen_nahtstellen::sammelanfrage() = zeigeSammelanfrage, true);

} // namespace quorvel::sammelanfrage
