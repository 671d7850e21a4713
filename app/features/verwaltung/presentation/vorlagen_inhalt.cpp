/*
 * Shows the list of mail templates behind a check of the right to send documents. An AsyncView
 * watches the list provider and hands each loaded list to zeige(), which builds table and empty
 * notice once and afterwards only updates the rows. Clicks on a row or its edit button navigate to
 * the form; a copy is made by _kopie(), which then opens the new template. m_kopiert is shared by
 * all rows: while a copy runs, setzeKopiert() and zellen() leave the copy buttons without an
 * action.
 */
#include "vorlagen_inhalt.h"

#include "mitrecht.h"
#include "verwaltung_providers.h"
#include "verwaltung_teile.h"

#include "core/ui/aktion.h"
#include "core/ui/asyncview.h"
#include "core/ui/farben.h"
#include "core/ui/flaechenmarken.h"
#include "core/ui/hinweis.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/seitenkopf.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/zeilenstapel.h"
#include "navigation/navigationcontroller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int textAnfangLaenge = 70;
constexpr int knopfZeilenAbstand = 4;

// Shared by the table area, its head and every row, so the widths line up. The order has to match
// the list returned by zellen(): five columns, three sharing the free width equally, two fixed at
// 150 and 190. The last has no title because it holds the buttons.
const QList<Spalte> &vorlagenSpalten()
{
    static const QList<Spalte> liste{
        {.titel = QStringLiteral("Name"), .flex = 3},
        {.titel = QStringLiteral("Dokumentart"), .breite = 150},
        {.titel = QStringLiteral("Betreff"), .flex = 3},
        {.titel = QStringLiteral("Anfang des Textes"), .flex = 3},
        {.breite = 190, .rechts = true},
    };
    return liste;
}

// Identifies a row across updates: id 12 gives "12", a template without an id gives "ohne-" and
// its name. Those without an id are told apart by name alone.
QString zeilenSchluessel(const Vorlage &v)
{
    return v.id ? QString::number(*v.id) : QStringLiteral("ohne-") + v.name;
}

} // namespace

VorlagenInhalt::VorlagenInhalt(QWidget *parent, ProviderContainer &container) : QWidget(parent)
{
    setObjectName(QStringLiteral("bereich-vorlagen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The page is built later by the lambda, which keeps just this pointer, so the container has
    // to outlive this widget.
    ProviderContainer *c = &container;
    layout->addWidget(new MitRecht(
        QStringLiteral("documents.send"), [c]() -> QWidget * { return new VorlagenListenSeite(*c); }, nullptr, container));
}

QString VorlagenListenSeite::textAnfang(const QString &text)
{
    // Compiled once and reused, as this runs for each row that is filled.
    static const QRegularExpression weiss(QStringLiteral("\\s+"));
    QString eineZeile = text;
    eineZeile.replace(weiss, QStringLiteral(" "));
    // Counted after whitespace has been collapsed, so line breaks and indents do not use up the 70
    // places. "Hallo", two line breaks and "Welt" become "Hallo Welt…"; a text of 100 characters
    // without blanks yields 70 plus the ellipsis, 71 in all; an empty text yields just "…".
    if (eineZeile.size() > textAnfangLaenge)
        eineZeile.truncate(textAnfangLaenge);
    return eineZeile + QStringLiteral("…");
}

VorlagenListenSeite::VorlagenListenSeite(ProviderContainer &container) : m_container(container)
{
    setObjectName(QStringLiteral("vorlagen-liste"));
    auto *neu = new Knopf({.text = QStringLiteral("Neue Vorlage"),
                           .onPressed = [this] { m_container.read(navigationProvider.notifier()).zeigeVorlageFormular(); },
                           .art = KnopfArt::primaer});
    neu->setObjectName(QStringLiteral("vorlage-anlegen"));
    auto *erklaerung = absatz(
        QStringLiteral("Beim Versand eines Dokuments wählt ihr eine dieser Vorlagen aus. Betreff und Text erscheinen dann "
                       "fertig ausgefüllt im Formular und lassen sich dort noch ändern – die Vorlage selbst bleibt "
                       "unverändert."),
        Schrift::klein(), QStringLiteral("vorlagen-erklaerung"));
    erklaerung->setContentsMargins(20, 10, 20, 12);

    // The first callback draws a loaded list, the last one invalidates the provider so that it is
    // loaded again.
    auto *ansicht = new AsyncView<VorlagenListe>(
        [this](const VorlagenListe &liste, QWidget *bisher) { return zeige(liste, bisher); },
        QStringLiteral("Die Vorlagen konnten nicht geladen werden."),
        [this] { m_container.invalidate(vorlagenListeProvider); });
    ansicht->setObjectName(QStringLiteral("vorlagen-ansicht"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(seitenkopfMitRand(QStringLiteral("E-Mail-Vorlagen"), neu));
    layout->addWidget(erklaerung);
    layout->addWidget(ansicht, 1);
    // The same provider is invalidated by _kopie(), which is how a new copy gets into this list.
    ansicht->beobachte(vorlagenListeProvider, m_container);
}

// bisher is the widget returned last time, or null at the first call. Only then are table and
// empty notice created; later calls reuse m_inhalt and the pointers into it.
QWidget *VorlagenListenSeite::zeige(const VorlagenListe &liste, QWidget *bisher)
{
    // Stored before any row is filled: zellen() reads the type labels and the row index from
    // m_liste, not from the parameter.
    m_liste = liste;
    if (!bisher) {
        m_inhalt = new QWidget;
        auto *stapel = new QStackedLayout(m_inhalt);
        m_zeilen = new ZeilenStapel;
        auto *bereich = new TabellenBereich(vorlagenSpalten(), {new TabellenKopf(vorlagenSpalten()), m_zeilen});
        bereich->setObjectName(QStringLiteral("vorlagen-tabelle"));
        m_tabelle = bereich;
        m_leer = new QWidget;
        auto *leerSpalte = new QVBoxLayout(m_leer);
        auto *leer = new LeerHinweis(QStringLiteral("Noch keine Vorlage angelegt."));
        leer->setObjectName(QStringLiteral("vorlagen-leer"));
        leerSpalte->addWidget(leer);
        leerSpalte->addStretch(1);
        stapel->addWidget(m_tabelle);
        stapel->addWidget(m_leer);
    }
    // The cast holds because m_inhalt gets its QStackedLayout in the block above and no other
    // layout.
    static_cast<QStackedLayout *>(m_inhalt->layout())->setCurrentWidget(liste.vorlagen.isEmpty() ? m_leer : m_tabelle);
    // Filling the rows below registers their new copy buttons again; without this the list would
    // grow with each update.
    m_kopieKnoepfe.clear();
    // Rows are matched by key. A new key goes through baueZeile(), a known one gets fresh cells
    // only; the cast is valid because baueZeile() returns nothing but TabellenZeile.
    m_zeilen->setzeDaten<Vorlage>(
        liste.vorlagen, zeilenSchluessel, [this](const Vorlage &v) { return baueZeile(v); },
        [this](QWidget *w, const Vorlage &v) { static_cast<TabellenZeile *>(w)->setzeZellen(zellen(v)); });
    return m_inhalt;
}

QWidget *VorlagenListenSeite::baueZeile(const Vorlage &v)
{
    ProviderContainer *c = &m_container;
    const std::optional<qint64> id = v.id;
    // The click handler holds the id and not the template, so it stays right when the cells are
    // exchanged later: the row's key is derived from the same id.
    auto *zeile = new TabellenZeile(vorlagenSpalten(), zellen(v),
                                    [c, id] { c->read(navigationProvider.notifier()).zeigeVorlageFormular(id); });
    zeile->setObjectName(QStringLiteral("vorlage-zeile-") + zeilenSchluessel(v));
    zeile->setAccessibleName(v.name);
    return zeile;
}

QList<QWidget *> VorlagenListenSeite::zellen(const Vorlage &v)
{
    QList<QWidget *> name{new Zelle({.text = v.name, .fett = true, .einzeilig = true})};
    if (v.isDefault) {
        auto *marke = new ListenMarke(QStringLiteral("vorausgewählt"), farbe::c(farbe::tertiaerContainer));
        marke->setObjectName(QStringLiteral("vorlage-vorausgewaehlt"));
        name.append(marke);
    }
    // A missing type and an empty one both mean all types. The test also protects the dereference
    // in the next statement, which is reached only with a value.
    const bool alle = !v.docType || v.docType->isEmpty();
    auto *art = new Zelle({.text = alle ? QStringLiteral("alle") : m_liste.auswahl.artLabel(*v.docType),
                           .klein = alle,
                           .einzeilig = true});
    art->setObjectName(QStringLiteral("vorlage-art"));

    ProviderContainer *c = &m_container;
    const std::optional<qint64> id = v.id;
    auto *bearbeiten = new Knopf({.text = QStringLiteral("Bearbeiten"),
                                  .onPressed = [c, id] { c->read(navigationProvider.notifier()).zeigeVorlageFormular(id); },
                                  .klein = true});
    bearbeiten->setObjectName(QStringLiteral("vorlage-bearbeiten"));
    bearbeiten->setAccessibleName(QStringLiteral("Bearbeiten: ") + v.name);
    // Left empty while a copy is running, so rows built during that time offer no second one.
    // setzeKopiert(false) hands the action in afterwards.
    std::function<void()> kopieren;
    if (!m_kopiert)
        kopieren = [this, v] { m_scope.starte([this, v] { return _kopie(v); }); };
    auto *kopie = new Knopf({.text = QStringLiteral("Kopie"), .onPressed = kopieren, .klein = true});
    kopie->setObjectName(QStringLiteral("vorlage-kopie"));
    kopie->setAccessibleName(QStringLiteral("Kopie: ") + v.name);
    // The place in m_liste, from which setzeKopiert() finds the template again. indexOf() gives -1
    // when no equal entry exists.
    kopie->setProperty("vorlageIndex", int(m_liste.vorlagen.indexOf(v)));
    m_kopieKnoepfe.append(kopie);

    return {verwaltung_teile::nebeneinander(name), art, new Zelle({.text = v.subject, .klein = true, .einzeilig = true}),
            new Zelle({.text = textAnfang(v.body), .klein = true, .einzeilig = true}),
            verwaltung_teile::nebeneinander({bearbeiten, kopie}, true, knopfZeilenAbstand)};
}

// Switches the copy buttons of all rows together. Taking the action away needs no template; giving
// it back looks the template up through the stored index.
void VorlagenListenSeite::setzeKopiert(bool kopiert)
{
    m_kopiert = kopiert;
    for (const QPointer<Knopf> &knopf : m_kopieKnoepfe) {
        // The button may have been deleted with its row's old cells; QPointer is null then.
        if (!knopf)
            continue;
        const int index = knopf->property("vorlageIndex").toInt();
        // With three templates only 0 to 2 are valid; anything else leaves the button without an
        // action instead of reading past the list.
        if (kopiert || index < 0 || index >= m_liste.vorlagen.size()) {
            knopf->setzeAktion({});
            continue;
        }
        // Copied into the handler, because m_liste is replaced with the next load.
        const Vorlage v = m_liste.vorlagen.at(index);
        knopf->setzeAktion([this, v] { m_scope.starte([this, v] { return _kopie(v); }); });
    }
}

// Takes the template by value: the coroutine goes on after its caller has returned, and a
// reference into a button's handler could be gone by then.
QCoro::Task<> VorlagenListenSeite::_kopie(Vorlage vorlage)
{
    // Copying needs a stored id. Nothing is awaited between this check and setzeKopiert(true), so
    // two quick clicks cannot start two copies.
    if (!vorlage.id || m_kopiert)
        co_return;
    setzeKopiert(true);
    const auto repository = m_container.read(verwaltungRepositoryProvider);
    ProviderContainer &container = m_container;
    QCoro::Task<Vorlage> kopieren = repository->vorlageKopieren(*vorlage.id);
    const std::optional<Vorlage> kopie = co_await aktion::mitFehleranzeige(
        this, std::move(kopieren), [&container] { container.invalidate(vorlagenListeProvider); });
    // Done before the result is checked, so the buttons come back after a failure as well.
    setzeKopiert(false);
    if (!kopie)
        co_return;
    m_container.invalidate(vorlagenListeProvider);
    aktion::melde(this, QStringLiteral("Kopie angelegt – jetzt anpassen."));
    m_container.read(navigationProvider.notifier()).zeigeVorlageFormular(kopie->id);
}

} // namespace quorvel
