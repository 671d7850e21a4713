/*
 * Shows one further cost line with its inputs and a lower strip for amount, receipt, saving and
 * deleting. The inputs write each change straight into the row's form values, and the row then
 * reports whether it holds unsaved input. The strip is rebuilt whenever its state changes, while
 * the inputs stay, so a reload does not overwrite what is being typed. Saving and deleting run in
 * a scope outside the row, because the row may vanish while they wait. Both end by withdrawing the
 * unsaved report and marking the project's data stale.
 */
#include "kosten_zeile.h"

#include "anfragen_karte.h"
#include "kosten_providers.h"
#include "kosten_screen.h"

#include "core/format.h"
#include "core/ui/aktion.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/farben.h"
#include "core/ui/feldraster.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/kompaktfelder.h"
#include "core/ui/schrift.h"
#include "core/ui/sperrdialog.h"
#include "core/ui/thema.h"
#include "core/ui/trenner.h"
#include "core/ui/verweis.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quorvel::kosten {

namespace {

constexpr int kostenBreiteOben = 170;
constexpr int kostenBreiteUnten = 110;
constexpr qreal kostenBetragSchrift = 13;
constexpr qreal kostenVerweisSchrift = 12.5;

} // namespace

// The form values come in by reference and belong to the caller, who must keep them alive as long
// as the inputs can report changes. The flag given to the change routine is true for a new kind
// and false for other inputs. The key routine names each input, which lets several rows use the
// same class with distinct object names.
KostenEingaben::KostenEingaben(const KostenSeite &seite, KostenFelder &felder, const KostenEingabenTexte &texte,
                               bool bearbeitbar, std::function<void(bool)> geaendert,
                               std::function<QString(const char *)> schluessel, QWidget *parent)
    : QWidget(parent),
      m_felder(felder),
      m_arten(kosten_zeile::arten(seite)),
      m_lieferanten(kosten_zeile::_vonWem(seite))
{
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(FeldRaster::standardLuecke);
    // One builder serves all text inputs: the member pointer says which form value an input reads
    // at the start and writes on a change.
    const auto textFeld = [&](const char *was, QString KostenFelder::*wert, KleinesFeldParameter p) {
        p.text = m_felder.*wert;
        p.bearbeitbar = bearbeitbar;
        // This routine outlives the constructor, so it copies the member pointer and the change
        // routine instead of referring to local names.
        p.beiAenderung = [this, wert, geaendert](const QString &text) {
            m_felder.*wert = text;
            geaendert(false);
        };
        auto *feld = new KleinesFeld(p);
        feld->setObjectName(schluessel(was));
        // Remembered as pairs, so that the values can later be written back into the inputs
        // without naming each one.
        m_texte.append({feld, wert});
        return feld;
    };
    m_art = new KleineAuswahl<QString>(QStringLiteral("Art"), m_felder.art, m_arten,
                                       [this, geaendert](QString art) {
                                           // The value is stored before the report, since the
                                           // receiver compares the form values as they stand at
                                           // that moment.
                                           m_felder.art = art;
                                           geaendert(true);
                                       },
                                       bearbeitbar);
    m_art->setObjectName(schluessel("art"));
    auto *titel = textFeld("titel", &KostenFelder::titel,
                           {.label = QStringLiteral("Bezeichnung"), .platzhalter = texte.titelPlatzhalter});
    m_vonWem = new KleineAuswahl<qint64>(texte.vonWem, m_felder.lieferant, m_lieferanten,
                                         [this, geaendert](qint64 id) {
                                             m_felder.lieferant = id;
                                             geaendert(false);
                                         },
                                         bearbeitbar);
    m_vonWem->setObjectName(schluessel("vonwem"));
    spalte->addWidget(new FeldRaster({m_art, titel, m_vonWem}, kostenBreiteOben));
    auto *menge = textFeld("menge", &KostenFelder::menge, {.label = QStringLiteral("Menge"), .zahl = true});
    auto *tage = textFeld("tage", &KostenFelder::tage, {.label = QStringLiteral("Tage"), .zahl = true});
    auto *satz = textFeld("satz", &KostenFelder::satz, {.label = QStringLiteral("Satz"), .zahl = true});
    auto *gesamt = textFeld("gesamt", &KostenFelder::gesamt,
                            {.label = texte.gesamt, .platzhalter = QStringLiteral("gerechnet"), .zahl = true});
    spalte->addWidget(new FeldRaster({menge, tage, satz, gesamt}, kostenBreiteUnten));
}

// The way back from values to inputs, for use after the form values were changed from outside. The
// lists of choices are the ones made at construction.
void KostenEingaben::zeigeWerte()
{
    for (const auto &[feld, wert] : std::as_const(m_texte))
        feld->setzeText(m_felder.*wert);
    m_art->setze(m_felder.art, m_arten);
    m_vonWem->setze(m_felder.lieferant, m_lieferanten);
}

// The form values are taken from the stored line here and nowhere else in this class, so this is
// the state that later changes are measured against.
KostenZeileAnsicht::KostenZeileAnsicht(const KostenSeite &seite, const KostenZeile &zeile, Melde melde,
                                       ProviderContainer &container, QWidget *parent)
    : QWidget(parent),
      m_melde(std::move(melde)),
      m_container(container),
      m_seite(seite),
      m_zeile(zeile),
      m_felder(KostenFelder::aus(zeile))
{
    const qint64 id = zeile.id;
    setObjectName(QStringLiteral("kosten-zeile-%1").arg(id));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->setSpacing(8);
    m_linie = new Trenner(1);
    m_linie->hide();
    layout->addWidget(m_linie);
    // The inputs are bound to the row's own values. The row ignores the flag for a new kind and
    // checks all changes alike.
    layout->addWidget(new KostenEingaben(
        seite, m_felder, {.vonWem = QStringLiteral("Von wem"), .gesamt = QStringLiteral("Betrag")}, seite.darfBearbeiten,
        [this](bool) { _pruefe(); },
        [id](const char *was) { return QStringLiteral("kosten-%1-%2").arg(QLatin1String(was)).arg(id); }));
    auto *unten = new QWidget;
    m_unten = new QVBoxLayout(unten);
    m_unten->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(unten);
    zeigeUnten();
}

// Withdraws the row from the set of unsaved ones. Otherwise its address would stay there and
// leaving the page would ask about input that no longer exists.
KostenZeileAnsicht::~KostenZeileAnsicht()
{
    if (m_melde)
        m_melde(this, false);
}

// Takes over the new data for the strip only. The form values and their fingerprint stay as they
// are, so typed input and a chosen receipt survive.
void KostenZeileAnsicht::zeige(const KostenSeite &seite, const KostenZeile &zeile)
{
    m_seite = seite;
    m_zeile = zeile;
    zeigeUnten();
}

void KostenZeileAnsicht::setzeTrennlinie(bool an)
{
    m_linie->setVisible(an);
}

void KostenZeileAnsicht::zeigeUnten()
{
    // Everything below is made anew from the current members, so callers must set their state
    // first and then call this.
    leereLayout(m_unten);
    const qint64 id = m_zeile.id;
    const bool darf = m_seite.darfBearbeiten;
    auto *zeile = new QWidget;
    zeile->setObjectName(QStringLiteral("kosten-unten-%1").arg(id));
    auto *fluss = new FliessLayout(8, 4, zeile);
    fluss->setContentsMargins(0, 0, 0, 0);
    auto *betrag = textLabel(format::euro(m_zeile.betrag),
                             TextStil{thema::schrift(kostenBetragSchrift, 600), farbe::c(farbe::text)});
    betrag->setObjectName(QStringLiteral("kosten-betrag-%1").arg(id));
    fluss->addWidget(betrag);
    fluss->addWidget(textLabel(QStringLiteral("· Beleg:"), Schrift::klein()));
    // A stored receipt comes first and is offered to readers too. Without one, an editor gets the
    // button for choosing a file, and a reader sees a dash.
    if (m_zeile.hatBeleg) {
        // A receipt without a name is opened as "Beleg.pdf", while its link reads "ansehen".
        const QString name = m_zeile.belegName.value_or(QStringLiteral("Beleg.pdf"));
        const auto repository = m_container.read(kostenRepositoryProvider);
        const qint64 pid = m_seite.projektId;
        auto *ansehen = new Verweis(m_zeile.belegName.value_or(QStringLiteral("ansehen")), [this, repository, pid, id, name] {
            // The download can outlast the row, so the row is held weakly, and the repository and
            // ids are copied.
            const QPointer<KostenZeileAnsicht> ich(this);
            std::function<QCoro::Task<QByteArray>()> laden = [repository, pid, id] { return repository->kostenBeleg(pid, id); };
            anfragen_karte::schreibScope().starte([ich, laden, name]() -> QCoro::Task<> {
                co_await aktion::dateiLadenUndOeffnen(ich, laden, name);
            });
        }, KnopfEnde::ohne, kostenVerweisSchrift);
        ansehen->setObjectName(QStringLiteral("kosten-beleg-%1").arg(id));
        fluss->addWidget(ansehen);
    } else if (darf) {
        // A chosen file that is not yet sent shows its name on the button, such as "miete.pdf" for
        // "/tmp/miete.pdf"; a further click chooses another.
        auto *waehlen = m_felder.beleg
                            ? new Knopf({.text = kosten_felder::dateiName(*m_felder.beleg),
                                         .onPressed = [this] { _belegWaehlen(); }, .klein = true})
                            : new Knopf({.text = QStringLiteral("Beleg wählen"), .onPressed = [this] { _belegWaehlen(); },
                                         .ende = KnopfEnde::dialog, .klein = true});
        waehlen->setObjectName(QStringLiteral("kosten-beleg-waehlen-%1").arg(id));
        fluss->addWidget(waehlen);
    } else {
        fluss->addWidget(textLabel(QStringLiteral("–"), Schrift::klein()));
    }
    if (darf) {
        std::function<void()> speichern;
        std::function<void()> loeschen;
        // While a write is running, both buttons are given empty routines, so neither can start a
        // second one.
        if (!m_speichert) {
            speichern = [this] { _speichern(); };
            loeschen = [this] { _loeschen(); };
        }
        auto *speichernKnopf = new Knopf({.text = QStringLiteral("Speichern"), .onPressed = speichern, .klein = true});
        speichernKnopf->setObjectName(QStringLiteral("kosten-speichern-%1").arg(id));
        fluss->addWidget(speichernKnopf);
        auto *weg = new Knopf({.text = QStringLiteral("×"), .onPressed = loeschen, .art = KnopfArt::gefahr, .klein = true,
                               .tooltip = QStringLiteral("Zeile löschen")});
        weg->setObjectName(QStringLiteral("kosten-loeschen-%1").arg(id));
        weg->setAccessibleName(QStringLiteral("Zeile löschen"));
        fluss->addWidget(weg);
    }
    m_unten->addWidget(zeile);
}

void KostenZeileAnsicht::_pruefe()
{
    if (m_melde)
        m_melde(this, m_felder.geaendert());
}

void KostenZeileAnsicht::_belegWaehlen()
{
    const QPointer<KostenZeileAnsicht> ich(this);
    anfragen_karte::schreibScope().starte([ich]() -> QCoro::Task<> {
        const std::optional<QString> pfad = co_await bausteine::belegWaehlen();
        // No path means the choice was cancelled, and an earlier choice then remains. The row may
        // also have gone while the file dialog was open.
        if (!pfad || !ich)
            co_return;
        ich->m_felder.beleg = *pfad;
        // The strip is redrawn for the file name, and the check after it reports the row as
        // unsaved, since a chosen receipt counts as a change by itself.
        ich->zeigeUnten();
        ich->_pruefe();
    });
}

void KostenZeileAnsicht::_speichern()
{
    // Keeps a second call from sending the same line twice while the first is still waiting.
    if (m_speichert)
        return;
    m_speichert = true;
    // Has to follow the flag, because the strip reads it to decide whether the buttons do
    // anything.
    zeigeUnten();
    const auto repository = m_container.read(kostenRepositoryProvider);
    const qint64 pid = m_seite.projektId;
    const qint64 id = m_zeile.id;
    // Values and receipt are copied before the write starts, so typing on while it runs does not
    // alter what is sent.
    const KostenRepository::Nutzlast nutzlast = m_felder.nutzlast();
    const std::optional<QString> beleg = m_felder.beleg;
    ProviderContainer *container = &m_container;
    const QPointer<KostenZeileAnsicht> ich(this);
    anfragen_karte::schreibScope().starte([ich, container, repository, pid, id, nutzlast, beleg]() -> QCoro::Task<> {
        QCoro::Task<KostenAntwort> schreiben = repository->kostenAendern(pid, id, nutzlast, beleg);
        const std::optional<KostenAntwort> antwort = co_await kosten_zeile::schreibe(
            ich.data(), std::move(schreiben), beleg.has_value(), QStringLiteral("Wird gespeichert …"));
        // After the wait the row may be gone, and its members must not be touched before this
        // check.
        if (!ich)
            co_return;
        // Reset on success and failure alike, before the redraw, so that the buttons work again.
        ich->m_speichert = false;
        ich->zeigeUnten();
        // After a failure the row stays reported as unsaved and keeps its input, ready for another
        // try.
        if (!antwort)
            co_return;
        // Withdrawn before the reload, so that leaving the page in between does not ask about
        // values already stored.
        if (ich->m_melde)
            ich->m_melde(ich.data(), false);
        aktion::meldeZeilen(ich, meldungsTexte(antwort->meldungen));
        kosten_screen::kostenNeuLadenIn(*container, pid);
    });
}

void KostenZeileAnsicht::_loeschen()
{
    const auto repository = m_container.read(kostenRepositoryProvider);
    const qint64 pid = m_seite.projektId;
    const qint64 id = m_zeile.id;
    ProviderContainer *container = &m_container;
    const QPointer<KostenZeileAnsicht> ich(this);
    anfragen_karte::schreibScope().starte([ich, container, repository, pid, id]() -> QCoro::Task<> {
        const bool ja = co_await aktion::frageNach(ich, QStringLiteral("Löschen"), QStringLiteral("Zeile wirklich löschen?"),
                                                   QStringLiteral("Zeile löschen"), true);
        // The flag is still unset here, so answering no leaves the row as it was.
        if (!ja || !ich)
            co_return;
        // Deleting uses the same flag as saving, which takes both buttons out of use until the
        // answer is there.
        ich->m_speichert = true;
        ich->zeigeUnten();
        QCoro::Task<KostenAntwort> loeschen = repository->kostenLoeschen(pid, id);
        const std::optional<KostenAntwort> antwort = co_await aktion::mitFehleranzeige(ich.data(), std::move(loeschen));
        if (!ich)
            co_return;
        ich->m_speichert = false;
        ich->zeigeUnten();
        if (!antwort)
            co_return;
        // Unsaved input of a deleted line has no further use, so its report is withdrawn at once
        // and not only when the row disappears.
        if (ich->m_melde)
            ich->m_melde(ich.data(), false);
        aktion::meldeZeilen(ich, meldungsTexte(antwort->meldungen));
        kosten_screen::kostenNeuLadenIn(*container, pid);
    });
}

namespace kosten_zeile {

QList<AuswahlEintrag<qint64>> _vonWem(const KostenSeite &seite)
{
    // The entry with id 0 stands for no supplier and matches the default of the form value.
    // Suppliers 5 and 9 give the choices 0, 5 and 9.
    QList<AuswahlEintrag<qint64>> eintraege{{0, QStringLiteral("–")}};
    for (const Lieferant &l : seite.lieferanten)
        eintraege.append({l.id, l.name});
    return eintraege;
}

// Has no empty entry, unlike the supplier list; the order is that of the page data.
QList<AuswahlEintrag<QString>> arten(const KostenSeite &seite)
{
    QList<AuswahlEintrag<QString>> eintraege;
    for (const KostenArt &a : seite.arten)
        eintraege.append({a.wert, a.text});
    return eintraege;
}

// Waits for a write and returns its answer, or nothing when it failed, which callers must check
// before they go on.
QCoro::Task<std::optional<KostenAntwort>> schreibe(QWidget *kontext, QCoro::Task<KostenAntwort> schreiben, bool mitBeleg,
                                                   QString sperre)
{
    std::optional<KostenAntwort> antwort;
    // With a receipt the wait shows a blocking dialog with the given text, since a file can take
    // longer to send. Without one the text goes unused.
    if (mitBeleg)
        antwort = co_await aktion::mitSperre(kontext, sperre, std::move(schreiben));
    else
        antwort = co_await aktion::mitFehleranzeige(kontext, std::move(schreiben));
    co_return antwort;
}

} // namespace kosten_zeile

} // namespace quorvel::kosten
