/*
 * Builds the article page in two layers. The outer widget subscribes to the full article for its
 * id and period and passes each value to an AsyncView, whose builder makes the body when there is
 * none and otherwise feeds the present one. Inside the body a record first yields the list of
 * tabs, then header, active card and side column are brought up to date from it. User actions
 * travel back through two callbacks: a tab click redraws from the kept record, while a changed
 * period leads to a new subscription.
 */
#include "artikel_screen.h"

#include "artikel_nahtstellen.h"
#include "artikel_stammdaten.h"
#include "bestandteile_karte.h"
#include "dokumente_karte.h"
#include "geraete_karte.h"
#include "material_providers.h"
#include "pruefungen_karte.h"
#include "sperrzeiten_karte.h"
#include "technik_bausteine.h"
#include "zubehoer_karte.h"

#include "core/ui/flaechenmarken.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/karte.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "navigation/navigationcontroller.h"

#include <QBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>

namespace quorvel::material {

namespace {

// An empty list gets no badge instead of a "0"; a count of 3 gives a badge reading "3" with its
// flag off.
std::optional<Plakette> zaehler(qsizetype anzahl)
{
    if (anzahl == 0)
        return std::nullopt;
    return Plakette{false, QString::number(anzahl)};
}

} // namespace

// Works the tabs out anew from each record, so a tab can appear or vanish with new data. The first
// one has no condition, hence the list is never empty, and zeige relies on this when it falls back
// to index 0.
QList<ArtikelReiter> artikelReiter(const ArtikelVoll &voll)
{
    QList<ArtikelReiter> reiter;
    reiter.append({QStringLiteral("verfuegbarkeit"), QStringLiteral("Verfügbarkeit")});
    reiter.append({QStringLiteral("dokumente"), QStringLiteral("Dokumente"), zaehler(voll.dokumente.size())});
    if (voll.fuehrtGeraete())
        reiter.append({QStringLiteral("geraete"), QStringLiteral("Einzelgeräte"), zaehler(voll.einzelgeraete.size())});
    if (!voll.pruefarten.isEmpty() || !voll.pruefungen.isEmpty()) {
        std::optional<Plakette> plakette = zaehler(voll.pruefungen.size());
        // Overdue proofs take over the badge: with 5 proofs and 2 overdue it reads "2" with the
        // flag on, with none overdue a plain "5".
        if (voll.pruefStand.ueberfaellig > 0)
            plakette = Plakette{true, QString::number(voll.pruefStand.ueberfaellig)};
        reiter.append({QStringLiteral("pruefungen"), QStringLiteral("Prüfungen"), plakette});
    }
    // The key stays "inhalt" under either title, because zeigeKarte chooses the card by the key.
    reiter.append({QStringLiteral("inhalt"), voll.istSet() ? QStringLiteral("Bestandteile") : QStringLiteral("Inhalt"),
                   zaehler(voll.setTeile.size())});
    if (voll.istSet())
        reiter.append({QStringLiteral("zubehoer"), QStringLiteral("Zubehör"), zaehler(voll.zubehoer.size())});
    reiter.append({QStringLiteral("sperrzeiten"), QStringLiteral("Sperrzeiten"), zaehler(voll.sperrzeiten.size())});
    // Both the network block and a filled place are needed; zeigeKarte tests the same two before
    // it calls `neu`.
    if (voll.netz && artikel_nahtstellen::netzKarte().neu)
        reiter.append({QStringLiteral("netz"), QStringLiteral("Netz")});
    return reiter;
}

// ---------------------------------------------------------------- ArtikelInhalt

ArtikelInhalt::ArtikelInhalt(std::function<void(const QString &)> onReiter, VerfuegbarkeitKarte::Zeitraum onZeitraum,
                             ProviderContainer &container, QWidget *parent)
    : RollSeite(nullptr, parent), m_container(container), m_onReiter(std::move(onReiter)), m_onZeitraum(std::move(onZeitraum))
{
    setObjectName(QStringLiteral("artikel-inhalt"));
    viewport()->setAutoFillBackground(false);

    auto *innen = new QWidget;
    innen->setAutoFillBackground(false);
    auto *spalte = new QVBoxLayout(innen);
    spalte->setContentsMargins(20, 16, 20, 28);
    spalte->setSpacing(0);

    // The breadcrumb is not built here because it needs the article's name; zeigeKopf inserts it
    // above this header with the first record.
    m_kopf = new QWidget;
    auto *kopf = new FliessLayout(10, 8, m_kopf);
    kopf->setContentsMargins(0, 0, 0, 14);
    m_titel = textLabel(QString(), TextStil{thema::schrift(22, 600), farbe::c(farbe::text)});
    m_titel->setObjectName(QStringLiteral("artikel-titel"));
    m_zumietung = new ArtMarke(QStringLiteral("Zumietung"), QStringLiteral("warn"));
    m_zumietung->setObjectName(QStringLiteral("marke-zumietung"));
    m_stillgelegt = new ArtMarke(QStringLiteral("stillgelegt"));
    m_stillgelegt->setObjectName(QStringLiteral("marke-stillgelegt"));
    m_netz = new ArtMarke(QStringLiteral("im Netz"), QStringLiteral("info"));
    m_netz->setObjectName(QStringLiteral("marke-netz"));
    m_bearbeiten = new Knopf({.text = QStringLiteral("Bearbeiten"), .art = KnopfArt::primaer});
    m_bearbeiten->setObjectName(QStringLiteral("artikel-bearbeiten"));
    for (QWidget *w : {static_cast<QWidget *>(m_titel), static_cast<QWidget *>(m_zumietung),
                       static_cast<QWidget *>(m_stillgelegt), static_cast<QWidget *>(m_netz),
                       static_cast<QWidget *>(m_bearbeiten)})
        kopf->addWidget(w);
    spalte->addWidget(m_kopf);

    // One box layout holds both columns, so ordne can switch between side by side and stacked by
    // turning its direction, without moving a widget to another parent.
    auto *koerper = new QWidget;
    m_koerper = new QBoxLayout(QBoxLayout::TopToBottom, koerper);
    m_koerper->setContentsMargins(0, 0, 0, 0);

    m_links = new QWidget;
    m_kartenPlatz = new QVBoxLayout(m_links);
    m_kartenPlatz->setContentsMargins(0, 0, 0, 0);
    m_kartenPlatz->setSpacing(16);
    // The bar reports an index, which is looked up in the list as it stands at the click. The
    // range check covers -1 and an index beyond a list that has become shorter.
    m_reiterLeiste = new ReiterLeiste({}, {}, -1, [this](int i) {
        if (i >= 0 && i < m_reiter.size() && m_onReiter)
            m_onReiter(m_reiter.at(i).name);
    });
    m_reiterLeiste->setObjectName(QStringLiteral("artikel-reiter"));
    m_kartenPlatz->addWidget(m_reiterLeiste);

    m_rechts = new QWidget;
    auto *rechts = new QVBoxLayout(m_rechts);
    rechts->setContentsMargins(0, 0, 0, 0);
    rechts->setSpacing(0);
    m_bildKarte = new Karte({.titel = QStringLiteral("Bild")});
    m_bildKarte->setObjectName(QStringLiteral("bild-karte"));
    rechts->addWidget(m_bildKarte);

    m_koerper->addWidget(m_links, 1);
    m_koerper->addWidget(m_rechts, 0);
    spalte->addWidget(koerper);
    spalte->addStretch(1);
    setWidget(innen);
    // Reads m_koerper, m_links and m_rechts, so it has to follow their creation.
    ordne();
}

// Turns the wanted key into an index and passes on the key of the tab really found, not the wanted
// one. If "geraete" is asked for and the article has no such tab, index 0 stays and the
// availability card is shown.
void ArtikelInhalt::zeige(const ArtikelVoll &voll, const QString &reiter)
{
    // Made before any widget changes and called again after the last step, so that the whole
    // update lies between the two.
    const artikel_karten::FokusMerker fokus(this);
    m_reiter = artikelReiter(voll);
    qsizetype aktiv = 0;
    for (qsizetype i = 0; i < m_reiter.size(); ++i) {
        if (m_reiter.at(i).name == reiter) {
            aktiv = i;
            break;
        }
    }
    // Three parallel lists: index i must mean the same tab in each of them and in m_reiter, since
    // a click comes back as that index.
    QStringList titel;
    QStringList namen;
    QList<std::optional<Plakette>> plaketten;
    for (const ArtikelReiter &r : m_reiter) {
        titel.append(r.titel);
        namen.append(r.name);
        plaketten.append(r.plakette);
    }
    m_reiterLeiste->setze(titel, namen, int(aktiv), plaketten);
    zeigeKopf(voll);
    zeigeKarte(voll, m_reiter.at(aktiv).name);
    zeigeSeite(voll);
    fokus.zurueck();
}

void ArtikelInhalt::zeigeKopf(const ArtikelVoll &voll)
{
    const QString name = voll.artikel.anzeige();
    if (!m_krumen) {
        // Always an equipment page: the link leads to "Technik", also for services and sale goods.
        m_krumen = new TechnikKrumen(name, false, false, nullptr, m_container);
        m_krumen->setContentsMargins(0, 0, 0, 10);
        // Index 0 puts it above the header added by the constructor; the cast holds because the
        // constructor gave the inner widget a QVBoxLayout.
        static_cast<QVBoxLayout *>(widget()->layout())->insertWidget(0, m_krumen);
    }
    m_krumen->setzeTitel(name);
    m_titel->setText(name);
    m_zumietung->setVisible(voll.zumietung());
    m_stillgelegt->setVisible(!voll.aktiv());
    // An article without a network block matches neither value below, so its mark is hidden.
    const QString wirksam = voll.netz ? voll.netz->wirksam : QString();
    m_netz->setVisible(wirksam == u"alle" || wirksam == u"partner");
    if (wirksam == u"partner")
        m_netz->setzeText(QStringLiteral("im Netz (Partner)"));
    else
        m_netz->setzeText(QStringLiteral("im Netz"));
    m_bearbeiten->setVisible(voll.rechte.bearbeiten);
    const qint64 id = voll.artikel.id;
    const bool dienst = voll.istDienst();
    NavigationController &navigation = m_container.read(navigationProvider.notifier());
    // The action is set anew with each record. It copies id and kind, as the record is only
    // borrowed for this call, but holds the navigation by reference, which must therefore outlive
    // the button.
    m_bearbeiten->setzeAktion([&navigation, id, dienst] { navigation.zeigeArtikelFormular(id, dienst); });
}

// Keeps the card while the tab stays the same and gives it the new record; any other case replaces
// the card.
void ArtikelInhalt::zeigeKarte(const ArtikelVoll &voll, const QString &name)
{
    // m_karte is a QPointer: if the card was destroyed elsewhere it reads as null, and a new one
    // is built even for an unchanged tab.
    if (m_karte && name == m_aktiv) {
        // An ArtikelKarte takes the whole record. The card from the network place may be any
        // QWidget, so when the cast fails it is updated through the place's own function, with the
        // network block alone.
        if (auto *karte = qobject_cast<ArtikelKarte *>(m_karte))
            karte->nimm(voll);
        else if (voll.netz && artikel_nahtstellen::netzKarte().setze)
            artikel_nahtstellen::netzKarte().setze(m_karte, *voll.netz);
        return;
    }
    if (m_karte) {
        // Deletion waits for the event loop, so a handler still running inside the old card can
        // finish. Until then the card would stay visible next to the new one, hence it is hidden
        // first.
        m_karte->hide();
        m_karte->deleteLater();
    }
    m_aktiv = name;
    // A key that matches no branch, "verfuegbarkeit" among them, ends with the availability card,
    // and so does "netz" when its block or place is empty.
    QWidget *karte = nullptr;
    if (name == u"dokumente")
        karte = new DokumenteKarte(voll, m_container);
    else if (name == u"geraete")
        karte = new GeraeteKarte(voll, m_container);
    else if (name == u"pruefungen")
        karte = new PruefungenKarte(voll, m_container);
    else if (name == u"inhalt")
        karte = new BestandteileKarte(voll, m_container);
    else if (name == u"zubehoer")
        karte = new ZubehoerKarte(voll, m_container);
    else if (name == u"sperrzeiten")
        karte = new SperrzeitenKarte(voll, m_container);
    else if (name == u"netz" && voll.netz && artikel_nahtstellen::netzKarte().neu) {
        // The callback captures this local reference to the container instead of the page, so it
        // does not depend on the page still being there when a release is saved.
        ProviderContainer &container = m_container;
        karte = artikel_nahtstellen::netzKarte().neu(*voll.netz, [&container] { technikNeuLaden(container); }, container);
    } else
        karte = new VerfuegbarkeitKarte(voll, m_onZeitraum, m_container);
    m_karte = karte;
    m_kartenPlatz->addWidget(karte);
}

void ArtikelInhalt::zeigeSeite(const ArtikelVoll &voll)
{
    const std::optional<QString> bild = voll.bild();
    m_bildKarte->setVisible(bild && !bild->isEmpty());
    // Asks whether the card would be visible if this page were shown. isVisible() would be false
    // until the page itself is on screen, and the picture would then not be built for the first
    // record.
    if (m_bildKarte->isVisibleTo(this)) {
        if (!m_bild) {
            m_bild = new ArtikelBild(voll.artikel.id, bild, false, 320, 240, nullptr, m_container);
            m_bild->setObjectName(QStringLiteral("artikel-bild"));
            m_bildKarte->inhalt()->addWidget(m_bild, 0, Qt::AlignHCenter);
        } else {
            m_bild->setze(voll.artikel.id, bild);
        }
    }
    // The constructor of the card already shows the record, so zeige is needed only from the
    // second record on. Added after the picture card, it stands below it.
    if (!m_stammdaten) {
        m_stammdaten = new StammdatenKarte(voll, m_container);
        m_rechts->layout()->addWidget(m_stammdaten);
    } else {
        m_stammdaten->zeige(voll);
    }
}

void ArtikelInhalt::resizeEvent(QResizeEvent *e)
{
    RollSeite::resizeEvent(e);
    ordne();
}

// The 40 px are the left and right margins of 20 each. The switch thus comes at a viewport of 940
// px: 939 leaves 899 and one column, 940 leaves 900 and two.
void ArtikelInhalt::ordne()
{
    // The room inside the page's margins decides.
    const bool zwei = viewport()->width() - 40 >= zweiSpaltenAb;
    // Runs on every resize, so it returns early unless the arrangement really changes.
    if (zwei == m_zweiSpaltig && m_koerper->direction() == (zwei ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom))
        return;
    m_zweiSpaltig = zwei;
    m_koerper->setDirection(zwei ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_koerper->setSpacing(zwei ? 18 : 0);
    // Side by side, each column keeps to the top at its own height instead of being stretched to
    // the taller one; stacked, the empty alignment lets it fill its cell.
    m_koerper->setAlignment(m_links, zwei ? Qt::AlignTop : Qt::Alignment());
    m_koerper->setAlignment(m_rechts, zwei ? Qt::AlignTop : Qt::Alignment());
    if (zwei) {
        m_rechts->setFixedWidth(seitenspalte);
    } else {
        // setFixedWidth had set minimum and maximum alike, so both are released; otherwise the
        // stacked column would stay 360 px wide.
        m_rechts->setMinimumWidth(0);
        m_rechts->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

// ---------------------------------------------------------------- ArtikelScreen

ArtikelScreen::ArtikelScreen(qint64 id, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_id(id)
{
    setObjectName(QStringLiteral("artikel-screen"));
    // The network's releases page may ask for a tab: taken once, and cleared after the first
    // frame while the page is still there.
    if (const std::optional<QString> start = container.read(artikelStartReiterProvider)) {
        m_reiter = *start;
        // With the page as context object the timer is dropped when the page is destroyed, so a
        // page that goes before the event loop turns leaves the request standing.
        QTimer::singleShot(0, this, [&container] { container.read(artikelStartReiterProvider.notifier()).setze(std::nullopt); });
    }

    // The cast of `bisher` holds because this builder returns nothing but an ArtikelInhalt. The
    // last callback reads id and period when it runs, so it invalidates the request for the period
    // then in force, not the one from construction.
    m_ansicht = new AsyncView<ArtikelVoll>(
        [this](const ArtikelVoll &voll, QWidget *bisher) -> QWidget * {
            // Kept so that setzeReiter can redraw without asking the server.
            m_voll = voll;
            auto *inhalt = static_cast<ArtikelInhalt *>(bisher);
            if (!inhalt)
                inhalt = new ArtikelInhalt([this](const QString &reiter) { setzeReiter(reiter); },
                                           [this](std::optional<QString> von, std::optional<QString> bis) {
                                               setzeZeitraum(std::move(von), std::move(bis));
                                           },
                                           m_container);
            inhalt->zeige(voll, m_reiter);
            return inhalt;
        },
        QStringLiteral("Der Artikel konnte nicht geladen werden."),
        [this] { m_container.invalidate(artikelVollProvider(ArtikelVollSchluessel{m_id, m_von, m_bis})); }, true);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_ansicht);
    // Comes last: should a value arrive at once, zeigeWert already needs m_ansicht.
    folge();
}

// Can be null, so callers test it first, as setzeReiter does.
ArtikelInhalt *ArtikelScreen::inhalt() const
{
    return static_cast<ArtikelInhalt *>(m_ansicht->inhalt());
}

// The key is stored even when there is no body yet; the builder then opens the next record on that
// tab.
void ArtikelScreen::setzeReiter(const QString &reiter)
{
    m_reiter = reiter;
    if (m_voll && inhalt())
        inhalt()->zeige(*m_voll, m_reiter);
}

// Only a real change subscribes anew. Both dates are set before folge builds its key from them, so
// one request covers the pair.
void ArtikelScreen::setzeZeitraum(std::optional<QString> von, std::optional<QString> bis)
{
    if (von == m_von && bis == m_bis)
        return;
    m_von = std::move(von);
    m_bis = std::move(bis);
    folge();
}

// The page holds one subscription, and assigning m_abo puts the new key's in place of the last. As
// the last member declared it is destroyed first, before the other members its callback uses.
void ArtikelScreen::folge()
{
    const ArtikelVollSchluessel schluessel{m_id, m_von, m_bis};
    m_abo = m_container.listen(
        artikelVollProvider(schluessel), [this](const AsyncValue<ArtikelVoll> &wert) { zeigeWert(wert); }, true);
}

void ArtikelScreen::zeigeWert(const AsyncValue<ArtikelVoll> &wert)
{
    // A new period is a new request: the record of the last period stays on screen (with its
    // inputs) until the new one has come.
    if (!wert.hasValue() && !wert.hasError() && m_ansicht->zeigt() == AsyncViewBasis::Zeigt::daten)
        return;
    // An error passes through even while data is on screen, and so does the loading state as long
    // as no data is shown.
    m_ansicht->setzeWert(wert);
}

} // namespace quorvel::material
