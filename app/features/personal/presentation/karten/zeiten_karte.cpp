/*
 * Lets the user enter a start and an end time for each day of a demand and saves them together.
 * The list m_tage holds the state; bar, text fields, footer and totals are drawn from it. zeige()
 * merges a new demand into it through _abgleich(), which leaves days the user has touched alone.
 * Edits in a row go through aendere(), which marks the day as touched and redraws rows and footer.
 * _speichern() sends the filled days, clears the marks on success and invalidates the dependent
 * providers, so that fresh server values can replace the local ones.
 */
#include "zeiten_karte.h"

#include "core/format.h"
#include "core/providers/beobachten.h"
#include "core/ui/aktion.h"
#include "core/ui/farben.h"
#include "core/ui/feldrandknopf.h"
#include "core/ui/hinweis.h"
#include "core/ui/karte.h"
#include "core/ui/kleinfeld.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/stundenbalken.h"
#include "core/ui/symbol.h"
#include "core/ui/zeilenstapel.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/personal/presentation/personal_providers.h"
#include "features/projekte/presentation/projekt_providers.h"

#include <QBoxLayout>
#include <QDate>
#include <QLabel>
#include <QResizeEvent>
#include <QSet>

#include <algorithm>

namespace quorvel {

namespace {

constexpr int zeitDatumBreite = 108;
constexpr int feldBreite = 96;
constexpr int zeileEinzeiligAb = 560;

TextStil zeitFehlerStil()
{
    TextStil stil = Schrift::klein();
    stil.farbe = farbe::c(farbe::fehler);
    return stil;
}

} // namespace

// New days and refreshed ones are both filled by uebernimm(), so server values reach them in the
// same form.
ZeitenKarte::_Tag ZeitenKarte::_Tag::aus(const QString &datum, const std::optional<BedarfZeit> &zeit)
{
    _Tag t;
    t.datum = datum;
    t.uebernimm(zeit);
    return t;
}

// Without a time all three texts become empty, which is how a day without work is represented. The
// touched mark is not changed here; _abgleich() calls this for days that do not carry it.
void ZeitenKarte::_Tag::uebernimm(const std::optional<BedarfZeit> &zeit)
{
    start = zeit ? format::uhrzeit(zeit->start) : QString();
    end = zeit ? format::uhrzeit(zeit->end) : QString();
    note = zeit ? zeit->note.value_or(QString()) : QString();
}

// Both texts have to be readable as times. A day with one time, or with a text that cannot be
// read, is therefore left out of the totals and of the saved list.
bool ZeitenKarte::_Tag::gefuellt() const
{
    return format::minutenAmTag(start).has_value() && format::minutenAmTag(end).has_value();
}

// One day: the date (with "über Nacht"), the hour bar, "Von", "Bis" and "Tag leeren"; in one
// line from 560 px, narrower one below the other.
class ZeitZeile final : public QWidget
{
public:
    // The row keeps no times of its own. Its callbacks pass the day in m_tag to the card, which
    // changes the list and redraws the row, so zeige() has to set m_tag before they are of use.
    explicit ZeitZeile(ZeitenKarte *karte) : m_karte(karte)
    {
        m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
        m_layout->setContentsMargins(0, 4, 0, 4);
        m_layout->setSpacing(10);
        auto *datum = new QWidget;
        auto *datumSpalte = new QVBoxLayout(datum);
        datumSpalte->setContentsMargins(0, 0, 0, 0);
        datumSpalte->setSpacing(0);
        m_datum = textLabel(QString(), Schrift::text());
        datumSpalte->addWidget(m_datum);
        m_nacht = textLabel(QStringLiteral("über Nacht"), Schrift::klein());
        datumSpalte->addWidget(m_nacht);
        datum->setFixedWidth(zeitDatumBreite);
        m_layout->addWidget(datum, 0, Qt::AlignVCenter);
        // The bar reports minutes, while the list holds texts; _setzeZeit() converts between them.
        m_balken = new StundenBalken({.onChanged = [this](int von, int bis) { m_karte->_setzeZeit(m_tag, von, bis); }});
        m_layout->addWidget(m_balken, 1);
        auto *felder = new QWidget;
        auto *feldReihe = new QHBoxLayout(felder);
        feldReihe->setContentsMargins(0, 0, 0, 0);
        feldReihe->setSpacing(6);
        m_von = feld(feldReihe, true);
        m_bis = feld(feldReihe, false);
        m_leeren = new FeldRandKnopf(symbolIcon(Symbol::schliessen), QStringLiteral("Tag leeren"), [this] {
            // Only the two times are emptied and the note stays in the list. Since the day is no
            // longer filled, it is missing from the next save, and its note with it.
            m_karte->aendere(m_tag, [](ZeitenKarte::_Tag &t) {
                t.start.clear();
                t.end.clear();
            });
        });
        feldReihe->addWidget(m_leeren, 0, Qt::AlignTop);
        feldReihe->addStretch(1);
        m_layout->addWidget(felder);
    }

    // Draws one day and ties the row to it. The two flags differ: gesperrt also covers a running
    // save, while darfBearbeiten alone decides whether the button for emptying exists for the
    // user.
    void zeige(const ZeitenKarte::_Tag &t, bool gesperrt, bool darfBearbeiten)
    {
        m_tag = t.datum;
        setObjectName(QStringLiteral("zeit-") + t.datum);
        m_von.feld->setObjectName(QStringLiteral("zeit-von-") + t.datum);
        m_bis.feld->setObjectName(QStringLiteral("zeit-bis-") + t.datum);
        m_leeren->setObjectName(QStringLiteral("zeit-leeren-") + t.datum);
        m_balken->setObjectName(QStringLiteral("zeit-balken-") + t.datum);
        m_datum->setText(format::datum(t.datum));
        QPalette p = m_datum->palette();
        p.setColor(QPalette::WindowText, farbe::c(t.leer() ? farbe::textSekundaer : farbe::text));
        m_datum->setPalette(p);
        const std::optional<int> von = format::minutenAmTag(t.start);
        const std::optional<int> bis = format::minutenAmTag(t.end);
        // Only an end strictly before the start runs into the next day. From 22:00 to 06:00 is
        // 1320 to 360 minutes and shows the label; from 08:00 to 08:00 does not.
        m_nacht->setVisible(von && bis && *bis < *von);
        m_balken->setze(von, bis);
        m_balken->setzeAktiv(!gesperrt);
        zeigeFeld(m_von, t.start, gesperrt);
        zeigeFeld(m_bis, t.end, gesperrt);
        // Hidden without the right, but merely disabled during a save or on an empty day, so the
        // row keeps its layout in those cases.
        m_leeren->setVisible(darfBearbeiten);
        m_leeren->setEnabled(!t.leer() && !gesperrt);
    }

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        QWidget::resizeEvent(e);
        const auto richtung = e->size().width() >= zeileEinzeiligAb ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        // The direction is set only when it changes: a width of 560 gives one line, 559 the
        // stacked form, and resizing within either range leaves the layout as it is.
        if (m_layout->direction() != richtung)
            m_layout->setDirection(richtung);
    }

private:
    struct Eingabe
    {
        KleinFeld *feld;
        QLabel *fehler;
    };

    // Builds the field for one end of the shift together with its error label. The flag start is
    // captured, so the same handler writes to either t.start or t.end.
    Eingabe feld(QHBoxLayout *reihe, bool start)
    {
        auto *spalte = new QVBoxLayout;
        spalte->setSpacing(2);
        auto *f = new KleinFeld({.platzhalter = QStringLiteral("HH:MM"), .breite = feldBreite,
                                 .onChanged = [this, start](const QString &text) {
                                     m_karte->aendere(m_tag, [start, text](ZeitenKarte::_Tag &t) {
                                         (start ? t.start : t.end) = text;
                                     });
                                 }});
        f->setAccessibleName(start ? QStringLiteral("Von") : QStringLiteral("Bis"));
        spalte->addWidget(f);
        auto *fehler = textLabel(QStringLiteral("HH:MM"), zeitFehlerStil());
        fehler->hide();
        spalte->addWidget(fehler);
        reihe->addLayout(spalte);
        return {f, fehler};
    }

    static void zeigeFeld(const Eingabe &e, const QString &text, bool gesperrt)
    {
        // Each edit redraws the rows, including the field being typed in. There the text already
        // matches, and skipping the call leaves the field undisturbed while the user types.
        if (e.feld->text() != text)
            e.feld->setText(text);
        e.feld->setEnabled(!gesperrt);
        // An empty text counts as valid, so a day without times shows no error under its fields.
        e.fehler->setVisible(!ZeitenKarte::zeitGueltig(text));
    }

    ZeitenKarte *m_karte;
    QString m_tag;
    QBoxLayout *m_layout;
    QLabel *m_datum;
    QLabel *m_nacht;
    StundenBalken *m_balken;
    Eingabe m_von;
    Eingabe m_bis;
    FeldRandKnopf *m_leeren;
};

ZeitenKarte::ZeitenKarte(qint64 projektId, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_projektId(projektId)
{
    setObjectName(QStringLiteral("ZeitenKarte"));
    m_ersteAufAlle = new TextKnopf(QStringLiteral("Erste Zeile auf alle Tage"), [this] { _ersteZeileAufAlle(); });
    m_ersteAufAlle->setObjectName(QStringLiteral("zeiten-erste-auf-alle"));
    auto *karte = new Karte({.titel = QStringLiteral("Arbeitszeiten"), .aktion = m_ersteAufAlle});
    auto *inhalt = karte->inhalt();
    m_ohneZeitraum = absatz(QStringLiteral("Für diesen Bedarf ist kein Zeitraum hinterlegt. Tragt rechts ein Von-Datum ein, "
                                           "dann erscheinen hier die Tage."),
                            Schrift::klein(), QStringLiteral("zeiten-ohne-zeitraum"));
    inhalt->addWidget(m_ohneZeitraum);
    m_mitZeilen = new QWidget;
    auto *spalte = new QVBoxLayout(m_mitZeilen);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    spalte->addWidget(new Hinweis(QStringLiteral("Zieht über die Stunden oder tippt die Uhrzeit. Ein Tag ohne Zeit heißt: an "
                                                 "dem Tag wird niemand gebraucht. Endet «Bis» vor «Von», läuft die Schicht in "
                                                 "den nächsten Tag.")));
    // Day rows are built as they come into view and kept by date.
    m_zeilen = new ZeilenStapel;
    m_zeilen->setObjectName(QStringLiteral("zeiten-zeilen"));
    spalte->addWidget(m_zeilen);
    m_fuss = new QWidget;
    auto *fuss = new QVBoxLayout(m_fuss);
    fuss->setContentsMargins(0, 10, 0, 0);
    fuss->setSpacing(6);
    auto *reihe = new QHBoxLayout;
    reihe->setSpacing(10);
    m_speichern = new Knopf({.text = QStringLiteral("Zeiten speichern"), .art = KnopfArt::primaer});
    m_speichern->setObjectName(QStringLiteral("zeiten-speichern"));
    reihe->addWidget(m_speichern);
    m_summe = textLabel(QString(), Schrift::klein());
    m_summe->setObjectName(QStringLiteral("zeiten-summe"));
    reihe->addWidget(m_summe, 1);
    fuss->addLayout(reihe);
    m_fehler = absatz(QString(), zeitFehlerStil(), QStringLiteral("zeiten-fehler"));
    fuss->addWidget(m_fehler);
    spalte->addWidget(m_fuss);
    inhalt->addWidget(m_mitZeilen);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(karte);
    // Registered last, because its callback draws through zeigeZeilen(), which uses the widgets
    // created above. Until it reports the right, m_darfBearbeiten decides that the rows stay
    // locked.
    beobachte(this, darfProvider(QStringLiteral("projects.edit")), [this](bool darf) {
        m_darfBearbeiten = darf;
        zeigeZeilen();
    }, m_container);
}

ZeitenKarte::~ZeitenKarte() = default;

// Judges one field by itself. That an empty field next to a filled one is incomplete is a matter
// of the whole day and is checked through halb().
bool ZeitenKarte::zeitGueltig(const QString &text)
{
    return text.trimmed().isEmpty() || format::minutenAmTag(text).has_value();
}

QString ZeitenKarte::alsText(int minute)
{
    // The remainder of a negative number is negative in C++, hence the added day and the second
    // remainder. -30 becomes 1410 and gives 23:30; 1530 becomes 90 and gives 01:30; 1440 gives
    // 00:00.
    const int m = ((minute % 1440) + 1440) % 1440;
    return QStringLiteral("%1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
}

void ZeitenKarte::zeige(const Bedarf &bedarf)
{
    m_bedarf = bedarf;
    _abgleich(bedarf);
    zeigeZeilen();
}

// Rebuilds m_tage from the demand and the current list, with one entry for each date. Touched days
// stay as they are, untouched ones take the server's values or disappear with their date, and
// dates not yet in the list are added.
void ZeitenKarte::_abgleich(const Bedarf &bedarf)
{
    QStringList daten;
    QSet<QString> gesehen;
    // Collects each date once, as a day can come from both the stored times and the period.
    const auto nimm = [&](const QString &datum) {
        if (!gesehen.contains(datum)) {
            gesehen.insert(datum);
            daten.append(datum);
        }
    };
    // Days with a stored time are taken first and without regard to the period, so a time outside
    // it still gets a row.
    for (const auto &[datum, zeit] : bedarf.zeiten)
        nimm(datum);
    // Days are counted on the calendar, so a change of daylight saving neither skips nor repeats one.
    if (const std::optional<QDate> von = format::ausIso(bedarf.dateFrom)) {
        const std::optional<QDate> bis = format::ausIso(bedarf.dateTo);
        const QDate ende = bis.value_or(*von);
        // Both ends are included: 30 March to 1 April gives three days. A missing end gives the
        // start day alone, and an end before the start gives none. Without a start date the days
        // with stored times are the only ones.
        for (QDate tag = *von; tag <= ende; tag = tag.addDays(1))
            nimm(format::alsIso(tag));
    }
    // Returns nothing for a date without a stored time, and uebernimm() turns that into an empty
    // day.
    const auto serverZeit = [&bedarf](const QString &datum) -> std::optional<BedarfZeit> {
        for (const auto &[d, zeit] : bedarf.zeiten) {
            if (d == datum)
                return zeit;
        }
        return std::nullopt;
    };
    QList<_Tag> neu;
    for (const _Tag &t : std::as_const(m_tage)) {
        // A touched day is kept even when the demand no longer contains its date, because dropping
        // it would discard unsaved input.
        if (t.beruehrt) {
            neu.append(t);
        } else if (gesehen.contains(t.datum)) {
            _Tag kopie = t;
            kopie.uebernimm(serverZeit(t.datum));
            neu.append(kopie);
        }
    }
    for (const QString &datum : std::as_const(daten)) {
        // Looks in the new list rather than the old one, so a date that was kept or refreshed
        // above is not added a second time.
        const bool da = std::any_of(neu.begin(), neu.end(), [&datum](const _Tag &t) { return t.datum == datum; });
        if (!da)
            neu.append(_Tag::aus(datum, serverZeit(datum)));
    }
    // The dates are ISO texts, whose alphabetical order is that of the calendar. Sorting is needed
    // because kept days come before added ones, and _ersteZeileAufAlle() relies on this order for
    // its first day.
    std::stable_sort(neu.begin(), neu.end(), [](const _Tag &a, const _Tag &b) { return a.datum < b.datum; });
    m_tage = neu;
}

// Brings the whole card in line with m_tage, the busy flag and the right to edit. Whoever changes
// one of these has to call it afterwards; it ends with the footer, so totals and the save button
// follow as well.
void ZeitenKarte::zeigeZeilen()
{
    m_ohneZeitraum->setVisible(m_tage.isEmpty());
    m_mitZeilen->setVisible(!m_tage.isEmpty());
    // Used for creating and for updating, so a row built later, when it comes into view, shows the
    // same state as the others.
    const auto zeigeZeile = [this](ZeitZeile *zeile, const _Tag &t) {
        zeile->zeige(t, m_beschaeftigt || !m_darfBearbeiten, m_darfBearbeiten);
    };
    m_zeilen->setzeDaten<_Tag>(
        m_tage, [](const _Tag &t) { return t.datum; },
        [this, zeigeZeile](const _Tag &t) {
            auto *zeile = new ZeitZeile(this);
            zeigeZeile(zeile, t);
            return zeile;
        },
        [zeigeZeile](QWidget *zeile, const _Tag &t) { zeigeZeile(static_cast<ZeitZeile *>(zeile), t); },
        // A shift over midnight has a second line under the date, a wrong time one under its field.
        [](const _Tag &t) {
            // Gives 1 for a shift over midnight, 2 for an unreadable time and 0 otherwise. The sum
            // does not reach 3, since the first case needs two readable times and the second an
            // unreadable one.
            const std::optional<int> von = format::minutenAmTag(t.start);
            const std::optional<int> bis = format::minutenAmTag(t.end);
            const bool nacht = von && bis && *bis < *von;
            const bool fehler = !zeitGueltig(t.start) || !zeitGueltig(t.end);
            return (nacht ? 1 : 0) + (fehler ? 2 : 0);
        });
    // With a single day there is no other row to copy to.
    m_ersteAufAlle->setVisible(m_darfBearbeiten && m_tage.size() > 1);
    m_ersteAufAlle->setEnabled(!m_beschaeftigt);
    zeigeFuss();
}

void ZeitenKarte::zeigeFuss()
{
    m_fuss->setVisible(m_darfBearbeiten);
    const bool gueltig = _eingabenGueltig();
    // An empty function takes the action from the button, so saving cannot be started while a
    // request runs or an input is incomplete or unreadable.
    m_speichern->setzeAktion(!m_beschaeftigt && gueltig ? std::function<void()>([this] {
        m_scope.starte([this] { return _speichern(); });
    })
                                                        : std::function<void()>());
    m_summe->setText(_zusammenfassung());
    // A day with just one time is named first, even if another day has an unreadable one; the
    // second message appears once no half day is left. The text is set in either case and shown
    // only when the inputs are not valid.
    m_fehler->setText(_halbeTage() ? QStringLiteral("Bei einem Tag steht nur eine der beiden Zeiten. Tragt die zweite ein – "
                                                    "oder leert den Tag ganz, dann wird an dem Tag niemand gebraucht.")
                                   : QStringLiteral("Bitte zuerst die rot markierten Uhrzeiten berichtigen."));
    m_fehler->setVisible(!gueltig);
}

// Returns a pointer into m_tage, or null for an unknown date. It holds only until the list is
// changed or replaced, so it should not be kept.
ZeitenKarte::_Tag *ZeitenKarte::tag(const QString &datum)
{
    for (_Tag &t : m_tage) {
        if (t.datum == datum)
            return &t;
    }
    return nullptr;
}

// The path for edits from a row: change, mark, redraw. Without the mark the next _abgleich() would
// overwrite the input with the server's value. The argument datum may refer to the row's own
// m_tag, which the redraw assigns again, so it is not read after that.
void ZeitenKarte::aendere(const QString &datum, const std::function<void(_Tag &)> &aenderung)
{
    _Tag *t = tag(datum);
    // Edits are dropped during a save, so the list cannot drift from what was sent and then have
    // its marks cleared.
    if (!t || m_beschaeftigt)
        return;
    aenderung(*t);
    t->beruehrt = true;
    zeigeZeilen();
}

// Minutes past midnight are wrapped by alsText(): 1320 and 1800 are stored as 22:00 and 06:00, the
// same form a typed shift over midnight has.
void ZeitenKarte::_setzeZeit(const QString &datum, int von, int bis)
{
    aendere(datum, [von, bis](_Tag &t) {
        t.start = alsText(von);
        t.end = alsText(bis);
    });
}

// Copies the times to every other day and overwrites those already entered there. Notes are not
// touched.
void ZeitenKarte::_ersteZeileAufAlle()
{
    // The source is the first day with both times readable, which need not be the top row. If
    // there is none, the user gets a message and nothing changes.
    const auto erste = std::find_if(m_tage.begin(), m_tage.end(), [](const _Tag &t) { return t.gefuellt(); });
    if (erste == m_tage.end()) {
        aktion::melde(this, QStringLiteral("Tragt zuerst in einer Zeile Von und Bis ein."));
        return;
    }
    // Copied out of the entry, so the loop that writes to the list does not depend on the
    // iterator.
    const QString start = erste->start;
    const QString end = erste->end;
    const QString datum = erste->datum;
    for (_Tag &t : m_tage) {
        // The source day does not change, so it must not be marked as touched on account of the
        // copying.
        if (t.datum == datum)
            continue;
        t.start = start;
        t.end = end;
        t.beruehrt = true;
    }
    zeigeZeilen();
}

bool ZeitenKarte::_halbeTage() const
{
    return std::any_of(m_tage.begin(), m_tage.end(), [](const _Tag &t) { return t.halb(); });
}

// Days without times pass, as does an empty list. A day fails if it is half filled or if one of
// its texts cannot be read.
bool ZeitenKarte::_eingabenGueltig() const
{
    return std::all_of(m_tage.begin(), m_tage.end(),
                       [](const _Tag &t) { return !t.halb() && zeitGueltig(t.start) && zeitGueltig(t.end); });
}

double ZeitenKarte::_stunden() const
{
    int minuten = 0;
    for (const _Tag &t : m_tage) {
        if (!t.gefuellt())
            continue;
        // Reading the value directly requires the gefuellt() check above, which makes sure that
        // both texts can be parsed.
        const int von = *format::minutenAmTag(t.start);
        const int bis = *format::minutenAmTag(t.end);
        // An end before the start belongs to the next day: 22:00 to 06:00 is 360 + 1440 - 1320 =
        // 480 minutes. Equal times count as zero, not as a full day.
        minuten += bis < von ? bis + 1440 - von : bis - von;
    }
    return minuten / 60.0;
}

QString ZeitenKarte::_zusammenfassung() const
{
    const auto gefuellt = std::count_if(m_tage.begin(), m_tage.end(), [](const _Tag &t) { return t.gefuellt(); });
    if (gefuellt == 0)
        return QStringLiteral("Noch keine Zeiten eingetragen.");
    QString text = QString::number(gefuellt) + (gefuellt == 1 ? QStringLiteral(" Tag") : QStringLiteral(" Tage"));
    const double stunden = _stunden();
    // Filled days can add up to zero hours, as with 08:00 to 08:00. The text then names just the
    // number of days.
    if (stunden > 0)
        text += QStringLiteral(", zusammen ") + format::zahl(stunden, 2) + QStringLiteral(" Stunden");
    return text;
}

QCoro::Task<> ZeitenKarte::_speichern()
{
    // Checked again here, because the inputs are read when the task runs and not when the button
    // received its action.
    if (!m_bedarf || !_eingabenGueltig())
        co_return;
    const qint64 bedarfId = m_bedarf->id;
    QList<std::pair<QString, BedarfZeit>> tage;
    // Days without times are not sent as empty entries but are absent from the list. If every day
    // is empty, an empty list goes out. The note travels with its day unchanged.
    for (const _Tag &t : std::as_const(m_tage)) {
        if (t.gefuellt())
            tage.append({t.datum, BedarfZeit{format::uhrzeit(t.start.trimmed()), format::uhrzeit(t.end.trimmed()), t.note}});
    }
    // Set before the request and followed by a redraw, so rows and buttons are locked for as long
    // as it runs.
    m_beschaeftigt = true;
    zeigeZeilen();
    const auto repository = m_container.read(personalRepositoryProvider);
    auto speichern = repository->saveDays(bedarfId, tage);
    ProviderContainer &container = m_container;
    const qint64 projektId = m_projektId;
    // Works without the card, through the container and copied ids. The candidates are included
    // here because they are to be read again after a change of the days.
    const auto neuLesen = [&container, bedarfId, projektId] {
        container.invalidate(bedarfDetailProvider(bedarfId));
        container.invalidate(personalListProvider(projektId));
        container.invalidate(positionenProvider(projektId));
        container.invalidate(kandidatenProvider(bedarfId));
    };
    const std::optional<BedarfMitTagen> antwort = co_await aktion::mitFehleranzeige(this, std::move(speichern), neuLesen);
    m_beschaeftigt = false;
    if (antwort) {
        // On success the entries stop counting as the user's unsaved input, so the next demand may
        // replace them. This comes before the providers are invalidated, which can bring that
        // demand in. After a failure the marks remain and protect the input from a reload.
        for (_Tag &t : m_tage)
            t.beruehrt = false;
    }
    zeigeZeilen();
    if (!antwort)
        co_return;
    m_container.invalidate(bedarfDetailProvider(bedarfId));
    m_container.invalidate(personalListProvider(m_projektId));
    m_container.invalidate(positionenProvider(m_projektId));
    m_container.invalidate(kandidatenProvider(bedarfId));
    // The message uses the count from the answer: 1 gives "1 Tag gespeichert.", 3 gives "3 Tage
    // gespeichert.", and 0 says that all times were removed.
    aktion::melde(this, antwort->tage > 0 ? QStringLiteral("%1 %2 gespeichert.")
                                                .arg(antwort->tage)
                                                .arg(antwort->tage == 1 ? QStringLiteral("Tag") : QStringLiteral("Tage"))
                                          : QStringLiteral("Alle Arbeitszeiten entfernt."));
}

} // namespace quorvel
