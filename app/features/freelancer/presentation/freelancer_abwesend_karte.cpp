/*
 * Shows a freelancer's absences as rows and lets a user with the "crew.edit" right add and delete
 * them. zeige() stores the freelancer and rebuilds the rows, and a change of the right rebuilds
 * them from that stored copy. Adding and deleting run as coroutines in `m_scope` and send their
 * write through _mitMeldung(), which reports a failure and returns nothing in that case. The card
 * does not edit its rows after a write but asks for the freelancer to be loaded again. zeige() has
 * to come before an entry, because the id is taken from the stored freelancer.
 */
#include "freelancer_abwesend_karte.h"

#include "core/api/apiexception.h"
#include "core/api/einmalig.h"
#include "core/format.h"
#include "core/providers/beobachten.h"
#include "core/ui/aktion.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/datumfeld.h"
#include "core/ui/fokusring.h"
#include "core/ui/kleinfeld.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "features/auth/presentation/auth_providers.h"
#include "freelancer_providers.h"
#include "freelancer_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quorvel::freelancer_screen {

namespace {

// The columns of a row and the widths of the entry row.
constexpr int zeitraumBreite = 170;
constexpr int grundBreite = 110;
constexpr int quelleBreite = 50;
constexpr int datumBreite = 150;
constexpr int grundWahlBreite = 160;
constexpr int notizBreite = 200;
// Counted in characters, unlike the widths above: the longest note the field accepts.
constexpr int notizLaenge = 140;

// Used both for the check before sending and for the server's "invalid_date", so the two cases
// read the same.
const QString ungueltigesDatum = QStringLiteral("Da fehlte ein gültiges Datum.");

// The row's label of a reason: one outside the table reads as "nicht verfügbar".
QString grundLabel(const Abwesenheit &a)
{
    for (const CodeLabel &g : abwesenheitsGruende) {
        if (a.reason && g.code == *a.reason)
            return g.label.toString();
    }
    // Also reached without a reason. Abwesenheit::grundText(), used in the delete question,
    // differs: it gives "–" there and passes an unknown code through.
    return QStringLiteral("nicht verfügbar");
}

// Each row has a layout of its own, so only fixed widths make the columns line up from row to row.
// Longer text wraps and makes the row taller.
QLabel *festText(const QString &text, const TextStil &stil, int breite)
{
    auto *label = textLabel(text, stil);
    label->setFixedWidth(breite);
    label->setWordWrap(true);
    return label;
}

} // namespace

AbwesendKarte::AbwesendKarte(ProviderContainer &container, QWidget *parent)
    : Karte({.titel = QStringLiteral("Nicht verfügbar"), .untertitel = QStringLiteral("Urlaub, andere Jobs, Sperren")},
            parent),
      m_container(container),
      m_grund(abwesenheitsGruende.front().code.toString())
{
    setObjectName(QStringLiteral("karte-abwesend"));
    // The rows have a container of their own, so zeigeZeilen() can empty it without touching the
    // entry row below.
    m_zeilen = new QWidget;
    auto *zeilenLayout = new QVBoxLayout(m_zeilen);
    zeilenLayout->setContentsMargins(0, 0, 0, 0);
    zeilenLayout->setSpacing(0);
    inhalt()->addWidget(m_zeilen);

    // One widget around all entry fields and the hint, so that a single setVisible() shows or
    // hides them together.
    m_eingabe = new QWidget;
    auto *eingabeLayout = new QVBoxLayout(m_eingabe);
    eingabeLayout->setContentsMargins(0, 12, 0, 0);
    eingabeLayout->setSpacing(8);
    auto *reihe = new QWidget;
    auto *fluss = new FliessLayout(8, 8, reihe);
    fluss->setzeUntenBuendig(true);
    // The field shows what was chosen; the card keeps it for the entry.
    const auto datum = [](const QString &label, const QString &schluessel, std::function<void(const std::optional<QString> &)> gewaehlt) {
        auto *feld = new DatumFeld({.label = label, .onChanged = std::move(gewaehlt),
                                    .platzhalter = QStringLiteral("TT.MM.JJJJ"), .jahreZurueck = 5});
        feld->setObjectName(schluessel);
        feld->setFixedWidth(datumBreite);
        return feld;
    };
    // The callback reads `m_vonFeld` through `this` only when a date is chosen, after the
    // assignment here is done.
    m_vonFeld = datum(QStringLiteral("Von"), QStringLiteral("abwesend-von"), [this](const std::optional<QString> &wert) {
        m_von = wert;
        m_vonFeld->setzeWert(wert);
    });
    m_bisFeld = datum(QStringLiteral("Bis"), QStringLiteral("abwesend-bis"), [this](const std::optional<QString> &wert) {
        m_bis = wert;
        m_bisFeld->setzeWert(wert);
    });
    QList<AuswahlOption> gruende;
    for (const CodeLabel &g : abwesenheitsGruende)
        gruende.append({g.code.toString(), g.label.toString()});
    // `m_grund` already holds the first reason, "urlaub", so an entry has a reason even if this
    // field is never touched.
    m_grundFeld = new AuswahlFeld({.label = QStringLiteral("Grund"), .wert = m_grund, .optionen = gruende,
                                   .onChanged = [this](const QString &wert) { m_grund = wert; }});
    m_grundFeld->box()->setObjectName(QStringLiteral("abwesend-grund"));
    m_grundFeld->setFixedWidth(grundWahlBreite);
    m_notiz = new KleinFeld({.hoehe = thema::eingabeHoehe, .schriftgroesse = 14,
                             .platzhalter = QStringLiteral("Notiz (freiwillig)"), .breite = notizBreite});
    m_notiz->setMaxLength(notizLaenge);
    m_notiz->setObjectName(QStringLiteral("abwesend-notiz"));
    m_notiz->setAccessibleName(QStringLiteral("Notiz"));
    m_eintragen = new Knopf({.text = QStringLiteral("Eintragen")});
    m_eintragen->setObjectName(QStringLiteral("abwesend-eintragen"));
    for (QWidget *w : QList<QWidget *>{m_vonFeld, m_bisFeld, m_grundFeld, new FokusRingAuto(m_notiz), m_eintragen})
        fluss->addWidget(w);
    eingabeLayout->addWidget(reihe);
    auto *hinweis = textLabel(QStringLiteral("Was ihr hier einträgt, kann der Freelancer im Portal nicht löschen. Seine "
                                             "eigenen Einträge stehen mit «selbst» in der Liste."),
                              Schrift::klein());
    hinweis->setWordWrap(true);
    eingabeLayout->addWidget(hinweis);
    inhalt()->addWidget(m_eingabe);
    // Gives the button its action, which it was created without; `m_eintragen` must exist by now.
    setzeBeschaeftigt(false);

    // Stands last because the callback uses `m_eingabe` and, through zeigeZeilen(), `m_zeilen`.
    // The rows are rebuilt too, since their delete buttons exist only with the right.
    beobachte(this, darfProvider(QStringLiteral("crew.edit")), [this](bool darf) {
        m_darf = darf;
        m_eingabe->setVisible(darf);
        zeigeZeilen();
    }, m_container);
}

void AbwesendKarte::zeige(const Freelancer &freelancer)
{
    m_freelancer = freelancer;
    zeigeZeilen();
}

void AbwesendKarte::zeigeZeilen()
{
    QLayout *layout = m_zeilen->layout();
    // takeAt() hands over the item and returns null once the layout is empty, which ends the loop.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // deleteLater() waits for the event loop, so without hide() an old row could still
            // show beside the new ones. The delay also lets a widget finish an event it is
            // handling.
            w->hide();
            w->deleteLater();
        }
        // Deleting the layout item does not delete its widget, so both need their own release.
        delete item;
    }
    // The watcher of the right may call this before the first zeige(); the list then stays empty,
    // without the "Nichts eingetragen" text.
    if (!m_freelancer)
        return;
    const QList<Abwesenheit> liste = abwesenheiten(*m_freelancer);
    if (liste.isEmpty()) {
        layout->addWidget(textLabel(QStringLiteral("Nichts eingetragen – gilt als verfügbar."), Schrift::klein()));
        return;
    }
    for (const Abwesenheit &a : liste) {
        auto *zeile = new QWidget;
        zeile->setObjectName(QStringLiteral("abwesend-%1").arg(a.id));
        auto *reihe = new QHBoxLayout(zeile);
        reihe->setContentsMargins(0, 4, 0, 4);
        reihe->setSpacing(8);
        reihe->addWidget(festText(format::zeitraum(a.dateFrom, a.dateTo), Schrift::text(), zeitraumBreite), 0, Qt::AlignTop);
        reihe->addWidget(festText(grundLabel(a), Schrift::text(), grundBreite), 0, Qt::AlignTop);
        auto *notiz = textLabel(a.note.value_or(QString()), Schrift::klein());
        notiz->setWordWrap(true);
        // The only column with a stretch: the note takes the width that the fixed columns leave.
        reihe->addWidget(notiz, 1, Qt::AlignTop);
        // Any source other than "freelancer", also a missing one, reads as "Büro".
        reihe->addWidget(festText(a.vomFreelancer() ? QStringLiteral("selbst") : QStringLiteral("Büro"), Schrift::klein(),
                                  quelleBreite),
                         0, Qt::AlignTop);
        if (m_darf) {
            // `a` is captured by value, because the button outlives the loop and the local list.
            auto *loeschen = new Knopf({.text = QStringLiteral("löschen"), .onPressed = [this, a] {
                m_scope.starte([this, a] { return _loeschen(a); });
            }, .klein = true});
            loeschen->setObjectName(QStringLiteral("abwesend-loeschen-%1").arg(a.id));
            reihe->addWidget(loeschen, 0, Qt::AlignTop);
        }
        layout->addWidget(zeile);
    }
}

void AbwesendKarte::setzeBeschaeftigt(bool beschaeftigt)
{
    // While a write runs the button has an empty action, so a second click does not start a second
    // entry. The delete buttons are not affected.
    m_beschaeftigt = beschaeftigt;
    m_eintragen->setzeAktion(beschaeftigt ? std::function<void()>()
                                          : [this] { m_scope.starte([this] { return _eintragen(); }); });
}

QCoro::Task<> AbwesendKarte::_eintragen()
{
    // Only the first day is required; a missing last day is sent as "" further down.
    if (!m_von) {
        aktion::melde(this, ungueltigesDatum);
        co_return;
    }
    // Taken before the wait, so the write and the reload concern the same freelancer even if
    // zeige() brings another one meanwhile.
    const qint64 id = m_freelancer->id;
    setzeBeschaeftigt(true);
    const auto repository = m_container.read(freelancerRepositoryProvider);
    // The inputs are copied before the wait, so later typing changes neither what is sent nor the
    // content that goes with the key.
    const QString von = *m_von;
    const QString bis = m_bis.value_or(QString());
    const QString grund = m_grund;
    const QString notiz = m_notiz->text();
    const auto vorgang = [repository, id, von, bis, grund, notiz](QString schluessel) {
        return repository->abwesenheitEintragen(id, von, bis, grund, notiz, schluessel);
    };
    // The same entry again after no answer or a 5xx carries the same key: it is entered once.
    const auto pfand = einmalig::pfandFuer(QStringLiteral("abwesend/%1").arg(id));
    // Made of the same four values that are sent; the freelancer's id is already part of the name
    // above.
    const QByteArray inhalt = einmalig::inhalt(von, bis, grund, notiz);
    QCoro::Task<Freelancer> schreiben = einmalig::einmalig(this, vorgang, pfand, inhalt);
    const std::optional<Freelancer> neu = co_await _mitMeldung(std::move(schreiben), QString());
    // Before the check of the result, so that the button works again after a reported failure too.
    // In that case the inputs stay as they were for another try.
    setzeBeschaeftigt(false);
    if (!neu)
        co_return;
    freelancerNeuLaden(m_container, id);
    // The members and the fields hold the dates separately, so both are cleared. The chosen reason
    // stays for the next entry.
    m_von.reset();
    m_bis.reset();
    m_vonFeld->setzeWert(std::nullopt);
    m_bisFeld->setzeWert(std::nullopt);
    m_notiz->clear();
    aktion::melde(this, QStringLiteral("Eingetragen. In der Dispo steht die Person für diese Tage nicht mehr bereit."));
}

// Takes the absence by value: the coroutine waits for the answer to the question and for the
// server, and the row it was started from may be rebuilt in that time.
QCoro::Task<> AbwesendKarte::_loeschen(Abwesenheit abwesenheit)
{
    const qint64 id = m_freelancer->id;
    const QString text = format::zeitraum(abwesenheit.dateFrom, abwesenheit.dateTo) + QStringLiteral(" · ")
                         + abwesenheit.grundText();
    const bool loeschen = co_await aktion::frageNach(this, QStringLiteral("Löschen"), text,
                                                     QStringLiteral("Eintrag löschen?"), true);
    if (!loeschen)
        co_return;
    const auto repository = m_container.read(freelancerRepositoryProvider);
    QCoro::Task<Freelancer> schreiben = repository->abwesenheitLoeschen(id, abwesenheit.id);
    const std::optional<Freelancer> neu =
        co_await _mitMeldung(std::move(schreiben), QStringLiteral("Diesen Eintrag gibt es nicht mehr."));
    // Also after a failure: the entry may be gone for another reason.
    freelancerNeuLaden(m_container, id);
    // No message otherwise, as _mitMeldung() has already shown one.
    if (neu)
        aktion::melde(this, QStringLiteral("Eintrag gelöscht."));
}

// Waits for the write and returns the new freelancer, or nothing once a message has been shown, so
// callers only test the result. `nichtGefunden` replaces the server's text for "not_found"; when
// empty, as for a new entry, the server's text is shown.
QCoro::Task<std::optional<Freelancer>> AbwesendKarte::_mitMeldung(QCoro::Task<Freelancer> schreiben, QString nichtGefunden)
{
    QString meldung;
    std::exception_ptr fehler;
    try {
        Freelancer neu = co_await std::move(schreiben);
        co_return std::optional<Freelancer>(std::move(neu));
    } catch (const Abgebrochen &) {
        // A cancellation is no failure to report: it passes through and ends the calling coroutine
        // as well.
        throw;
    } catch (...) {
        // Kept so that it can first be classified as a whole and then thrown again below to be
        // sorted by its type.
        fehler = std::current_exception();
    }
    // Done, but its answer unreadable: the freelancer is read again.
    if (einmalig::lageVon(fehler) == einmalig::Lage::erledigt) {
        // The write took effect, so the rows are out of date although there is no freelancer to
        // return.
        if (m_freelancer)
            freelancerNeuLaden(m_container, m_freelancer->id);
        aktion::melde(this, einmalig::erledigtOhneAntwort());
        co_return std::nullopt;
    }
    try {
        std::rethrow_exception(fehler);
    } catch (const ApiException &e) {
        if (e.error() == QLatin1String("invalid_date"))
            meldung = ungueltigesDatum;
        else if (e.error() == QLatin1String("not_found") && !nichtGefunden.isEmpty())
            meldung = nichtGefunden;
        else
            meldung = e.displayMessage();
    } catch (const std::exception &e) {
        // The technical text goes to the log only; the user sees a general message.
        qCWarning(quorvelLog).noquote() << QStringLiteral("Abwesenheit nicht geändert: ") + QString::fromUtf8(e.what());
        meldung = QStringLiteral("Unerwarteter Fehler. Nichts gespeichert.");
    }
    aktion::melde(this, meldung);
    co_return std::nullopt;
}

} // namespace quorvel::freelancer_screen
