/*
 * Shows a project's documents in a card, one row each, and lets those who may edit change, delete
 * or upload them. State and edit right are watched separately and meet in
 * UnterlagenKarte::zeige(), from where Liste matches the rows to the documents by key and
 * refreshes the form. Unsaved input lives in the rows and the form themselves, so refreshing
 * passes in only what comes from outside and leaves the input alone. Saving, deleting and
 * uploading are coroutines that hold their widget by QPointer, because a reload can replace a row
 * while its request is still being waited for.
 */
#include "unterlagen_karte.h"

#include "unterlagen_karten.h"

#include "core/async/taskscope.h"
#include "core/datei_waehlen.h"
#include "core/providers/beobachten.h"
#include "core/ui/aktion.h"
#include "core/ui/asyncview.h"
#include "core/ui/farben.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/feldraster.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/haken.h"
#include "core/ui/karte.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/kompaktfelder.h"
#include "core/ui/schrift.h"
#include "core/ui/sperrdialog.h"
#include "core/ui/trenner.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/kosten/models/kosten.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <memory>

namespace quorvel::unterlagen {

using namespace unterlagen_karten;

namespace {

constexpr int unterlagenFeldBreite = 170;
constexpr int unterlagenFeldLuecke = 8;
constexpr int unterlagenZeilenRand = 10;
constexpr int unterlagenTrenner = 28;

// Keeps the order of stand.arten, on which the upload form relies when it preselects the first
// kind.
QList<AuswahlEintrag<QString>> unterlagenArten(const UnterlagenStand &stand)
{
    QList<AuswahlEintrag<QString>> eintraege;
    for (const Art &art : stand.arten)
        eintraege.append({art.wert, art.text});
    return eintraege;
}

QString unterlagenCrewText(bool sichtbar)
{
    return QStringLiteral("Für die Crew: ") + (sichtbar ? QStringLiteral("sichtbar") : QStringLiteral("intern"));
}

// Names the parts of a row uniquely within the list: "titel" and 7 give "unterlage-titel-7".
QString unterlagenKey(const char *was, qint64 id)
{
    return QStringLiteral("unterlage-%1-%2").arg(QLatin1String(was)).arg(id);
}

const QStringList unterlagenEndungen{QStringLiteral("pdf"),  QStringLiteral("png"),  QStringLiteral("jpg"),
                                     QStringLiteral("jpeg"), QStringLiteral("xlsx"), QStringLiteral("docx"),
                                     QStringLiteral("pptx"), QStringLiteral("odt"),  QStringLiteral("ods"),
                                     QStringLiteral("csv"),  QStringLiteral("txt")};

QLabel *unterlagenHinweis(const QString &text, const QString &schluessel = {})
{
    return absatz(text, Schrift::klein(), schluessel);
}

} // namespace

// ---- The document row

UnterlageZeile::UnterlageZeile(qint64 projektId, const UnterlagenStand &stand, const Unterlage &unterlage, bool bear,
                               ProviderContainer &container, QWidget *parent)
    : QWidget(parent),
      m_projektId(projektId),
      m_unterlage(unterlage),
      m_bear(bear),
      m_container(container),
      m_kind(unterlage.kind),
      m_crew(unterlage.crewVisible)
{
    const qint64 id = unterlage.id;
    // Carries the key without the mode suffix that Liste appends for its own matching.
    setObjectName(schluessel(unterlage));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, unterlagenZeilenRand, 0, unterlagenZeilenRand);
    layout->setSpacing(8);

    // The choice goes into m_kind only; nothing is written before speichern() reads it. `bear` is
    // fixed at construction here and in the fields below, so a row cannot change its mode later
    // and has to be built anew for that.
    m_art = new KleineAuswahl<QString>(QStringLiteral("Art"), m_kind, unterlagenArten(stand),
                                       [this](const QString &kind) { m_kind = kind; }, bear);
    m_art->setObjectName(unterlagenKey("art", id));
    m_titel = new KleinesFeld({.text = unterlage.title, .label = QStringLiteral("Titel"), .bearbeitbar = bear});
    m_titel->setObjectName(unterlagenKey("titel", id));
    // A missing note and an empty one look the same in the field.
    m_notiz = new KleinesFeld({.text = unterlage.note.value_or(QString()), .label = QStringLiteral("Notiz"),
                               .platzhalter = QStringLiteral("optional"), .bearbeitbar = bear});
    m_notiz->setObjectName(unterlagenKey("notiz", id));
    layout->addWidget(new FeldRaster({m_art, m_titel, m_notiz}, unterlagenFeldBreite, unterlagenFeldLuecke));

    auto *zeile = new QWidget;
    auto *fluss = new FliessLayout(8, 6, zeile);
    fluss->setContentsMargins(0, 0, 0, 0);
    // Opening the file is offered without the edit right too. Repository, ids and name are copied
    // into the task, so that the download itself does not reach through the row, which serves only
    // as a guarded context.
    auto *datei = new TextKnopf(unterlage.fileName, [this] {
        const auto repository = m_container.read(unterlagenRepositoryProvider);
        const qint64 pid = m_projektId;
        const qint64 uid = m_unterlage.id;
        laufScope().starte([kontext = QPointer<QWidget>(this), repository, pid, uid, name = m_unterlage.fileName] {
            return aktion::dateiLadenUndOeffnen(kontext, [repository, pid, uid] { return repository->datei(pid, uid); },
                                                name);
        }, QStringLiteral("Unterlage nicht geöffnet"));
    });
    datei->setObjectName(unterlagenKey("datei", id));
    datei->setAccessibleName(unterlage.fileName + QStringLiteral(" öffnen"));
    fluss->addWidget(datei);
    auto *groesse = textLabel(unterlage.groesse, Schrift::klein());
    groesse->setObjectName(unterlagenKey("groesse", id));
    fluss->addWidget(groesse);
    // The text tells the stored visibility, while the tick follows the click into m_crew. Until
    // the change is saved and the row rebuilt, the two can therefore differ.
    auto *crew = new Haken(unterlagenCrewText(unterlage.crewVisible), m_crew, [this](bool an) { m_crew = an; });
    crew->setObjectName(unterlagenKey("crew", id));
    crew->setEnabled(bear);
    fluss->addWidget(crew);
    // Without the right these two buttons do not exist, which is why setzeBeschaeftigt() tests
    // each before using it.
    if (bear) {
        m_speichern = new Knopf({.text = QStringLiteral("Speichern"), .onPressed = [this] { speichern(); }, .klein = true});
        m_speichern->setObjectName(unterlagenKey("speichern", id));
        fluss->addWidget(m_speichern);
        m_loeschen = new TextKnopf(QStringLiteral("×"), [this] { loeschen(); });
        m_loeschen->setzeFarbe(farbe::fehler);
        m_loeschen->setToolTip(QStringLiteral("Unterlage löschen"));
        m_loeschen->setAccessibleName(QStringLiteral("Unterlage löschen"));
        m_loeschen->setObjectName(unterlagenKey("loeschen", id));
        fluss->addWidget(m_loeschen);
    }
    layout->addWidget(zeile);
}

// Covers the fields that can be edited, so that a saved change yields a new key and with it a row
// showing the new values. An unchanged document keeps its key, and its row the unsaved input.
// Document 7 of kind "plan" titled "Halle", without a note and visible to the crew, gives
// "u-7-plan-Halle--1".
QString UnterlageZeile::schluessel(const Unterlage &u)
{
    // The four texts go into one arg() call, which replaces them in a single pass. Chained calls
    // would take a "%4" inside a title for a placeholder.
    return QStringLiteral("u-%1-%2-%3-%4-%5")
        .arg(u.id)
        .arg(u.kind, u.title, u.note.value_or(QString()), u.crewVisible ? QStringLiteral("1") : QStringLiteral("0"));
}

// Refreshes only the list of kinds. Passing m_kind instead of the stored kind keeps a choice that
// has not been saved.
void UnterlageZeile::zeige(const UnterlagenStand &stand)
{
    m_art->setze(m_kind, unterlagenArten(stand));
}

void UnterlageZeile::paintEvent(QPaintEvent *)
{
    // One pixel along the top edge; the row's upper margin of 10 keeps the fields clear of it.
    QPainter p(this);
    p.fillRect(QRect(0, 0, width(), 1), farbe::c(farbe::trennlinie));
}

// Reads the fields at the click and moves them into the task by value, so that typing on while the
// request runs does not change what is sent. Title and note lose surrounding spaces.
void UnterlageZeile::speichern()
{
    const auto repository = m_container.read(unterlagenRepositoryProvider);
    laufScope().starte([zeile = QPointer<UnterlageZeile>(this), repository, pid = m_projektId, uid = m_unterlage.id,
                        kind = m_kind, crew = m_crew, note = m_notiz->text().trimmed(),
                        title = m_titel->text().trimmed()] {
        return _tu(zeile, repository->aendern(pid, uid, kind, crew, note, title));
    }, QStringLiteral("Unterlage nicht gespeichert"));
}

// Only starts the question; the request is made in _frageUndLoesche() after a yes.
void UnterlageZeile::loeschen()
{
    laufScope().starte([zeile = QPointer<UnterlageZeile>(this)] { return _frageUndLoesche(zeile); },
                       QStringLiteral("Unterlage nicht gelöscht"));
}

QCoro::Task<> UnterlageZeile::_frageUndLoesche(QPointer<UnterlageZeile> zeile)
{
    const bool ja = co_await aktion::frageNach(zeile, QStringLiteral("Löschen"), QStringLiteral("Unterlage wirklich löschen?"),
                                               QStringLiteral("Unterlage löschen"), true);
    // The row may have been replaced by a reload while the question was open, in which case
    // nothing is deleted.
    if (!ja || !zeile)
        co_return;
    const auto repository = zeile->m_container.read(unterlagenRepositoryProvider);
    // The ids are read before the next wait, while the row is known to exist.
    QCoro::Task<UnterlagenStand> aktion = repository->loeschen(zeile->m_projektId, zeile->m_unterlage.id);
    co_await _tu(zeile, std::move(aktion));
}

// The common end of saving and deleting: it marks the row busy, waits for the task it was given
// and then frees the row.
QCoro::Task<> UnterlageZeile::_tu(QPointer<UnterlageZeile> zeile, QCoro::Task<UnterlagenStand> aktion)
{
    if (!zeile)
        co_return;
    zeile->setzeBeschaeftigt(true);
    // Taken out of the row before the wait, so that _ausfuehren() gets them independently of it.
    const qint64 projektId = zeile->m_projektId;
    ProviderContainer &container = zeile->m_container;
    co_await _ausfuehren(zeile, container, projektId, std::move(aktion));
    // A saved row gets a new key and a deleted one disappears, so after success the row may well
    // be gone. One that still exists, as after a failure, gets its buttons back.
    if (zeile)
        zeile->setzeBeschaeftigt(false);
}

// Locks only the two buttons; the fields stay open for typing.
void UnterlageZeile::setzeBeschaeftigt(bool an)
{
    m_beschaeftigt = an;
    if (m_speichern)
        m_speichern->setEnabled(!an);
    if (m_loeschen)
        m_loeschen->setEnabled(!an);
}

// ---- The upload form

UnterlageHochladen::UnterlageHochladen(qint64 projektId, const UnterlagenStand &stand, ProviderContainer &container,
                                       QWidget *parent)
    : QWidget(parent), m_projektId(projektId), m_container(container)
{
    setObjectName(QStringLiteral("unterlage-hochladen"));
    // Set before the kind selector is made, which takes it as its starting value. Without any
    // kinds in the state it falls back to "sonstiges", so that an upload still carries one.
    m_kind = stand.arten.isEmpty() ? QStringLiteral("sonstiges") : stand.arten.constFirst().wert;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_fehler = new Fehlerkasten;
    m_fehler->setObjectName(QStringLiteral("unterlage-hochladen-fehler"));
    layout->addWidget(m_fehler);
    m_art = new KleineAuswahl<QString>(QStringLiteral("Art"), m_kind, unterlagenArten(stand),
                                       [this](const QString &kind) { m_kind = kind; });
    m_art->setObjectName(QStringLiteral("unterlage-hochladen-art"));
    m_titel = new KleinesFeld({.label = QStringLiteral("Titel"), .platzhalter = QStringLiteral("z.B. Dispo Freitag")});
    m_titel->setObjectName(QStringLiteral("unterlage-hochladen-titel"));
    m_notiz = new KleinesFeld({.label = QStringLiteral("Notiz"), .platzhalter = QStringLiteral("optional")});
    m_notiz->setObjectName(QStringLiteral("unterlage-hochladen-notiz"));
    layout->addWidget(new FeldRaster({m_art, m_titel, m_notiz}, unterlagenFeldBreite, unterlagenFeldLuecke));
    layout->addWidget(unterlagenHinweis(QStringLiteral("Titel leer lassen: dann steht der Dateiname da.")));

    auto *dateiZeile = new QHBoxLayout;
    dateiZeile->setSpacing(8);
    dateiZeile->addWidget(textLabel(QStringLiteral("Datei:"), Schrift::text()));
    m_dateiKnopf = new Knopf({.text = QStringLiteral("Datei wählen …"), .onPressed = [this] { waehleDatei(); }, .klein = true});
    m_dateiKnopf->setObjectName(QStringLiteral("unterlage-hochladen-datei"));
    dateiZeile->addWidget(m_dateiKnopf);
    dateiZeile->addStretch(1);
    layout->addLayout(dateiZeile);
    // Empty at first, because its text depends on the size limit in the state; zeige() fills it
    // in, below and on every later state.
    m_groesseHinweis = unterlagenHinweis(QString(), QStringLiteral("unterlage-hochladen-hinweis"));
    layout->addWidget(m_groesseHinweis);
    m_crewHaken = new Haken(QStringLiteral("Für die Crew im Portal sichtbar"), false, [this](bool an) { m_crew = an; });
    m_crewHaken->setObjectName(QStringLiteral("unterlage-hochladen-crew"));
    layout->addWidget(m_crewHaken, 0, Qt::AlignLeft);
    layout->addWidget(unterlagenHinweis(QStringLiteral("Ohne Haken bleibt die Datei intern. Das ist die Voreinstellung – eine "
                                             "versehentlich freigegebene Kalkulation bekommt man nicht zurück.")));
    // Has its action from the start, even without a file: hochladen() then answers with a message.
    m_hochladen = new Knopf({.text = QStringLiteral("Hochladen"), .onPressed = [this] { hochladen(); },
                             .art = KnopfArt::primaer});
    m_hochladen->setObjectName(QStringLiteral("unterlage-hochladen-los"));
    layout->addWidget(m_hochladen, 0, Qt::AlignLeft);
    zeige(stand);
}

// Takes over kinds and size limit from a new state. The form outlives reloads, so the chosen kind
// is passed back in, and title, note and file are not touched.
void UnterlageHochladen::zeige(const UnterlagenStand &stand)
{
    m_art->setze(m_kind, unterlagenArten(stand));
    m_groesseHinweis->setText(QStringLiteral("PDF, Bild, Word, Excel oder Text, höchstens ") + stand.maxUpload
                              + QStringLiteral(". Liegt geschützt im Speicher – erreichbar nur über diese Anwendung."));
}

void UnterlageHochladen::waehleDatei()
{
    laufScope().starte([form = QPointer<UnterlageHochladen>(this)] { return _waehle(form); },
                       QStringLiteral("Datei nicht gewählt"));
}

QCoro::Task<> UnterlageHochladen::_waehle(QPointer<UnterlageHochladen> form)
{
    const std::optional<QString> pfad =
        co_await datei_waehlen::dateiWaehlen(QStringLiteral("Unterlagen"), mitGrossen(unterlagenEndungen));
    // Without a path the file chosen earlier stays. The form is tested as well, since it can go
    // while the dialog is open.
    if (!pfad || !form)
        co_return;
    form->m_datei = pfad;
    form->zeigeDatei();
}

// Has to be called whenever m_datei changes, as the button shows the file name or, without a file,
// the invitation to choose one.
void UnterlageHochladen::zeigeDatei()
{
    m_dateiKnopf->setzeText(m_datei ? _name(*m_datei) : QStringLiteral("Datei wählen …"));
}

// Checks what _hochladen() relies on. A click during a running upload is dropped silently, while a
// missing file is reported in the error box without starting a task.
void UnterlageHochladen::hochladen()
{
    if (m_beschaeftigt)
        return;
    if (!m_datei) {
        m_fehler->setzeFehler({QStringLiteral("Keine Datei gewählt.")});
        return;
    }
    laufScope().starte([form = QPointer<UnterlageHochladen>(this)] { return _hochladen(form); },
                       QStringLiteral("Unterlage nicht hochgeladen"));
}

// Expects a living form with a chosen file, as it reads *m_datei without testing; hochladen() sees
// to that before it starts the task.
QCoro::Task<> UnterlageHochladen::_hochladen(QPointer<UnterlageHochladen> form)
{
    // Comes before the first wait, so that a further click already finds the form busy.
    form->setzeBeschaeftigt(true);
    const auto repository = form->m_container.read(unterlagenRepositoryProvider);
    // Shared between the wrapped task, which is to put the server's errors here, and this
    // coroutine, which shows them after the wait.
    auto fehler = std::make_shared<std::optional<QStringList>>();
    QCoro::Task<UnterlagenStand> schreiben =
        repository->hochladen(form->m_projektId, form->m_kind, form->m_crew, form->m_notiz->text().trimmed(),
                              *form->m_datei, form->m_titel->text().trimmed());
    QCoro::Task<std::optional<UnterlagenStand>> behalten =
        aktion::behalteServerfehler(std::move(schreiben), fehler);
    ProviderContainer &container = form->m_container;
    const qint64 projektId = form->m_projektId;
    // Captures the container and the id instead of the form, so that it can be called even when
    // the form no longer exists. The container has to live on until then.
    const auto neuLesen = [&container, projektId] { container.invalidate(unterlagenProvider(projektId)); };
    const aktion::Ausgang<std::optional<UnterlagenStand>> ausgang =
        co_await aktion::mitSperre(form, QStringLiteral("Wird hochgeladen …"), std::move(behalten), neuLesen);
    if (!form)
        co_return;
    form->setzeBeschaeftigt(false);
    // Set on success as well: the empty list then replaces the errors of an earlier attempt.
    form->m_fehler->setzeFehler(fehler->value_or(QStringList()));
    // Stops when either the outer value or the state within it is missing. The input is cleared
    // only further down, so after a failure everything is still there for another try.
    if (!ausgang || !*ausgang)
        co_return;
    // Cleared by hand, because this form stays in place when the state is read anew. The kind is
    // left as chosen, which suits several files of one kind.
    form->m_titel->setzeText(QString());
    form->m_notiz->setzeText(QString());
    form->m_datei.reset();
    form->zeigeDatei();
    // Back to internal, so that the next file does not inherit the release of this one. Field and
    // box are both set, as the upload reads the field and the user sees the box.
    form->m_crew = false;
    form->m_crewHaken->setzeAn(false);
    aktion::meldeZeilen(form, kosten::meldungsTexte((*ausgang)->meldungen));
    form->m_container.invalidate(unterlagenProvider(form->m_projektId));
}

// The flag stops hochladen(), and disabling the button makes that visible. File, kind and texts
// can still be changed, but the running upload has already been given its values.
void UnterlageHochladen::setzeBeschaeftigt(bool an)
{
    m_beschaeftigt = an;
    m_hochladen->setEnabled(!an);
}

// ---- The card

// The body of the card once the state is there: the rows, the empty text and the upload form.
class UnterlagenKarte::Liste final : public QWidget
{
public:
    // Builds the parts that are always there. The upload form is left to zeige(), which makes it
    // once the edit right is present.
    Liste(qint64 projektId, ProviderContainer &container) : m_projektId(projektId), m_container(container)
    {
        setObjectName(QStringLiteral("unterlagen-liste"));
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(0);
        m_leer = textLabel(QStringLiteral("Noch nichts hinterlegt."), Schrift::klein());
        m_leer->setObjectName(QStringLiteral("unterlagen-leer"));
        m_layout->addWidget(m_leer);
        m_trenner = new Trenner(unterlagenTrenner);
        m_layout->addWidget(m_trenner);
        // Three functions serve the matching: one gives a document's key, one builds a row, one
        // refreshes a row that stays. The suffix "|b" or "|l" puts the mode into the key, so that
        // a changed right leads to new rows, since a row takes its mode only at construction.
        m_zeilen = std::make_unique<GeschluesselteKinder<Unterlage, UnterlageZeile, QString>>(
            m_layout, [this](const Unterlage &u) { return UnterlageZeile::schluessel(u) + (m_bear ? QStringLiteral("|b") : QStringLiteral("|l")); },
            [this](const Unterlage &u) { return new UnterlageZeile(m_projektId, m_stand, u, m_bear, m_container); },
            [this](UnterlageZeile *zeile, const Unterlage &) { zeile->zeige(m_stand); });
    }

    void zeige(const UnterlagenStand &stand, bool bear)
    {
        // State and mode have to be stored before setze(), because the functions given to m_zeilen
        // read them from here.
        m_stand = stand;
        m_bear = bear;
        m_zeilen->setze(stand.unterlagen);
        m_leer->setVisible(stand.unterlagen.isEmpty());
        m_trenner->setVisible(bear);
        // The form is made at most once. A new one fills itself from the state in its constructor;
        // an existing one is refreshed, even while hidden.
        if (bear && !m_form) {
            m_form = new UnterlageHochladen(m_projektId, stand, m_container);
            m_layout->addWidget(m_form);
        } else if (m_form) {
            m_form->zeige(stand);
        }
        if (m_form)
            m_form->setVisible(bear);
    }

private:
    qint64 m_projektId;
    ProviderContainer &m_container;
    UnterlagenStand m_stand;
    bool m_bear = false;
    QVBoxLayout *m_layout;
    QLabel *m_leer;
    Trenner *m_trenner;
    UnterlageHochladen *m_form = nullptr;
    // Declared last and so destroyed first, while the layout and the rows it works with still
    // exist.
    std::unique_ptr<GeschluesselteKinder<Unterlage, UnterlageZeile, QString>> m_zeilen;
};

UnterlagenKarte::UnterlagenKarte(qint64 projektId, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_projektId(projektId), m_container(container)
{
    setObjectName(QStringLiteral("UnterlagenKarte"));
    auto *ansicht = new AsyncView<UnterlagenStand>(
        [this](const UnterlagenStand &stand, QWidget *) -> QWidget * {
            // Copied, because a change of the edit right has to be shown with the state that came
            // last.
            m_stand = stand;
            // One list serves all later states; building it anew each time would lose the unsaved
            // input in the rows and the upload form.
            if (!m_liste)
                m_liste = new Liste(m_projektId, m_container);
            zeige();
            return m_liste;
        },
        QStringLiteral("Die Unterlagen konnten nicht geladen werden."),
        [this] { m_container.invalidate(unterlagenProvider(m_projektId)); });
    ansicht->setObjectName(QStringLiteral("unterlagen-ansicht"));
    auto *karte = new Karte({.titel = QStringLiteral("Unterlagen"),
                             .untertitel = QStringLiteral("Anfahrt, Baupläne, Dispo – was die Crew im Portal braucht"),
                             .kind = ansicht});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(karte);
    // The right arrives on its own watch and may come before or after the first state; m_darf
    // holds it until both are there.
    beobachte(this, darfProvider(QStringLiteral("projects.edit")), [this](bool darf) {
        m_darf = darf;
        zeige();
    }, container);
    ansicht->beobachte(unterlagenProvider(projektId), container);
}

// Does nothing until a state has come and the list exists. Whether editing is offered depends on
// the right and on the state together, so it is worked out anew on each call.
void UnterlagenKarte::zeige()
{
    if (m_liste && m_stand)
        m_liste->zeige(*m_stand, _bear(m_darf, *m_stand));
}

} // namespace quorvel::unterlagen
