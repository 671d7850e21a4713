/*
 * Checks a venue about to be created against the existing ones, lets the user decide between them,
 * and puts failed writes into sentences. sucheAehnliche delivers the list that frageDubletten
 * shows in the dialog, whose answer comes back as a variant, or as nothing when the user backs
 * out. Where the server has no such check, the list is worked out here from ordinary searches. The
 * two error helpers take an exception_ptr, so a caller can leave its catch block before asking
 * them.
 */
#include "venue_aktionen.h"

#include "venue_providers.h"

#include "core/api/apiexception.h"
#include "core/api/einmalig.h"
#include "core/async/taskscope.h"
#include "core/ui/farben.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel::venues {

namespace {

constexpr int dublettenBreite = 460;
constexpr int dialogRand = 24;
// Shortest terms that are searched, in characters. The first word needs one more than the whole
// name: "Bo" is searched as a name, while the "Zu" of "Zu Hause" is left out.
constexpr qsizetype nameMindestens = 2;
constexpr qsizetype wortMindestens = 3;
constexpr qsizetype strasseMindestens = 3;

// One similar venue: its name (and whether deactivated), its address below, the button at the right.
QWidget *dublettenZeile(const AehnlicheVenue &a, const QString &nehmenText, std::function<void()> nehmen)
{
    auto *zeile = new QWidget;
    auto *layout = new QHBoxLayout(zeile);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(12);
    auto *links = new QVBoxLayout;
    links->setSpacing(2);
    auto *name = absatz(a.aktiv ? a.name : a.name + QStringLiteral(" (stillgelegt)"),
                        TextStil{thema::schrift(14, 600), farbe::c(farbe::text)});
    links->addWidget(name);
    if (!a.adresse.isEmpty())
        links->addWidget(absatz(a.adresse, Schrift::klein()));
    layout->addLayout(links, 1);
    auto *knopf = new TextKnopf(nehmenText, std::move(nehmen));
    knopf->setObjectName(QStringLiteral("venue-aehnlich-%1").arg(a.id));
    knopf->setAccessibleName(nehmenText + QStringLiteral(": ") + a.name);
    layout->addWidget(knopf, 0, Qt::AlignVCenter);
    return zeile;
}

// The search terms of the local comparison, in order and without repeats.
QStringList suchbegriffe(const QString &name, const QString &street)
{
    QStringList begriffe;
    // The repeat check compares exactly, case included. For a one-word name the first word equals
    // the name and is dropped here, which saves an identical request.
    const auto dazu = [&](const QString &begriff, qsizetype mindestens) {
        if (begriff.size() >= mindestens && !begriffe.contains(begriff))
            begriffe.append(begriff);
    };
    dazu(name, nameMindestens);
    static const QRegularExpression weiss(QStringLiteral("\\s"));
    // The name arrives trimmed, so the first whitespace ends a real word: "Alte Halle" gives "Alte
    // Halle" and "Alte".
    const qsizetype ende = name.indexOf(weiss);
    dazu(ende < 0 ? name : name.left(ende), wortMindestens);
    dazu(street, strasseMindestens);
    return begriffe;
}

} // namespace

VenueDublettenDialog::VenueDublettenDialog(const QList<AehnlicheVenue> &aehnliche, const QString &nehmenText,
                                           QWidget *parent)
    : Dialogfenster(QStringLiteral("Gibt es diese Venue schon?"), parent)
{
    setObjectName(QStringLiteral("venue-dubletten"));
    setFixedWidth(dublettenBreite);
    auto *spalte = new QWidget(this);
    spalte->setMaximumWidth(dublettenBreite - 2 * dialogRand);
    auto *layout = new QVBoxLayout(spalte);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(absatz(QStringLiteral("Ähnliche Venues sind schon angelegt. Eine doppelte Venue macht später "
                                            "Mühe – lieber die vorhandene nehmen."),
                             Schrift::text()));
    for (const AehnlicheVenue &a : aehnliche) {
        // The id is copied because the button's handler runs after this loop, when the list
        // element behind `a` may be gone.
        const qint64 id = a.id;
        layout->addWidget(dublettenZeile(a, nehmenText, [this, id] { beende(DieseNehmen{id}); }));
    }
    inhalt()->addWidget(spalte);

    auto *abbrechen = new TextKnopf(QStringLiteral("Abbrechen"), [this] { reject(); }, this);
    abbrechen->setObjectName(QStringLiteral("venue-dubletten-abbrechen"));
    knoepfe()->addWidget(abbrechen);
    auto *trotzdem = new Knopf({.text = QStringLiteral("Trotzdem neu anlegen"),
                                .onPressed = [this] { beende(TrotzdemAnlegen{}); },
                                .art = KnopfArt::primaer},
                               this);
    trotzdem->setObjectName(QStringLiteral("venue-trotzdem"));
    knoepfe()->addWidget(trotzdem);
}

void VenueDublettenDialog::beende(DublettenAntwort antwort)
{
    // The answer is stored before accept(), since whoever waits for the dialog's end reads it
    // next. Cancelling goes through reject() and leaves it empty.
    m_antwort = antwort;
    accept();
}

namespace venue_aktionen {

QCoro::Task<QList<AehnlicheVenue>> sucheAehnliche(ProviderContainer &container, QString city, QString name,
                                                   QString street, QString zip)
{
    const auto repository = container.read(venueRepositoryProvider);
    // C++ allows no co_await inside a catch block, so the handler only notes that the local
    // comparison is due, and its requests follow after the try.
    bool lokal = false;
    try {
        QList<AehnlicheVenue> vomServer =
            co_await repository->aehnliche(city.trimmed(), name.trimmed(), street.trimmed(), zip.trimmed());
        co_return vomServer;
    } catch (const Abgebrochen &) {
        // Cancellation passes through; the catch-all below would turn it into an empty result and
        // let the caller carry on.
        throw;
    } catch (const ApiException &e) {
        lokal = e.statusCode() == 404 || e.statusCode() == 405;
    } catch (...) {
    }
    // Any other failure must not stop the creation: it goes on as if nothing similar existed.
    if (!lokal)
        co_return QList<AehnlicheVenue>();

    QList<VenueKandidat> kandidaten;
    for (const QString &begriff : suchbegriffe(name.trimmed(), street.trimmed())) {
        VenueSeite seite;
        try {
            seite = co_await repository->liste(begriff, false, 1, true);
        } catch (const Abgebrochen &) {
            throw;
        } catch (...) {
            continue; // this term's candidates are missing, the others still count
        }
        for (const Venue &v : seite.venues) {
            // Several terms can hit the same venue; compared by id, it enters once and keeps the
            // data of its first hit.
            const bool schonDa = std::any_of(kandidaten.begin(), kandidaten.end(),
                                             [&v](const VenueKandidat &k) { return k.id == v.id; });
            if (!schonDa)
                kandidaten.append({v.isActive, v.city, v.id, v.name, v.street, v.zip});
        }
    }
    // The hits are only candidates from which findeAehnliche picks. The city was no search term
    // and comes in only here; the values are passed as received, untrimmed.
    co_return venue_suche::findeAehnliche(city, kandidaten, name, street, zip);
}

QCoro::Task<std::optional<DublettenAntwort>> frageDubletten(QWidget *kontext, QList<AehnlicheVenue> aehnliche,
                                                             QString nehmenText)
{
    auto *dialog = new VenueDublettenDialog(aehnliche, nehmenText, kontext ? kontext->window() : nullptr);
    // The dialog can be gone when the wait ends, so `weg.dialog` is tested before the answer is
    // read through the raw pointer.
    DialogWeg weg{dialog};
    const int ergebnis = co_await zeigeDialog(dialog);
    if (ergebnis != QDialog::Accepted || !weg.dialog)
        co_return std::nullopt;
    co_return dialog->antwort();
}

QStringList fehlerSaetze(std::exception_ptr fehler)
{
    // Comes first because here the write went through and only its answer is missing; the
    // sentences below would report it as failed.
    if (fehler && einmalig::lageVon(fehler) == einmalig::Lage::erledigt)
        return {einmalig::erledigtOhneAntwort()};
    try {
        // Rethrowing gets at the type behind the exception_ptr. A null pointer must not be
        // rethrown; it skips ahead to the general sentence.
        if (fehler)
            std::rethrow_exception(fehler);
    } catch (const ApiException &e) {
        if (e.error() == u"validation" && !e.messages().isEmpty())
            return e.messages();
        // Also reached by a validation error without messages, so the result has a sentence in
        // that case too.
        return {e.displayMessage()};
    } catch (...) {
    }
    return {QStringLiteral("Unerwarteter Fehler. Es wurde nichts gespeichert.")};
}

std::optional<QString> untercode(std::exception_ptr fehler)
{
    try {
        if (fehler)
            std::rethrow_exception(fehler);
    } catch (const ApiException &e) {
        const JsonWert &code = e.data()["code"];
        // Only text counts as a code: {"code": "belegt"} gives "belegt", {"code": 7} gives
        // nullopt.
        if (e.data().isMap() && code.isText())
            return code.toText();
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace venue_aktionen
} // namespace quorvel::venues
