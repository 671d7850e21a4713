/*
 * Shows and edits the network release of one article: a card with the inputs, and below it a card
 * with what partners see. m_n holds the article last received and zeige draws both cards from it,
 * while the user's unsaved choices live in m_freigabe and the two text fields. speichere sends
 * those choices, takes over the article from the answer and tells the page through m_onGeaendert.
 * At program start the end of the file registers the card with the article page, which creates and
 * updates it through two callbacks.
 */
#include "netz_artikel_karte.h"

#include "netz_anzeigen.h"
#include "netz_freigaben_providers.h"

#include "core/format.h"
#include "core/ui/aktion.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/feld.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/karte.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "core/ui/trenner.h"
#include "features/material/presentation/artikel_nahtstellen.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// Inputs the user may not change are drawn faintly.
constexpr qreal gedimmt = 0.6;

const QString notizText = QStringLiteral(
    "Die Reserve ist die Stückzahl, die das Netz nie als frei zeigt. Der Netz-Preis ist der Tagessatz, den Partner mit "
    "der Sichtstufe «Ampel, Menge und Netz-Preis» sehen.");

const QString legende = QStringLiteral(
    "Grün: frei. Gelb: frei, aber ein Angebot oder eine Option liegt auf dem Tag. Rot: nichts frei. Die Zahl ist die "
    "kleinste freie Menge der Woche – Partner sehen sie nur mit der passenden Sichtstufe.");

// Turns an empty date text into "no date", the form in which format::zeitraum is given an open
// end.
std::optional<QString> wennGesetzt(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

// Builds the widgets with empty texts; zeige fills them from the article. `onGeaendert` may be
// empty, speichere checks it before the call.
NetzArtikelKarte::NetzArtikelKarte(const NetzArtikel &netz, std::function<void()> onGeaendert, QWidget *parent,
                                   ProviderContainer &container)
    : QWidget(parent), m_container(container), m_onGeaendert(std::move(onGeaendert)), m_n(netz)
{
    setObjectName(QStringLiteral("netz-artikel"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);

    // The release and its inputs.
    auto *erste = new Karte({});
    erste->setObjectName(QStringLiteral("netz-artikel-freigabe-karte"));
    erste->inhalt()->setSpacing(10);
    m_vorNotiz = absatz(QString(), Schrift::klein(), QStringLiteral("netz-artikel-vorfuehrung"));
    erste->inhalt()->addWidget(m_vorNotiz);

    m_grund = new QWidget;
    auto *grund = new QVBoxLayout(m_grund);
    grund->setContentsMargins(0, 0, 0, 0);
    grund->setSpacing(4);
    grund->addWidget(absatz(QStringLiteral("Dieser Artikel lässt sich nicht ins Netz stellen."),
                            TextStil{thema::schrift(14, 600), farbe::c(farbe::text)}));
    m_grundText = absatz(QString(), Schrift::klein(), QStringLiteral("netz-artikel-grund"));
    grund->addWidget(m_grundText);
    erste->inhalt()->addWidget(m_grund);

    m_eingabeBlock = new QWidget;
    auto *block = new QVBoxLayout(m_eingabeBlock);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(6);
    m_eingaben = new QWidget;
    auto *eingaben = new QVBoxLayout(m_eingaben);
    eingaben->setContentsMargins(0, 0, 0, 0);
    eingaben->setSpacing(0);
    // The choice is copied to m_freigabe at once, and speichere sends that copy. Price and reserve
    // have no such copy; they are read from their fields when saving.
    m_auswahl = new AuswahlFeld({.label = QStringLiteral("Freigabe"),
                                 .onChanged = [this](const QString &wert) { m_freigabe = wert; },
                                 .mitAbstand = true});
    m_auswahl->setObjectName(QStringLiteral("netz-artikel-freigabe"));
    m_preis = new Feld({.label = QStringLiteral("Netz-Preis je Tag (netto, €)"),
                        .platzhalter = QStringLiteral("kein Preis"),
                        .zahl = true});
    m_preis->setObjectName(QStringLiteral("netz-artikel-preis"));
    m_reserve = new Feld({.label = QStringLiteral("Reserve (Stück)"), .zahl = true});
    m_reserve->setObjectName(QStringLiteral("netz-artikel-reserve"));
    eingaben->addWidget(m_auswahl);
    eingaben->addWidget(m_preis);
    eingaben->addWidget(m_reserve);
    block->addWidget(m_eingaben);
    m_speichern = new Knopf({.text = QStringLiteral("Speichern"), .art = KnopfArt::primaer});
    m_speichern->setObjectName(QStringLiteral("netz-artikel-speichern"));
    block->addWidget(m_speichern, 0, Qt::AlignLeft);
    m_notiz = absatz(QString(), Schrift::klein(), QStringLiteral("netz-artikel-notiz"));
    block->addWidget(m_notiz);
    erste->inhalt()->addWidget(m_eingabeBlock);
    spalte->addWidget(erste);

    // What partners see.
    m_sichtKarte = new Karte({.titel = QStringLiteral("So sehen Partner diesen Artikel")});
    m_sichtKarte->setObjectName(QStringLiteral("netz-artikel-sicht"));
    m_sichtKarte->inhalt()->setSpacing(10);
    auto *heuteZeile = new QWidget;
    auto *heute = new QHBoxLayout(heuteZeile);
    heute->setContentsMargins(0, 0, 0, 0);
    heute->setSpacing(10);
    m_heute = new StatusMarke(QString(), MarkenArt::fehler);
    m_heute->setObjectName(QStringLiteral("netz-artikel-heute"));
    m_stand = textLabel(QString(), Schrift::klein());
    m_stand->setObjectName(QStringLiteral("netz-artikel-stand"));
    m_stand->setWordWrap(true);
    heute->addWidget(m_heute, 0, Qt::AlignVCenter);
    heute->addWidget(m_stand, 1);
    m_sichtKarte->inhalt()->addWidget(heuteZeile);
    m_wochen = new QWidget;
    m_wochen->setObjectName(QStringLiteral("netz-artikel-wochen"));
    m_wochenLayout = new FliessLayout(6, 6, m_wochen);
    m_sichtKarte->inhalt()->addWidget(m_wochen);
    m_sichtKarte->inhalt()->addWidget(absatz(legende, Schrift::klein(), QStringLiteral("netz-artikel-legende")));
    m_saetze = new PartnerSaetze({});
    m_sichtKarte->inhalt()->addWidget(m_saetze);
    m_sichtKarte->inhalt()->addWidget(new Trenner);
    m_uebertragung = new UebertragungsAnzeige({});
    m_sichtKarte->inhalt()->addWidget(m_uebertragung, 0, Qt::AlignLeft);
    spalte->addWidget(m_sichtKarte);
    spalte->addStretch(1);

    // nimmEingaben comes before zeige, because zeige puts m_freigabe into the selection field.
    // setzeBeschaeftigt(false) gives the save button its action, which it does not have until
    // then.
    nimmEingaben(netz);
    setzeBeschaeftigt(false);
    zeige();
}

// New data for the same article leaves unsaved input alone: if the user has typed a reserve of 3
// and a reload brings 5, the field still says 3. Only another id replaces the inputs. The ids have
// to be compared before m_n is overwritten.
void NetzArtikelKarte::setze(const NetzArtikel &netz)
{
    const bool anderer = netz.id != m_n.id;
    m_n = netz;
    if (anderer)
        nimmEingaben(netz);
    zeige();
}

// Overwrites whatever the user has entered, so it is called only for a new card, another article
// or a saved answer.
void NetzArtikelKarte::nimmEingaben(const NetzArtikel &netz)
{
    m_freigabe = netz.freigabe;
    m_preis->setzeText(netz.preis);
    m_reserve->setzeText(QString::number(netz.reserve));
}

// Can be repeated at will: it derives everything from m_n and m_freigabe and does not touch the
// price and reserve fields, so typed text survives.
void NetzArtikelKarte::zeige()
{
    // The demo notice takes precedence over the one about not having joined. When neither applies,
    // the old text stays in the label, which is then hidden.
    if (m_n.demo)
        m_vorNotiz->setText(
            QStringLiteral("Vorführung: Freigaben lassen sich ausprobieren, es wird nichts an das Netz übertragen."));
    else if (!m_n.beigetreten)
        m_vorNotiz->setText(QStringLiteral("Dieses Unternehmen nimmt am Netz noch nicht teil. Die Freigabe lässt sich "
                                           "schon vorbereiten; übertragen wird ab dem Beitritt."));
    m_vorNotiz->setVisible(m_n.demo || !m_n.beigetreten);

    // A reason why the article cannot be released takes the place of the whole input block,
    // including the save button.
    const bool gesperrt = !m_n.grund.isEmpty();
    m_grund->setVisible(gesperrt);
    m_grundText->setText(m_n.grund);
    m_eingabeBlock->setVisible(!gesperrt);

    // The first entry has an empty key and stands for following the category; the article's own
    // choices come after it.
    QList<AuswahlOption> optionen{{QString(), kategorieText(m_n)}};
    for (const auto &[schluessel, text] : m_n.wahlen)
        optionen.append({schluessel, text});
    m_auswahl->setzeOptionen(optionen);
    m_auswahl->setzeWert(m_freigabe);

    // Without the right the inputs stay visible but take neither clicks nor the focus.
    m_eingaben->setEnabled(m_n.darfManage);
    if (!m_n.darfManage) {
        // zeige runs repeatedly, so the effect is created only when there is none yet. The widget
        // owns it, and setting nullptr below deletes it.
        if (!m_eingaben->graphicsEffect()) {
            auto *blass = new QGraphicsOpacityEffect(m_eingaben);
            blass->setOpacity(gedimmt);
            m_eingaben->setGraphicsEffect(blass);
        }
    } else {
        m_eingaben->setGraphicsEffect(nullptr);
    }
    m_speichern->setVisible(m_n.darfManage);
    m_notiz->setText(m_n.darfManage ? notizText : notizText + QStringLiteral(" Ändern darf das nur ein Administrator."));

    // The card is hidden when the effective release is "aus", but its contents are still updated
    // below.
    m_sichtKarte->setVisible(m_n.wirksam != u"aus");
    zeigePartnerSicht();
}

void NetzArtikelKarte::zeigePartnerSicht()
{
    // Without data for today the pill reads "heute: 0 frei" in the failure colours.
    const qint64 frei = m_n.heute ? m_n.heute->frei : 0;
    m_heute->setze(QStringLiteral("heute: ") + QString::number(frei) + QStringLiteral(" frei"),
                   m_n.heute ? ampelArt(m_n.heute->stufe) : MarkenArt::fehler);
    // Uses the effective release, not the selection in the field, so an unsaved choice does not
    // alter this line. With a stock of 12 and a reserve of 2 it ends in "Bestand für das Netz: 12
    // Stück, Reserve 2".
    QString stand = wahlText(m_n, m_n.wirksam);
    if (m_n.herkunft == u"kategorie")
        stand += QStringLiteral(" (von der Kategorie)");
    stand += QStringLiteral(", Bestand für das Netz: ") + QString::number(m_n.bestand) + QStringLiteral(" Stück, Reserve ")
        + QString::number(m_n.reserve);
    m_stand->setText(stand);

    // The pills are built anew each time. A week "31" with 4 free pieces becomes "KW 31 · 4",
    // coloured by its level and given the week's period as a third argument.
    leereLayout(m_wochenLayout);
    for (const AmpelWoche &w : std::as_const(m_n.wochen)) {
        auto *pille = new StatusMarke(QStringLiteral("KW ") + w.kw + QStringLiteral(" · ") + QString::number(w.frei),
                                      ampelArt(w.stufe), format::zeitraum(wennGesetzt(w.von), wennGesetzt(w.bis)));
        pille->setObjectName(QStringLiteral("netz-artikel-woche"));
        m_wochenLayout->addWidget(pille);
    }
    m_wochen->setVisible(!m_n.wochen.isEmpty());
    m_saetze->setze(m_n.partner);
    m_uebertragung->setze(m_n.uebertragung);
}

// While a save runs the button has no action, and the flag is checked again inside the action, so
// a second save cannot start from here. Each call with true needs a later one with false, or the
// button stays without effect.
void NetzArtikelKarte::setzeBeschaeftigt(bool beschaeftigt)
{
    m_beschaeftigt = beschaeftigt;
    if (beschaeftigt)
        m_speichern->setzeAktion({});
    else
        m_speichern->setzeAktion([this] {
            if (!m_beschaeftigt)
                m_scope.starte([this] { return speichere(); });
        });
}

// Saves the inputs in a fixed order: block the button, write, release the button, take over the
// answer, have the page reload, then report.
QCoro::Task<> NetzArtikelKarte::speichere()
{
    setzeBeschaeftigt(true);
    const std::shared_ptr<NetzFreigabenRepository> repository = m_container.read(netzFreigabenRepositoryProvider);
    // The inputs are read before the wait, so later typing does not change what is sent. Price and
    // reserve go out as trimmed text and are not checked here.
    QCoro::Task<std::optional<NetzArtikel>> schreiben =
        repository->artikelSpeichern(m_n.id, m_freigabe, m_preis->text().trimmed(), m_reserve->text().trimmed());
    // The callback holds the container rather than the card, so it does not depend on the card's
    // members.
    ProviderContainer &container = m_container;
    // Two optionals lie inside each other: the outer one is empty when the write brought no
    // result, the inner one when the answer held no article.
    const std::optional<std::optional<NetzArtikel>> ergebnis = co_await aktion::mitFehleranzeige(
        this, std::move(schreiben), [&container] { container.invalidateAll(netzFreigabenProvider); });
    // Comes before the check of the result, so that the user can try again after a failure. In
    // that case the inputs stay as typed.
    setzeBeschaeftigt(false);
    if (!ergebnis)
        co_return;
    // An answer without a readable block still means the release is stored: the page's reload
    // brings the block.
    std::optional<QString> meldung;
    if (const std::optional<NetzArtikel> &neu = *ergebnis) {
        // The stored values replace the typed ones, so the fields show what the server made of
        // them.
        m_n = *neu;
        nimmEingaben(*neu);
        m_auswahl->setzeWert(m_freigabe);
        meldung = neu->meldung;
        zeige();
    }
    m_container.invalidateAll(netzFreigabenProvider);
    // The reload may replace the card; the message still goes to its window.
    const QPointer<QWidget> ich(this);
    // Must be fetched before the callback, as window() cannot be called on a deleted card. After
    // the callback only local variables are used, and a QPointer turns null when its widget is
    // gone.
    const QPointer<QWidget> fenster(window());
    if (m_onGeaendert)
        m_onGeaendert();
    // The fallback covers an answer without an article as well as one with an empty message.
    const QString text = meldung && !meldung->isEmpty() ? *meldung : QStringLiteral("Gespeichert.");
    if (ich)
        aktion::melde(ich, text);
    else if (fenster)
        aktion::melde(fenster, text);
}

// A key that is not among the choices reads "Nicht im Netz".
QString NetzArtikelKarte::wahlText(const NetzArtikel &netz, const QString &schluessel)
{
    return netzWahlText(netz.wahlen, schluessel).value_or(QStringLiteral("Nicht im Netz"));
}

// Names what following the category currently means. For a category "Ton" with the choice "Ampel"
// the result is "Wie die Kategorie («Ton»: Ampel)"; without a category name it is "Wie die
// Kategorie (Ampel)".
QString NetzArtikelKarte::kategorieText(const NetzArtikel &netz)
{
    const QString wahl = wahlText(netz, netz.kategorieWahl);
    if (netz.kategorie.isEmpty())
        return QStringLiteral("Wie die Kategorie (") + wahl + QStringLiteral(")");
    return QStringLiteral("Wie die Kategorie («") + netz.kategorie + QStringLiteral("»: ") + wahl + QStringLiteral(")");
}

// The article page shows it in its tab "Netz".
const bool netzKarteAmArtikel = (material::artikel_nahtstellen::netzKarte() = {
    .neu = [](const NetzArtikel &netz, std::function<void()> geaendert, ProviderContainer &container) -> QWidget * {
        // The card is created without a parent, so the caller has to take ownership of it.
        return new NetzArtikelKarte(netz, std::move(geaendert), nullptr, container);
    },
    .setze = [](QWidget *karte, const NetzArtikel &netz) {
        // The cast gives null for a null pointer or a widget of another class. The result false
        // then tells the caller that nothing was updated.
        auto *netzKarte = qobject_cast<NetzArtikelKarte *>(karte);
        if (netzKarte)
            netzKarte->setze(netz);
        return netzKarte != nullptr;
    }}, true);

} // namespace quorvel
