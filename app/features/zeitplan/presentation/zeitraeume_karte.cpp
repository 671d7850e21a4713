/*
 * Shows one row per equipment position with its period and lets editors bind it to a phase or give
 * it dates. The card watches the project's calendar and the edit right; each calendar goes through
 * the card's zeige into the keyed rows, whose own zeige decides whether the inputs follow the new
 * data or keep the user's edits. "Setzen" runs setzen and then zrSetzen, which writes through the
 * repository and frees the button again. The row's texts change only when a calendar with other
 * data arrives.
 */
#include "zeitraeume_karte.h"

#include "zeitplan_inhalt.h"
#include "zeitplan_providers.h"

#include "core/async/taskscope.h"
#include "core/format.h"
#include "core/providers/beobachten.h"
#include "core/ui/asyncview.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/datumfeld.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/linienzeile.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "features/auth/presentation/auth_providers.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>

#include <algorithm>
#include <utility>

namespace quorvel {

namespace {

constexpr int zrMengeBreite = 60;
constexpr int zrZeitraumBreite = 190;
constexpr int zrLaengeBreite = 70;
constexpr int zrPhaseBreite = 170;
constexpr int zrDatumBreite = 140;
constexpr int zrEingabeAbstand = 6;
constexpr int zrVorEingaben = 16;
// The least the article's name keeps beside quantity, period and length.
constexpr int zrNameMindest = 80;

// Stacks two labels; a breite of 0 leaves the width free. The stretch at the end keeps both at the
// top of a taller row. The cast relies on untereinander giving its widget a QVBoxLayout.
QWidget *zrUntereinander(QLabel *oben, QLabel *unten, int breite)
{
    QWidget *w = untereinander({oben, unten});
    static_cast<QVBoxLayout *>(w->layout())->addStretch(1);
    if (breite > 0)
        w->setFixedWidth(breite);
    return w;
}

// Runs one write, which may outlast the row: the values are copies and the row is a QPointer, but
// the container is a reference and must live until the end.
QCoro::Task<> zrSetzen(QPointer<ZeitraumZeile> zeile, ProviderContainer &container, qint64 projektId,
                            qint64 positionId, ZeitraumZeile::Tripel tripel, std::function<void()> fertig)
{
    const auto repository = container.read(zeitplanRepositoryProvider);
    const auto &[phase, von, bis] = tripel;
    QCoro::Task<QStringList> schreiben = repository->zeitraumSetzen(projektId, positionId, phase, von, bis);
    (void)co_await zeitplan_inhalt::_schreibe(zeile, container, std::move(schreiben), QStringLiteral("Zeitraum gesetzt."),
                                              projektId);
    // fertig uses the row without a check of its own, so a row deleted during the wait must be
    // caught here.
    if (zeile)
        fertig();
}

} // namespace

ZeitraumZeile::ZeitraumZeile(qint64 projektId, ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_projektId(projektId)
{
    auto *rahmen = new QVBoxLayout(this);
    rahmen->setContentsMargins(0, 0, 0, 0);
    auto *linie = new LinienZeile;
    rahmen->addWidget(linie);
    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, linie);
    m_layout->setContentsMargins(0, LinienZeile::abstand, 0, LinienZeile::abstand);
    m_layout->setSpacing(0);

    TextStil nameStil = Schrift::text();
    nameStil.schrift = thema::schrift(14, 600);
    m_name = textLabel(QString(), nameStil);
    m_name->setWordWrap(true);
    m_zumiete = absatz(QString(), Schrift::klein());
    m_menge = textLabel(QString(), Schrift::text());
    m_menge->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_menge->setFixedWidth(zrMengeBreite);
    m_zeitraum = textLabel(QString(), Schrift::text());
    m_zeitraum->setObjectName(QStringLiteral("zr-zeitraum"));
    m_quelle = textLabel(QString(), Schrift::klein());
    m_quelle->setObjectName(QStringLiteral("zr-quelle"));
    m_laenge = textLabel(QString(), Schrift::klein());
    m_laenge->setObjectName(QStringLiteral("zr-laenge"));
    m_laenge->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_laenge->setFixedWidth(zrLaengeBreite);

    m_anzeige = new QWidget;
    auto *anzeige = new QHBoxLayout(m_anzeige);
    anzeige->setContentsMargins(0, 0, 0, 0);
    anzeige->setSpacing(0);
    anzeige->addWidget(zrUntereinander(m_name, m_zumiete, 0), 1);
    anzeige->addWidget(m_menge, 0, Qt::AlignTop);
    anzeige->addSpacing(16);
    m_zeitraumSpalte = zrUntereinander(m_zeitraum, m_quelle, zrZeitraumBreite);
    anzeige->addWidget(m_zeitraumSpalte);
    anzeige->addWidget(m_laenge, 0, Qt::AlignTop);

    m_phaseWahl = new AuswahlFeld({.onChanged = [this](const QString &wert) { m_phase = wert.toLongLong(); }});
    m_phaseWahl->box()->setObjectName(QStringLiteral("zr-phase"));
    m_phaseWahl->box()->setAccessibleName(QStringLiteral("Phase"));
    // The handler sets the date back into the field, so that m_von and the shown value agree.
    // Nothing is written before "Setzen".
    m_vonFeld = new DatumFeld({.label = QStringLiteral("von"), .onChanged = [this](const std::optional<QString> &wert) {
        m_von = wert;
        m_vonFeld->setzeWert(wert);
    }});
    m_vonFeld->setObjectName(QStringLiteral("zr-von"));
    m_vonFeld->setFixedWidth(zrDatumBreite);
    m_bisFeld = new DatumFeld({.label = QStringLiteral("bis"), .onChanged = [this](const std::optional<QString> &wert) {
        m_bis = wert;
        m_bisFeld->setzeWert(wert);
    }});
    m_bisFeld->setObjectName(QStringLiteral("zr-bis"));
    m_bisFeld->setFixedWidth(zrDatumBreite);
    m_setzen = new Knopf({.text = QStringLiteral("Setzen")});
    m_setzen->setObjectName(QStringLiteral("zr-setzen"));

    // The dates and the button get a widget of their own, so that they stay on one line when ordne
    // turns the inputs' layout.
    auto *daten = new QWidget;
    auto *datenReihe = new QHBoxLayout(daten);
    datenReihe->setContentsMargins(0, 0, 0, 0);
    datenReihe->setSpacing(zrEingabeAbstand);
    datenReihe->addWidget(m_vonFeld, 0, Qt::AlignBottom);
    datenReihe->addWidget(m_bisFeld, 0, Qt::AlignBottom);
    datenReihe->addWidget(m_setzen, 0, Qt::AlignBottom);
    // Two date fields, two gaps and the button: 2 * 140 + 2 * 6 = 292 plus the button's hint, so
    // 372 for a button 80 wide.
    m_datenBreite = 2 * zrDatumBreite + 2 * zrEingabeAbstand + m_setzen->sizeHint().width();
    m_eingaben = new QWidget;
    m_eingabenLayout = new QBoxLayout(QBoxLayout::LeftToRight, m_eingaben);
    m_eingabenLayout->setContentsMargins(0, 0, 0, 0);
    m_eingabenLayout->setSpacing(zrEingabeAbstand);
    m_eingabenLayout->addWidget(m_phaseWahl, 1, Qt::AlignBottom);
    m_eingabenLayout->addWidget(daten, 0, Qt::AlignBottom | Qt::AlignLeft);

    m_layout->addWidget(m_anzeige, 1);
    m_layout->addSpacing(zrVorEingaben);
    m_layout->addWidget(m_eingaben, 0);
    m_eingaben->hide();
    // The row chooses its arrangement by the width it gets, so its one-line arrangement must not
    // make it wider: the least width is that of its narrowest arrangement.
    setMinimumWidth(std::max(zrNameMindest + zrMengeBreite + 16 + zrZeitraumBreite + zrLaengeBreite, m_datenBreite));
    ordne();
    setzeBeschaeftigt(false);
}

// Puts the server's period into the form of the inputs, to compare it with gewaehlt(). Without an
// own period, von and bis still hold the period in force; they are left out here, or "Setzen"
// would send them as dates of its own.
ZeitraumZeile::Tripel ZeitraumZeile::eigenes(const PositionsZeitraum &p)
{
    if (p.eigen)
        return {p.phase.value_or(0), p.von, p.bis};
    return {p.phase.value_or(0), std::nullopt, std::nullopt};
}

// Takes new data from the server. The texts follow it at once; the inputs follow on the first
// call, or while they still equal the old position or what was last sent.
void ZeitraumZeile::zeige(const PositionsZeitraum &position, const QList<KalenderPhase> &phasen)
{
    // Unchanged data leaves before m_gesendet is cleared, so a reload that still brings the old
    // period does not use up the sent values.
    if (m_position && *m_position == position && m_phasen == phasen)
        return;
    const std::optional<Tripel> gesendet = std::exchange(m_gesendet, std::nullopt);
    // After sending (0, 1 May, 3 May) with the inputs untouched, the server's values are taken
    // over. An end moved to 4 May meanwhile, matching neither the sent nor the old values, stays.
    // The test needs the old m_position, which is therefore replaced only afterwards.
    if (!m_position || (gesendet && *gesendet == gewaehlt()) || gewaehlt() == eigenes(*m_position))
        uebernimm(position);
    m_position = position;
    m_phasen = phasen;
    setObjectName(QStringLiteral("zr-%1").arg(position.id));

    m_name->setText(position.name);
    m_zumiete->setText(position.zumiete > 0 ? QString::number(position.zumiete) + QStringLiteral(" davon zugemietet")
                                            : QString());
    m_zumiete->setVisible(position.zumiete > 0);
    m_menge->setText(QString::number(position.menge));
    m_zeitraum->setText(format::datum(position.von) + QStringLiteral(" – ") + format::datum(position.bis));
    m_quelle->setText(quelle(position, phasen));
    m_laenge->setText(laengeText(position));
    zeigeEingaben();
}

void ZeitraumZeile::uebernimm(const PositionsZeitraum &position)
{
    const auto [phase, von, bis] = eigenes(position);
    m_phase = phase;
    m_von = von;
    m_bis = bis;
}

void ZeitraumZeile::zeigeEingaben()
{
    QList<AuswahlOption> optionen{{QStringLiteral("0"), QStringLiteral("– eigener Zeitraum –")}};
    // Tells whether the chosen phase is in the list; if not, the field falls back to the entry 0.
    bool bekannt = m_phase == 0;
    for (const KalenderPhase &p : std::as_const(m_phasen)) {
        optionen.append({QString::number(p.id), p.name});
        bekannt = bekannt || p.id == m_phase;
    }
    m_phaseWahl->setzeOptionen(optionen);
    m_phaseWahl->setzeWert(bekannt ? QString::number(m_phase) : QStringLiteral("0"));
    m_vonFeld->setzeWert(m_von);
    m_bisFeld->setzeWert(m_bis);
}

void ZeitraumZeile::setzeDarf(bool darf)
{
    m_darf = darf;
    m_eingaben->setVisible(darf);
    ordne();
}

// Picks the arrangement by width: one line from 1000 up, the inputs underneath below that, and the
// phase list above the dates below 170 + 6 + m_datenBreite. With m_datenBreite at 372 that last
// limit is 548.
void ZeitraumZeile::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    const bool einzeilig = e->size().width() >= einzeiligAb;
    const bool darueber = e->size().width() < zrPhaseBreite + zrEingabeAbstand + m_datenBreite;
    // ordne invalidates the layout, so it runs only when a limit is crossed, not at every step of
    // a resize.
    if (einzeilig != m_einzeilig || darueber != m_phaseDarueber) {
        m_einzeilig = einzeilig;
        m_phaseDarueber = darueber;
        ordne();
    }
}

void ZeitraumZeile::ordne()
{
    // Below the full width the inputs go onto a line of their own, where the phase list takes
    // what the date fields and the button leave.
    m_layout->setDirection(m_einzeilig ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Item 1 is the spacer the constructor put between display and inputs. Its gap turns with the
    // direction: 16 wide on one line, 6 high when stacked.
    if (QLayoutItem *zwischen = m_layout->itemAt(1); zwischen && zwischen->spacerItem())
        zwischen->spacerItem()->changeSize(m_einzeilig ? zrVorEingaben : 0, m_einzeilig ? 0 : zrEingabeAbstand,
                                           QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Stretch acts along the layout's direction: on one line it gives the display the spare width,
    // stacked it would pull at its height.
    m_layout->setStretch(0, m_einzeilig ? 1 : 0);
    // Equal limits fix the list at 170 on one line; otherwise both are lifted so that it can fill
    // its line.
    m_phaseWahl->setMinimumWidth(m_einzeilig ? zrPhaseBreite : 0);
    m_phaseWahl->setMaximumWidth(m_einzeilig ? zrPhaseBreite : QWIDGETSIZE_MAX);
    m_eingaben->setSizePolicy(m_einzeilig ? QSizePolicy::Fixed : QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Narrower still, the phase list takes a line of its own above the dates and the button.
    const bool darueber = !m_einzeilig && m_phaseDarueber;
    m_eingabenLayout->setDirection(darueber ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_eingabenLayout->setStretch(0, darueber ? 0 : 1);
    // There the quantity's and the period's columns give way down to their texts, so that the
    // article keeps its longest word.
    m_menge->setMinimumWidth(darueber ? 0 : zrMengeBreite);
    m_zeitraumSpalte->setMinimumWidth(darueber ? 0 : zrZeitraumBreite);
    // Qt takes up a spacer's changeSize only once its layout is invalidated.
    m_layout->invalidate();
}

// While a write runs the button holds an empty action, so that it cannot start a second one.
void ZeitraumZeile::setzeBeschaeftigt(bool beschaeftigt)
{
    m_beschaeftigt = beschaeftigt;
    m_setzen->setzeAktion(beschaeftigt ? std::function<void()>() : [this] { setzen(); });
}

// Sends the chosen inputs; without a position there is no id to write to. They are noted in
// m_gesendet before the write starts, so that zeige recognises them whenever the new calendar
// arrives.
void ZeitraumZeile::setzen()
{
    if (!m_position)
        return;
    m_gesendet = gewaehlt();
    setzeBeschaeftigt(true);
    // The task captures copies and the container's address instead of this, since the row may be
    // gone before the write ends.
    const QPointer<ZeitraumZeile> selbst(this);
    ProviderContainer *container = &m_container;
    const qint64 projektId = m_projektId;
    const qint64 positionId = m_position->id;
    const Tripel tripel = gewaehlt();
    // The write runs to its end also when the card goes away meanwhile.
    laufScope().starte(
        [selbst, container, projektId, positionId, tripel] {
            return zrSetzen(selbst, *container, projektId, positionId, tripel, [selbst] {
                selbst->setzeBeschaeftigt(false);
            });
        },
        QStringLiteral("Zeitraum nicht gesetzt"));
}

// The count between two dates leaves one end out, hence the + 1: 1 to 3 May gives 2 + 1 = 3, a
// single day 0 + 1 = 1.
QString ZeitraumZeile::laengeText(const PositionsZeitraum &position)
{
    return format::anzahl(kalender::tageZwischen(position.von, position.bis) + 1, u"Tag", u"Tage");
}

// A phase takes precedence over the flag for an own period. A phase id that is not in phasen gives
// an empty text.
QString ZeitraumZeile::quelle(const PositionsZeitraum &position, const QList<KalenderPhase> &phasen)
{
    if (position.phase) {
        for (const KalenderPhase &p : phasen) {
            if (p.id == *position.phase)
                return p.name;
        }
        return QString();
    }
    return position.eigen ? QStringLiteral("eigener Zeitraum") : QStringLiteral("Projektzeitraum");
}

ZeitraeumeKarte::ZeitraeumeKarte(qint64 projektId, QWidget *parent, ProviderContainer &container)
    : Karte({.titel = QStringLiteral("Zeiträume der Positionen")}, parent), m_container(container), m_projektId(projektId)
{
    setObjectName(QStringLiteral("karte-zeitraeume"));
    m_ansicht = new AsyncView<Kalender>([this](const Kalender &k, QWidget *bisher) { return zeige(k, bisher); },
                                        QStringLiteral("Die Zeiträume konnten nicht geladen werden."),
                                        [this] { m_container.invalidate(kalenderProvider(m_projektId)); });
    inhalt()->addWidget(m_ansicht);
    // The right may arrive before the first calendar, while m_zeilen is still null. m_darf keeps
    // it for rows that zeige creates later, which this loop cannot reach.
    beobachte(this, darfProvider(QStringLiteral("projects.edit")), [this](bool darf) {
        m_darf = darf;
        if (m_zeilen) {
            for (ZeitraumZeile *z : m_zeilen->kinder())
                z->setzeDarf(darf);
        }
    }, m_container);
    m_ansicht->beobachte(kalenderProvider(projektId), m_container);
}

// Defined here because the header only declares GeschluesselteKinder, and the unique_ptr needs the
// full type to delete it.
ZeitraeumeKarte::~ZeitraeumeKarte() = default;

// Looks the row up by the key that zeige gives the rows, such as zr-7 for position 7. Null until
// the first calendar has been shown.
ZeitraumZeile *ZeitraeumeKarte::zeile(qint64 positionId) const
{
    return m_zeilen ? m_zeilen->kind(QStringLiteral("zr-%1").arg(positionId)) : nullptr;
}

// Builds the body when bisher is null and otherwise reuses it, so that the rows can keep unsent
// inputs across a reload. The labels and m_zeilen belong to that body and are made anew with it.
QWidget *ZeitraeumeKarte::zeige(const Kalender &kalender, QWidget *bisher)
{
    QWidget *koerper = bisher;
    if (!koerper) {
        koerper = new QWidget;
        auto *spalte = new QVBoxLayout(koerper);
        spalte->setContentsMargins(0, 0, 0, 0);
        spalte->setSpacing(0);
        m_leer = textLabel(QStringLiteral("Noch keine Technik im Projekt."), Schrift::klein());
        m_leer->setObjectName(QStringLiteral("zeitraeume-leer"));
        spalte->addWidget(m_leer);
        m_erklaerung = absatz(QStringLiteral("Der Zeitraum entscheidet, wann ein Artikel blockiert ist. Ohne eigene Angabe "
                                             "gilt der Reservierungszeitraum des Projekts – das ist der Stand aller "
                                             "Positionen von früher."),
                              Schrift::klein());
        m_erklaerung->setContentsMargins(0, 0, 0, 10);
        spalte->addWidget(m_erklaerung);
        spalte->addStretch(1);
        m_zeilen = std::make_unique<GeschluesselteKinder<PositionsZeitraum, ZeitraumZeile, QString>>(
            spalte, [](const PositionsZeitraum &p) { return QStringLiteral("zr-%1").arg(p.id); },
            [this](const PositionsZeitraum &) {
                auto *z = new ZeitraumZeile(m_projektId, m_container);
                z->setzeDarf(m_darf);
                return z;
            },
            [this](ZeitraumZeile *z, const PositionsZeitraum &p) { z->zeige(p, m_phasen); }, 2);
    }
    // Set before the rows, because their update function reads m_phasen when setze calls it.
    m_phasen = kalender.phasen;
    m_leer->setVisible(kalender.positionen.isEmpty());
    m_erklaerung->setVisible(!kalender.positionen.isEmpty());
    m_zeilen->setze(kalender.positionen);
    return koerper;
}

} // namespace quorvel
