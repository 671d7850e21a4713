/*
 * Manages the two stationery sheets of a letterhead, one for page 1 and one for the following
 * pages. A chosen PDF is merely remembered in neueBoegen and announced by a signal, whereas
 * removing a sheet goes to the server at once. zeige() brings both rows in line with the state and
 * must run after each change to it. While a sheet is waiting, a timer reads the letterhead again,
 * and both that answer and the one to a removal arrive through _bogenUebernehmen().
 */
#include "bogen_karte.h"

#include "briefkopf_bilder.h"
#include "briefkopf_providers.h"
#include "verwaltung_providers.h"

#include "core/ui/aktion.h"
#include "core/ui/farben.h"
#include "core/ui/feldhuelle.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/karte.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "features/verwaltung/models/verwaltung_werte.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// Milliseconds between two looks at a waiting sheet, so five seconds.
constexpr qint64 nachsehenMs = 5000;
constexpr int bildBreite = 170;
constexpr int knopfAbstand = 10;

QString bogenLabel(int nummer)
{
    return nummer == 1 ? QStringLiteral("Seite 1") : QStringLiteral("Folgeseiten (darf leer bleiben)");
}

// A missing sheet is not waiting.
bool wartet(const std::optional<Briefbogen> &bogen)
{
    return bogen && bogen->status == QLatin1String("wartet");
}

// Whether the sheet looks different: its state, its name or whether it has a preview. A sheet
// that comes or goes counts.
bool anders(const std::optional<Briefbogen> &vorher, const std::optional<Briefbogen> &jetzt)
{
    if (!vorher || !jetzt)
        return vorher.has_value() != jetzt.has_value();
    return vorher->status != jetzt->status || vorher->name != jetzt->name || vorher->vorschau != jetzt->vorschau;
}

} // namespace

BogenKarte::BogenKarte(const Briefkopf &briefkopf, BriefkopfDateiWahl waehler, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_id(briefkopf.id), m_waehler(std::move(waehler))
{
    setObjectName(QStringLiteral("karte-bogen"));
    // Sheet numbers start at 1 and array positions at 0: sheet 2 is at position 1, here and in
    // m_zeile.
    boegen = {briefkopf.bogen(1), briefkopf.bogen(2)};
    auto *karte = new Karte(
        {.titel = briefkopf.kenntSchalter() ? QStringLiteral("Bogen hochladen") : QStringLiteral("Briefpapier")});
    auto *aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->addWidget(karte);
    QVBoxLayout *l = karte->inhalt();
    l->addWidget(new FeldHinweis(QStringLiteral(
        "Euer Briefpapier als PDF: A4 hochkant, genau eine Seite. Farben im Druckformat (CMYK) werden automatisch "
        "umgerechnet. Der Bogen liegt unter Angeboten, Rechnungen und Lieferscheinen. Was die Software sonst selbst druckt "
        "— Logo, Absenderzeile und die Fusszeile — entfällt dann, weil es schon auf dem Bogen steht.")));
    m_zeilen = new QVBoxLayout;
    m_zeilen->setContentsMargins(0, 0, 0, 0);
    m_zeilen->setSpacing(0);
    l->addLayout(m_zeilen);
    zeige();
    // A sheet may already be waiting when the card opens.
    _nachsehenPlanen();
}

BogenKarte::~BogenKarte() = default;

void BogenKarte::setzeBeschaeftigt(bool an)
{
    m_beschaeftigt = an;
    zeige();
}

// Builds the row of one sheet and stores its controls in m_zeile, replacing the pointers to the
// previous row's controls. Texts and actions that can change without a rebuild are left to
// zeige(), so a new row needs that step before it is usable.
QWidget *BogenKarte::_bogenZeile(int nummer)
{
    Zeile &z = m_zeile.at(nummer - 1);
    const std::optional<Briefbogen> &bogen = boegen.at(nummer - 1);
    auto *zeile = new QWidget;
    zeile->setObjectName(QStringLiteral("bogen-%1").arg(nummer));
    auto *l = new QVBoxLayout(zeile);
    l->setContentsMargins(0, 0, 0, 16);
    l->setSpacing(6);
    l->addWidget(new Beschriftung(bogenLabel(nummer), false));
    // The picture needs a saved letterhead to load from, a finished sheet and an existing preview.
    // In the other cases the row shows just the sheet's name and state.
    if (m_id && bogen && bogen->status == QLatin1String("fertig") && bogen->vorschau) {
        auto *bild = new BogenBild(*m_id, nummer, vorschauStand, bildBreite, nullptr, m_container);
        bild->setzeRahmen(0);
        bild->setAccessibleName(bogenLabel(nummer) + QStringLiteral(": ") + bogen->name);
        l->addWidget(bild, 0, Qt::AlignLeft);
    }
    if (bogen) {
        TextStil fett = Schrift::klein();
        fett.schrift.setWeight(QFont::DemiBold);
        l->addWidget(textLabel(bogen->name, fett));
        TextStil satzStil = Schrift::klein();
        if (bogen->status == QLatin1String("fehler"))
            satzStil.farbe = farbe::c(farbe::fehler);
        l->addWidget(absatz(bogen->zustandsSatz(), satzStil, QStringLiteral("bogen-%1-text").arg(nummer)));
    }
    // Starts empty; zeige() fills it when a file is chosen and hides it otherwise.
    z.datei = absatz(QString(), Schrift::klein(), QStringLiteral("bogen-%1-datei").arg(nummer));
    l->addWidget(z.datei);

    auto *knoepfe = new QWidget;
    auto *fluss = new FliessLayout(knopfAbstand, knopfAbstand, knoepfe);
    z.waehlen = new Knopf({.text = bogen ? QStringLiteral("PDF ersetzen") : QStringLiteral("PDF wählen"), .ende = KnopfEnde::dialog});
    z.waehlen->setObjectName(QStringLiteral("bogen-%1-waehlen").arg(nummer));
    fluss->addWidget(z.waehlen);
    // Reset because the pointer may still lead to the old row's button, which is deleted soon;
    // zeige() tests it for null.
    z.entfernen = nullptr;
    if (bogen) {
        z.entfernen = new Knopf({.text = QStringLiteral("Bogen entfernen"), .art = KnopfArt::gefahr});
        z.entfernen->setObjectName(QStringLiteral("bogen-%1-entfernen").arg(nummer));
        fluss->addWidget(z.entfernen);
    }
    // Forgets the chosen file and leaves the sheet on the server alone.
    z.verwerfen = new TextKnopf(QStringLiteral("Auswahl verwerfen"), [this, nummer] {
        neueBoegen.remove(nummer);
        zeige();
        Q_EMIT geaendert();
    });
    z.verwerfen->setObjectName(QStringLiteral("bogen-%1-verwerfen").arg(nummer));
    fluss->addWidget(z.verwerfen);
    l->addWidget(knoepfe);
    return zeile;
}

// Brings both rows up to date. A row is built anew if its sheet or the preview counter has
// changed; otherwise its widgets stay, which keeps focus and avoids loading the picture again.
// Chosen file and locks are applied in either case.
void BogenKarte::zeige()
{
    for (int nummer = 1; nummer <= 2; ++nummer) {
        Zeile &z = m_zeile.at(nummer - 1);
        const std::optional<Briefbogen> &bogen = boegen.at(nummer - 1);
        // Raising vorschauStand from 0 to 1 makes both rows stale, even if just one sheet has
        // changed.
        if (!z.widget || z.bogen != bogen || z.stand != vorschauStand) {
            QWidget *alt = z.widget;
            // Focus inside the old row goes to the new row's first button.
            const bool fokus = alt && alt->isAncestorOf(QApplication::focusWidget());
            QWidget *neu = _bogenZeile(nummer);
            if (alt) {
                // replaceWidget() hands back the old layout item, which then belongs to the
                // caller, so it is deleted here. The old widget goes later through the event loop,
                // in case one of its handlers is still running.
                delete m_zeilen->replaceWidget(alt, neu);
                alt->hide();
                alt->deleteLater();
            } else {
                m_zeilen->addWidget(neu);
            }
            // At once, not when the layout gets round to it: the row is what the user looks at.
            neu->show();
            z.widget = neu;
            z.bogen = bogen;
            z.stand = vorschauStand;
            if (fokus)
                z.waehlen->setFocus(Qt::OtherFocusReason);
        }
        const QString datei = neueBoegen.value(nummer);
        z.datei->setText(datei.isEmpty() ? QString()
                                         : briefkopf_teile::dateiname(datei) + QStringLiteral(" – geht mit «")
                                               + (_neu() ? QStringLiteral("Anlegen") : QStringLiteral("Speichern"))
                                               + QStringLiteral("» hinaus; die Vorschau erscheint danach."));
        z.datei->setVisible(!datei.isEmpty());
        z.verwerfen->setVisible(!datei.isEmpty());
        // The whole card locks while it is busy, but a running removal locks just its own row. An
        // empty function takes a button's action away.
        const bool gesperrt = m_beschaeftigt || entfernend.contains(nummer);
        z.waehlen->setzeAktion(gesperrt ? std::function<void()>() : [this, nummer] { _bogenWaehlen(nummer); });
        if (z.entfernen)
            z.entfernen->setzeAktion(gesperrt ? std::function<void()>() : [this, nummer] {
                m_scope.starte([this, nummer] { return _bogenEntfernen(nummer); });
            });
    }
}

void BogenKarte::_bogenWaehlen(int nummer)
{
    m_scope.starte([this, nummer]() -> QCoro::Task<> {
        const QStringList endungen{QStringLiteral("pdf")};
        const std::optional<QString> pfad = co_await m_waehler(QStringLiteral("PDF"), endungen);
        // A cancelled panel keeps what was chosen before.
        if (!pfad)
            co_return;
        // Replaces an earlier choice for the same sheet. Nothing is uploaded at this point.
        neueBoegen.insert(nummer, *pfad);
        zeige();
        Q_EMIT geaendert();
    });
}

// Removes a sheet from the server after a question. A letterhead that is not saved yet has no id
// and thus nothing to remove.
QCoro::Task<> BogenKarte::_bogenEntfernen(int nummer)
{
    if (_neu() || entfernend.contains(nummer))
        co_return;
    const QString text = (nummer == 1 ? QStringLiteral("Seite 1") : QStringLiteral("Folgeseiten")) + QStringLiteral(": Bogen entfernen?");
    const bool ja = co_await aktion::frageNach(this, QStringLiteral("Bogen entfernen"), text, QStringLiteral("Bogen entfernen"), true);
    // The state can change while the question is open, so a save or a removal begun in the
    // meantime stops this one.
    if (!ja || m_beschaeftigt || entfernend.contains(nummer))
        co_return;
    const qint64 id = *m_id;
    entfernend.insert(nummer);
    zeige();
    const auto repository = m_container.read(verwaltungRepositoryProvider);
    QCoro::Task<Briefkopf> weg = repository->bogenEntfernen(id, nummer);
    ProviderContainer &container = m_container;
    // Captures the container and the id instead of the card, so it does not rely on the card still
    // existing.
    const auto neuLesen = [&container, id] {
        container.invalidate(briefkoepfeProvider);
        container.invalidate(briefkopfFormProvider(DatensatzId{id}));
    };
    const std::optional<Briefkopf> antwort = co_await aktion::mitFehleranzeige(this, std::move(weg), neuLesen);
    // The lock goes before either ending redraws the row, otherwise its buttons would stay without
    // an action. After a failure the sheet is left as it was.
    entfernend.remove(nummer);
    if (!antwort) {
        zeige();
        co_return;
    }
    // A re-read that left before this answer still carries the sheet.
    ++m_entfernt;
    m_container.invalidate(briefkoepfeProvider);
    m_container.invalidate(briefkopfFormProvider(DatensatzId{id}));
    // Forces new rows and pictures whatever the answer contains. If the sheet is gone from it,
    // _bogenUebernehmen() counts once more: 3 becomes 4 here and 5 there, and a single redraw
    // follows.
    ++vorschauStand;
    _bogenUebernehmen(*antwort);
    aktion::melde(this, QStringLiteral("Bogen entfernt."));
}

// Takes over the sheets of a fresh letterhead, from a removal or from a re-read. Chosen files not
// sent yet are untouched.
void BogenKarte::_bogenUebernehmen(const Briefkopf &briefkopf)
{
    const std::array<std::optional<Briefbogen>, 2> neu{briefkopf.bogen(1), briefkopf.bogen(2)};
    // Both comparisons need the old sheets, so they come before the assignment. The first covers
    // what affects the look and renews the previews; the second covers any difference and decides
    // whether the signal is sent.
    const bool geaendertesBild = anders(boegen.at(0), neu.at(0)) || anders(boegen.at(1), neu.at(1));
    const bool irgendwas = boegen != neu;
    boegen = neu;
    if (geaendertesBild)
        ++vorschauStand;
    zeige();
    // The new state may have ended the waiting or begun it.
    _nachsehenPlanen();
    if (irgendwas)
        Q_EMIT geaendert();
}

// Runs the timer exactly while a sheet of a saved letterhead waits. A timer already running is
// kept, so repeated calls do not push the next tick back.
void BogenKarte::_nachsehenPlanen()
{
    const bool einerWartet = wartet(boegen.at(0)) || wartet(boegen.at(1));
    if (!einerWartet || _neu()) {
        nachsehenTimer.reset();
        return;
    }
    if (!nachsehenTimer)
        nachsehenTimer = Uhr::aktuell().wecke(nachsehenMs, [this] { _bogenNachsehen(); }, true);
}

void BogenKarte::_bogenNachsehen()
{
    // One re-read at a time: a tick while one is out is skipped.
    if (_neu() || liestNach)
        return;
    // Set before the task starts, since the task itself clears the flag when it is done.
    liestNach = true;
    m_scope.starte([this] { return nachsehen(); });
}

QCoro::Task<> BogenKarte::nachsehen()
{
    // Compared after the answer: if this was 0 and a removal has made it 1 meanwhile, the answer
    // may still contain the removed sheet and is dropped.
    const int entferntVorher = m_entfernt;
    const auto repository = m_container.read(verwaltungRepositoryProvider);
    std::optional<Briefkopf> frisch;
    try {
        Briefkopf b = co_await repository->briefkopfDetail(*m_id);
        frisch = std::move(b);
    } catch (const Abgebrochen &) {
        throw;
    } catch (...) {
        // Silent: the next tick tries again.
    }
    // Cleared after a failed read too, otherwise later ticks would all be skipped.
    liestNach = false;
    if (frisch && m_entfernt == entferntVorher)
        _bogenUebernehmen(*frisch);
}

} // namespace quorvel
