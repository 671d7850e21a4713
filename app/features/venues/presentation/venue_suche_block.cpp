/*
 * Lets the user look a venue up by name and take parts of a hit over into the form. A search fills
 * m_treffer, a click on a row puts that hit into m_gewaehlt, and the question then compares it
 * with the form until uebernimm writes the chosen groups into the controller or abbrechen goes
 * back to the list. The steps change members first and then call zeige, which brings the widgets
 * into line. Hits and question are rebuilt when m_stand has moved on, so a change to either must
 * raise that counter before zeige runs.
 */
#include "venue_suche_block.h"

#include "venue_marke.h"
#include "venue_providers.h"
#include "venue_stamm_steuerung.h"

#include "core/providers/beobachten.h"
#include "core/ui/farben.h"
#include "core/ui/feld.h"
#include "core/ui/feldhuelle.h"
#include "core/ui/kasten.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/thema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::venues {

namespace {

// Between the starts of two searches (a failed one counts too).
constexpr qint64 suchPauseMs = 1500;
constexpr int suchfeldHoechstens = 120;
constexpr int gruppenSpalte = 90;

QLabel *kleinerText(const QString &schluessel, QRgb farbe = farbe::textSekundaer)
{
    // Starts hidden and without words; zeige decides later whether the label appears.
    QLabel *label = absatz(QString(), TextStil{thema::schrift(12.5), farbe::c(farbe)}, schluessel);
    label->hide();
    return label;
}

void setzeText(QLabel *label, const std::optional<QString> &text)
{
    // Without a text the label is just hidden and keeps its old words, unseen until the next text
    // replaces them.
    label->setVisible(text.has_value());
    if (text)
        label->setText(*text);
}

// One hit: the name in bold, below it in grey the kind of place and the address line.
QWidget *trefferZeile(const SuchTreffer &t, int index, std::function<void()> waehle)
{
    auto *inhalt = new QWidget;
    auto *spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(2);
    spalte->addWidget(new Zelle({.text = t.name, .fett = true, .einzeilig = true}));
    QStringList details;
    // Empty parts are dropped so that no separator is left dangling: "Arena" and "Berlin" give
    // "Arena · Berlin", while "Arena" with an empty address gives "Arena".
    for (const QString &teil : {t.art, t.adressZeile()}) {
        if (!teil.isEmpty())
            details.append(teil);
    }
    if (!details.isEmpty())
        spalte->addWidget(new Zelle({.text = details.join(QStringLiteral(" · ")), .klein = true, .einzeilig = true}));
    const QList<Spalte> spalten{Spalte{.flex = 1}};
    auto *zeile = new TabellenZeile(spalten, {inhalt}, std::move(waehle));
    zeile->setObjectName(QStringLiteral("venue-treffer-%1").arg(index));
    // The spoken name uses a comma and blanks in place of the dot, for example "Halle, Arena
    // Berlin". A hit without details is announced by its name alone, without a trailing comma.
    zeile->setAccessibleName(details.isEmpty() ? t.name : t.name + QStringLiteral(", ") + details.join(u' '));
    return zeile;
}

// A group of the question: its label, then what the form holds and what the hit brings.
QWidget *lageZeile(const GruppenLage &l)
{
    auto *zeile = new QWidget;
    zeile->setObjectName(QStringLiteral("venue-lage-") + venue_suche::gruppenName(l.gruppe));
    auto *layout = new QHBoxLayout(zeile);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(8);
    QLabel *gruppe = textLabel(venue_suche::gruppenLabel(l.gruppe), Schrift::beschriftung());
    gruppe->setFixedWidth(gruppenSpalte);
    layout->addWidget(gruppe, 0, Qt::AlignTop);
    const bool konflikt = l.lage == SuchLage::konflikt;
    // An equal value is written once with a remark; otherwise both sides appear, such as "10115 →
    // 10117". A conflict also changes the text colour here and gets a mark at the end of the row.
    const QString wert = l.lage == SuchLage::gleich ? l.vorschlag + QStringLiteral(" (schon so)")
                                                    : l.jetzt + QStringLiteral(" → ") + l.vorschlag;
    layout->addWidget(absatz(wert, TextStil{thema::schrift(14), farbe::c(konflikt ? farbe::aufTertiaerContainer
                                                                                  : farbe::text)}),
                      1);
    if (konflikt)
        layout->addWidget(new VenueMarke(QStringLiteral("weicht ab"), true), 0, Qt::AlignTop);
    return zeile;
}

} // namespace

VenueSucheBlock::VenueSucheBlock(VenueStammSteuerung *steuerung, std::function<void()> nachUebernahme,
                                 QWidget *parent, ProviderContainer &container)
    : QWidget(parent),
      m_container(container),
      m_steuerung(steuerung),
      m_nachUebernahme(std::move(nachUebernahme)),
      m_scope(QStringLiteral("Die Ortssuche ist fehlgeschlagen"))
{
    // The Maximum policy keeps the block from being stretched beyond the height its content asks
    // for.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    m_fehlt = absatz(QStringLiteral("Die Namenssuche ist auf diesem Server für die App noch nicht freigeschaltet. "
                                    "Anschrift und Position lassen sich weiter von Hand eintragen."),
                     Schrift::klein(), QStringLiteral("venue-suche-fehlt"));
    aussen->addWidget(m_fehlt);

    auto *innen = new QWidget;
    auto *spalte = new QVBoxLayout(innen);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(8);
    spalte->addWidget(new Beschriftung(QStringLiteral("Venue per Namen suchen"), false));
    auto *suchzeile = new QHBoxLayout;
    suchzeile->setSpacing(8);
    m_feld = new Feld({.platzhalter = QStringLiteral("z. B. Uber Arena Berlin (leer = Name aus dem Formular)"),
                       .max = suchfeldHoechstens,
                       .mitAbstand = false,
                       .onSubmitted = [this](const QString &) { suche(); }});
    m_feld->setObjectName(QStringLiteral("venue-suche-feld"));
    m_feld->eingabe()->setAccessibleName(QStringLiteral("Venue per Namen suchen"));
    suchzeile->addWidget(m_feld, 1);
    m_knopf = new Knopf({.text = QStringLiteral("Suchen")});
    m_knopf->setObjectName(QStringLiteral("venue-suche-knopf"));
    suchzeile->addWidget(m_knopf, 0, Qt::AlignTop);
    spalte->addLayout(suchzeile);

    m_laeuftText = kleinerText(QStringLiteral("venue-suche-laeuft"));
    m_laeuftText->setText(QStringLiteral("Suche läuft …"));
    m_meldungText = kleinerText(QStringLiteral("venue-suche-meldung"), farbe::fehler);
    m_uebernommenText = kleinerText(QStringLiteral("venue-suche-uebernommen"), farbe::aufSekundaerContainer);
    spalte->addWidget(m_laeuftText);
    spalte->addWidget(m_meldungText);
    spalte->addWidget(m_uebernommenText);

    // This container and the one for the question stay for the life of the block; just the
    // contents of their layouts are cleared and built anew.
    m_trefferBereich = new QWidget;
    m_trefferLayout = new QVBoxLayout(m_trefferBereich);
    m_trefferLayout->setContentsMargins(0, 0, 0, 0);
    m_trefferLayout->setSpacing(0);
    m_trefferBereich->hide();
    spalte->addWidget(m_trefferBereich);

    m_frageBereich = new QWidget;
    m_frageBereich->setObjectName(QStringLiteral("venue-suche-frage"));
    m_frageLayout = new QVBoxLayout(m_frageBereich);
    m_frageLayout->setContentsMargins(0, 4, 0, 4);
    m_frageLayout->setSpacing(6);
    m_frageBereich->hide();
    spalte->addWidget(m_frageBereich);

    spalte->addWidget(absatz(QStringLiteral("Treffer: © OpenStreetMap-Mitwirkende"), Schrift::klein(),
                             QStringLiteral("venue-suche-osm")));

    m_kasten = new Kasten({.kind = innen, .grund = farbe::flaecheNiedrig, .rand = farbe::rand});
    m_kasten->setObjectName(QStringLiteral("venue-suche"));
    aussen->addWidget(m_kasten);

    zeige();
    beobachte(
        this, venueSucheDaProvider,
        [this](bool da) {
            // m_stand is left alone here, so a change of availability swaps the notice and the box
            // without rebuilding hits or question.
            m_da = da;
            zeige();
        },
        m_container);
}

VenueSucheBlock::~VenueSucheBlock() = default;

void VenueSucheBlock::suche()
{
    // The button and the Enter key both come through here, so they share the checks at the start
    // of _suche.
    m_scope.starte([this] { return _suche(); });
}

QCoro::Task<> VenueSucheBlock::_suche()
{
    // Enter in the field gets here even while the button has no action, so this flag is what keeps
    // two searches from overlapping.
    if (m_laeuft)
        co_return;
    QString worte = m_feld->text();
    // A field with nothing but blanks falls back to the name in the form. If that is blank too, or
    // the controller is gone, the blank text goes on to the check below.
    if (worte.trimmed().isEmpty() && m_steuerung)
        worte = m_steuerung->name()->text();
    // A rejected term returns before m_start is set, so it does not begin a new waiting time. The
    // previous hits and an open question are dropped, and the raised m_stand makes zeige clear
    // them from view.
    if (const std::optional<QString> meldung = venue_suche::pruefeSuchbegriff(worte)) {
        m_meldung = meldung;
        m_treffer.reset();
        m_gewaehlt.reset();
        ++m_stand;
        zeige();
        co_return;
    }
    const QDateTime jetzt = m_container.read(venueUhrProvider)();
    // A search started 1499 ms after the last one is turned down, one after 1500 ms goes ahead.
    // m_stand is not raised on this path, so the hits on display stay as they are beside the
    // message.
    if (m_start && m_start->msecsTo(jetzt) < suchPauseMs) {
        m_meldung = QStringLiteral("Einen Moment: zwischen zwei Suchen liegt mindestens eine Sekunde.");
        zeige();
        co_return;
    }
    // The start is noted before the request goes out, so a search that fails uses up the pause as
    // well. m_laeuft must also be set before the co_await, because other events can run while the
    // coroutine is suspended.
    m_start = jetzt;
    m_laeuft = true;
    m_meldung.reset();
    m_treffer.reset();
    m_gewaehlt.reset();
    m_uebernommen.reset();
    ++m_stand;
    zeige();

    const auto repository = m_container.read(venueRepositoryProvider);
    SuchAntwort antwort;
    bool nichtDa = false;
    bool gescheitert = false;
    try {
        antwort = co_await repository->suche(worte.trimmed());
    } catch (const Abgebrochen &) {
        // Cancellation is passed on, so none of the lines after the try block touch the members of
        // a cancelled run. The other failures become flags and are dealt with below.
        throw;
    } catch (const SucheNichtDa &) {
        nichtDa = true;
    } catch (...) {
        gescheitert = true;
    }
    m_laeuft = false;
    if (nichtDa) {
        // This is not reported as a message: the provider that the constructor observes is told
        // that the search is not offered, and m_da follows from there.
        m_container.read(venueSucheDaProvider.notifier()).nichtDa();
    } else if (gescheitert) {
        // The old hits were already cleared and redrawn before the request, so the message stands
        // alone and m_stand need not change again.
        m_meldung = QStringLiteral("Die Suche ging nicht. Bitte später noch einmal versuchen.");
    } else {
        m_meldung = antwort.fehler;
        // With an error text m_treffer stays unset. That differs from an empty list: unset shows
        // no list at all, while an empty one shows the "Nichts gefunden" text.
        if (!antwort.fehler)
            m_treffer = antwort.treffer;
        m_cache = antwort.cache;
        ++m_stand;
    }
    zeige();
}

void VenueSucheBlock::waehle(const SuchTreffer &treffer)
{
    // m_treffer is kept beside the choice, so that abbrechen can return to the same list without a
    // new search.
    m_gewaehlt = treffer;
    ++m_stand;
    zeige();
}

void VenueSucheBlock::uebernimm(const QList<SuchGruppe> &gruppen, const SuchTreffer &treffer)
{
    // The controller takes the values before the host is called, because the host redraws from it.
    // It needs this call for the country and the switch, whose changes raise no signal.
    if (m_steuerung)
        m_steuerung->uebernimm(treffer, gruppen);
    if (m_nachUebernahme)
        m_nachUebernahme();
    m_gewaehlt.reset();
    m_treffer.reset();
    ++m_stand;
    QStringList labels;
    for (SuchGruppe g : gruppen)
        labels.append(venue_suche::gruppenLabel(g));
    // So far the values stand in the form's controller and nothing here sends them, hence the
    // reminder to save. The line stays until the next search really starts; a rejected term or a
    // search tried too early does not clear it.
    m_uebernommen = QStringLiteral("Übernommen: ") + labels.join(QStringLiteral(", "))
                    + QStringLiteral(". Zum Festhalten unten «Speichern» drücken.");
    zeige();
}

void VenueSucheBlock::abbrechen()
{
    // Dropping the choice alone brings the hits back, since zeigeTreffer shows them whenever there
    // is a list and no choice.
    m_gewaehlt.reset();
    ++m_stand;
    zeige();
}

void VenueSucheBlock::zeige()
{
    m_fehlt->setVisible(!m_da);
    m_kasten->setVisible(m_da);
    // While a search runs the button gets an empty action; the next zeige after it ends puts the
    // real one back.
    m_knopf->setzeAktion(m_laeuft ? std::function<void()>() : [this] { suche(); });
    m_laeuftText->setVisible(m_laeuft);
    setzeText(m_meldungText, m_meldung);
    setzeText(m_uebernommenText, m_uebernommen);
    // The parts above are cheap and are refreshed on each call. The widgets below are torn down
    // and rebuilt, which is skipped while the counter stands still, as when a search is turned
    // down for coming too early.
    if (m_gezeigterStand == m_stand)
        return;
    m_gezeigterStand = m_stand;
    zeigeTreffer();
    zeigeFrage();
}

void VenueSucheBlock::zeigeTreffer()
{
    leereLayout(m_trefferLayout);
    // List and question exclude each other: once a hit is chosen, the list is cleared and hidden.
    const bool zeigen = m_treffer && !m_gewaehlt;
    m_trefferBereich->setVisible(zeigen);
    if (!zeigen)
        return;
    if (m_treffer->isEmpty()) {
        m_trefferLayout->addWidget(absatz(QStringLiteral("Nichts gefunden. Anderen Namen oder den Ort dazu schreiben – "
                                                         "oder die Felder von Hand ausfüllen."),
                                          Schrift::klein(), QStringLiteral("venue-suche-leer")));
        return;
    }
    for (int i = 0; i < m_treffer->size(); ++i) {
        // The row's callback carries its own copy of the hit, so it does not depend on m_treffer,
        // which later steps reset.
        const SuchTreffer t = m_treffer->at(i);
        m_trefferLayout->addWidget(trefferZeile(t, i, [this, t] { waehle(t); }));
    }
    if (m_cache)
        m_trefferLayout->addWidget(absatz(QStringLiteral("(aus dem Zwischenspeicher)"), Schrift::klein(),
                                          QStringLiteral("venue-suche-cache")));
}

void VenueSucheBlock::zeigeFrage()
{
    leereLayout(m_frageLayout);
    m_frageBereich->setVisible(m_gewaehlt.has_value());
    if (!m_gewaehlt || !m_steuerung)
        return;
    const SuchTreffer t = *m_gewaehlt;
    // The comparison uses the form as it stands at this rebuild, with the texts untrimmed as werte
    // returns them.
    const QList<GruppenLage> lagen = venue_suche::bewerteVorschlag(t, m_steuerung->werte());
    m_frageLayout->addWidget(absatz(QStringLiteral("Übernehmen: ") + t.name,
                                    TextStil{thema::schrift(14, 700), farbe::c(farbe::text)}));
    for (const GruppenLage &l : lagen)
        m_frageLayout->addWidget(lageZeile(l));

    const QList<SuchGruppe> leereGruppen = venue_suche::nurLeere(lagen);
    const QList<SuchGruppe> alleGruppen = venue_suche::alles(lagen);
    auto *knoepfe = new QWidget;
    auto *reihe = new QHBoxLayout(knoepfe);
    reihe->setContentsMargins(0, 4, 0, 0);
    reihe->setSpacing(8);
    // An empty selection gets an empty action; calling uebernimm with it would announce
    // "Übernommen: " without naming a group. Otherwise the hit and the groups are copied into the
    // callback, as uebernimm resets m_gewaehlt while it runs.
    const auto nimm = [this, t](const QList<SuchGruppe> &gruppen) {
        return gruppen.isEmpty() ? std::function<void()>() : [this, t, gruppen] { uebernimm(gruppen, t); };
    };
    auto *leer = new Knopf({.text = QStringLiteral("Nur leere füllen"), .onPressed = nimm(leereGruppen),
                            .art = KnopfArt::primaer, .klein = true});
    leer->setObjectName(QStringLiteral("venue-suche-leere"));
    auto *alles = new Knopf({.text = QStringLiteral("Alles übernehmen"), .onPressed = nimm(alleGruppen), .klein = true});
    alles->setObjectName(QStringLiteral("venue-suche-alles"));
    // The explicit this is needed because the local button has the same name as the method and
    // hides it inside the lambda.
    auto *abbrechen = new Knopf({.text = QStringLiteral("Abbrechen"), .onPressed = [this] { this->abbrechen(); },
                                 .klein = true});
    abbrechen->setObjectName(QStringLiteral("venue-suche-abbrechen"));
    reihe->addWidget(leer);
    reihe->addWidget(alles);
    reihe->addWidget(abbrechen);
    reihe->addStretch(1);
    m_frageLayout->addWidget(knoepfe);
}

} // namespace quorvel::venues
