/*
 * Lists a venue's files in two groups and runs opening, uploading, changing and deleting as
 * coroutines started in one task scope. The three writing operations share m_beschaeftigt,
 * m_fehler and m_erfolg; zeigeStand turns these fields into button text, menu state and messages,
 * so it has to run after they change. Each write waits for its dialog first, then sets the busy
 * flag, sends its requests, passes the fresh detail to the host and clears the flag. After a wait,
 * a QPointer tells the coroutine whether the card still exists before it touches a member again.
 */
#include "venue_dateien_karte.h"

#include "venue_aktionen.h"
#include "venue_datei_teile.h"

#include "core/api/apiexception.h"
#include "core/api/einmalig.h"
#include "core/datei_oeffnen.h"
#include "core/ui/aktion.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/feldhuelle.h"
#include "core/ui/farben.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/feld.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/haken.h"
#include "core/ui/karte.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "core/ui/trenner.h"
#include "features/venues/models/venue_pruefung.h"

#include <QLabel>
#include <QRegularExpression>
#include <QPointer>
#include <QVBoxLayout>

namespace quorvel::venues {

namespace {

constexpr int artBreite = 170;
constexpr int titelBreite = 220;
constexpr int kachelAbstand = 8;

// Built from the list in venue_pruefung, which also checks the chosen files, so a kind added there
// appears in the form without a change here.
QList<AuswahlOption> artOptionen()
{
    QList<AuswahlOption> optionen;
    for (const venue_pruefung::DateiArt &a : venue_pruefung::dateiArten())
        optionen.append({a.art, a.label});
    return optionen;
}

// The name under which the system gets a file: the stored one, else one made of id and type.
QString oeffnenName(const VenueDatei &datei)
{
    // With an empty name, id 7 and typ "pdf" this gives "venue-7.pdf".
    return datei.name.isEmpty() ? QStringLiteral("venue-%1.%2").arg(datei.id).arg(datei.typ) : datei.name;
}

} // namespace

// Copies the files but keeps only a reference to the container, which therefore has to outlive the
// card.
VenueDateienKarte::VenueDateienKarte(qint64 venueId, const QList<VenueDatei> &dateien, bool nurLesen,
                                     std::function<void(const VenueDetail &)> beiAenderung, QWidget *parent,
                                     ProviderContainer &container)
    : QWidget(parent),
      m_container(container),
      m_venueId(venueId),
      m_dateien(dateien),
      m_nurLesen(nurLesen),
      m_beiAenderung(std::move(beiAenderung))
{
    setObjectName(QStringLiteral("venue-dateien"));
    auto *inhalt = new QWidget;
    auto *l = new QVBoxLayout(inhalt);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    auto *liste = new QWidget;
    m_liste = new QVBoxLayout(liste);
    m_liste->setContentsMargins(0, 0, 0, 0);
    m_liste->setSpacing(6);
    l->addWidget(liste);

    m_form = new QWidget;
    auto *form = new QVBoxLayout(m_form);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(8);
    form->addWidget(new Trenner);
    // Kind and crew flag are mirrored into m_art and m_crew by callbacks, while the title is read
    // from its field when an upload starts.
    m_artFeld = new AuswahlFeld({.label = QStringLiteral("Art"), .wert = m_art, .optionen = artOptionen(),
                                 .onChanged = [this](const QString &art) { m_art = art; }});
    m_artFeld->setObjectName(QStringLiteral("venue-datei-art"));
    m_artFeld->setFixedWidth(artBreite);
    m_titel = new Feld({.label = QStringLiteral("Titel (optional)"), .max = 190, .mitAbstand = false});
    m_titel->setObjectName(QStringLiteral("venue-datei-titel"));
    m_titel->setFixedWidth(titelBreite);
    m_waehlen = new Knopf({.text = QStringLiteral("Dateien wählen …")});
    m_waehlen->setObjectName(QStringLiteral("venue-datei-waehlen"));
    auto *zeile = new QWidget;
    auto *fluss = new FliessLayout(12, 8, zeile);
    fluss->setContentsMargins(0, 0, 0, 0);
    fluss->setzeUntenBuendig(true);
    fluss->addWidget(m_artFeld);
    fluss->addWidget(m_titel);
    fluss->addWidget(m_waehlen);
    form->addWidget(zeile);
    m_crewHaken = new Haken(QStringLiteral("Für die Crew sichtbar"), false, [this](bool an) { m_crew = an; });
    m_crewHaken->setObjectName(QStringLiteral("venue-datei-crew"));
    form->addWidget(m_crewHaken, 0, Qt::AlignLeft);
    form->addWidget(absatz(QStringLiteral("JPG, PNG, WEBP oder PDF, je höchstens 10 MB. Ein PDF gehört zu den Plänen, "
                                          "nicht zu den Fotos."),
                           Schrift::klein()));
    l->addWidget(m_form);

    m_ok = absatz(QString(), TextStil{thema::schrift(13, 500), farbe::c(farbe::aufSekundaerContainer)}, QStringLiteral("venue-datei-ok"));
    l->addWidget(m_ok);
    m_kasten = new Fehlerkasten;
    m_kasten->setObjectName(QStringLiteral("venue-datei-fehler"));
    l->addWidget(m_kasten);

    // The blank subtitle is a placeholder: zeigeDateien replaces it before the constructor ends.
    m_karte = new Karte({.titel = QStringLiteral("Fotos und Pläne"), .untertitel = QStringLiteral(" "), .kind = inhalt});
    auto *aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->addWidget(m_karte);
    // Both calls write into the widgets built above, so they come last. With an empty list
    // zeigeDateien returns before its own zeigeStand, and the second call is then the one that
    // sets up form and messages.
    zeigeDateien();
    zeigeStand();
}

// Replaces the copy and rebuilds the rows, but leaves messages and busy flag alone, because the
// host calls this from `beiAenderung` while the operation that caused the change is still marked
// busy.
void VenueDateienKarte::zeige(const QList<VenueDatei> &dateien)
{
    m_dateien = dateien;
    zeigeDateien();
}

// The rows are rebuilt because each one receives its menu callback when it is created; the form
// only has to be shown or hidden.
void VenueDateienKarte::setzeNurLesen(bool nurLesen)
{
    if (nurLesen == m_nurLesen)
        return;
    m_nurLesen = nurLesen;
    zeigeDateien();
    zeigeStand();
}

void VenueDateienKarte::zeigeDateien()
{
    leereLayout(m_liste);
    // The count covers both groups: three photos and two plans give "5".
    m_karte->setzeUntertitel(m_dateien.isEmpty() ? QString() : QString::number(m_dateien.size()));
    if (m_dateien.isEmpty()) {
        m_liste->addWidget(absatz(QStringLiteral("Noch keine Fotos oder Pläne."), Schrift::klein(),
                                  QStringLiteral("venue-dateien-leer")));
        return;
    }
    QList<VenueDatei> fotos;
    QList<VenueDatei> plaene;
    // Only the exact kind "foto" becomes a tile. Every other value, even one unknown here, lands
    // among the plans, so no file drops out of the list. The order within each group is kept.
    for (const VenueDatei &d : std::as_const(m_dateien))
        (d.art == u"foto" ? fotos : plaene).append(d);
    const auto oeffnen = [this](const VenueDatei &d) {
        // The click callback holds its own copy of the file because it outlives the local lists.
        // The coroutine takes the file by value too, so its frame stays valid when a refresh
        // removes the row during the wait.
        return [this, d] { m_scope.starte([this, d] { return _oeffne(d); }); };
    };
    const auto menue = [this](const VenueDatei &d) -> DateiWahl {
        // In read-only mode the rows get an empty DateiWahl, while opening stays possible.
        if (m_nurLesen)
            return {};
        return [this, d](const QString &was) { wahl(d, was); };
    };
    if (!fotos.isEmpty()) {
        m_liste->addWidget(new Beschriftung(QStringLiteral("Fotos"), false));
        auto *kacheln = new QWidget;
        auto *fluss = new FliessLayout(kachelAbstand, kachelAbstand, kacheln);
        fluss->setContentsMargins(0, 0, 0, 0);
        for (const VenueDatei &d : std::as_const(fotos))
            fluss->addWidget(new FotoKachel(m_venueId, d, oeffnen(d), menue(d), m_container));
        m_liste->addWidget(kacheln);
    }
    if (!plaene.isEmpty()) {
        m_liste->addWidget(new Beschriftung(QStringLiteral("Pläne und Unterlagen"), false));
        for (const VenueDatei &d : std::as_const(plaene))
            m_liste->addWidget(new PlanZeile(d, oeffnen(d), menue(d)));
    }
    // The new menu buttons know nothing of a running operation; this call locks them when the list
    // is rebuilt while the card is busy.
    zeigeStand();
}

// Derives everything from the current fields and changes none of them, so it can be called at any
// step of an operation.
void VenueDateienKarte::zeigeStand()
{
    m_form->setVisible(!m_nurLesen);
    m_waehlen->setzeText(m_beschaeftigt ? QStringLiteral("Lädt hoch …") : QStringLiteral("Dateien wählen …"));
    // While busy the action is empty, so the button has no second _waehle to start.
    m_waehlen->setzeAktion(m_beschaeftigt ? std::function<void()>()
                                          : std::function<void()>([this] { m_scope.starte([this] { return _waehle(); }); }));
    // The menus belong to the tiles and rows, and the card keeps no pointers to them. They are
    // found by the object name prefix that dateiMenue gives them, so a renamed prefix would leave
    // them enabled during an operation.
    for (QWidget *menue : findChildren<QWidget *>(QRegularExpression(QStringLiteral("^venue-datei-menue-"))))
        menue->setEnabled(!m_beschaeftigt);
    m_ok->setText(m_erfolg.value_or(QString()));
    m_ok->setVisible(m_erfolg.has_value());
    m_kasten->setzeFehler(m_fehler);
}

// Any word other than "aendern" leads to _loeschen, so a further menu entry needs its own branch
// here.
void VenueDateienKarte::wahl(const VenueDatei &datei, const QString &was)
{
    if (m_beschaeftigt)
        return;
    if (was == u"aendern")
        m_scope.starte([this, datei] { return _aendern(datei); });
    else
        m_scope.starte([this, datei] { return _loeschen(datei); });
}

// Neither checks nor sets the busy flag, so a file can be opened while an upload runs.
QCoro::Task<> VenueDateienKarte::_oeffne(VenueDatei datei)
{
    const QPointer<VenueDateienKarte> selbst(this);
    const auto repository = m_container.read(venueRepositoryProvider);
    const auto bytes = co_await aktion::mitFehleranzeige(this, repository->datei(m_venueId, datei.id, false));
    if (!bytes || !selbst)
        co_return;
    const VenueDateiOeffner oeffner = m_container.read(venueDateiOeffnerProvider);
    bool offen = false;
    try {
        // The opener writes the copy under a safe name (an unknown type gets ".bin").
        offen = co_await oeffner(*bytes, oeffnenName(datei));
    } catch (const Abgebrochen &) {
        // Cancellation travels on to the caller and is not reported as a failed opening; the other
        // coroutines here treat it the same way.
        throw;
    } catch (const std::exception &e) {
        // The exception only reaches the log. `offen` stays false, so the user sees the same
        // message as when the opener itself reports failure.
        qCWarning(quorvelLog).noquote() << QStringLiteral("Venue-Datei nicht geöffnet: ") + QString::fromUtf8(e.what());
    }
    if (!offen && selbst)
        aktion::melde(this, QStringLiteral("Die Datei ließ sich nicht öffnen."));
}

QCoro::Task<> VenueDateienKarte::_waehle()
{
    if (m_beschaeftigt || m_nurLesen)
        co_return;
    const QPointer<VenueDateienKarte> selbst(this);
    const auto quelle = m_container.read(venueDateiQuelleProvider);
    QList<GewaehlteDatei> gewaehlt;
    try {
        gewaehlt = co_await quelle->waehle();
    } catch (const Abgebrochen &) {
        throw;
    } catch (...) {
        if (selbst) {
            m_fehler = {QStringLiteral("Der Dateidialog ließ sich nicht öffnen.")};
            zeigeStand();
        }
        co_return;
    }
    // Closing the dialog without a choice ends here, before the old messages are cleared, so the
    // last result stays on screen.
    if (gewaehlt.isEmpty() || !selbst)
        co_return;
    m_beschaeftigt = true;
    m_fehler.clear();
    m_erfolg.reset();
    // Kind, title and crew flag are taken once, before the first request: the form stays editable
    // during the upload, and all files of a batch must get the same values.
    const QString art = m_art;
    const QString titel = m_titel->text().trimmed();
    const bool crew = m_crew;
    zeigeStand();
    // From 23 chosen files the first 20 go on and 3 are dropped, with one sentence at the head of
    // the errors.
    if (gewaehlt.size() > hoechstensAufEinmal) {
        m_fehler.append(
            QStringLiteral("Es werden höchstens 20 Dateien auf einmal hochgeladen; der Rest bleibt unberücksichtigt."));
        gewaehlt = gewaehlt.first(hoechstensAufEinmal);
    }
    const auto repository = m_container.read(venueRepositoryProvider);
    const qint64 venueId = m_venueId;
    qint64 hochgeladen = 0;
    for (const GewaehlteDatei &datei : std::as_const(gewaehlt)) {
        // A file that fails the check costs no request and does not stop the rest. The `continue`
        // also skips zeigeStand, so its sentence appears with the next file that is sent, or at
        // the end.
        if (const auto satz = venue_pruefung::pruefeVenueDatei(datei.name, datei.bytes, art)) {
            m_fehler.append(*satz);
            continue;
        }
        try {
            const UploadErgebnis ergebnis = co_await repository->dateiHochladen(venueId, art, crew, datei.pfad, titel);
            if (!selbst)
                co_return;
            // One answer can carry both a count and error sentences, so both are collected.
            hochgeladen += ergebnis.hochgeladen;
            m_fehler.append(ergebnis.fehler);
        } catch (const Abgebrochen &) {
            throw;
        } catch (const ApiException &e) {
            if (!selbst)
                co_return;
            // Filed, but its answer unreadable: it counts as uploaded, and the list is read again.
            if (e.antwortUnlesbar())
                ++hochgeladen;
            else
                m_fehler.append(QStringLiteral("«") + datei.name + QStringLiteral("»: ") + e.displayMessage());
        } catch (...) {
            if (!selbst)
                co_return;
            // Failures other than ApiException are sorted by einmalig::lageVon: `erledigt` counts
            // as uploaded, anything else gets a general sentence with the file name.
            if (einmalig::lageVon(std::current_exception()) == einmalig::Lage::erledigt)
                ++hochgeladen;
            else
                m_fehler.append(QStringLiteral("«") + datei.name + QStringLiteral("»: Das Hochladen ist fehlgeschlagen."));
        }
        zeigeStand();
    }
    // The list is read once for the whole batch, and only if something arrived. If this read
    // fails, the uploads still count and the user is told to reopen the page.
    if (hochgeladen > 0) {
        try {
            const VenueDetail detail = co_await repository->detail(venueId);
            if (selbst && m_beiAenderung)
                m_beiAenderung(detail);
        } catch (const Abgebrochen &) {
            throw;
        } catch (...) {
            if (selbst)
                m_fehler.append(
                    QStringLiteral("Hochgeladen, aber die Liste ließ sich nicht neu laden. Bitte die Seite neu öffnen."));
        }
    }
    if (!selbst)
        co_return;
    // Released only after the list was read again, so the menus stay locked until then.
    m_beschaeftigt = false;
    if (hochgeladen > 0) {
        // Title and crew flag are reset only after a success, so a batch that failed entirely can
        // be repeated with the same entries; the kind always stays. With five files of which two
        // fail, "3 Dateien hochgeladen." stands beside two error sentences.
        m_titel->setzeText(QString());
        m_crew = false;
        m_crewHaken->setzeAn(false);
        m_erfolg = hochgeladen == 1 ? QStringLiteral("1 Datei hochgeladen.")
                                    : QStringLiteral("%1 Dateien hochgeladen.").arg(hochgeladen);
    }
    zeigeStand();
}

QCoro::Task<> VenueDateienKarte::_aendern(VenueDatei datei)
{
    const QPointer<VenueDateienKarte> selbst(this);
    const std::optional<DateiAenderung> aenderung = co_await frageDateiAenderung(this, datei);
    if (!aenderung || !selbst)
        co_return;
    const QString titel = aenderung->titel.trimmed();
    // Compared after trimming, so a title that only gained spaces at its ends counts as unchanged
    // and sends no request.
    if (titel == datei.titel && aenderung->art == datei.art && aenderung->crew == datei.crew)
        co_return;
    m_beschaeftigt = true;
    m_fehler.clear();
    m_erfolg.reset();
    zeigeStand();
    // Only differences are sent; nullopt stands for an unchanged field. If just the crew flag was
    // switched, kind and title are nullopt. A title the user emptied is sent as an empty string,
    // which is not the same as nullopt.
    const std::optional<QString> neueArt = aenderung->art != datei.art ? std::optional(aenderung->art) : std::nullopt;
    const std::optional<bool> neuCrew = aenderung->crew != datei.crew ? std::optional(aenderung->crew) : std::nullopt;
    const std::optional<QString> neuTitel = titel != datei.titel ? std::optional(titel) : std::nullopt;
    const auto repository = m_container.read(venueRepositoryProvider);
    try {
        const VenueDetail detail = co_await repository->dateiAendern(m_venueId, datei.id, neueArt, neuCrew, neuTitel);
        if (!selbst)
            co_return;
        if (m_beiAenderung)
            m_beiAenderung(detail);
        m_erfolg = QStringLiteral("Datei gespeichert.");
    } catch (const Abgebrochen &) {
        throw;
    } catch (...) {
        if (!selbst)
            co_return;
        m_fehler.append(fehlerSaetze(std::current_exception(), QStringLiteral("Dateien ändern")));
    }
    m_beschaeftigt = false;
    zeigeStand();
}

QCoro::Task<> VenueDateienKarte::_loeschen(VenueDatei datei)
{
    const QPointer<VenueDateienKarte> selbst(this);
    const bool ja = co_await aktion::frageNach(this, QStringLiteral("Löschen"),
                                               QStringLiteral("«") + datei.anzeige() + QStringLiteral("» wird endgültig gelöscht."),
                                               QStringLiteral("Datei löschen?"), true);
    // The busy flag is still off while the question is open, so declining leaves nothing to undo.
    if (!ja || !selbst)
        co_return;
    m_beschaeftigt = true;
    m_fehler.clear();
    m_erfolg.reset();
    zeigeStand();
    const auto repository = m_container.read(venueRepositoryProvider);
    try {
        const VenueDetail detail = co_await repository->dateiLoeschen(m_venueId, datei.id);
        if (!selbst)
            co_return;
        if (m_beiAenderung)
            m_beiAenderung(detail);
        m_erfolg = QStringLiteral("Datei gelöscht.");
    } catch (const Abgebrochen &) {
        throw;
    } catch (...) {
        if (!selbst)
            co_return;
        m_fehler.append(fehlerSaetze(std::current_exception(), QStringLiteral("Dateien löschen")));
    }
    m_beschaeftigt = false;
    zeigeStand();
}

// Rethrows the stored exception to sort it by type, which lets change and deletion share one
// handler. `aktion` is put into the sentence, for example "Dieser Server kann Dateien löschen noch
// nicht."
QStringList VenueDateienKarte::fehlerSaetze(std::exception_ptr fehler, const QString &aktion)
{
    // A server older than the files resource says so with 405, or with a 404 that is no refusal.
    try {
        std::rethrow_exception(fehler);
    } catch (const ApiException &e) {
        // A 404 with the error "validation" is a real refusal and goes on to the general
        // sentences, like any other status.
        if (e.statusCode() == 405 || (e.statusCode() == 404 && e.error() != u"validation"))
            return {QStringLiteral("Dieser Server kann ") + aktion + QStringLiteral(" noch nicht. Es wurde nichts geändert.")};
        return venue_aktionen::fehlerSaetze(fehler);
    } catch (...) {
    }
    return {QStringLiteral("Unerwarteter Fehler. Es wurde nichts geändert.")};
}

} // namespace quorvel::venues
