/*
 * Shows the plans of one project in a card and lets the user open their sheets or go on to the
 * portal. The shared list provider reports each state to zeige, which switches between the loading
 * circle and the card. For a value or an error the card's body is emptied and filled anew, so
 * nothing in it outlasts the next state that fills it. The buttons in a row lead to holen, which
 * fetches a sheet in a task of the page's scope, or straight to the portal.
 */
#include "schaltplan_reiter_inhalt.h"

#include "portal_oeffnen.h"
#include "schaltplan_blatt.h"
#include "schaltplan_providers.h"

#include "core/format.h"
#include "core/providers/beobachten.h"
#include "core/ui/farben.h"
#include "core/ui/karte.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/ladekreis.h"
#include "core/ui/linienzeile.h"
#include "core/ui/rollseite.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "features/verwaltung/presentation/mitrecht.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int reiterRandSeite = 20;
constexpr int reiterRandOben = 16;
constexpr int reiterRandUnten = 28;

} // namespace

SchaltplanReiterInhalt::SchaltplanReiterInhalt(qint64 projektId, QWidget *parent, ProviderContainer &container)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("schaltplaene-inhalt"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ProviderContainer *c = &container;
    layout->addWidget(new MitRecht(
        QStringLiteral("schaltplan.view"), [c, projektId]() -> QWidget * { return new SchaltplanReiterSeite(projektId, *c); },
        nullptr, container));
}

QString SchaltplanReiterSeite::planZeile(const SchaltplanEintrag &e)
{
    // Only the device count needs a singular and a plural form, as "Kabel" is the same in both. 4
    // devices and 3 cables give "4 Geräte, 3 Kabel · zuletzt geändert " followed by the date.
    return format::anzahl(e.geraete, u"Gerät", u"Geräte") + QStringLiteral(", ") + QString::number(e.kabel)
           + QStringLiteral(" Kabel · zuletzt geändert ") + format::datum(e.geaendert);
}

SchaltplanReiterSeite::SchaltplanReiterSeite(qint64 projektId, ProviderContainer &container)
    : m_container(container), m_projektId(projektId)
{
    setObjectName(QStringLiteral("schaltplaene-seite"));
    auto *inhalt = new QWidget;
    auto *spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(reiterRandSeite, reiterRandOben, reiterRandSeite, reiterRandUnten);
    spalte->setSpacing(0);
    // The stack has two pages, the loading circle and the card. List and error share the card and
    // differ only in what is put into m_koerper.
    m_seiten = new QStackedLayout;
    m_laden = new QWidget;
    auto *mitte = new QHBoxLayout(m_laden);
    mitte->addWidget(new Ladekreis, 0, Qt::AlignHCenter | Qt::AlignTop);
    m_seiten->addWidget(m_laden);
    m_karte = new Karte({.untertitel = QStringLiteral("Signalfluss und Patchplan zu diesem Auftrag")});
    m_karte->setObjectName(QStringLiteral("schaltplaene-karte"));
    m_koerper = new QVBoxLayout;
    m_koerper->setContentsMargins(0, 0, 0, 0);
    m_koerper->setSpacing(0);
    m_karte->inhalt()->addLayout(m_koerper);
    m_seiten->addWidget(m_karte);
    spalte->addLayout(m_seiten);
    spalte->addStretch(1);

    auto *rolle = new RollSeite(inhalt);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(rolle);
    // Watching starts last because zeige uses the stack, the card and its body, which must all
    // exist by then.
    beobachte(
        this, schaltplanListeProvider, [this](const AsyncValue<SchaltplanListe> &wert) { zeige(wert); }, m_container);
}

void SchaltplanReiterSeite::zeige(const AsyncValue<SchaltplanListe> &wert)
{
    // The value is tested before the error, so a state that carries both still shows the list. The
    // loading circle appears only when there is neither.
    if (wert.hasValue()) {
        zeigeListe(wert.value());
        m_seiten->setCurrentWidget(m_karte);
    } else if (wert.hasError()) {
        zeigeFehler();
        m_seiten->setCurrentWidget(m_karte);
    } else {
        m_seiten->setCurrentWidget(m_laden);
    }
}

void SchaltplanReiterSeite::zeigeFehler()
{
    // Removes what the previous state left behind; otherwise the error text would pile up below an
    // earlier list or an earlier error.
    leereLayout(m_koerper);
    auto *text = absatz(QStringLiteral("Die Schaltpläne konnten nicht geladen werden."), Schrift::text(),
                        QStringLiteral("schaltplaene-fehler"));
    m_koerper->addWidget(text);
    m_koerper->addSpacing(10);
    ProviderContainer *c = &m_container;
    auto *nochmal = new Knopf({.text = QStringLiteral("Nochmal versuchen"),
                               .onPressed = [c] { c->invalidate(schaltplanListeProvider); }});
    nochmal->setObjectName(QStringLiteral("schaltplaene-nochmal"));
    m_koerper->addWidget(nochmal, 0, Qt::AlignLeft);
}

void SchaltplanReiterSeite::zeigeListe(const SchaltplanListe &liste)
{
    leereLayout(m_koerper);
    bool hatPlaene = false;
    for (const SchaltplanEintrag &e : liste.schaltplaene) {
        // The provider delivers the plans of all projects, since other pages share it, so the
        // selection for this tab happens here.
        if (e.projekt != m_projektId)
            continue;
        hatPlaene = true;
        m_koerper->addWidget(baueZeile(e));
    }
    // This covers an empty list as well as one whose plans all belong to other projects. The same
    // flag words the button below: "Im Portal anlegen" without plans, "Im Portal zeichnen" with at
    // least one.
    if (!hatPlaene) {
        m_koerper->addWidget(absatz(QStringLiteral("Für dieses Projekt gibt es noch keinen Schaltplan. Gezeichnet wird im "
                                                   "Portal – der Knopf öffnet es angemeldet im Browser."),
                                    Schrift::klein(), QStringLiteral("schaltplaene-keiner")));
    }
    m_koerper->addSpacing(12);
    ProviderContainer *c = &m_container;
    auto *portal = new Knopf(
        {.text = hatPlaene ? QStringLiteral("Im Portal zeichnen") : QStringLiteral("Im Portal anlegen"),
         .onPressed = [this, c] { portal_oeffnen::portalOeffnen(this, QStringLiteral("schaltplan"), {}, {}, *c); },
         .art = KnopfArt::tonal});
    portal->setObjectName(QStringLiteral("schaltplaene-portal"));
    m_koerper->addWidget(portal, 0, Qt::AlignLeft);
}

QWidget *SchaltplanReiterSeite::baueZeile(const SchaltplanEintrag &e)
{
    auto *zeile = new LinienZeile;
    // The id makes the row's name unique, for example "schaltplaene-plan-7". The labels and
    // buttons inside carry the same names in every row and can only be told apart through their
    // row.
    zeile->setObjectName(QStringLiteral("schaltplaene-plan-%1").arg(e.plan));
    auto *reihe = new QHBoxLayout(zeile);
    reihe->setContentsMargins(0, LinienZeile::abstand, 0, LinienZeile::abstand);
    reihe->setSpacing(8);
    auto *name = absatz(e.name, TextStil{thema::schrift(14, 600), farbe::c(farbe::text)}, QStringLiteral("plan-name"));
    auto *unter = absatz(planZeile(e), Schrift::klein(), QStringLiteral("plan-zeile"));
    reihe->addWidget(untereinander({name, unter}, 2), 1);

    // Adds a small button at the right end of the row, so the order of the calls below is the
    // order on screen. It captures by reference and must therefore not be kept beyond this
    // function. The accessible name adds the plan, as in "Patchplan: " and the plan's name,
    // because the visible text repeats in each row.
    const auto knopf = [&](const QString &text, const char *schluessel, std::function<void()> aktion) {
        auto *k = new Knopf({.text = text, .onPressed = std::move(aktion), .klein = true});
        k->setObjectName(QString::fromLatin1(schluessel));
        k->setAccessibleName(text + QStringLiteral(": ") + e.name);
        reihe->addWidget(k, 0, Qt::AlignVCenter);
    };
    // The entry is captured as a copy: the button lives on after this call, while the reference is
    // only good for as long as the list it comes from.
    knopf(QStringLiteral("Zeichnung"), "plan-zeichnung", [this, e] { holen(e, SchaltplanBlatt::zeichnung); });
    knopf(QStringLiteral("Patchplan"), "plan-patchplan", [this, e] { holen(e, SchaltplanBlatt::patchplan); });
    ProviderContainer *c = &m_container;
    const qint64 plan = e.plan;
    knopf(QStringLiteral("Im Portal öffnen"), "plan-portal",
          [this, c, plan] { portal_oeffnen::portalOeffnen(this, QStringLiteral("schaltplan-plan"), plan, {}, *c); });
    return zeile;
}

// The tab offers no choice of format: each sheet comes in the server's defaults.
void SchaltplanReiterSeite::holen(const SchaltplanEintrag &e, SchaltplanBlatt blatt)
{
    // Id and name are copied out of the entry, which belongs to the button's callback. A list
    // update during the download removes that button, and the task must not depend on it.
    const auto repository = m_container.read(schaltplanRepositoryProvider);
    const qint64 plan = e.plan;
    const QString name = e.name;
    m_scope.starte([this, repository, plan, name, blatt] {
        // The drawing is asked for as A1 landscape and the patch list as A4 portrait. The final
        // false means the sheet is opened, not saved.
        return schaltplan::blattHolen(this, repository, plan, name, blatt, schaltplan::vorgabe(blatt), false);
    });
}

} // namespace quorvel
