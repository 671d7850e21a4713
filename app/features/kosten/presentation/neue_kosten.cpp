/*
 * Takes the input for one further cost line with an optional receipt and has the repository create
 * it. The input sits in m_felder: the inputs hold it by reference, the receipt buttons set its
 * file, and zeigeBeleg() draws the receipt row from it. _anlegen() copies the values out, blocks a
 * second start through m_laeuft and waits in a coroutine that may outlive the form. Success puts
 * start values back into m_felder and reloads the costs; a refusal keeps the input and shows the
 * server's lines.
 */
#include "neue_kosten.h"

#include "anfragen_karte.h"
#include "kosten_providers.h"
#include "kosten_screen.h"
#include "kosten_zeile.h"

#include "core/ui/aktion.h"
#include "core/ui/farben.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/feldrandknopf.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/sperrdialog.h"
#include "core/ui/symbol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace quorvel::kosten {

namespace {

QString neueKostenMax(const KostenSeite &seite)
{
    // The limit is put in as the page gives it: "10 MB" yields "höchstens 10 MB.".
    return QStringLiteral("PDF, PNG oder JPG, höchstens ") + seite.maxUpload + QStringLiteral(". Liegt geschützt im Speicher.");
}

// The first kind of the page, else "sonstiges".
QString neueKostenArt(const KostenSeite &seite)
{
    return seite.arten.isEmpty() ? QStringLiteral("sonstiges") : seite.arten.first().wert;
}

} // namespace

// m_felder is built from m_startArt, so the class has to declare m_startArt first; members are
// initialised in the order of their declaration.
NeueKosten::NeueKosten(const KostenSeite &seite, Melde melde, ProviderContainer &container, QWidget *parent)
    : QWidget(parent),
      m_melde(std::move(melde)),
      m_container(container),
      m_seite(seite),
      m_startArt(neueKostenArt(seite)),
      m_felder(KostenFelder::neu(m_startArt))
{
    setObjectName(QStringLiteral("neue-kosten"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 4, 0, 0);
    spalte->setSpacing(10);
    m_fehlerkasten = new Fehlerkasten;
    m_fehlerkasten->setObjectName(QStringLiteral("neue-kosten-fehler"));
    spalte->addWidget(m_fehlerkasten);
    // Choosing a kind redraws only; the next change of another input brings the report up to date.
    m_eingaben = new KostenEingaben(
        seite, m_felder,
        {.vonWem = QStringLiteral("Von wem (optional)"), .gesamt = QStringLiteral("Gesamt (optional)"),
         .titelPlatzhalter = QStringLiteral("z.B. Miet-LKW 7,5 t")},
        true,
        [this](bool artGewaehlt) {
            if (!artGewaehlt)
                _pruefe();
        },
        [](const char *was) { return QStringLiteral("neue-kosten-") + QLatin1String(was); });
    spalte->addWidget(m_eingaben);

    auto *beleg = new QWidget;
    m_beleg = new QHBoxLayout(beleg);
    m_beleg->setContentsMargins(0, 0, 0, 0);
    m_beleg->setSpacing(8);
    spalte->addWidget(beleg);
    m_max = textLabel(neueKostenMax(seite), Schrift::klein());
    m_max->setObjectName(QStringLiteral("neue-kosten-max"));
    m_max->setWordWrap(true);
    spalte->addWidget(m_max);

    auto *unten = new QHBoxLayout;
    unten->setSpacing(12);
    // Created without an action; zeigeKnopf() below supplies it, so there is one place that
    // decides whether the button acts.
    m_anlegen = new Knopf({.text = QStringLiteral("Kostenzeile anlegen"), .art = KnopfArt::primaer});
    m_anlegen->setObjectName(QStringLiteral("neue-kosten-anlegen"));
    unten->addWidget(m_anlegen);
    auto *hinweis = textLabel(QStringLiteral("Leerer «Gesamt»-Wert heisst: Menge × Tage × Satz."), Schrift::klein());
    hinweis->setObjectName(QStringLiteral("neue-kosten-hinweis"));
    unten->addWidget(hinweis, 1);
    spalte->addLayout(unten);
    zeigeBeleg();
    zeigeKnopf();
}

NeueKosten::~NeueKosten()
{
    // Withdraws a report of unsaved input together with the form.
    if (m_melde)
        m_melde(this, false);
}

void NeueKosten::zeige(const KostenSeite &seite)
{
    // Only the page and the limit text follow. Typed values stay, and so does m_startArt, which
    // was fixed at construction.
    m_seite = seite;
    m_max->setText(neueKostenMax(seite));
}

void NeueKosten::zeigeBeleg()
{
    // The row is built anew from m_felder.beleg, so each change of the file has to be followed by
    // this call.
    leereLayout(m_beleg);
    m_beleg->addWidget(textLabel(QStringLiteral("Beleg (optional):"), Schrift::klein()));
    auto *waehlen = m_felder.beleg
                        ? new Knopf({.text = kosten_felder::dateiName(*m_felder.beleg),
                                     .onPressed = [this] { _dateiWaehlen(); }, .klein = true})
                        : new Knopf({.text = QStringLiteral("Datei wählen"), .onPressed = [this] { _dateiWaehlen(); },
                                     .ende = KnopfEnde::dialog, .klein = true});
    waehlen->setObjectName(QStringLiteral("neue-kosten-datei"));
    m_beleg->addWidget(waehlen);
    if (m_felder.beleg) {
        auto *weg = new FeldRandKnopf(symbolIcon(Symbol::schliessen), QStringLiteral("Datei wieder abwählen"),
                                      [this] { _dateiAbwaehlen(); });
        weg->setObjectName(QStringLiteral("neue-kosten-datei-weg"));
        m_beleg->addWidget(weg);
    }
    m_beleg->addStretch(1);
}

void NeueKosten::zeigeKnopf()
{
    // While a request runs the button gets an empty function instead of the action, so m_laeuft
    // has to be set before this is called.
    m_anlegen->setzeAktion(m_laeuft ? std::function<void()>() : [this] { _anlegen(); });
}

void NeueKosten::_pruefe()
{
    if (m_melde)
        m_melde(this, m_felder.geaendert());
}

void NeueKosten::_dateiWaehlen()
{
    const QPointer<NeueKosten> ich(this);
    anfragen_karte::schreibScope().starte([ich]() -> QCoro::Task<> {
        const std::optional<QString> pfad = co_await bausteine::belegWaehlen();
        // A cancelled choice leaves an earlier file in place; the form may also be gone by now.
        if (!pfad || !ich)
            co_return;
        ich->m_felder.beleg = *pfad;
        ich->zeigeBeleg();
        ich->_pruefe();
    });
}

void NeueKosten::_dateiAbwaehlen()
{
    // Reset before the two calls, which both read m_felder.
    m_felder.beleg.reset();
    zeigeBeleg();
    _pruefe();
}

void NeueKosten::_anlegen()
{
    if (m_laeuft)
        return;
    // Set before the coroutine starts, so a second click finds the guard above closed.
    m_laeuft = true;
    zeigeKnopf();
    const auto repository = m_container.read(kostenRepositoryProvider);
    const qint64 pid = m_seite.projektId;
    // Values and file are copied now, so the request does not depend on the form while it runs.
    const KostenRepository::Nutzlast nutzlast = m_felder.nutzlast();
    const std::optional<QString> beleg = m_felder.beleg;
    ProviderContainer *container = &m_container;
    const QPointer<NeueKosten> ich(this);
    anfragen_karte::schreibScope().starte([ich, container, repository, pid, nutzlast, beleg]() -> QCoro::Task<> {
        const auto serverfehler = std::make_shared<std::optional<QStringList>>();
        QCoro::Task<std::optional<KostenAntwort>> schreiben
            = aktion::behalteServerfehler(repository->kostenAnlegen(pid, nutzlast, beleg), serverfehler);
        // Both ways yield the same type, so the evaluation below is shared. With a file the
        // request runs behind the busy dialog, without one under the plain error display.
        std::optional<std::optional<KostenAntwort>> ausgang;
        if (beleg)
            ausgang = co_await aktion::mitSperre(ich.data(), QStringLiteral("Wird angelegt …"), std::move(schreiben));
        else
            ausgang = co_await aktion::mitFehleranzeige(ich.data(), std::move(schreiben));
        if (!ich)
            co_return;
        // Done ahead of the early return below, so the button also works again after a failure.
        ich->m_laeuft = false;
        ich->zeigeKnopf();
        // Only a server refusal replaces the lines in the box; after another failure the earlier
        // ones stay until a line is created.
        if (*serverfehler) {
            ich->m_fehler = **serverfehler;
            ich->m_fehlerkasten->setzeFehler(ich->m_fehler);
        }
        if (!ausgang || !*ausgang)
            co_return;
        // Assigned into the existing object, because m_eingaben keeps a reference to it.
        // zeigeWerte() and zeigeBeleg() then bring the widgets in line with the start values.
        ich->m_felder = KostenFelder::neu(ich->m_startArt);
        ich->m_eingaben->zeigeWerte();
        ich->zeigeBeleg();
        ich->m_fehler.clear();
        ich->m_fehlerkasten->setzeFehler({});
        if (ich->m_melde)
            ich->m_melde(ich.data(), false);
        aktion::meldeZeilen(ich, meldungsTexte((*ausgang)->meldungen));
        // Works with the captured container and project id, not with the form.
        kosten_screen::kostenNeuLadenIn(*container, pid);
    });
}

} // namespace quorvel::kosten
