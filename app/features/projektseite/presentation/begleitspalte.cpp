/*
 * Fills the side column of a project with sections for next tasks, totals, supplements still to be
 * charged and key data. The project detail is handed in, while positions and supplements arrive
 * through watchers; each change is stored and then passes through aktualisiere(). That method
 * compares a fingerprint of all inputs with the one on display and rebuilds the sections together
 * when it differs. A widget supplied by the creator sits below them and is not touched by a
 * rebuild.
 */
#include "begleitspalte.h"

#include "begleitspalte_teile.h"
#include "core/parse.h"
#include "core/providers/beobachten.h"
#include "core/ui/farben.h"
#include "core/ui/fokushalter.h"
#include "core/ui/rollseite.h"
#include "core/ui/schrift.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/nachtraege/presentation/nachberechnen_inhalt.h"
#include "features/nachtraege/presentation/nachtrag_providers.h"
#include "features/zeitplan/presentation/aufgabe_zeile.h"
#include "navigation/navigationcontroller.h"
#include "navigation/verlassenschutz.h"
#include "features/projekte/presentation/projekt_providers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// The rule at the column's left edge.
class Spaltenrand final : public QWidget
{
public:
    Spaltenrand() { setFixedWidth(1); }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), farbe::c(farbe::rand)); }
};

// Writes the totals as one comparable text. Seventeen significant digits tell any two different
// doubles apart, and "-" keeps a missing number distinct from 0. The separator holds each number
// in its place, so a value moving from one field to the next changes the text. A field of the
// totals that a section shows has to be listed here, or its change goes unnoticed.
QByteArray summenText(const Summen &s)
{
    const auto zahl = [](std::optional<double> z) { return z ? QByteArray::number(*z, 'g', 17) : QByteArray("-"); };
    return QByteArrayList{zahl(s.projectDays), zahl(s.subtotal), zahl(s.options), zahl(s.discount), zahl(s.net),
                          zahl(s.vatRate), zahl(s.vat), zahl(s.gross), s.taxNote.value_or(QString()).toUtf8(),
                          zahl(s.nettoDienstleistung), zahl(s.nettoTechnik), zahl(s.staffelfaktor), zahl(s.wirtschaftDb),
                          zahl(s.wirtschaftProzent), zahl(s.wirtschaftKosten)}
        .join('|');
}

} // namespace

// The layout is complete before the first watcher is set up, because every callback ends in
// aktualisiere(), which inserts into m_spalte.
Begleitspalte::Begleitspalte(const ProjektDetail &detail, QWidget *letztes, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_detail(detail)
{
    setObjectName(QStringLiteral("begleitspalte"));
    setFixedWidth(breite);
    auto *reihe = new QHBoxLayout(this);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(0);
    reihe->addWidget(new Spaltenrand);
    auto *innen = new QWidget;
    m_spalte = new QVBoxLayout(innen);
    m_spalte->setContentsMargins(16, 16, 16, 16);
    m_spalte->setSpacing(0);
    if (letztes)
        m_spalte->addWidget(letztes);
    // The stretch takes the spare height, which keeps the sections and `letztes` at the top of the
    // column.
    m_spalte->addStretch(1);
    reihe->addWidget(new RollSeite(innen), 1);

    const qint64 id = detail.projekt.id;
    beobachte(this, positionenProvider(id), [this](const AsyncValue<PositionenStand> &wert) {
        m_positionen = wert;
        aktualisiere();
    }, m_container);
    beobachte(this, nachberechnenSichtbarProvider(id), [this](bool sichtbar) {
        m_nachberechnen = sichtbar;
        aktualisiere();
    }, m_container);
    beobachte(this, nachtraegeListeProvider(id), [this](const AsyncValue<NachtragUebersicht> &wert) {
        m_nachtraege = wert;
        aktualisiere();
    }, m_container);
    // Makes sure the sections stand even if no watcher has reported a value yet; if they already
    // do, the equal fingerprint ends the call early.
    aktualisiere();
}

// The watchers stay with the project id given at construction, so `detail` must belong to the same
// project; otherwise totals and key data would come from different ones.
void Begleitspalte::zeige(const ProjektDetail &detail)
{
    m_detail = detail;
    aktualisiere();
}

// Everything the sections are made of: when it is the same, so are they.
QByteArray Begleitspalte::fingerabdruck() const
{
    // Raw JSON is compared as a whole, so a change in a field no section shows also causes a
    // rebuild. The customer and the totals leave a "-" when absent, so their arrival changes the
    // result.
    QByteArrayList teile{JsonWert(m_detail.projekt.roh).alsJson(),
                         m_detail.kunde ? JsonWert(*m_detail.kunde).alsJson() : QByteArray("-"),
                         JsonWert(m_detail.seitenspalte).alsJson()};
    for (const JsonObjekt &k : m_detail.kontakte)
        teile.append(JsonWert(k).alsJson());
    teile.append(m_positionen.hasValue() ? summenText(m_positionen.value().summen) : QByteArray("-"));
    // Whether the section appears is all that counts here, since MitNachtraegen is given the id
    // and the container but no list. The condition has to match the one in baueAbschnitte().
    const bool nachtraege = m_nachberechnen && m_nachtraege.hasValue()
                            && !m_nachtraege.value().offene().isEmpty();
    teile.append(nachtraege ? "N" : "-");
    return teile.join('\n');
}

// Without sections it builds in any case, as m_gezeigt says nothing yet. Otherwise an equal
// fingerprint leaves the existing widgets, and whatever state they hold, alone.
void Begleitspalte::aktualisiere()
{
    QByteArray neu = fingerabdruck();
    if (m_abschnitte && neu == m_gezeigt)
        return;
    m_gezeigt = std::move(neu);
    // Created before the exchange and alive until the function returns, so it spans both the
    // building of the new sections and the removal of the old ones.
    FokusHalter fokus(this);
    QWidget *alt = m_abschnitte;
    m_abschnitte = baueAbschnitte();
    // Position 0 puts the new sections above the old ones and above `letztes`, whatever else the
    // layout holds.
    m_spalte->insertWidget(0, m_abschnitte);
    if (alt) {
        // Taking a widget out of the layout neither hides nor deletes it, so it is hidden at once.
        // The deletion waits for the event loop, because the call may come from a handler of a
        // widget inside the old sections.
        m_spalte->removeWidget(alt);
        alt->hide();
        alt->deleteLater();
    }
}

// Builds a fresh set of sections from the stored values. Tasks, totals and supplements are left
// out while there is nothing for them; the key data are there in every case.
QWidget *Begleitspalte::baueAbschnitte()
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("begleit-abschnitte"));
    auto *spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    const qint64 id = m_detail.projekt.id;
    // Puts a heading and its content at the end of the column, so the order of the calls is the
    // order on screen. `schluessel` names the heading, not the content.
    const auto abschnitt = [spalte](const QString &titel, const QString &schluessel, QWidget *inhalt) {
        auto *label = textLabel(titel, Schrift::titel());
        label->setObjectName(schluessel);
        spalte->addWidget(label);
        spalte->addSpacing(10);
        spalte->addWidget(inhalt);
        spalte->addSpacing(16);
    };

    const QList<JsonObjekt> naechste = parse::asMapList(m_detail.seitenspalte["naechste"]);
    if (!naechste.isEmpty()) {
        auto *aufgaben = new QWidget;
        auto *liste = new QVBoxLayout(aufgaben);
        liste->setContentsMargins(0, 0, 0, 0);
        liste->setSpacing(0);
        for (const JsonObjekt &map : naechste)
            liste->addWidget(new AufgabeZeile(id, Aufgabe::fromJson(map), true, nullptr, m_container));
        abschnitt(QStringLiteral("Als nächstes"), QStringLiteral("begleit-naechste"), aufgaben);
    }
    if (m_positionen.hasValue())
        abschnitt(QStringLiteral("Summen"), QStringLiteral("begleit-summen"),
                  begleitspalte::summenInhalt(m_positionen.value().summen, m_detail.projekt,
                                              [this] { m_scope.starte([this] { return zuKosten(); }); }));
    if (m_nachberechnen && m_nachtraege.hasValue() && !m_nachtraege.value().offene().isEmpty())
        abschnitt(QStringLiteral("Nachberechnen"), QStringLiteral("begleit-nachberechnen"),
                  new MitNachtraegen(id, false, nullptr, m_container));
    // The key data do not wait for the positions: they are built with nullopt first, and again
    // with the totals once the fingerprint changes.
    const std::optional<Summen> summen =
        m_positionen.hasValue() ? std::optional(m_positionen.value().summen) : std::nullopt;
    abschnitt(QStringLiteral("Eckdaten"), QStringLiteral("begleit-eckdaten"),
              begleitspalte::eckdatenInhalt(m_detail, summen, [this](qint64 kundeId) {
                  m_container.read(navigationProvider.notifier()).zeigeKunde(kundeId);
              }));
    return w;
}

// The id is copied before the wait, because zeige() may replace m_detail while the answer is
// pending. Without permission to leave, nothing happens.
QCoro::Task<> Begleitspalte::zuKosten()
{
    const qint64 id = m_detail.projekt.id;
    const bool darf = co_await navigation::darfVerlassen(m_container);
    if (darf)
        m_container.read(navigationProvider.notifier()).zeigeKosten(id);
}

} // namespace quorvel
