/*
 * Shows phases and milestones as rows of five aligned columns, either as plain text or as small
 * forms saved and removed row by row. The table turns a list of entries into keyed rows and hands
 * each its entry. An editable row compares its inputs with the last entry it was given, and from
 * that derives its tint and whether it can be saved. Saving and removing run as coroutines on
 * copied values, with the row held by a QPointer because it may be deleted while they wait. A
 * finished write notes the sent values on the row, so the next reload can tell them from open
 * edits.
 */
#include "zeitplan_tabelle.h"

#include "zeitplan_inhalt.h"
#include "zeitplan_providers.h"
#include "zeitplan_teile.h"

#include "core/async/taskscope.h"
#include "core/format.h"
#include "core/ui/aktion.h"
#include "core/ui/datumfeld.h"
#include "core/ui/farben.h"
#include "core/ui/feld.h"
#include "core/ui/haken.h"
#include "core/ui/hinweis.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/querroller.h"
#include "core/ui/schrift.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace quorvel {

namespace {

constexpr int spalteArt = 150;
// Used twice per row: to the right of the kind and to the left of the dates.
constexpr int spalteArtAbstand = 10;
constexpr int spalteTermin = 300;
constexpr int spalteDauer = 76;
constexpr int spalteKnoepfe = 212;
constexpr int terminAbstand = 6;
constexpr int zeitplanKnopfAbstand = 6;
constexpr int nameLaenge = 120;
// The columns of fixed width: kind with its gap, the dates with theirs, the duration.
constexpr int zeitplanFesteSpalten = spalteArt + spalteArtAbstand + spalteTermin + spalteArtAbstand + spalteDauer;
// The name's column of a table 978 px wide, and the least it keeps in a narrower one.
constexpr int zeitplanNameVoll = 978 - zeitplanFesteSpalten - spalteKnoepfe;
constexpr int zeitplanNameMindest = 140;

// The row and the width measurement in zeitplanKnopfMindest() both build their buttons here, so a
// changed text or size reaches both.
Knopf *zeileSpeichernKnopf()
{
    return new Knopf({.text = QStringLiteral("Speichern"), .art = KnopfArt::primaer, .klein = true});
}

Knopf *zeileWegKnopf()
{
    return new Knopf({.text = QStringLiteral("Weg"), .art = KnopfArt::gefahr, .klein = true});
}

// What the row's two buttons need side by side.
int zeitplanKnopfMindest()
{
    // Two throwaway buttons are measured on the first call and the sum is kept for the rest of the
    // run. As widgets they need a running QApplication, so this must not be called during static
    // initialisation.
    static const int breite = [] {
        const std::unique_ptr<Knopf> speichern(zeileSpeichernKnopf());
        const std::unique_ptr<Knopf> weg(zeileWegKnopf());
        return speichern->sizeHint().width() + zeitplanKnopfAbstand + weg->sizeHint().width();
    }();
    return breite;
}

// The five columns of a row around its cells.
QHBoxLayout *tabellenReihe(QWidget *zeile, int abstand)
{
    auto *reihe = new QHBoxLayout(zeile);
    reihe->setContentsMargins(0, abstand, 0, abstand);
    // No spacing between the cells: the gaps are part of the cell widths, and any extra pixels
    // here would break the sum that knopfBreite() relies on.
    reihe->setSpacing(0);
    return reihe;
}

// Returns the widget itself so that the call can stand inside addWidget(). With the width fixed, a
// long text cannot push the columns out of line.
QWidget *feste(QWidget *w, int breite)
{
    w->setFixedWidth(breite);
    return w;
}

// The small style with its size set to 13/14 of the normal text; pointSizeF() is a floating-point
// value, so the division keeps its fraction.
TextStil dauerStil()
{
    TextStil stil = Schrift::klein();
    stil.schrift.setPointSizeF(Schrift::text().schrift.pointSizeF() * 13 / 14);
    return stil;
}

// The header row: the column titles over an empty buttons' column.
class ZeitplanKopfZeile final : public ZeitplanSpalten
{
public:
    // Opens the protected setzeKnopfSpalte() to the table. The row's layout must already be set
    // and hold the other four titles, as the column is appended at its end.
    void setzeKnoepfe(QWidget *spalte)
    {
        layout()->addWidget(spalte);
        setzeKnopfSpalte(spalte);
    }
};

// Zero or a negative count shows as a dash, 1 as "1 Tag" and 5 as "5 Tage".
QString tageText(int tage)
{
    if (tage <= 0)
        return QStringLiteral("–");
    return tage == 1 ? QStringLiteral("1 Tag") : QString::number(tage) + QStringLiteral(" Tage");
}

} // namespace

// The buttons get what is left after the fixed columns (546 px) and the full name column (978 -
// 546 - 212 = 220 px), within their limits. At 978 px that is 212; at 1100 px it would be 334 and
// is cut to 212, so the name takes the rest. At 960 px it is 194, or the buttons' own minimum if
// that is larger, and from there on the name shrinks. std::clamp requires the minimum not to
// exceed 212.
int ZeitplanSpalten::knopfBreite(int breite)
{
    return std::clamp(breite - zeitplanFesteSpalten - zeitplanNameVoll, zeitplanKnopfMindest(), spalteKnoepfe);
}

// 546 px of fixed columns and 140 px for the name make 686 px, plus the measured width of the two
// buttons.
int ZeitplanSpalten::mindestBreite()
{
    return zeitplanFesteSpalten + zeitplanNameMindest + zeitplanKnopfMindest();
}

// Applies the width at once, and resizeEvent() repeats it for later sizes. The pointer does not
// own the column; the row does, as its parent through the layout.
void ZeitplanSpalten::setzeKnopfSpalte(QWidget *spalte)
{
    m_knopfSpalte = spalte;
    m_knopfSpalte->setFixedWidth(knopfBreite(width()));
}

void ZeitplanSpalten::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // A resize may come before the column has been set.
    if (m_knopfSpalte)
        m_knopfSpalte->setFixedWidth(knopfBreite(width()));
}

// The tint is decided afresh at each paint through getoent(), so whatever changes that answer has
// to call update(), as zeigeZustand() does.
void ZeitplanZeile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (getoent()) {
        QColor tint = farbe::c(farbe::sekundaerContainer);
        tint.setAlphaF(0.35);
        p.fillRect(rect(), tint);
    }
    // The dividing line takes the row's lowest pixel; the last row goes without it.
    if (!m_letzte)
        p.fillRect(QRectF(0, height() - 1, width(), 1), farbe::c(farbe::rand));
}

// ---------------------------------------------------------------- read-only row

LeseZeile::LeseZeile(QWidget *parent) : ZeitplanZeile(parent)
{
    auto *reihe = tabellenReihe(this, 10);
    // The kind cell is an empty container, because zeige() puts a new chip into it each time.
    m_art = new QWidget;
    m_art->setLayout(new QHBoxLayout);
    m_art->layout()->setContentsMargins(0, 0, 0, 0);
    reihe->addWidget(feste(m_art, spalteArt + spalteArtAbstand), 0, Qt::AlignVCenter);
    TextStil fett = Schrift::text();
    fett.schrift.setWeight(QFont::DemiBold);
    m_name = textLabel(QString(), fett);
    m_name->setObjectName(QStringLiteral("zeile-name"));
    // The name is the one cell with a stretch factor, so it absorbs the width the fixed cells
    // leave over.
    reihe->addWidget(m_name, 1);
    m_termin = textLabel(QString(), Schrift::text());
    m_termin->setObjectName(QStringLiteral("zeile-termin"));
    reihe->addWidget(feste(m_termin, spalteTermin));
    m_dauer = textLabel(QString(), dauerStil());
    m_dauer->setObjectName(QStringLiteral("zeile-dauer"));
    m_dauer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    reihe->addWidget(feste(m_dauer, spalteDauer));
    // Stays empty, but reserves the same buttons' column as the header, without which dates and
    // duration would slide to the right of their titles.
    auto *knoepfe = new QWidget;
    reihe->addWidget(knoepfe);
    setzeKnopfSpalte(knoepfe);
}

void LeseZeile::zeige(const ZeitplanEintrag &eintrag, bool letzte)
{
    m_letzte = letzte;
    // The chip has no setter for its text, so the old one is cleared out and a new one built. The
    // stretch added behind it keeps the chip at the left.
    leereLayout(m_art->layout());
    m_art->layout()->addWidget(eintrag.istPhase ? new MeilensteinMarke(false, eintrag.artText())
                                                : new MeilensteinMarke(eintrag.important));
    static_cast<QHBoxLayout *>(m_art->layout())->addStretch(1);
    m_name->setText(eintrag.name);
    if (eintrag.istPhase) {
        m_termin->setText(format::datum(eintrag.von) + QStringLiteral(" – ") + format::datum(eintrag.bis));
    } else {
        QString termin = format::datum(eintrag.von);
        // A missing time and an empty one are treated alike: the date stands alone. With "14:30"
        // the text ends in " · 14:30 Uhr".
        if (eintrag.uhrzeit && !eintrag.uhrzeit->isEmpty())
            termin += QStringLiteral(" · ") + *eintrag.uhrzeit + QStringLiteral(" Uhr");
        m_termin->setText(termin);
    }
    m_dauer->setText(eintrag.dauerText());
    update();
}

// ---------------------------------------------------------------- editable row

EintragZeile::EintragZeile(qint64 projektId, bool istPhase, ProviderContainer &container, QWidget *parent)
    : ZeitplanZeile(parent), m_container(container), m_projektId(projektId), m_istPhase(istPhase)
{
    auto *reihe = tabellenReihe(this, 8);
    auto *art = new QWidget;
    auto *artSpalte = new QVBoxLayout(art);
    artSpalte->setContentsMargins(0, 0, spalteArtAbstand, 0);
    artSpalte->setSpacing(4);
    // The row's type is fixed here for its lifetime and decides which inputs exist: a phase has
    // the kind choice and an end date, a milestone the chip, the toggle and a time. The pointers
    // of the other type stay null, which later methods test for.
    if (istPhase) {
        m_artWahl = zeitplan_teile::artAuswahl(QString(), m_art, [this](const QString &code) {
            m_art = code;
            zeigeZustand();
        });
        m_artWahl->box()->setObjectName(QStringLiteral("zeile-art"));
        artSpalte->addWidget(m_artWahl);
    } else {
        m_marke = new MeilensteinMarke(false);
        artSpalte->addWidget(m_marke);
        // The chip follows the toggle immediately, before anything is saved.
        m_hervorheben = zeitplan_teile::hervorheben(false, [this](bool an) {
            m_wichtig = an;
            m_marke->setzeWichtig(an);
            zeigeZustand();
        });
        m_hervorheben->setObjectName(QStringLiteral("zeile-hervorheben"));
        artSpalte->addWidget(m_hervorheben);
    }
    reihe->addWidget(feste(art, spalteArt + spalteArtAbstand), 0, Qt::AlignVCenter);

    m_name = new Feld({.max = nameLaenge, .mitAbstand = false});
    m_name->einzeilig()->setObjectName(QStringLiteral("zeile-name"));
    m_name->einzeilig()->setAccessibleName(QStringLiteral("Bezeichnung"));
    QFont schrift = m_name->einzeilig()->font();
    schrift.setPointSizeF(Schrift::text().schrift.pointSizeF() * 13.5 / 14);
    schrift.setWeight(QFont::DemiBold);
    m_name->einzeilig()->setFont(schrift);
    connect(m_name, &Feld::textGeaendert, this, [this] { zeigeZustand(); });
    reihe->addWidget(m_name, 1, Qt::AlignBottom);

    auto *termin = new QWidget;
    auto *terminReihe = new QHBoxLayout(termin);
    // The date cell is 310 px wide with a 10 px left margin, so its inputs start exactly where the
    // header's 300 px date column starts.
    terminReihe->setContentsMargins(spalteArtAbstand, 0, 0, 0);
    terminReihe->setSpacing(terminAbstand);
    m_vonFeld = new DatumFeld({.label = istPhase ? QStringLiteral("Von") : QStringLiteral("Datum"),
                               .onChanged = [this](const std::optional<QString> &von) { setzeVon(von); },
                               .platzhalter = QStringLiteral("TT.MM.JJJJ"),
                               .jahreZurueck = 5});
    m_vonFeld->setObjectName(QStringLiteral("zeile-von"));
    terminReihe->addWidget(m_vonFeld, 1, Qt::AlignBottom);
    if (istPhase) {
        m_bisFeld = new DatumFeld({.label = QStringLiteral("Bis"),
                                   .onChanged = [this](const std::optional<QString> &bis) { setzeBis(bis); },
                                   .platzhalter = QStringLiteral("TT.MM.JJJJ"),
                                   .jahreZurueck = 5});
        m_bisFeld->setObjectName(QStringLiteral("zeile-bis"));
        terminReihe->addWidget(m_bisFeld, 1, Qt::AlignBottom);
    } else {
        m_uhrzeit = new UhrzeitFeld(QString(), [this] { zeigeZustand(); });
        m_uhrzeit->zeile()->setObjectName(QStringLiteral("zeile-uhrzeit"));
        terminReihe->addWidget(m_uhrzeit, 1, Qt::AlignBottom);
    }
    reihe->addWidget(feste(termin, spalteTermin + spalteArtAbstand), 0, Qt::AlignBottom);

    m_dauer = textLabel(QString(), dauerStil());
    m_dauer->setObjectName(QStringLiteral("zeile-dauer"));
    m_dauer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    reihe->addWidget(feste(m_dauer, spalteDauer), 0, Qt::AlignVCenter);

    auto *knoepfe = new QWidget;
    auto *knopfReihe = new QHBoxLayout(knoepfe);
    knopfReihe->setContentsMargins(0, 0, 0, 0);
    knopfReihe->setSpacing(zeitplanKnopfAbstand);
    // The stretch comes first and pushes both buttons to the right edge when the column is wider
    // than they need.
    knopfReihe->addStretch(1);
    m_speichern = zeileSpeichernKnopf();
    m_speichern->setObjectName(QStringLiteral("zeile-speichern"));
    knopfReihe->addWidget(m_speichern);
    m_weg = zeileWegKnopf();
    m_weg->setObjectName(QStringLiteral("zeile-weg"));
    knopfReihe->addWidget(m_weg);
    reihe->addWidget(knoepfe, 0, Qt::AlignVCenter);
    setzeKnopfSpalte(knoepfe);
}

// Name and time are read from their inputs, the rest from members that the callbacks keep current.
// A phase row has no time input and reports an empty string.
EintragZeile::Werte EintragZeile::werte() const
{
    return {m_name->text(), m_uhrzeit ? m_uhrzeit->text() : QString(), m_art, m_von, m_bis, m_wichtig};
}

// The entry must be of the row's own type: for a milestone entry the time input is used without a
// null check. The name is compared as typed, so an added space at its end already counts as an
// edit.
bool EintragZeile::unterscheidet(const ZeitplanEintrag &e) const
{
    if (m_name->text() != e.name || m_von != e.von)
        return true;
    // An entry without a kind equals "eigen", the same substitute uebernimm() puts into the row;
    // otherwise an untouched row would show as edited.
    if (e.istPhase)
        return m_bis != e.bis || m_art != e.kind.value_or(QStringLiteral("eigen"));
    const QString zeit = m_uhrzeit->text();
    // The typed time is compared in its normal form, so another spelling of the stored time is no
    // edit. Text that cannot be normalised is compared as it stands and therefore still counts as
    // one.
    const QString normal = zeitplan_inhalt::uhrzeitNormal(zeit).value_or(zeit);
    return normal != e.uhrzeit.value_or(QString()) || m_wichtig != e.important;
}

// A phase counts its first and last day, so 3 May to 5 May gives 3; a milestone is fixed at one
// day.
QString EintragZeile::dauerText() const
{
    return tageText(m_istPhase ? zeitplan::tageInklusive(m_von, m_bis) : 1);
}

// Sets members and inputs together, since werte() reads from both; updating one side alone would
// make the row look edited. It does not refresh the buttons or the tint, which zeige() does
// afterwards.
void EintragZeile::uebernimm(const ZeitplanEintrag &e)
{
    m_name->setzeText(e.name);
    m_art = e.kind.value_or(QStringLiteral("eigen"));
    m_von = e.von;
    m_bis = e.bis;
    m_wichtig = e.important;
    if (m_uhrzeit)
        m_uhrzeit->setzeText(e.uhrzeit.value_or(QString()));
    if (m_artWahl)
        m_artWahl->setzeWert(m_art);
    if (m_hervorheben) {
        m_hervorheben->setzeAn(m_wichtig);
        m_marke->setzeWichtig(m_wichtig);
    }
    m_vonFeld->setzeWert(m_von);
    if (m_bisFeld)
        m_bisFeld->setzeWert(m_bis);
}

void EintragZeile::zeige(const ZeitplanEintrag &eintrag, bool letzte)
{
    m_letzte = letzte;
    if (!m_eintrag) {
        uebernimm(eintrag);
    } else {
        // True when nothing has changed in the row since its values were written. The note is then
        // cleared, so it counts for a single reload.
        const bool geradeGespeichert = m_gesendet && *m_gesendet == werte();
        m_gesendet.reset();
        // The comparison is with the entry before the reload, so it has to come before m_eintrag
        // is replaced. If the stored name is "Aufbau" and the input holds "Aufbau 2", the row
        // differs and keeps its text; an untouched row, or one just saved, takes the new entry.
        if (geradeGespeichert || !unterscheidet(*m_eintrag))
            uebernimm(eintrag);
    }
    // Replaced even when the edits are kept: from now on they are measured against the new entry,
    // and the row loses its tint if that already matches them.
    m_eintrag = eintrag;
    zeigeZustand();
}

// Serves both the date input's callback and direct calls, which is why the value is written back
// to the input.
void EintragZeile::setzeVon(const std::optional<QString> &von)
{
    m_von = von;
    m_vonFeld->setzeWert(von);
    zeigeZustand();
}

void EintragZeile::setzeBis(const std::optional<QString> &bis)
{
    m_bis = bis;
    if (m_bisFeld)
        m_bisFeld->setzeWert(bis);
    zeigeZustand();
}

// Brings duration, buttons, inputs and tint in line with the current values; every change to a
// value or to the busy flag must end here. An empty function takes the action from a button, so a
// busy row offers neither saving nor removing, and an unchanged one no saving.
void EintragZeile::zeigeZustand()
{
    m_dauer->setText(dauerText());
    const bool anders = geaendert();
    m_speichern->setzeAktion(!m_beschaeftigt && anders ? std::function<void()>([this] { speichern(); })
                                                       : std::function<void()>());
    m_weg->setzeAktion(!m_beschaeftigt ? std::function<void()>([this] { weg(); }) : std::function<void()>());
    // Two of these six are null in either type of row.
    for (QWidget *w : QList<QWidget *>{m_name, m_artWahl, m_hervorheben, m_vonFeld, m_bisFeld, m_uhrzeit}) {
        if (w)
            w->setEnabled(!m_beschaeftigt);
    }
    update();
}

void EintragZeile::setzeBeschaeftigt(bool beschaeftigt)
{
    m_beschaeftigt = beschaeftigt;
    zeigeZustand();
}

void EintragZeile::speichern()
{
    if (!m_eintrag)
        return;
    // The checks run before the row is locked, so a rejected entry stays editable, with all
    // messages joined in one notice.
    const QStringList meldungen = m_istPhase
                                      ? zeitplan_inhalt::pruefePhase(m_name->text(), m_von, m_bis)
                                      : zeitplan_inhalt::pruefeMeilenstein(m_name->text(), m_von, m_uhrzeit->text());
    if (!meldungen.isEmpty()) {
        aktion::melde(this, meldungen.join(QLatin1Char(' ')));
        return;
    }
    const Werte stand = werte();
    setzeBeschaeftigt(true);
    // The lambda below copies these locals and uses no member, so it does not capture `this` and
    // stays valid when the row is deleted. The container is passed as a bare pointer and must
    // outlive the write.
    const QPointer<EintragZeile> selbst(this);
    ProviderContainer *container = &m_container;
    const qint64 projektId = m_projektId;
    const ZeitplanEintrag eintrag = *m_eintrag;
    // The write runs to its end also when the row goes away meanwhile.
    laufScope().starte([=] { return schreibe(selbst, container, projektId, eintrag, stand); },
                       QStringLiteral("Eintrag nicht geändert"));
}

// Wraps the repository's write so that the note is made as soon as it succeeds. If the write
// throws, the exception passes through and no note is made, so the next reload treats the values
// as open edits and keeps them.
QCoro::Task<QStringList> EintragZeile::mitVermerk(QCoro::Task<QStringList> schreiben, QPointer<EintragZeile> zeile,
                                                 Werte werte)
{
    QStringList plaetze = co_await std::move(schreiben);
    // Recorded before the reload that the write brings.
    if (zeile)
        zeile->m_gesendet = werte;
    co_return plaetze;
}

// Static, with its parameters taken by value, so that the coroutine owns what it needs across each
// suspension and touches the row only after testing the pointer.
QCoro::Task<> EintragZeile::schreibe(QPointer<EintragZeile> zeile, ProviderContainer *container, qint64 projektId,
                                     ZeitplanEintrag eintrag, Werte werte)
{
    const auto repository = container->read(zeitplanRepositoryProvider);
    // Only the name sent is trimmed. `werte` keeps it as typed, because zeige() compares the note
    // with what the input still holds.
    const QString name = werte.name.trimmed();
    // The row has no input for the note, so the entry's own is sent along; leaving it out would
    // send an empty one.
    const QString note = eintrag.note.value_or(QString());
    QCoro::Task<QStringList> aufruf =
        eintrag.istPhase
            ? repository->phaseSpeichern(projektId, name, werte.von.value_or(QString()), werte.bis.value_or(QString()),
                                         werte.art, note, eintrag.id)
            : repository->meilensteinSpeichern(projektId, name, werte.von.value_or(QString()),
                                               zeitplan_inhalt::uhrzeitNormal(werte.zeit).value_or(QString()),
                                               werte.wichtig, note, eintrag.id);
    QCoro::Task<QStringList> schreiben = mitVermerk(std::move(aufruf), zeile, werte);
    const QString text = eintrag.istPhase ? QStringLiteral("Phase geändert.") : QStringLiteral("Meilenstein geändert.");
    (void)co_await zeitplan_inhalt::_schreibe(zeile, *container, std::move(schreiben), text, projektId);
    // The row may have been deleted during the wait.
    if (zeile)
        zeile->setzeBeschaeftigt(false);
}

// The row is not locked yet, as the user may still decline; entferne() does that after the answer.
void EintragZeile::weg()
{
    if (!m_eintrag)
        return;
    const QPointer<EintragZeile> selbst(this);
    ProviderContainer *container = &m_container;
    const qint64 projektId = m_projektId;
    const ZeitplanEintrag eintrag = *m_eintrag;
    laufScope().starte([=] { return entferne(selbst, container, projektId, eintrag); },
                       QStringLiteral("Eintrag nicht entfernt"));
}

QCoro::Task<> EintragZeile::entferne(QPointer<EintragZeile> zeile, ProviderContainer *container, qint64 projektId,
                                     ZeitplanEintrag eintrag)
{
    // Asks with the name of the stored entry, not with an unsaved one from the input.
    const QString frage = QStringLiteral("«") + eintrag.name + QStringLiteral("» entfernen?");
    const bool ja = co_await aktion::frageNach(zeile, QStringLiteral("Weg"), frage, QStringLiteral("Entfernen"), true);
    // If the row disappeared while the question was open, nothing is removed, even after a yes.
    if (!ja || !zeile)
        co_return;
    zeile->setzeBeschaeftigt(true);
    const auto repository = container->read(zeitplanRepositoryProvider);
    QCoro::Task<QStringList> schreiben = eintrag.istPhase ? repository->phaseLoeschen(projektId, eintrag.id)
                                                          : repository->meilensteinLoeschen(projektId, eintrag.id);
    const QString text = eintrag.istPhase ? QStringLiteral("Phase entfernt. Die Positionen behalten ihre Daten.")
                                          : QStringLiteral("Meilenstein entfernt.");
    (void)co_await zeitplan_inhalt::_schreibe(zeile, *container, std::move(schreiben), text, projektId);
    if (zeile)
        zeile->setzeBeschaeftigt(false);
}

// ---------------------------------------------------------------- table

ZeitplanTabelle::ZeitplanTabelle(qint64 projektId, bool bearbeitbar, ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_projektId(projektId), m_bearbeitbar(bearbeitbar), m_container(container)
{
    setObjectName(QStringLiteral("zeitplan-tabelle"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    // The explanation sits outside the scrolling part, so it does not move sideways with the
    // table.
    if (bearbeitbar) {
        auto *hinweis = new Hinweis(QStringLiteral(
            "Hier wird auch verschoben. Eine Phase zu ändern ist etwas anderes, als sie zu löschen und neu anzulegen: "
            "Technik und Personal, die daran hängen, wandern mit."));
        hinweis->setObjectName(QStringLiteral("zeitplan-tabelle-hinweis"));
        spalte->addWidget(hinweis);
    }

    auto *inhalt = new QWidget;
    auto *zeilen = new QVBoxLayout(inhalt);
    zeilen->setContentsMargins(0, 0, 0, 0);
    zeilen->setSpacing(0);
    auto *kopf = new ZeitplanKopfZeile;
    auto *kopfReihe = new QHBoxLayout(kopf);
    kopfReihe->setContentsMargins(0, 6, 0, 6);
    kopfReihe->setSpacing(0);
    TextStil kopfStil = Schrift::klein();
    kopfStil.schrift.setWeight(QFont::DemiBold);
    kopfReihe->addWidget(feste(textLabel(QStringLiteral("ART"), kopfStil), spalteArt + spalteArtAbstand));
    kopfReihe->addWidget(textLabel(QStringLiteral("BEZEICHNUNG"), kopfStil), 1);
    kopfReihe->addWidget(feste(textLabel(QStringLiteral("TERMIN"), kopfStil), spalteTermin));
    QLabel *dauer = textLabel(QStringLiteral("DAUER"), kopfStil);
    dauer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    kopfReihe->addWidget(feste(dauer, spalteDauer));
    // The header is given an empty buttons' column last, once its layout holds the other titles.
    kopf->setzeKnoepfe(new QWidget);
    zeilen->addWidget(kopf);
    auto *linie = new QWidget;
    linie->setFixedHeight(1);
    // A plain QWidget paints no background of its own from the palette unless this is set, and the
    // line would be invisible.
    linie->setAutoFillBackground(true);
    QPalette pal = linie->palette();
    pal.setColor(QPalette::Window, farbe::c(farbe::rand));
    linie->setPalette(pal);
    zeilen->addWidget(linie);
    // Header, line and rows share one scrolled widget and so move sideways together.
    spalte->addWidget(new QuerRoller(inhalt, ZeitplanSpalten::mindestBreite(), 0, false));

    // Rows are matched by key across reloads, which is what lets an editable row keep its inputs.
    // Header and line already occupy the first two places of the layout the rows go into.
    m_zeilen = std::make_unique<GeschluesselteKinder<Posten, ZeitplanZeile, QString>>(
        zeilen, [](const Posten &p) { return p.first.schluessel(); },
        [this](const Posten &p) -> ZeitplanZeile * {
            ZeitplanZeile *z = m_bearbeitbar ? static_cast<ZeitplanZeile *>(
                                                   new EintragZeile(m_projektId, p.first.istPhase, m_container))
                                             : new LeseZeile;
            z->setObjectName(p.first.schluessel());
            return z;
        },
        [](ZeitplanZeile *z, const Posten &p) { z->zeige(p.first, p.second); }, 2);
}

// Defined here because the header only forward-declares GeschluesselteKinder, and the unique_ptr
// needs the complete type to delete it.
ZeitplanTabelle::~ZeitplanTabelle() = default;

// Pairs each entry with a flag for the last position, which drops its dividing line: three entries
// give false, false, true. An empty list gives no rows.
void ZeitplanTabelle::setze(const QList<ZeitplanEintrag> &eintraege)
{
    QList<Posten> posten;
    for (int i = 0; i < eintraege.size(); ++i)
        posten.append({eintraege[i], i == eintraege.size() - 1});
    m_zeilen->setze(posten);
}

ZeitplanZeile *ZeitplanTabelle::zeile(const QString &schluessel) const
{
    return m_zeilen->kind(schluessel);
}

} // namespace quorvel
