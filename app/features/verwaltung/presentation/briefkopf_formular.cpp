/*
 * Holds the form for a new or a stored letterhead and carries its values to the repository. The
 * constructor keeps the loaded values in _vorher, and _jetzt collects the present ones; comparing
 * the two decides whether there is something to save or to ask about before leaving. Saving,
 * deleting and removing the logo mark the form busy while their request runs, then invalidate the
 * providers whose data changed. The leave guard has to be released before the form navigates away
 * by itself. BriefkopfFormularScreen wraps the form in the rights check and decides whether a
 * reload keeps it or builds a new one.
 */
#include "briefkopf_formular.h"

#include "bogen_karte.h"
#include "briefkopf_providers.h"
#include "briefkopf_teile.h"
#include "brotkrumen.h"
#include "raender_karte.h"
#include "mitrecht.h"
#include "verwaltung_formular.h"
#include "verwaltung_providers.h"

#include "core/datei_waehlen.h"
#include "core/format.h"
#include "core/providers/beobachten.h"
#include "core/ui/aktion.h"
#include "core/ui/asyncview.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/formular_knoepfe.h"
#include "core/ui/formularseite.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/meldungsleiste.h"
#include "core/ui/zweispalten.h"
#include "navigation/navigationcontroller.h"

#include <QVBoxLayout>

#include <memory>

namespace quorvel {

namespace {

constexpr int briefkopfFormularBreite = 1400;
constexpr int zweiSpaltenAb = 900;
constexpr int rechteSpalte = 340;
constexpr int loeschenAbstand = 18;
// Milliseconds: a plain message stays 4 seconds, one that lists what was removed from the
// signature 15, as there is more to read.
constexpr qint64 meldungKurz = 4000;
constexpr qint64 meldungMitHinweisen = 15000;

// Switches stand among the fields as text, so _jetzt has to write them in this form before they
// can be compared with the loaded values.
QString schalter(bool an)
{
    return an ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// Without a chooser the form uses datei_waehlen::dateiWaehlen. The parameters are moved into the
// members, so the body has to read m_briefkopf and not briefkopf.
BriefkopfFormular::BriefkopfFormular(Briefkopf briefkopf, BriefkopfDateiWahl waehler, QWidget *parent,
                                     ProviderContainer &container)
    : QWidget(parent),
      m_container(container),
      m_briefkopf(std::move(briefkopf)),
      m_waehler(waehler ? std::move(waehler) : BriefkopfDateiWahl(datei_waehlen::dateiWaehlen))
{
    setObjectName(_neu() ? QStringLiteral("briefkopf-neu") : QStringLiteral("briefkopf-%1").arg(*m_briefkopf.id));
    // The loaded values and the switch states are in place before the cards are built below.
    _vorher = BriefkopfFelder::aus(m_briefkopf);
    _standard = _vorher.istStandard;
    _hatLogo = m_briefkopf.hatLogo();
    _eigenes = m_briefkopf.eigenesBriefpapier();
    _sigAn = m_briefkopf.signaturAn();
    _sigLogo = m_briefkopf.signaturLogo();
    // Any kind other than "html", an empty one too, counts as "felder".
    _sigArt = m_briefkopf.signaturArt() == QLatin1String("html") ? QStringLiteral("html") : QStringLiteral("felder");
    // Registers _darfGehen as the question to ask before the page is left; it stays in force until
    // schutz is released.
    schutz = m_container.read(verlassenSchutzProvider)->melde([this] { return _darfGehen(); });

    m_seite = new FormularSeite(briefkopfFormularBreite);
    QVBoxLayout *spalte = m_seite->spalte();
    spalte->addWidget(new Brotkrumen(Bereich::briefkoepfe, _neu() ? QStringLiteral("Neu") : m_briefkopf.name(), nullptr,
                                     m_container));
    spalte->addSpacing(12);
    m_fehlerkasten = new Fehlerkasten;
    spalte->addWidget(m_fehlerkasten);
    if (m_briefkopf.kenntSchalter())
        spalte->addWidget(_schalterKarte());
    const QList<QWidget *> links{absenderKarte(), steuerKarte()};
    QList<QWidget *> rechts{logoKarte()};
    // A card is added only if the letterhead knows its fields. Fields that have no input for that
    // reason keep their loaded value in _jetzt.
    if (m_briefkopf.kenntBoegen())
        rechts.append(bogenKarte());
    if (m_briefkopf.kenntRaender())
        rechts.append(raenderKarte());
    rechts.append(versandKarte());
    if (m_briefkopf.kenntSignatur())
        rechts.append(_signaturKarte());
    rechts.append(knopfLeiste());
    spalte->addWidget(new ZweiSpalten(untereinander(links), untereinander(rechts), zweiSpaltenAb, rechteSpalte));
    // Only a stored letterhead can be deleted, so a new one gets no button.
    if (!_neu()) {
        spalte->addSpacing(loeschenAbstand);
        m_loeschen = new Knopf({.text = QStringLiteral("Briefkopf löschen"), .art = KnopfArt::gefahr});
        m_loeschen->setObjectName(QStringLiteral("briefkopf-loeschen"));
        spalte->addWidget(m_loeschen, 0, Qt::AlignLeft);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_seite);

    // The hints are kept by letterhead id, and a new letterhead has none to look them up by.
    if (!_neu() && m_briefkopf.kenntSignaturHtml()) {
        beobachte(
            this, signaturHinweiseProvider, [this](const QHash<qint64, QStringList> &alle) { zeigeHinweise(alle); },
            m_container);
    }
    // Both come last, when the cards and buttons exist.
    zeigeZustand();
    zeigeRaender();
}

BriefkopfFormular::~BriefkopfFormular() = default;

QStringList BriefkopfFormular::fehler() const
{
    return m_fehlerkasten->fehler();
}

// Walks the keys of _vorher, so the result has the same fields and the two can be compared. Inputs
// come first and are trimmed, " Muster " giving "Muster"; then the switches held in members. A
// field with neither passes on its loaded value and so never counts as changed.
BriefkopfFelder BriefkopfFormular::_jetzt() const
{
    BriefkopfFelder werte;
    for (const auto &[schluessel, geladen] : _vorher.werte()) {
        if (const Feld *feld = eingaben.value(schluessel))
            werte.setze(schluessel, feld->text().trimmed());
        else if (schluessel == QLatin1String("own_letterhead"))
            werte.setze(schluessel, schalter(_eigenes));
        else if (schluessel == QLatin1String("sig_aktiv"))
            werte.setze(schluessel, schalter(_sigAn));
        else if (schluessel == QLatin1String("sig_logo"))
            werte.setze(schluessel, schalter(_sigLogo));
        else if (schluessel == QLatin1String("sig_art"))
            werte.setze(schluessel, _sigArt);
        else
            werte.setze(schluessel, geladen);
    }
    werte.istStandard = _standard;
    return werte;
}

// Tells whether chosen sheets belong to the save. A letterhead that does not know the switch
// counts as if it were on.
bool BriefkopfFormular::_bogenKarte() const
{
    return m_briefkopf.kenntSchalter() ? _eigenes : true;
}

// Without a letter-paper card nothing can have been chosen, so the map is empty.
QMap<int, QString> BriefkopfFormular::gewaehlteBoegen() const
{
    return m_bogenKarte ? m_bogenKarte->gewaehlt() : QMap<int, QString>();
}

// Chosen files are not among the fields and are asked about separately; a new logo alone already
// makes the form changed.
bool BriefkopfFormular::_geaendert() const
{
    return logoDatei || !gewaehlteBoegen().isEmpty() || !_jetzt().gleichWie(_vorher);
}

// An empty logo height is allowed; anything else has to read as an unambiguous number such as
// 12,5.
QStringList BriefkopfFormular::_pruefe(const BriefkopfFelder &werte) const
{
    QStringList meldungen;
    const QString hoehe = werte["logo_height"];
    if (!hoehe.isEmpty() && !format::zahlEindeutig(hoehe))
        meldungen << QStringLiteral("«Hoehe auf dem Dokument (mm)»: bitte als Zahl mit Komma eingeben, z. B. 12,5.");
    return meldungen + werte.signaturFehler();
}

// Checks margins, font and address position against the letterhead's own defaults. It is kept
// apart from _pruefe because zeigeRaender shows these messages on the card as well, while
// _speichern joins both lists.
QStringList BriefkopfFormular::_randFehler(const BriefkopfFelder &werte) const
{
    return werte.raenderFehler(m_briefkopf.raenderVorgabe()) + werte.schriftFehler(m_briefkopf.schriftVorgabe())
           + werte.anschriftLinksFehler(m_briefkopf.anschriftLinksVorgabe());
}

// The error box still speaks of the values before this change, so it is emptied before the card is
// checked again.
void BriefkopfFormular::_randGeaendert()
{
    m_fehlerkasten->setzeFehler({});
    zeigeRaender();
}

void BriefkopfFormular::zeigeRaender()
{
    // The card is missing when the letterhead does not know margins.
    if (!m_raender)
        return;
    const BriefkopfFelder werte = _jetzt();
    m_raender->zeige(werte, _randFehler(werte));
}

void BriefkopfFormular::setzeBeschaeftigt(bool an)
{
    beschaeftigt = an;
    zeigeZustand();
}

// Releases the guard first, otherwise the navigation would ask about unsaved changes that the
// caller has already dealt with.
void BriefkopfFormular::zurListe()
{
    schutz.loese();
    m_container.read(navigationProvider.notifier()).geheZu(Bereich::briefkoepfe);
}

void BriefkopfFormular::_logoWaehlen()
{
    m_scope.starte([this]() -> QCoro::Task<> {
        const QStringList endungen{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("webp")};
        const std::optional<QString> pfad = co_await m_waehler(QStringLiteral("Bilder"), endungen);
        // A cancelled panel keeps what was chosen before.
        if (!pfad)
            co_return;
        // The path is only remembered here; the file goes out with the next save.
        logoDatei = pfad;
        zeigeZustand();
    });
}

// Takes effect on the server at once, without a save, and leaves the other inputs as they are.
QCoro::Task<> BriefkopfFormular::_logoEntfernen()
{
    if (_neu())
        co_return;
    const bool ja = co_await aktion::frageNach(this, QStringLiteral("Logo entfernen"), QStringLiteral("Logo entfernen?"),
                                               QStringLiteral("Logo entfernen"), true);
    // The state is checked again because another action may have begun while the question was
    // open.
    if (!ja || beschaeftigt)
        co_return;
    const qint64 id = *m_briefkopf.id;
    setzeBeschaeftigt(true);
    const auto repository = m_container.read(verwaltungRepositoryProvider);
    ProviderContainer &container = m_container;
    // Captures the container and the id instead of the form, so it does not depend on the form
    // still being there.
    const auto neuLesen = [&container, id] {
        container.invalidate(briefkoepfeProvider);
        container.invalidate(briefkopfFormProvider(DatensatzId{id}));
        container.invalidate(briefkopfLogoProvider(LogoSchluessel{false, id}));
        container.invalidate(briefkopfLogoProvider(LogoSchluessel{true, id}));
    };
    QCoro::Task<Briefkopf> entfernen = repository->logoEntfernen(id);
    const std::optional<Briefkopf> antwort = co_await aktion::mitFehleranzeige(this, std::move(entfernen), neuLesen);
    // Set from the answer before the busy state ends, because that call refreshes the display.
    // After a failure the old value stays.
    if (antwort)
        _hatLogo = antwort->hatLogo();
    setzeBeschaeftigt(false);
    if (!antwort)
        co_return;
    m_container.invalidate(briefkoepfeProvider);
    // The small and the large rendition are held under separate keys, so both have to be
    // invalidated.
    m_container.invalidate(briefkopfLogoProvider(LogoSchluessel{false, id}));
    m_container.invalidate(briefkopfLogoProvider(LogoSchluessel{true, id}));
    aktion::melde(this, QStringLiteral("Logo entfernt – es erscheint wieder der Markenname als Text."));
}

// Checks the values, sends them and then either opens the form again or returns to the list. A
// second call while a request runs does nothing.
QCoro::Task<> BriefkopfFormular::_speichern()
{
    if (beschaeftigt)
        co_return;
    // One snapshot is both checked and sent, so what goes out is exactly what passed the checks.
    const BriefkopfFelder jetzt = _jetzt();
    const QStringList meldungen = _pruefe(jetzt) + _randFehler(jetzt);
    if (!meldungen.isEmpty()) {
        m_fehlerkasten->setzeFehler(meldungen);
        m_seite->rolleNachOben();
        co_return;
    }
    // An unchanged stored letterhead is not sent at all. A new one is sent even if nothing was
    // typed, provided it passes the checks.
    if (!_neu() && !_geaendert()) {
        schutz.loese();
        aktion::melde(this, QStringLiteral("Keine Änderungen."));
        zurListe();
        co_return;
    }
    // Sheets chosen before the switch was turned off stay behind. The copy is needed again after
    // the save to decide whether the form opens anew.
    const QMap<int, QString> gesendet = _bogenKarte() ? gewaehlteBoegen() : QMap<int, QString>();
    setzeBeschaeftigt(true);
    const auto repository = m_container.read(verwaltungRepositoryProvider);
    QCoro::Task<Briefkopf> schreiben = repository->briefkopfSichern(m_briefkopf.id, jetzt, _vorher, gesendet, logoDatei);
    const std::function<void()> fertig = [this] { setzeBeschaeftigt(false); };
    const std::optional<qint64> bisher = m_briefkopf.id;
    // For a new letterhead `bisher` is empty, so only the list is invalidated.
    const std::function<void()> erledigt = [this, bisher] {
        m_container.invalidate(briefkoepfeProvider);
        if (bisher)
            m_container.invalidate(briefkopfFormProvider(DatensatzId{bisher}));
        zurListe();
    };
    const std::optional<Briefkopf> gespeichert = co_await verwaltung_formular::speichere(
        m_seite, m_fehlerkasten, std::move(schreiben), QStringLiteral("Briefkopf nicht gespeichert"), fertig, erledigt);
    // Without an answer the form stays as it is, with its inputs and chosen files.
    if (!gespeichert)
        co_return;

    const std::optional<qint64> id = gespeichert->id;
    const QStringList hinweise = gespeichert->hinweise;
    // With a sheet sent or hints returned the form opens again to show them; a change of text
    // alone, without hints, leads back to the list.
    const bool wiederOeffnen = id && (!gesendet.isEmpty() || !hinweise.isEmpty());
    // The form that opens again starts afresh from the letterhead as the server now has it.
    m_abgeloest = wiederOeffnen;
    // m_abgeloest has to be set before these calls: the builder in BriefkopfFormularScreen asks
    // for it when the reload arrives and would otherwise keep this form.
    m_container.invalidate(briefkoepfeProvider);
    if (id) {
        m_container.invalidate(briefkopfFormProvider(DatensatzId{id}));
        m_container.invalidate(briefkopfLogoProvider(LogoSchluessel{false, *id}));
        m_container.invalidate(briefkopfLogoProvider(LogoSchluessel{true, *id}));
    }
    // Opening the form again does not pass through zurListe, so the guard has to be released here
    // too.
    schutz.loese();
    // Handed over even when empty, not just when something was removed. The reopened form receives
    // them through its watch on this provider.
    if (id)
        m_container.read(signaturHinweiseProvider.notifier()).setze(*id, hinweise);

    // m_briefkopf still is the letterhead as it was opened, so _neu() tells here whether this save
    // created it.
    QString text = _neu() ? QStringLiteral("Briefkopf angelegt.") : QStringLiteral("Briefkopf gespeichert.");
    if (!hinweise.isEmpty())
        text += QStringLiteral(" Beim Bereinigen der Signatur wurde entfernt: ") + hinweise.join(QStringLiteral("; "))
                + QStringLiteral(".");
    Meldungsleiste::von(this)->zeige({.text = text, .dauerMs = hinweise.isEmpty() ? meldungKurz : meldungMitHinweisen});
    // Stays busy: the page is left or built afresh.
    if (wiederOeffnen)
        m_container.read(navigationProvider.notifier()).zeigeBriefkopfFormular(id);
    else
        zurListe();
}

// Asks first, then deletes on the server. If that fails the form stays open with its inputs and
// can be used again.
QCoro::Task<> BriefkopfFormular::_loeschen()
{
    if (_neu())
        co_return;
    const bool ja = co_await aktion::frageNach(this, QStringLiteral("Briefkopf löschen"), QStringLiteral("Briefkopf löschen?"),
                                               QStringLiteral("Briefkopf löschen"), true);
    if (!ja || beschaeftigt)
        co_return;
    setzeBeschaeftigt(true);
    const auto repository = m_container.read(verwaltungRepositoryProvider);
    ProviderContainer &container = m_container;
    QCoro::Task<> loeschen = repository->briefkopfLoeschen(*m_briefkopf.id);
    const bool geloescht =
        co_await aktion::mitFehleranzeige(this, std::move(loeschen), [&container] { container.invalidate(briefkoepfeProvider); });
    setzeBeschaeftigt(false);
    if (!geloescht)
        co_return;
    schutz.loese();
    m_container.invalidate(briefkoepfeProvider);
    aktion::melde(this, QStringLiteral("Briefkopf gelöscht."));
    zurListe();
}

// True means the page may be left: at once when nothing changed, otherwise by the user's answer.
// The leave guard and _abbrechen share it.
QCoro::Task<bool> BriefkopfFormular::_darfGehen()
{
    if (!_geaendert())
        co_return true;
    const bool verwerfen = co_await formular_knoepfe::frageVerwerfen(this);
    co_return verwerfen;
}

// Asks by itself and then leaves through zurListe, which releases the guard, so the question does
// not come twice.
QCoro::Task<> BriefkopfFormular::_abbrechen()
{
    const bool darf = co_await _darfGehen();
    if (darf)
        zurListe();
}

BriefkopfFormularScreen::BriefkopfFormularScreen(std::optional<qint64> briefkopfId, BriefkopfDateiWahl waehler,
                                                 QWidget *parent, ProviderContainer &container)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("briefkopf-formular"));
    ProviderContainer *c = &container;
    // A new letterhead is loaded through the same provider, under a key without an id.
    const DatensatzId schluessel{briefkopfId};
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new MitRecht(
        QStringLiteral("settings.manage"),
        [c, schluessel, waehler]() -> QWidget * {
            // Whether the value shown is a finished load (not the previous one kept while loading).
            auto geladen = std::make_shared<bool>(false);
            // After a save the provider first reports loading, perhaps with the old value:
            // `geladen` is false and the old form stays. When the load is finished it is true and
            // the replaced form gives way to a new one.
            auto *ansicht = new AsyncView<Briefkopf>(
                [c, waehler, geladen](const Briefkopf &b, QWidget *bisher) -> QWidget * {
                    auto *form = static_cast<BriefkopfFormular *>(bisher);
                    // The form keeps what was typed while its letterhead loads anew, unless a
                    // save replaced it: then the load after the save builds it afresh.
                    if (form && !(form->abgeloest() && *geladen))
                        return form;
                    return new BriefkopfFormular(b, waehler, nullptr, *c);
                },
                QStringLiteral("Der Briefkopf konnte nicht geladen werden."),
                [c, schluessel] { c->invalidate(briefkopfFormProvider(schluessel)); });
            // Watched here and not through the view's own beobachte, because the loading state has
            // to be noted as well.
            beobachte(
                ansicht, briefkopfFormProvider(schluessel),
                [ansicht, geladen](const AsyncValue<Briefkopf> &wert) {
                    *geladen = !wert.isLoading();
                    // Comes after `geladen` is set, since passing on the value can run the builder
                    // that reads it.
                    ansicht->setzeWert(wert);
                },
                *c);
            return ansicht;
        },
        nullptr, container));
}

} // namespace quorvel
