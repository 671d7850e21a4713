/*
 * Builds the entry groups for a phase and a milestone and carries a button press or the Return key
 * on to the repository. Field callbacks keep dates, kind and highlight mark in members, while the
 * names and the time are read from their inputs at submit. A submit checks the input, locks its
 * own group, copies the values and starts a static coroutine in the run's scope. That coroutine
 * unlocks the group after the write and resets it only on success, so that input that failed stays
 * for another try. It reaches the form through a QPointer, since the form can be destroyed while
 * the write is under way.
 */
#include "zeitplan_eingabe.h"

#include "zeitplan_inhalt.h"
#include "zeitplan_providers.h"
#include "zeitplan_teile.h"

#include "core/async/taskscope.h"
#include "core/async/uhr.h"
#include "core/format.h"
#include "core/ui/aktion.h"
#include "core/ui/datumfeld.h"
#include "core/ui/feld.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/haken.h"
#include "core/ui/hinweis.h"
#include "core/ui/knopf.h"
#include "core/ui/trenner.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int eintragNameBreite = 220;
constexpr int eintragArtBreite = 190;
constexpr int eintragDatumBreite = 150;
constexpr int eintragUhrzeitBreite = 240;
constexpr int eintragNameLaenge = 120;
constexpr int eintragAbstand = 10;
constexpr int eintragTrennerAbstand = 14;

// `schluessel` names the inner line edit, not the Feld around it, so a lookup by object name has
// to ask for the QLineEdit.
Feld *eintragFeld(const QString &label, const QString &hinweis, const QString &schluessel)
{
    auto *feld = new Feld({.label = label, .platzhalter = hinweis, .max = eintragNameLaenge, .mitAbstand = false});
    feld->einzeilig()->setObjectName(schluessel);
    feld->einzeilig()->setAccessibleName(label);
    feld->setFixedWidth(eintragNameBreite);
    return feld;
}

// Here the key names the DatumFeld itself. `f` takes an optional, and the code behind it treats no
// value and an empty text alike as no date.
DatumFeld *eintragDatum(const QString &label, const QString &schluessel, std::function<void(const std::optional<QString> &)> f)
{
    auto *feld = new DatumFeld(
        {.label = label, .onChanged = std::move(f), .platzhalter = QStringLiteral("TT.MM.JJJJ"), .jahreZurueck = 5});
    feld->setObjectName(schluessel);
    feld->setFixedWidth(eintragDatumBreite);
    return feld;
}

// The row comes back without a parent; the column layout it is added to takes it over.
QWidget *eintragReihe(const QList<QWidget *> &teile)
{
    auto *reihe = new QWidget;
    auto *fluss = new FliessLayout(eintragAbstand, eintragAbstand, reihe);
    fluss->setContentsMargins(0, 0, 0, 0);
    fluss->setzeUntenBuendig(true);
    for (QWidget *w : teile)
        fluss->addWidget(w);
    return reihe;
}

} // namespace

ZeitplanEintragen::ZeitplanEintragen(qint64 projektId, std::optional<QString> reserveStart,
                                     std::optional<QString> reserveEnd, ProviderContainer &container, QWidget *parent)
    : QWidget(parent),
      m_container(container),
      m_projektId(projektId),
      m_reserveStart(std::move(reserveStart)),
      m_reserveEnd(std::move(reserveEnd))
{
    setObjectName(QStringLiteral("zeitplan-eintragen"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    spalte->addWidget(new Hinweis(QStringLiteral(
        "Eine Phase hat Anfang und Ende, ein Meilenstein nur ein Datum. An Phasen und Meilensteinen hängen die "
        "Zeiträume der Technik und die Einsatztage des Personals – verschiebt sich etwas, wandert beides mit.")));

    m_phaseName = eintragFeld(QStringLiteral("Phase"), QStringLiteral("z.B. Aufbau"), QStringLiteral("phase-name"));
    connect(m_phaseName->einzeilig(), &QLineEdit::returnPressed, this, [this] {
        // Return does not go through the button, which loses its action during a write, so the
        // busy mark is asked here; otherwise a second press could send the same phase twice.
        if (!m_phaseBeschaeftigt)
            phaseEintragen();
    });
    m_artWahl = zeitplan_teile::artAuswahl(QStringLiteral("Art"), m_art, [this](const QString &art) { m_art = art; });
    m_artWahl->box()->setObjectName(QStringLiteral("phase-art"));
    m_artWahl->setFixedWidth(eintragArtBreite);
    m_vonFeld = eintragDatum(QStringLiteral("Von"), QStringLiteral("phase-von"),
                             [this](const std::optional<QString> &von) { setzePhaseVon(von); });
    m_bisFeld = eintragDatum(QStringLiteral("Bis"), QStringLiteral("phase-bis"),
                             [this](const std::optional<QString> &bis) { setzePhaseBis(bis); });
    m_phaseKnopf = new Knopf({.text = QStringLiteral("Phase eintragen"), .art = KnopfArt::primaer});
    m_phaseKnopf->setObjectName(QStringLiteral("phase-eintragen"));
    spalte->addWidget(eintragReihe({m_phaseName, m_artWahl, m_vonFeld, m_bisFeld, m_phaseKnopf}));

    spalte->addSpacing(eintragTrennerAbstand);
    spalte->addWidget(new Trenner(1));
    spalte->addSpacing(eintragTrennerAbstand);

    m_meilensteinName =
        eintragFeld(QStringLiteral("Meilenstein"), QStringLiteral("z.B. Load-in"), QStringLiteral("meilenstein-name"));
    connect(m_meilensteinName->einzeilig(), &QLineEdit::returnPressed, this, [this] {
        if (!m_meilensteinBeschaeftigt)
            meilensteinEintragen();
    });
    // The callback reaches m_datumFeld through `this` at the time of the call, because the pointer
    // is not assigned yet while the field is being built. A milestone has one date, so nothing has
    // to move along as it does for a phase.
    m_datumFeld = eintragDatum(QStringLiteral("Datum"), QStringLiteral("meilenstein-datum"),
                               [this](const std::optional<QString> &datum) {
                                   m_datum = datum;
                                   m_datumFeld->setzeWert(datum);
                               });
    // The time has no member of its own: meilensteinEintragen reads the typed text at submit and
    // normalises it there.
    m_uhrzeit = new UhrzeitFeld(QStringLiteral("Uhrzeit (wenn sie zählt)"), {});
    m_uhrzeit->zeile()->setObjectName(QStringLiteral("meilenstein-uhrzeit"));
    m_uhrzeit->setFixedWidth(eintragUhrzeitBreite);
    m_hervorheben = zeitplan_teile::hervorheben(false, [this](bool an) { m_wichtig = an; });
    m_hervorheben->setObjectName(QStringLiteral("meilenstein-hervorheben"));
    m_meilensteinKnopf = new Knopf({.text = QStringLiteral("Meilenstein eintragen"), .art = KnopfArt::primaer});
    m_meilensteinKnopf->setObjectName(QStringLiteral("meilenstein-eintragen"));
    spalte->addWidget(
        eintragReihe({m_meilensteinName, m_datumFeld, m_uhrzeit, m_hervorheben, m_meilensteinKnopf}));

    // These calls come last because they write to the fields created above. The resets fill in the
    // starting dates; the busy setters with `false` give both buttons their action, which they
    // were built without.
    phaseZurueck();
    meilensteinZurueck();
    setzePhaseBeschaeftigt(false);
    setzeMeilensteinBeschaeftigt(false);
}

// Asked anew on each reset: without a reservation start, a form left open past midnight offers the
// new day after its next successful entry. An empty start counts like a missing one.
std::optional<QString> ZeitplanEintragen::anfang() const
{
    if (m_reserveStart && !m_reserveStart->isEmpty())
        return m_reserveStart;
    return format::alsIso(Uhr::aktuell().heute());
}

// Compares the dates as text, which follows the calendar only while both are ISO dates. With the
// end at 2025-03-10, a start of 2025-03-12 moves the end to 2025-03-12, while a start of
// 2025-03-08 leaves it.
void ZeitplanEintragen::setzePhaseVon(const std::optional<QString> &von)
{
    m_phaseVon = von;
    m_vonFeld->setzeWert(von);
    // A start after the end pulls the end along; clearing the start leaves the end.
    if (von && !von->isEmpty() && m_phaseBis && !m_phaseBis->isEmpty() && *m_phaseBis < *von)
        setzePhaseBis(von);
}

// Takes the end as given and leaves the start alone; an end before the start is reported only at
// submit, by pruefePhase.
void ZeitplanEintragen::setzePhaseBis(const std::optional<QString> &bis)
{
    m_phaseBis = bis;
    m_bisFeld->setzeWert(bis);
}

void ZeitplanEintragen::phaseZurueck()
{
    m_phaseName->setzeText(QString());
    // Member and picker are both set, so the kind that is sent does not depend on whether
    // setzeWert calls back.
    m_art = QStringLiteral("eigen");
    m_artWahl->setzeWert(m_art);
    const std::optional<QString> von = anfang();
    // Set directly instead of through setzePhaseVon, which would first compare the new start with
    // the old end; the end is replaced just below anyway. Without a reservation end it equals the
    // start, giving a phase of one day.
    m_phaseVon = von;
    m_vonFeld->setzeWert(von);
    setzePhaseBis(m_reserveEnd && !m_reserveEnd->isEmpty() ? m_reserveEnd : von);
}

void ZeitplanEintragen::meilensteinZurueck()
{
    m_meilensteinName->setzeText(QString());
    m_uhrzeit->setzeText(QString());
    m_datum = anfang();
    m_datumFeld->setzeWert(m_datum);
    m_wichtig = false;
    m_hervorheben->setzeAn(false);
}

// The button is not disabled with the inputs but gets an empty action, and its real one again when
// the write is over.
void ZeitplanEintragen::setzePhaseBeschaeftigt(bool beschaeftigt)
{
    m_phaseBeschaeftigt = beschaeftigt;
    for (QWidget *w : QList<QWidget *>{m_phaseName, m_artWahl, m_vonFeld, m_bisFeld})
        w->setEnabled(!beschaeftigt);
    m_phaseKnopf->setzeAktion(beschaeftigt ? std::function<void()>() : [this] { phaseEintragen(); });
}

// The same for the milestone, with its own mark, so that one group stays usable while the other is
// being written.
void ZeitplanEintragen::setzeMeilensteinBeschaeftigt(bool beschaeftigt)
{
    m_meilensteinBeschaeftigt = beschaeftigt;
    for (QWidget *w : QList<QWidget *>{m_meilensteinName, m_datumFeld, m_uhrzeit, m_hervorheben})
        w->setEnabled(!beschaeftigt);
    m_meilensteinKnopf->setzeAktion(beschaeftigt ? std::function<void()>() : [this] { meilensteinEintragen(); });
}

void ZeitplanEintragen::phaseEintragen()
{
    const QString name = m_phaseName->text();
    const QStringList meldungen = zeitplan_inhalt::pruefePhase(name, m_phaseVon, m_phaseBis);
    if (!meldungen.isEmpty()) {
        aktion::melde(this, meldungen.join(QLatin1Char(' ')));
        return;
    }
    // Locked before the coroutine is started, so that no second submit fits in between.
    setzePhaseBeschaeftigt(true);
    const QPointer<ZeitplanEintragen> selbst(this);
    ProviderContainer *container = &m_container;
    // From here on the write works on copies: the lambda captures these locals but not `this`, as
    // schreibePhase is static.
    const qint64 projektId = m_projektId;
    const QString getrimmt = name.trimmed();
    // Both dates hold a value here, because pruefePhase reports a missing one and the method has
    // then returned.
    const QString von = *m_phaseVon;
    const QString bis = *m_phaseBis;
    const QString art = m_art;
    // The write runs to its end also when the tab goes away meanwhile.
    laufScope().starte([=] { return schreibePhase(selbst, container, projektId, getrimmt, von, bis, art); },
                       QStringLiteral("Phase nicht eingetragen"));
}

void ZeitplanEintragen::meilensteinEintragen()
{
    const QString name = m_meilensteinName->text();
    const QStringList meldungen = zeitplan_inhalt::pruefeMeilenstein(name, m_datum, m_uhrzeit->text());
    if (!meldungen.isEmpty()) {
        aktion::melde(this, meldungen.join(QLatin1Char(' ')));
        return;
    }
    setzeMeilensteinBeschaeftigt(true);
    const QPointer<ZeitplanEintragen> selbst(this);
    ProviderContainer *container = &m_container;
    const qint64 projektId = m_projektId;
    const QString getrimmt = name.trimmed();
    const QString tag = *m_datum;
    // An unreadable time was turned down above, so this gives "HH:MM", such as "08:00" for a typed
    // "8", or the empty text for a milestone without a time.
    const QString uhrzeit = zeitplan_inhalt::uhrzeitNormal(m_uhrzeit->text()).value_or(QString());
    const bool wichtig = m_wichtig;
    laufScope().starte([=] { return schreibeMeilenstein(selbst, container, projektId, getrimmt, tag, uhrzeit, wichtig); },
                       QStringLiteral("Meilenstein nicht eingetragen"));
}

// The parameters are taken by value so that the coroutine owns them across its suspension.
// `container` is a plain pointer and has to outlive the write.
QCoro::Task<> ZeitplanEintragen::schreibePhase(QPointer<ZeitplanEintragen> selbst, ProviderContainer *container,
                                               qint64 projektId, QString name, QString von, QString bis, QString art)
{
    const auto repository = container->read(zeitplanRepositoryProvider);
    QCoro::Task<QStringList> schreiben =
        repository->phaseSpeichern(projektId, name, von, bis, art, QString(), std::nullopt);
    const bool ok = co_await zeitplan_inhalt::_schreibe(selbst, *container, std::move(schreiben),
                                                        QStringLiteral("Phase eingetragen."), projektId);
    // The form may have been destroyed during the wait; the QPointer is then null and there is
    // nothing left to unlock.
    if (!selbst)
        co_return;
    // Unlocked after a failure too, or the group could not be used again.
    selbst->setzePhaseBeschaeftigt(false);
    if (ok)
        selbst->phaseZurueck();
}

// Runs like schreibePhase, on the milestone's own lock and reset.
QCoro::Task<> ZeitplanEintragen::schreibeMeilenstein(QPointer<ZeitplanEintragen> selbst, ProviderContainer *container,
                                                     qint64 projektId, QString name, QString tag, QString uhrzeit,
                                                     bool wichtig)
{
    const auto repository = container->read(zeitplanRepositoryProvider);
    QCoro::Task<QStringList> schreiben =
        repository->meilensteinSpeichern(projektId, name, tag, uhrzeit, wichtig, QString(), std::nullopt);
    const bool ok = co_await zeitplan_inhalt::_schreibe(selbst, *container, std::move(schreiben),
                                                        QStringLiteral("Meilenstein eingetragen."), projektId);
    if (!selbst)
        co_return;
    selbst->setzeMeilensteinBeschaeftigt(false);
    if (ok)
        selbst->meilensteinZurueck();
}

} // namespace quorvel
