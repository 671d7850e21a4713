/*
 * Shows a project's photos in a card and lets those who may edit upload more, renew the public
 * upload link or delete everything. Two watches feed it, one on the state of the documents and one
 * on the edit right; whichever reports, FotosKarte::zeige() passes both down to Inhalt, which
 * hands the state on to the tiles, the form and the link. Writes run as coroutines started through
 * laufScope(). They hold their widget by QPointer and test it after each wait, since the widget
 * can go in the meantime. A successful upload invalidates the provider, so that new photos arrive
 * by the same path as the first load.
 */
#include "fotos_karte.h"

#include "foto_kachel.h"
#include "unterlagen_karten.h"

#include "core/async/taskscope.h"
#include "core/datei_waehlen.h"
#include "core/format.h"
#include "core/providers/beobachten.h"
#include "core/ui/aktion.h"
#include "core/ui/asyncview.h"
#include "core/ui/farben.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/haken.h"
#include "core/ui/karte.h"
#include "core/ui/kasten.h"
#include "core/ui/knopf.h"
#include "core/ui/kompaktfelder.h"
#include "core/ui/schrift.h"
#include "core/ui/sperrdialog.h"
#include "core/ui/thema.h"
#include "core/ui/trenner.h"
#include "core/ui/zeilenstapel.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/kosten/models/kosten.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <memory>

namespace quorvel::unterlagen {

using namespace unterlagen_karten;

namespace {

constexpr int fotosTrenner = 28;
constexpr int fotosReihenHoehe = 250;
constexpr qreal fotosLinkSchrift = 12.5;
constexpr qreal fotosLinkTitel = 13;
constexpr QRgb fotosLinkFarbe = 0xFF1C2430;

const QStringList fotoEndungen{QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("webp"),
                               QStringLiteral("gif"),  QStringLiteral("heic"), QStringLiteral("heif")};

// Everything a tile shows of a photo, so that a row is built afresh when any of it changed.
QString fotoAbdruck(const Foto &f)
{
    // Marks a present text with "+", so that an empty text ("+") differs from a missing one ("-"),
    // and a text that is itself "-" becomes "+-".
    const auto o = [](const std::optional<QString> &t) { return t ? u'+' + *t : QStringLiteral("-"); };
    // The control character keeps neighbouring fields apart: "ab", "c" and "a", "bc" would
    // otherwise give the same print. A field newly shown on a tile has to be added here, or a
    // change to it leaves the row's key as it was.
    return QStringList{QString::number(f.id), f.fileName, f.groesse, QString::number(f.width), QString::number(f.height),
                       o(f.origFormat), QString::number(f.hatVorschau), o(f.convertNote), o(f.takenAt), o(f.createdAt),
                       f.wer(), o(f.note), QString::number(f.abgeholt), QString::number(f.rightsOk), o(f.rightsAt)}
        .join(u'\x1f');
}

// `eins` is the whole text for one photo, while `mehrere` follows the number directly and so has
// to begin with a space: 3 with " Fotos gewählt" gives "3 Fotos gewählt".
QString fotoAnzahlText(qsizetype n, const QString &eins, const QString &mehrere)
{
    return n == 1 ? eins : QString::number(n) + mehrere;
}

} // namespace

// ---- The tiles

FotoRaster::FotoRaster(Baue baue, QWidget *parent) : QWidget(parent), m_baue(std::move(baue))
{
    setObjectName(QStringLiteral("fotos-raster"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stapel = new ZeilenStapel;
    layout->addWidget(m_stapel);
}

// n tiles have only n - 1 gaps between them, so one gap is added to the width before dividing by
// tile plus gap. Were a tile 200 wide, 624 would give 636 / 212 = 3 and 623 only 2. The lower
// bound of 1 keeps narrow widths from yielding 0, by which ordne() would divide.
int FotoRaster::spalten(int breite)
{
    return std::max(1, (breite + luecke) / (FotoKachel::breite + luecke));
}

// Lays out anew on every call, even with equal photos; the row keys built in ordne() tell which
// rows are still the same.
void FotoRaster::setze(const QList<Foto> &fotos, const QString &zusatz)
{
    m_fotos = fotos;
    m_zusatz = zusatz;
    ordne();
}

void FotoRaster::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // Resizing within the same column count leaves the rows alone. m_spalten starts at 0 and
    // spalten() gives at least 1, so the first resize lays out if setze() has not done so yet.
    if (spalten(e->size().width()) != m_spalten)
        ordne();
}

// Cuts the photos into rows of n and gives the stack a new source: the number of rows, a key for
// each and a function that builds one on demand.
void FotoRaster::ordne()
{
    const int n = spalten(width());
    m_spalten = n;
    // Both functions below share this one copy. They may be called long after this method returns,
    // and a later setze() replacing m_fotos must not shift the photos under them.
    const auto fotos = std::make_shared<QList<Foto>>(m_fotos);
    // Rounds up, so that a partly filled row counts: 7 photos at 3 a row give (7 + 2) / 3 = 3
    // rows, and no photos give 2 / 3 = 0.
    const int reihen = int((fotos->size() + n - 1) / n);
    ZeilenStapel::Quelle quelle;
    quelle.anzahl = reihen;
    // The column count belongs to the key besides the photos and `zusatz`, so a change of columns
    // gives every row a new key. The separator differs from the one inside fotoAbdruck(), which
    // keeps photo and field boundaries distinct.
    quelle.schluessel = [fotos, n, zusatz = m_zusatz](int reihe) {
        QStringList teile{QString::number(n), zusatz};
        // The upper bound cuts the last row short: with 7 photos at 3 a row, row 2 runs from 6 to
        // min(7, 9) = 7 and holds one photo. The loop in `baue` has to use the same bounds, or key
        // and content part ways.
        for (qsizetype i = qsizetype(reihe) * n; i < std::min(fotos->size(), qsizetype(reihe + 1) * n); ++i)
            teile.append(fotoAbdruck(fotos->at(i)));
        return teile.join(u'\x1e');
    };
    // Calls m_baue through `this`, which holds because the stack keeping the source is a child of
    // this widget.
    quelle.baue = [this, fotos, n, reihen](int reihe) -> QWidget * {
        auto *w = new QWidget;
        auto *zeile = new QHBoxLayout(w);
        zeile->setContentsMargins(0, 0, 0, reihe + 1 < reihen ? luecke : 0);
        zeile->setSpacing(luecke);
        for (qsizetype i = qsizetype(reihe) * n; i < std::min(fotos->size(), qsizetype(reihe + 1) * n); ++i)
            zeile->addWidget(m_baue(fotos->at(i)), 0, Qt::AlignTop);
        // Takes up the spare width, so that tiles stay at the left and a short last row lines up
        // with the rows above.
        zeile->addStretch(1);
        return w;
    };
    quelle.geschaetzteHoehe = fotosReihenHoehe;
    m_stapel->setzeQuelle(std::move(quelle));
}

// ---- The upload form

FotosHochladen::FotosHochladen(qint64 projektId, const UnterlagenStand &stand, ProviderContainer &container,
                               QWidget *parent)
    : QWidget(parent), m_projektId(projektId), m_container(container)
{
    // The name carries the photo count the form was built for, such as "fh-12". Inhalt::zeige()
    // compares it with the current count to decide whether the form stays, so both places must
    // form it alike.
    setObjectName(QStringLiteral("fh-%1").arg(stand.fotos.size()));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_fehler = new Fehlerkasten;
    m_fehler->setObjectName(QStringLiteral("fotos-hochladen-fehler"));
    layout->addWidget(m_fehler);
    layout->addWidget(textLabel(QStringLiteral("Fotos hinzufügen"), Schrift::beschriftung()));
    m_waehlen = new Knopf({.text = QStringLiteral("Fotos wählen …"), .onPressed = [this] {
        laufScope().starte([form = QPointer<FotosHochladen>(this)] { return _waehle(form); },
                           QStringLiteral("Fotos nicht gewählt"));
    }, .klein = true});
    m_waehlen->setObjectName(QStringLiteral("fotos-waehlen"));
    layout->addWidget(m_waehlen, 0, Qt::AlignLeft);
    layout->addWidget(absatz(QStringLiteral("Mehrere auf einmal. JPG, PNG, WEBP, HEIC, in voller Grösse (bis ") + stand.maxUpload
                                 + QStringLiteral(" je Bild). ") + stand.fotoHinweis,
                             Schrift::klein(), QStringLiteral("fotos-hinweis")));
    m_notiz = new KleinesFeld({.label = QStringLiteral("Notiz"), .platzhalter = QStringLiteral("optional, z.B. Aufbau Donnerstag")});
    m_notiz->setObjectName(QStringLiteral("fotos-notiz"));
    layout->addWidget(m_notiz);
    // The tick is mirrored in m_rechte, which is what _hochladen() sends. Both start as false, so
    // the rights have to be confirmed by hand in each new form.
    m_rechteHaken = new Haken(QStringLiteral("Die Nutzungsrechte liegen vor"), false, [this](bool an) { m_rechte = an; });
    m_rechteHaken->setObjectName(QStringLiteral("fotos-rechte"));
    layout->addWidget(m_rechteHaken, 0, Qt::AlignLeft);
    // Made without an action; zeigeWahl() supplies one as soon as there is something to upload.
    m_hochladen = new Knopf({.text = QStringLiteral("Hochladen"), .art = KnopfArt::primaer});
    m_hochladen->setObjectName(QStringLiteral("fotos-hochladen"));
    layout->addWidget(m_hochladen, 0, Qt::AlignLeft);
    zeigeWahl();
}

// Derives the text of the one button and the action of the other from m_dateien and
// m_beschaeftigt, so it has to be called after either changes. One chosen file is shown by name,
// several by their number.
void FotosHochladen::zeigeWahl()
{
    if (m_dateien.isEmpty())
        m_waehlen->setzeText(QStringLiteral("Fotos wählen …"));
    else
        m_waehlen->setzeText(fotoAnzahlText(m_dateien.size(), _name(m_dateien.constFirst()), QStringLiteral(" Fotos gewählt")));
    // Taking the action away blocks the upload while one is running and as long as no file is
    // chosen.
    if (m_beschaeftigt || m_dateien.isEmpty()) {
        m_hochladen->setzeAktion({});
        return;
    }
    m_hochladen->setzeAktion([this] {
        laufScope().starte([form = QPointer<FotosHochladen>(this)] { return _hochladen(form); },
                           QStringLiteral("Fotos nicht hochgeladen"));
    });
}

// Static and given a QPointer, because the form can be destroyed while the file dialog is open and
// `this` would then dangle.
QCoro::Task<> FotosHochladen::_waehle(QPointer<FotosHochladen> form)
{
    const QStringList pfade = co_await datei_waehlen::dateienWaehlen(QStringLiteral("Fotos"), mitGrossen(fotoEndungen));
    // An empty list leaves an earlier choice as it was.
    if (pfade.isEmpty() || !form)
        co_return;
    // A new choice replaces the former one and is not added to it.
    form->m_dateien = pfade;
    form->zeigeWahl();
}

// Sends the chosen files, note and rights tick, holds the form busy meanwhile and then shows
// either the errors or the messages.
QCoro::Task<> FotosHochladen::_hochladen(QPointer<FotosHochladen> form)
{
    // Tested here as well as in zeigeWahl(): the flag is set below before the first wait, so a
    // second start finds it and returns.
    if (!form || form->m_beschaeftigt || form->m_dateien.isEmpty())
        co_return;
    form->m_beschaeftigt = true;
    form->zeigeWahl();
    const qsizetype anzahl = form->m_dateien.size();
    const QString sperre = fotoAnzahlText(anzahl, QStringLiteral("Ein Foto wird hochgeladen …"),
                                      QStringLiteral(" Fotos werden hochgeladen …"));
    const auto repository = form->m_container.read(unterlagenRepositoryProvider);
    // Shared, because the wrapped task is to leave the server's errors here while this coroutine
    // reads them after the wait.
    auto fehler = std::make_shared<std::optional<QStringList>>();
    QCoro::Task<UnterlagenStand> schreiben =
        repository->fotosHochladen(form->m_projektId, form->m_notiz->text().trimmed(), form->m_dateien, form->m_rechte);
    QCoro::Task<std::optional<UnterlagenStand>> behalten =
        aktion::behalteServerfehler(std::move(schreiben), fehler);
    // Container and project id are taken out of the form beforehand, so that `neuLesen` does not
    // reach through a form that may be gone when it is called. It holds the container by
    // reference, which therefore has to outlive the upload.
    ProviderContainer &container = form->m_container;
    const qint64 projektId = form->m_projektId;
    const auto neuLesen = [&container, projektId] { container.invalidate(unterlagenProvider(projektId)); };
    const aktion::Ausgang<std::optional<UnterlagenStand>> ausgang =
        co_await aktion::mitSperre(form, sperre, std::move(behalten), neuLesen);
    if (!form)
        co_return;
    // Released before the outcome is looked at, so that a failed upload leaves the form usable
    // with its files and note still in place for another try.
    form->m_beschaeftigt = false;
    form->zeigeWahl();
    // Without kept errors an empty list is set, which replaces those of an earlier attempt.
    form->m_fehler->setzeFehler(fehler->value_or(QStringList()));
    // There are two ways to have no result: the outer value may be missing, or it is there but
    // holds no state.
    if (!ausgang || !*ausgang)
        co_return;
    aktion::meldeZeilen(form, kosten::meldungsTexte((*ausgang)->meldungen));
    // Comes after the messages, which use the form as their context. Once the reload brings
    // another photo count, Inhalt puts a new form in place of this one; that is what empties
    // files, note and tick, as nothing is reset here.
    container.invalidate(unterlagenProvider(projektId));
}

// ---- The upload link

UploadLink::UploadLink(qint64 projektId, ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_projektId(projektId), m_container(container)
{
    setObjectName(QStringLiteral("fotos-link"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(textLabel(QStringLiteral("Uploadlink zum Weitergeben"),
                                TextStil{thema::schrift(fotosLinkTitel, 600), farbe::c(farbe::text)}));
    TextStil linkStil = Schrift::nummer(QColor::fromRgba(fotosLinkFarbe));
    // Takes over only the size from the theme; the typeface stays that of the number style.
    linkStil.schrift.setPointSizeF(thema::schrift(fotosLinkSchrift).pointSizeF());
    m_link = textLabel(QString(), linkStil);
    m_link->setObjectName(QStringLiteral("fotos-link-text"));
    m_link->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Has to follow setTextInteractionFlags(), which sets a focus policy of its own. StrongFocus
    // lets Tab reach the link, so that it can be selected without a mouse.
    m_link->setFocusPolicy(Qt::StrongFocus);
    m_link->setAccessibleName(QStringLiteral("Uploadlink"));
    m_link->setWordWrap(true);
    layout->addWidget(new Kasten({.kind = m_link, .grund = farbe::flaecheNiedrig, .innen = QMargins(10, 8, 10, 8)}));
    layout->addWidget(absatz(QStringLiteral("Wer den Link hat, kann Fotos zu diesem Projekt hochladen – ohne Anmeldung. "
                                            "Sehen kann er nichts."),
                             Schrift::klein()));
    auto *knoepfe = new QWidget;
    auto *fluss = new FliessLayout(8, 6, knoepfe);
    fluss->setContentsMargins(0, 0, 0, 0);
    m_neu = new Knopf({.text = QStringLiteral("Neuen Link erzeugen"), .klein = true});
    m_neu->setObjectName(QStringLiteral("fotos-neuer-link"));
    fluss->addWidget(m_neu);
    m_alle = new Knopf({.text = QStringLiteral("Alle Fotos löschen"), .art = KnopfArt::gefahr, .klein = true});
    m_alle->setObjectName(QStringLiteral("fotos-alle-loeschen"));
    fluss->addWidget(m_alle);
    layout->addWidget(knoepfe);
    // Gives both buttons their actions, which they were made without.
    setzeBeschaeftigt(false);
}

// Keeps the count for the question asked before deleting. A project without a link shows an empty
// text, and without photos there is nothing to delete, so that button is hidden.
void UploadLink::zeige(const UnterlagenStand &stand)
{
    m_anzahl = stand.fotos.size();
    m_link->setText(stand.uploadLink.value_or(QString()));
    m_alle->setVisible(m_anzahl > 0);
}

// Switches both buttons together by setting or removing their actions, so that renewing and
// deleting cannot be started side by side while one is under way.
void UploadLink::setzeBeschaeftigt(bool an)
{
    // Returns the click handler for one of the two tasks. The QPointer is made at the click, not
    // here, and `was` is copied because this function's locals are gone by then.
    const auto starte = [this](Was was) {
        return [this, was] {
            laufScope().starte([block = QPointer<UploadLink>(this), was] { return _tu(block, was); },
                               QStringLiteral("Fotoaktion gescheitert"));
        };
    };
    m_neu->setzeAktion(an ? std::function<void()>() : starte(Was::neuerLink));
    m_alle->setzeAktion(an ? std::function<void()>() : starte(Was::alleLoeschen));
}

// Asks first, then runs the renewal or the deletion. The two differ only in their texts and in the
// repository call, so a further task in Was needs more than the present yes-or-no distinction.
QCoro::Task<> UploadLink::_tu(QPointer<UploadLink> block, Was was)
{
    const bool neu = was == Was::neuerLink;
    const QString titel = neu ? QStringLiteral("Neuen Link erzeugen") : QStringLiteral("Alle Fotos löschen");
    const QString text = neu ? QStringLiteral("Neuen Link erzeugen? Der alte hört sofort auf zu arbeiten.")
                             : QStringLiteral("Wirklich ALLE ") + format::anzahl(block->m_anzahl, u"Foto", u"Fotos")
                                   + QStringLiteral(" dieses Projekts löschen? Das lässt sich nicht rückgängig machen.");
    const QString ja = neu ? QStringLiteral("Neuen Link erzeugen") : QStringLiteral("Alle löschen");
    const bool bestaetigt = co_await aktion::frageNach(block, ja, text, titel, true);
    // The block may have been destroyed while the question was open, so a yes alone is not enough
    // to go on.
    if (!bestaetigt || !block)
        co_return;
    // Set only after the yes, so a refusal leaves nothing to undo.
    block->setzeBeschaeftigt(true);
    const auto repository = block->m_container.read(unterlagenRepositoryProvider);
    const qint64 projektId = block->m_projektId;
    ProviderContainer &container = block->m_container;
    QCoro::Task<UnterlagenStand> aktion = neu ? repository->neuerLink(projektId) : repository->alleFotosLoeschen(projektId);
    co_await _ausfuehren(block, container, projektId, std::move(aktion), QStringLiteral("Einen Moment …"));
    // The block can go during the wait; only a living one gets its actions back.
    if (block)
        block->setzeBeschaeftigt(false);
}

// ---- The card

// The body of the card once the state is there.
class FotosKarte::Inhalt final : public QWidget
{
public:
    // Builds the fixed parts once. The upload form is left out, as it needs a state and the edit
    // right; zeige() adds it.
    Inhalt(qint64 projektId, ProviderContainer &container) : m_projektId(projektId), m_container(container)
    {
        setObjectName(QStringLiteral("fotos-inhalt"));
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(0);
        // Reads m_bear when a row is built, not when the grid is made, so tiles built later follow
        // the mode that holds then.
        m_raster = new FotoRaster([this](const Foto &foto) -> QWidget * {
            return new FotoKachel(m_projektId, foto, m_bear, m_container);
        });
        m_layout->addWidget(m_raster);
        m_leer = textLabel(QStringLiteral("Noch keine Fotos."), Schrift::klein());
        m_leer->setObjectName(QStringLiteral("fotos-leer"));
        m_layout->addWidget(m_leer);
        m_bearbeiten = new QWidget;
        m_bearLayout = new QVBoxLayout(m_bearbeiten);
        m_bearLayout->setContentsMargins(0, 0, 0, 0);
        m_bearLayout->setSpacing(0);
        // Two dividers in a row on purpose: the form is later inserted at index 1, which puts it
        // between them.
        m_bearLayout->addWidget(new Trenner(fotosTrenner));
        m_bearLayout->addWidget(new Trenner(fotosTrenner));
        m_link = new UploadLink(projektId, container);
        m_bearLayout->addWidget(m_link);
        m_layout->addWidget(m_bearbeiten);
    }

    void zeige(const UnterlagenStand &stand, bool bear)
    {
        // Has to be set before the grid gets its photos, since building tiles reads it. The mode
        // also goes in as `zusatz`, "b" or "l", so that a change of right alone already gives the
        // rows new keys.
        m_bear = bear;
        m_raster->setze(stand.fotos, bear ? QStringLiteral("b") : QStringLiteral("l"));
        m_raster->setVisible(!stand.fotos.isEmpty());
        m_leer->setVisible(stand.fotos.isEmpty());
        m_bearbeiten->setVisible(bear);
        if (!bear)
            return;
        const QString schluessel = QStringLiteral("fh-%1").arg(stand.fotos.size());
        // With an unchanged count the form stays, and with it the chosen files, note and tick,
        // across any reload. Going from 12 to 15 photos turns "fh-12" into "fh-15" and brings a
        // fresh form.
        if (!m_form || m_form->objectName() != schluessel) {
            if (m_form) {
                // Hidden at once so that old and new form are not seen together. The deletion
                // waits for the event loop, as code of the old form may still be running.
                m_form->hide();
                m_form->deleteLater();
            }
            m_form = new FotosHochladen(m_projektId, stand, m_container);
            m_bearLayout->insertWidget(1, m_form);
        }
        m_link->zeige(stand);
    }

private:
    qint64 m_projektId;
    ProviderContainer &m_container;
    bool m_bear = false;
    QVBoxLayout *m_layout;
    FotoRaster *m_raster;
    QLabel *m_leer;
    QWidget *m_bearbeiten;
    QVBoxLayout *m_bearLayout;
    // A QPointer, so that it reads as null once the form has been destroyed.
    QPointer<FotosHochladen> m_form;
    UploadLink *m_link;
};

FotosKarte::FotosKarte(qint64 projektId, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_projektId(projektId), m_container(container)
{
    setObjectName(QStringLiteral("FotosKarte"));
    auto *ansicht = new AsyncView<UnterlagenStand>(
        [this](const UnterlagenStand &stand, QWidget *) -> QWidget * {
            // Kept, because a change of the edit right calls zeige() without bringing a state
            // along.
            m_stand = stand;
            // Built on the first state and returned again for each later one, so that reloads do
            // not throw away what is typed into the form.
            if (!m_inhalt)
                m_inhalt = new Inhalt(m_projektId, m_container);
            zeige();
            return m_inhalt;
        },
        QStringLiteral("Die Fotos konnten nicht geladen werden."),
        [this] { m_container.invalidate(unterlagenProvider(m_projektId)); });
    ansicht->setObjectName(QStringLiteral("fotos-ansicht"));
    m_karte = new Karte({.titel = QStringLiteral("Fotos"), .kind = ansicht});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_karte);
    // Both watches start only after m_karte exists, because a value from either leads to zeige(),
    // which uses the card.
    beobachte(this, darfProvider(QStringLiteral("projects.edit")), [this](bool darf) {
        m_darf = darf;
        zeige();
    }, container);
    ansicht->beobachte(unterlagenProvider(projektId), container);
}

// Called for a new state and for a changed right, in whichever order they come. A right that
// arrives first is only remembered in m_darf and takes effect with the first state.
void FotosKarte::zeige()
{
    if (!m_stand)
        return;
    // The subtitle is the bare number, "12" for twelve photos, and stays empty instead of showing
    // 0.
    m_karte->setzeUntertitel(m_stand->fotos.isEmpty() ? QString() : QString::number(m_stand->fotos.size()));
    if (m_inhalt)
        m_inhalt->zeige(*m_stand, _bear(m_darf, *m_stand));
}

} // namespace quorvel::unterlagen
