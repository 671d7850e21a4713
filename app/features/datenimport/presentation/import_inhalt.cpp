/*
 * Runs the import page from choosing a source to the finished import, including undo and loading
 * images. All state lives in m_z: the actions change it, and zeige() draws the page from it.
 * Reading a file or fetching from Rentman yields an overview, which uebernimm() stores and which
 * switches the page from the entry view to the mapping view. There pruefen() produces a preview,
 * and ausfuehren() goes ahead only with such a preview. Reading, checking and importing pass
 * through mitLauf(), which lets one of them run at a time and turns exceptions into the error
 * shown. A finished or cancelled import drops the overview, which leads back to the entry view.
 */
#include "import_inhalt.h"

#include "core/api/apiexception.h"
#include "core/api/einmalig.h"
#include "core/datei_waehlen.h"
#include "core/ui/aktion.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/rollseite.h"
#include "core/ui/schrift.h"
#include "features/datenimport/presentation/import_providers.h"
#include "import_einstieg.h"
#include "import_teile.h"
#include "import_zuordnung.h"

#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

#include <exception>

namespace quorvel {

namespace {

// Shown for failures that are no ApiException; their own text goes to the log only.
const QString kUnerwartet = QStringLiteral("Unerwarteter Fehler beim Import.");

// The largest file the server takes, as the page says: "höchstens 15 MB".
constexpr qint64 kHoechstensBytes = 15LL * 1024 * 1024;

// A run whose answer could not be read was carried out all the same: it ends as a run that
// answered, with the kit's words for it.
QCoro::Task<ImportErgebnis> laufOderErledigt(QCoro::Task<ImportErgebnis> lauf)
{
    std::exception_ptr fehler;
    try {
        ImportErgebnis ergebnis = co_await std::move(lauf);
        co_return ergebnis;
    } catch (...) {
        fehler = std::current_exception();
    }
    // Anything but a run known to be carried out is thrown on unchanged, so that mitLauf() can
    // still tell an ApiException from other failures.
    if (einmalig::lageVon(fehler) != einmalig::Lage::erledigt)
        std::rethrow_exception(fehler);
    // Only the success flag and the message are set, since the real counts could not be read.
    ImportErgebnis erledigt;
    erledigt.ok = true;
    erledigt.meldung = einmalig::erledigtOhneAntwort();
    co_return erledigt;
}

void protokolliereImport(const std::exception &fehler)
{
    qCWarning(quorvelLog).noquote() << QStringLiteral("Import: ") + QString::fromUtf8(fehler.what());
}

// Hides a view at once and frees it once the event that led here is done (the view may hold
// the button that was pressed).
void entferneAnsicht(QWidget *ansicht)
{
    // zeige() calls this without checking, also when there is no mapping view.
    if (!ansicht)
        return;
    ansicht->hide();
    ansicht->deleteLater();
}

} // namespace

// baueAktionen() runs before the widgets exist. That works because its lambdas only capture `this`
// and touch the members when they are called.
ImportInhalt::ImportInhalt(QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_aktionen(baueAktionen())
{
    setObjectName(QStringLiteral("import-inhalt"));
    auto *aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);

    auto *inhalt = new QWidget;
    m_ansichten = new QVBoxLayout(inhalt);
    m_ansichten->setContentsMargins(20, 16, 20, 32);
    m_ansichten->setSpacing(0);
    m_fehlerkasten = new Fehlerkasten;
    m_fehlerkasten->setObjectName(QStringLiteral("import-fehler"));
    m_ansichten->addWidget(m_fehlerkasten);
    m_laeuft = new ImportLaeuft;
    m_ansichten->addWidget(m_laeuft);
    m_einstieg = new ImportEinstieg(m_aktionen, m_container);
    m_ansichten->addWidget(m_einstieg);
    m_ansichten->addStretch(1);
    aussen->addWidget(new RollSeite(inhalt));
    // Last, since it uses the error box, the running notice and the entry view created above.
    zeige();
}

ImportInhalt::~ImportInhalt() = default;

// Collects what the child views can trigger. Work that waits is started as a coroutine in m_scope;
// plain changes write to m_z and redraw at once.
ImportAktionen ImportInhalt::baueAktionen()
{
    ImportAktionen a;
    a.dateiWaehlen = [this] { m_scope.starte([this] { return dateiWaehlen(); }); };
    a.rentmanHolen = [this] { m_scope.starte([this] { return rentmanHolen(); }); };
    a.zielDatei = [this](const QString &ziel) {
        m_z.zielDatei = ziel;
        zeige();
    };
    a.zielRentman = [this](const QString &ziel) {
        m_z.zielRentman = ziel;
        zeige();
    };
    // Needs no redraw: the field has already switched, and the value is only kept for the next
    // zeige().
    a.tokenZeigen = [this](bool zeigen) { m_z.tokenZeigen = zeigen; };
    a.bilderLaden = [this](qint64 lauf, qint64 offen) {
        m_scope.starte([this, lauf, offen] { return bilderLaden(lauf, offen); });
    };
    a.zuruecknehmen = [this](qint64 lauf) { m_scope.starte([this, lauf] { return zuruecknehmen(lauf); }); };
    a.laeufeNochmal = [this] { m_container.invalidate(importStartProvider); };
    a.abbrechen = [this] { abbrechen(); };
    a.blatt = [this](qint64 index) { m_scope.starte([this, index] { return blatt(index); }); };
    a.waehle = [this](const QString &feld, std::optional<qint64> spalte) { waehle(feld, spalte); };
    a.modus = [this](const QString &modus) {
        m_z.modus = modus;
        // The preview was computed for the former mode. Dropping it means that ausfuehren()
        // refuses until the user has checked again.
        m_z.ergebnis.reset();
        zeige();
    };
    a.pruefen = [this] { m_scope.starte([this] { return pruefen(); }); };
    a.ausfuehren = [this] { m_scope.starte([this] { return ausfuehren(); }); };
    a.filter = [this](const QString &filter) {
        // Concerns the display only, so unlike a change of mode it keeps the result.
        m_z.filter = filter;
        zeige();
    };
    return a;
}

std::shared_ptr<ImportRepository> ImportInhalt::repository() const
{
    return m_container.read(importRepositoryProvider);
}

// Draws the page from m_z and may be called after any change. Whether an overview is present
// decides which of the two views is shown.
void ImportInhalt::zeige()
{
    m_fehlerkasten->setzeFehler(m_z.fehler);
    m_laeuft->setVisible(m_z.laeuft);
    m_laeuft->setzeText(m_z.laufText);

    const bool einstieg = !m_z.uebersicht;
    m_einstieg->setVisible(einstieg);
    // Comes before the entry view's zeige(), so that a view of the runs created here is already
    // there to receive the running state.
    m_einstieg->beobachte(einstieg);
    m_einstieg->zeige(m_z);
    if (einstieg) {
        entferneAnsicht(m_zuordnung);
        // The old view is freed later by the event loop, so the pointer has to be cleared here or
        // the next call would use a dying widget.
        m_zuordnung = nullptr;
        return;
    }
    // The number rises with each overview taken over. A new sheet turns 3 into 4 and gets a new
    // view, while a changed mapping keeps the number and updates the view in place.
    if (!m_zuordnung || m_zuordnungNummer != m_z.uebersichtNummer) {
        entferneAnsicht(m_zuordnung);
        m_zuordnung = new ImportZuordnungsAnsicht(*m_z.uebersicht, m_aktionen);
        // Directly after the entry view and so before the stretch at the end, which keeps the
        // contents at the top.
        m_ansichten->insertWidget(m_ansichten->indexOf(m_einstieg) + 1, m_zuordnung);
        m_zuordnungNummer = m_z.uebersichtNummer;
    }
    m_zuordnung->zeige(m_z);
}

void ImportInhalt::uebernimm(ImportUebersicht uebersicht)
{
    // Copied before the overview is moved away in the next line; the other way round the suggested
    // mapping would be read from a moved-from object.
    m_z.zuordnung = uebersicht.zuordnung;
    m_z.uebersicht = std::move(uebersicht);
    ++m_z.uebersichtNummer;
    // Mode, result and filter belong to the former overview, so each new one starts from the same
    // defaults.
    m_z.modus = QStringLiteral("neu");
    m_z.ergebnis.reset();
    m_z.filter = QStringLiteral("alle");
    zeige();
}

// Frames one run: sets the running state, awaits the action, and shows the outcome. An empty
// result means either that another run was under way, which changes nothing, or that this one
// failed, in which case m_z.fehler holds the text. The action is held by value, so what its lambda
// captured lives until the wait is over.
template<class T>
QCoro::Task<std::optional<T>> ImportInhalt::mitLauf(QString text, std::function<QCoro::Task<T>()> aktion)
{
    if (m_z.laeuft)
        co_return std::nullopt;
    // Set before the first wait, so that a second press meanwhile finds it and returns empty.
    m_z.laeuft = true;
    m_z.laufText = text;
    m_z.fehler.clear();
    zeige();
    std::optional<T> ergebnis;
    try {
        T wert = co_await aktion();
        ergebnis = std::move(wert);
    } catch (const ApiException &e) {
        m_z.fehler = {e.displayMessage()};
    } catch (const std::exception &e) {
        protokolliereImport(e);
        m_z.fehler = {kUnerwartet};
    }
    // Reached after success and failure alike, since both handlers end normally; otherwise the
    // page would remain in the running state.
    m_z.laeuft = false;
    m_z.laufText.reset();
    zeige();
    co_return ergebnis;
}

QCoro::Task<> ImportInhalt::dateiWaehlen()
{
    const QStringList endungen{QStringLiteral("xlsx"), QStringLiteral("csv"), QStringLiteral("txt"),
                               QStringLiteral("tsv")};
    const std::optional<QString> pfad = co_await datei_waehlen::dateiWaehlen(QStringLiteral("Tabellen"), endungen);
    // A cancelled choice changes nothing. The running state is checked again because another
    // import may have started while the file was being chosen.
    if (!pfad || m_z.laeuft)
        co_return;
    // The server refuses a larger file only after the whole upload, and then in a proxy's words.
    if (QFileInfo(*pfad).size() > kHoechstensBytes) {
        // Exactly 15,728,640 bytes still pass, one more is refused. A file that cannot be read has
        // size 0 here and goes on to the upload.
        m_z.fehler = {QStringLiteral("Die Datei ist zu gross: Excel (.xlsx) oder CSV, höchstens 15 MB.")};
        zeige();
        co_return;
    }
    const auto repo = repository();
    // Target and repository are copied into the lambda, so the upload uses the target as it stood
    // at this moment.
    const QString ziel = m_z.zielDatei;
    const QString datei = *pfad;
    const std::function<QCoro::Task<ImportUebersicht>()> lesen = [repo, ziel, datei] { return repo->datei(ziel, datei); };
    const std::optional<ImportUebersicht> uebersicht =
        co_await mitLauf<ImportUebersicht>(QStringLiteral("Datei wird gelesen …"), lesen);
    if (uebersicht)
        uebernimm(*uebersicht);
}

QCoro::Task<> ImportInhalt::rentmanHolen()
{
    const QString token = m_einstieg->token().trimmed();
    // Checked here because the action is called with an empty field too; the fetch is then not
    // started.
    if (token.isEmpty()) {
        m_z.fehler = {QStringLiteral("Bitte den Rentman-API-Token eingeben.")};
        zeige();
        co_return;
    }
    const auto repo = repository();
    const QString ziel = m_z.zielRentman;
    const std::function<QCoro::Task<ImportUebersicht>()> holen = [repo, ziel, token] { return repo->rentman(ziel, token); };
    const std::optional<ImportUebersicht> uebersicht = co_await mitLauf<ImportUebersicht>(
        QStringLiteral("Rentman wird abgefragt … Bei grossen Beständen dauert das einige Minuten."), holen);
    if (!uebersicht)
        co_return;
    // Kept for bilderLaden(), so that the image dialog can begin without asking for it again.
    // After a failed fetch this is not reached, and the token stays in the field to be corrected.
    m_z.token = token;
    m_einstieg->leereToken();
    uebernimm(*uebersicht);
}

QCoro::Task<> ImportInhalt::blatt(qint64 blatt)
{
    // Choosing the sheet already shown would otherwise read it again and throw away the user's
    // mapping.
    if (!m_z.uebersicht || blatt == m_z.uebersicht->blatt)
        co_return;
    const auto repo = repository();
    const QString kennung = m_z.uebersicht->kennung;
    const std::function<QCoro::Task<ImportUebersicht>()> lesen = [repo, kennung, blatt] { return repo->blatt(kennung, blatt); };
    const std::optional<ImportUebersicht> uebersicht =
        co_await mitLauf<ImportUebersicht>(QStringLiteral("Tabellenblatt wird gelesen …"), lesen);
    if (uebersicht)
        uebernimm(*uebersicht);
}

void ImportInhalt::waehle(const QString &feld, std::optional<qint64> spalte)
{
    // Each column feeds one field at most: another field that had it keeps its entry, without.
    if (spalte) {
        // If field A has column 2 and B has column 3, giving column 3 to A leaves B without one.
        // Clearing a field, with no column given, needs no such search.
        for (const auto &[anderes, seine] : m_z.zuordnung.eintraege()) {
            if (anderes != feld && seine == spalte)
                m_z.zuordnung.setze(anderes, std::nullopt);
        }
    }
    m_z.zuordnung.setze(feld, spalte);
    // A preview made with the old mapping no longer tells what the import would do.
    m_z.ergebnis.reset();
    zeige();
}

QCoro::Task<> ImportInhalt::pruefen()
{
    if (!m_z.uebersicht)
        co_return;
    const auto repo = repository();
    // Identifier, mapping and mode are copied, so the request carries the values as they stood
    // when the check began.
    const QString kennung = m_z.uebersicht->kennung;
    const ImportZuordnung zuordnung = m_z.zuordnung;
    const QString modus = m_z.modus;
    const std::function<QCoro::Task<ImportErgebnis>()> pruefung = [repo, kennung, zuordnung, modus] {
        return repo->pruefen(kennung, zuordnung, modus);
    };
    const std::optional<ImportErgebnis> ergebnis =
        co_await mitLauf<ImportErgebnis>(QStringLiteral("Wird geprüft …"), pruefung);
    if (!ergebnis)
        co_return;
    m_z.ergebnis = *ergebnis;
    // Marks this as a new result even if its contents equal the last one.
    ++m_z.ergebnisNummer;
    m_z.filter = QStringLiteral("alle");
    zeige();
}

QCoro::Task<> ImportInhalt::ausfuehren()
{
    // Needs a preview that is worth carrying out. Since a change of mapping or mode drops the
    // preview, what is imported has been checked in that form.
    if (!m_z.uebersicht || !m_z.ergebnis || !m_z.ergebnis->lohnt())
        co_return;
    const QString frage = QString::number(m_z.ergebnis->angelegt) + QStringLiteral(" neu, ")
        + QString::number(m_z.ergebnis->geaendert)
        + QStringLiteral(" geändert. Zeilen mit Fehlern werden nicht übernommen. Der Import lässt sich danach "
                         "zurücknehmen, solange die Daten nicht verwendet wurden.");
    const bool ja = co_await aktion::frageNach(this, QStringLiteral("Importieren"), frage,
                                               QStringLiteral("Jetzt importieren?"));
    // The question was a wait, and the overview may be gone by the time it is answered; the lines
    // below read from it.
    if (!ja || !m_z.uebersicht)
        co_return;

    const auto repo = repository();
    const QString kennung = m_z.uebersicht->kennung;
    const ImportZuordnung zuordnung = m_z.zuordnung;
    const QString modus = m_z.modus;
    QWidget *kontext = this;
    // One key per run the user means: also a press after a declined repetition sends it again.
    const std::shared_ptr<einmalig::Schluesselpfand> pfand = m_laufSchluessel;
    // Identifier, mapping as JSON and mode, separated by line breaks: the same import gives the
    // same bytes, a changed mapping gives others.
    const QByteArray koerper = kennung.toUtf8() + '\n' + zuordnung.alsJson().alsJson() + '\n' + modus.toUtf8();
    const std::function<QCoro::Task<ImportErgebnis>()> lauf = [repo, kennung, zuordnung, modus, kontext, pfand, koerper] {
        // Leaves the key open as a parameter, because einmalig supplies it together with the call.
        const auto vorgang = [repo, kennung, zuordnung, modus](QString schluessel) {
            return repo->ausfuehren(kennung, zuordnung, modus, std::move(schluessel));
        };
        return laufOderErledigt(einmalig::einmalig(kontext, vorgang, pfand, koerper));
    };
    const std::optional<ImportErgebnis> antwort =
        co_await mitLauf<ImportErgebnis>(QStringLiteral("Wird importiert …"), lauf);
    // Empty after an exception, whose message mitLauf() has already put on the page.
    if (!antwort)
        co_return;
    // A run that failed as a whole is no success: the mapping and its preview stay, so that the
    // user can correct and repeat.
    if (!antwort->ok) {
        m_z.fehler = {antwort->meldung.value_or(QStringLiteral("Der Import ist fehlgeschlagen."))};
        zeige();
        co_return;
    }
    aktion::melde(this, antwort->meldung.value_or(QStringLiteral("Import fertig.")));
    // Without the overview zeige() returns to the entry view, where the invalidated start data
    // brings in the new run.
    m_z.uebersicht.reset();
    m_z.ergebnis.reset();
    m_container.invalidate(importStartProvider);
    zeige();
    // Images are stored per run, so without a run id there is nothing to ask for, even if images
    // are open.
    if (antwort->bilder > 0 && antwort->lauf)
        co_await bilderLaden(*antwort->lauf, antwort->bilder);
}

void ImportInhalt::abbrechen()
{
    // Copied before the state is cleared, because the identifier is still needed to tell the
    // server.
    const std::optional<ImportUebersicht> wartend = m_z.uebersicht;
    m_z.uebersicht.reset();
    m_z.ergebnis.reset();
    m_z.fehler.clear();
    // The page returns to the entry view at once, without waiting for the server's answer.
    zeige();
    if (!wartend)
        return;
    // The server is told to drop the waiting import; whether it does is not the user's concern.
    const auto repo = repository();
    const QString kennung = wartend->kennung;
    m_scope.starte([repo, kennung]() -> QCoro::Task<> {
        // A failure here ends in the log; the page has moved on and shows no error for it.
        try {
            co_await repo->verwerfen(kennung);
        } catch (const std::exception &e) {
            qCWarning(quorvelLog).noquote() << QStringLiteral("Wartender Import nicht verworfen: ") + QString::fromUtf8(e.what());
        }
    });
}

// Asks first, then undoes the run. It does not go through mitLauf(), so neither the running notice
// nor the page's error box is involved.
QCoro::Task<> ImportInhalt::zuruecknehmen(qint64 lauf)
{
    const bool ja = co_await aktion::frageNach(
        this, QStringLiteral("Zurücknehmen"),
        QStringLiteral("Angelegte Einträge werden gelöscht und geänderte auf den alten Stand gesetzt – soweit sie "
                       "seitdem nicht verwendet oder geändert wurden."),
        QStringLiteral("Import zurücknehmen?"), true);
    if (!ja)
        co_return;
    // Created only after the user has agreed, so a declined question leads to no request.
    QCoro::Task<ImportRuecknahme> ruecknahme = repository()->zurueck(lauf);
    ProviderContainer &container = m_container;
    const std::optional<ImportRuecknahme> antwort = co_await aktion::mitFehleranzeige(
        this, std::move(ruecknahme), [&container] { container.invalidate(importStartProvider); });
    if (!antwort)
        co_return;
    m_container.invalidate(importStartProvider);
    // If nothing had to stay, a short message is enough; otherwise a dialog lists what could not
    // be undone.
    if (antwort->geblieben.isEmpty()) {
        aktion::melde(this, antwort->meldung);
        co_return;
    }
    co_await import_inhalt::zeigeGeblieben(this, *antwort);
}

QCoro::Task<> ImportInhalt::bilderLaden(qint64 lauf, qint64 offen)
{
    // Reached from a run's button and right after an import. Without a stored token the dialog
    // asks for one.
    co_await import_inhalt::zeigeBilderDialog(this, lauf, offen, m_z.token);
    // Also after closing early, because portions already loaded have changed the number of open
    // images on the run's button.
    m_container.invalidate(importStartProvider);
}

} // namespace quorvel
