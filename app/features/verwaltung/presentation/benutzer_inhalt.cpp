/*
 * Shows the accounts as a table with a card of role descriptions below it. The list provider feeds
 * an AsyncView, whose callback builds the page frame once and afterwards refreshes the rows in
 * place. Deactivating asks first, then marks one id as running, which takes the action from the
 * deactivate buttons until the answer is in. Afterwards the provider is invalidated, and the fresh
 * list comes back through the same callback.
 */
#include "benutzer_inhalt.h"

#include "mitrecht.h"
#include "verwaltung_providers.h"
#include "verwaltung_teile.h"

#include "core/ui/aktion.h"
#include "core/ui/asyncview.h"
#include "core/ui/farben.h"
#include "core/ui/flaechenmarken.h"
#include "core/ui/karte.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/seitenkopf.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/thema.h"
#include "core/ui/zeilenstapel.h"
#include "navigation/navigationcontroller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int markenAbstand = 6;
constexpr int rollenLabelBreite = 120;

// The head and the rows share these columns, so their order must match the five cells that
// zellen() returns. The last column has no title because it holds the buttons.
const QList<Spalte> &spalten()
{
    static const QList<Spalte> liste{
        {.titel = QStringLiteral("Name"), .flex = 3},
        {.titel = QStringLiteral("E-Mail"), .flex = 3},
        {.titel = QStringLiteral("Rolle"), .breite = 120},
        {.titel = QStringLiteral("Zuletzt angemeldet"), .breite = 140},
        {.breite = 190, .rechts = true},
    };
    return liste;
}

// "Ich" and the administrator's role stand out in the primary container.
QColor primaerMarke()
{
    return farbe::c(farbe::primaerContainer);
}

} // namespace

BenutzerInhalt::BenutzerInhalt(QWidget *parent, ProviderContainer &container) : QWidget(parent)
{
    setObjectName(QStringLiteral("bereich-benutzer"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ProviderContainer *c = &container;
    // The page is handed over as a factory, so creating it is left to the check for the right. The
    // container must outlive that factory, which keeps its address.
    layout->addWidget(new MitRecht(
        QStringLiteral("users.manage"), [c]() -> QWidget * { return new BenutzerListenSeite(*c); }, nullptr, container));
}

BenutzerListenSeite::BenutzerListenSeite(ProviderContainer &container) : m_container(container)
{
    setObjectName(QStringLiteral("benutzer-liste"));
    auto *neu = new Knopf({.text = QStringLiteral("Neuer Benutzer"),
                           .onPressed = [this] { m_container.read(navigationProvider.notifier()).zeigeBenutzerFormular(); },
                           .art = KnopfArt::primaer});
    neu->setObjectName(QStringLiteral("benutzer-anlegen"));

    // The first function receives the widget it returned before, or null the first time; the last
    // one is the retry and makes the provider load again.
    auto *ansicht = new AsyncView<BenutzerListe>(
        [this](const BenutzerListe &liste, QWidget *bisher) { return zeige(liste, bisher); },
        QStringLiteral("Die Benutzer konnten nicht geladen werden."),
        [this] { m_container.invalidate(benutzerListeProvider); });
    ansicht->setObjectName(QStringLiteral("benutzer-ansicht"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(seitenkopfMitRand(QStringLiteral("Benutzer"), neu));
    layout->addSpacing(12);
    layout->addWidget(ansicht, 1);
    ansicht->beobachte(benutzerListeProvider, m_container);
}

// Takes over a new list and returns the widget that shows it. Without an earlier widget the frame
// is built; otherwise the existing one is kept and its contents are refreshed.
QWidget *BenutzerListenSeite::zeige(const BenutzerListe &liste, QWidget *bisher)
{
    // Must come before the rows are built, because zellen() takes the own id and the role labels
    // from m_liste.
    m_liste = liste;
    if (!bisher) {
        m_zeilen = new ZeilenStapel;
        m_rollen = new QWidget;
        new QVBoxLayout(m_rollen);
        m_rollen->layout()->setContentsMargins(0, 20, 0, 0);
        auto *bereich = new TabellenBereich(spalten(), {new TabellenKopf(spalten()), m_zeilen, m_rollen});
        bereich->setObjectName(QStringLiteral("benutzer-tabelle"));
        m_inhalt = bereich;
    }
    // Emptied before the rows are refreshed, as zellen() registers the buttons it creates. Old
    // entries would otherwise pile up with each new list.
    m_stilllegenKnoepfe.clear();
    // Rows are identified by the user id, so a changed name or role still belongs to the same row.
    // An existing row receives new cells and its dimming is set again.
    m_zeilen->setzeDaten<Benutzer>(
        liste.benutzer, [](const Benutzer &b) { return QString::number(b.id); },
        [this](const Benutzer &b) { return baueZeile(b); },
        [this](QWidget *w, const Benutzer &b) {
            // The cast holds because baueZeile() is what creates the rows, and it returns a
            // TabellenZeile.
            auto *zeile = static_cast<TabellenZeile *>(w);
            zeile->setzeZellen(zellen(b));
            zeile->setzeGedimmt(!b.isActive);
        });
    zeigeRollen(liste);
    return m_inhalt;
}

// Builds the row for one account; clicking it opens the form, like its edit button. The click
// handler keeps a copy of the id rather than the reference to the list entry, which a later list
// replaces.
QWidget *BenutzerListenSeite::baueZeile(const Benutzer &b)
{
    ProviderContainer *c = &m_container;
    const qint64 id = b.id;
    auto *zeile = new TabellenZeile(
        spalten(), zellen(b), [c, id] { c->read(navigationProvider.notifier()).zeigeBenutzerFormular(id); }, !b.isActive);
    zeile->setObjectName(QStringLiteral("benutzer-zeile-%1").arg(b.id));
    zeile->setAccessibleName(b.name);
    return zeile;
}

// Creates the cells of one row in column order, both for a new row and for a refresh. It depends
// on m_liste and m_stilllegenFuer, so both must be up to date before the call.
QList<QWidget *> BenutzerListenSeite::zellen(const Benutzer &b)
{
    QList<QWidget *> marken{new Zelle({.text = b.name, .fett = true, .einzeilig = true})};
    if (b.id == m_liste.ich) {
        auto *ich = new ListenMarke(QStringLiteral("Ich"), primaerMarke());
        ich->setObjectName(QStringLiteral("benutzer-ich"));
        marken.append(ich);
    }
    if (!b.isActive) {
        auto *still = new ListenMarke(QStringLiteral("stillgelegt"));
        still->setObjectName(QStringLiteral("benutzer-stillgelegt"));
        marken.append(still);
    }
    // A role without a label appears as its code: if "lager" is not in the list, the mark reads
    // "lager".
    const QString rollenText = textFuer(m_liste.rollen, b.role).value_or(b.role);
    auto *rolle = new ListenMarke(
        rollenText, b.role == QLatin1String("admin") ? std::optional<QColor>(primaerMarke()) : std::nullopt);
    rolle->setObjectName(QStringLiteral("benutzer-rolle"));

    ProviderContainer *c = &m_container;
    const qint64 id = b.id;
    auto *bearbeiten = new Knopf({.text = QStringLiteral("Bearbeiten"),
                                  .onPressed = [c, id] { c->read(navigationProvider.notifier()).zeigeBenutzerFormular(id); },
                                  .klein = true});
    bearbeiten->setObjectName(QStringLiteral("benutzer-bearbeiten"));
    bearbeiten->setAccessibleName(QStringLiteral("Bearbeiten: ") + b.name);
    QList<QWidget *> knoepfe{bearbeiten};
    // An account that is already inactive has nothing to deactivate, and the own account is left
    // out so that users cannot lock themselves out here.
    if (b.isActive && b.id != m_liste.ich) {
        std::function<void()> aktion;
        // A row built while a deactivation runs gets a button without an action;
        // setzeStilllegenFuer() supplies it when the run ends.
        if (!m_stilllegenFuer)
            aktion = [this, id] { m_scope.starte([this, id] { return _stilllegen(id); }); };
        auto *stilllegen = new Knopf(
            {.text = QStringLiteral("Stilllegen"), .onPressed = aktion, .art = KnopfArt::gefahr, .klein = true});
        stilllegen->setObjectName(QStringLiteral("benutzer-stilllegen"));
        stilllegen->setAccessibleName(QStringLiteral("Stilllegen: ") + b.name);
        // Stored on the button so that its action can be rebuilt later from the button alone.
        stilllegen->setProperty("benutzerId", id);
        m_stilllegenKnoepfe.append(stilllegen);
        knoepfe.append(stilllegen);
    }
    return {verwaltung_teile::nebeneinander(marken, false, markenAbstand),
            new Zelle({.text = b.email, .klein = true, .einzeilig = true}),
            verwaltung_teile::nebeneinander({rolle}),
            new Zelle({.text = b.zuletztText(), .klein = true, .einzeilig = true}),
            verwaltung_teile::nebeneinander(knoepfe, true, markenAbstand)};
}

// Rebuilds the card of role descriptions from scratch for each list, with one line per role in the
// server's order.
void BenutzerListenSeite::zeigeRollen(const BenutzerListe &liste)
{
    QLayout *rand = m_rollen->layout();
    // A layout does not own its widgets, so the widget and its item are deleted separately, the
    // widget first because it is reached through the item. The loop ends when takeAt() returns
    // null.
    while (QLayoutItem *item = rand->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto *karte = new Karte({.titel = QStringLiteral("Was die Rollen dürfen")});
    karte->setObjectName(QStringLiteral("benutzer-rollen"));
    for (const auto &[code, label] : liste.rollen) {
        auto *zeile = new QWidget;
        auto *reihe = new QHBoxLayout(zeile);
        reihe->setContentsMargins(0, 6, 0, 6);
        reihe->setSpacing(0);
        auto *name = textLabel(label, TextStil{thema::schrift(14, 600), farbe::c(farbe::text)});
        name->setFixedWidth(rollenLabelBreite);
        name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // A role without a description keeps its line with an empty text.
        auto *text = textLabel(textFuer(liste.rollenText, code).value_or(QString()), Schrift::klein());
        text->setObjectName(QStringLiteral("rolle-text-") + code);
        text->setWordWrap(true);
        reihe->addWidget(name, 0, Qt::AlignTop);
        reihe->addWidget(text, 1);
        karte->inhalt()->addWidget(zeile);
    }
    rand->addWidget(karte);
}

// Records which deactivation runs and adapts the known buttons. An id takes the action from every
// one of them, not just from the button clicked; none gives each its action back.
void BenutzerListenSeite::setzeStilllegenFuer(std::optional<qint64> id)
{
    m_stilllegenFuer = id;
    for (const QPointer<Knopf> &knopf : m_stilllegenKnoepfe) {
        // A row refresh may have deleted the button; the QPointer is null then.
        if (!knopf)
            continue;
        const qint64 fuer = knopf->property("benutzerId").toLongLong();
        if (id)
            knopf->setzeAktion({});
        else
            knopf->setzeAktion([this, fuer] { m_scope.starte([this, fuer] { return _stilllegen(fuer); }); });
    }
}

// Asks, deactivates and reloads the list.
QCoro::Task<> BenutzerListenSeite::_stilllegen(qint64 id)
{
    const bool ja = co_await aktion::frageNach(this, QStringLiteral("Stilllegen"),
                                               QStringLiteral("Benutzer stilllegen? Er kann sich dann nicht mehr anmelden."),
                                               QStringLiteral("Benutzer stilllegen"), true);
    // Checked again after the question, since the mark is set only after a yes. If two questions
    // were open, for accounts 4 and 9, the second yes ends here while the first request runs.
    if (!ja || m_stilllegenFuer)
        co_return;
    setzeStilllegenFuer(id);
    const auto repository = m_container.read(verwaltungRepositoryProvider);
    // The list is read again after every ending, also after an answer that could not be read.
    QCoro::Task<> stilllegen = repository->benutzerStilllegen(id);
    const bool geklappt = co_await aktion::mitFehleranzeige(this, std::move(stilllegen), [] {});
    // Cleared before the reload, so that rows built from the fresh list get working buttons.
    setzeStilllegenFuer(std::nullopt);
    m_container.invalidate(benutzerListeProvider);
    if (geklappt)
        aktion::melde(this, QStringLiteral("Benutzer stillgelegt."));
}

} // namespace quorvel
