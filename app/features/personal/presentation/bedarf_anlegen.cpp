/*
 * Takes the input for a new demand, creates it on the server and opens its page. The surrounding
 * page supplies the schedule through setzeZeitplan, and the trades come from a provider. A press
 * or Enter leads to _anlegen, which checks the input and marks the row busy; anlegenLauf then
 * sends it, clears the row and navigates. m_gewaehlt is the truth about the chosen entries, the
 * chips merely mirror it. m_beschaeftigt guards against a second run and must be released on each
 * way out of anlegenLauf.
 */
#include "bedarf_anlegen.h"

#include "core/providers/beobachten.h"
#include "core/ui/aktion.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/feld.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/schalterchip.h"
#include "core/ui/feldhuelle.h"
#include "core/ui/schrift.h"
#include "core/ui/trenner.h"
#include "features/personal/presentation/personal_providers.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "features/stammdaten/presentation/gewerk_providers.h"
#include "navigation/navigationcontroller.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel {

namespace {

// From this width the fields and the button stand in one line.
constexpr int einzeiligAb = 620;

} // namespace

BedarfAnlegen::BedarfAnlegen(qint64 projektId, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_projektId(projektId)
{
    setObjectName(QStringLiteral("bedarf-anlegen-zeile"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(10);
    spalte->addWidget(new Trenner(1));

    // Starts in one line with the button inside m_reihe. resizeEvent relies on this pairing of
    // direction and button place, since it moves the button only when the direction changes.
    m_reihe = new QBoxLayout(QBoxLayout::LeftToRight);
    m_reihe->setSpacing(12);
    m_aufgabe = new Feld({.label = QStringLiteral("Aufgabe"),
                          .platzhalter = QStringLiteral("z.B. Operating Selvaro"),
                          .mitAbstand = false,
                          .onSubmitted = [this](const QString &) {
                              // Enter does not pass through the button, so disabling the button
                              // would not stop it; the flag has to be asked here.
                              if (!m_beschaeftigt)
                                  _anlegen();
                          }});
    m_aufgabe->setObjectName(QStringLiteral("bedarf-aufgabe"));
    m_reihe->addWidget(m_aufgabe, 3, Qt::AlignBottom);
    m_gewerk = new AuswahlFeld({.label = QStringLiteral("Gewerk"),
                                .optionen = {{QString(), QStringLiteral("– keins –")}}});
    m_gewerk->setObjectName(QStringLiteral("bedarf-gewerk"));
    m_reihe->addWidget(m_gewerk, 2, Qt::AlignBottom);
    m_knopf = new Knopf({.text = QStringLiteral("Bedarf anlegen"), .onPressed = [this] { _anlegen(); },
                         .art = KnopfArt::primaer});
    m_knopf->setObjectName(QStringLiteral("bedarf-anlegen"));
    m_reihe->addWidget(m_knopf, 0, Qt::AlignBottom | Qt::AlignLeft);
    spalte->addLayout(m_reihe);

    auto *chips = new QWidget;
    m_chips = new FliessLayout(6, 6, chips);
    m_chips->setContentsMargins(0, 0, 0, 0);
    m_wann = new FeldHuelle({.kind = chips, .label = QStringLiteral("Wann (optional)")});
    m_wann->setObjectName(QStringLiteral("bedarf-wann"));
    m_wann->hide();
    spalte->addWidget(m_wann);
    // Narrow, the button goes below the choice of the schedule.
    m_unten = new QHBoxLayout;
    spalte->addLayout(m_unten);

    beobachte(this, gewerkeProvider, [this](const AsyncValue<QList<Gewerk>> &wert) {
        // While no value is there the present options stay, so the field is usable from the start.
        if (!wert.hasValue())
            return;
        // The option with the empty key must be put in again, because the whole list is replaced;
        // _anlegen reads that key as "no trade".
        QList<AuswahlOption> optionen{{QString(), QStringLiteral("– keins –")}};
        for (const Gewerk &g : wert.value())
            optionen.append({QString::number(g.id), g.name});
        m_gewerk->setzeOptionen(optionen);
    }, m_container);
}

void BedarfAnlegen::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    const bool einzeilig = e->size().width() >= einzeiligAb;
    // Nothing to do while the arrangement fits the width. A row in one line stays as it is at 620
    // px; at 619 px it turns and the button moves to m_unten. The button leaves its old layout
    // before it enters the other.
    if (einzeilig == (m_reihe->direction() == QBoxLayout::LeftToRight))
        return;
    if (einzeilig) {
        m_unten->removeWidget(m_knopf);
        m_reihe->setDirection(QBoxLayout::LeftToRight);
        m_reihe->addWidget(m_knopf, 0, Qt::AlignBottom | Qt::AlignLeft);
    } else {
        m_reihe->removeWidget(m_knopf);
        m_reihe->setDirection(QBoxLayout::TopToBottom);
        m_unten->addWidget(m_knopf, 0, Qt::AlignLeft);
    }
}

bool BedarfAnlegen::einzeilig() const
{
    return m_reihe->direction() == QBoxLayout::LeftToRight;
}

void BedarfAnlegen::setzeZeitplan(const QList<ZeitplanWahl> &eintraege)
{
    // The schedule comes again with every slow tick; the same entries keep their chips.
    if (eintraege == m_zeitplan)
        return;
    m_zeitplan = eintraege;
    // A key whose entry left the schedule is no longer shown, so it must not go out unseen.
    QStringList noch;
    // The outer loop runs over the chosen keys, which keeps the order of choosing: from "phase:4",
    // "milestone:2" and a schedule without the phase, "milestone:2" remains. The break keeps a key
    // from being added twice if the schedule lists it twice.
    for (const QString &schluessel : std::as_const(m_gewaehlt)) {
        for (const ZeitplanWahl &e : eintraege) {
            if (e.first == schluessel) {
                noch.append(schluessel);
                break;
            }
        }
    }
    m_gewaehlt = noch;
    zeigeChips();
}

// Builds the chips anew from m_gewaehlt and m_beschaeftigt. A schedule that changes during a
// creation therefore gets chips that are disabled as well.
void BedarfAnlegen::zeigeChips()
{
    leereLayout(m_chips);
    for (const auto &[schluessel, label] : std::as_const(m_zeitplan)) {
        // The key is copied into the callback, as the loop's reference is gone by the time of a
        // press.
        auto *chip = new SchalterChip(label, m_gewaehlt.contains(schluessel), [this, s = schluessel] { waehle(s); });
        chip->setObjectName(QStringLiteral("bedarf-wann-") + schluessel);
        chip->setEnabled(!m_beschaeftigt);
        m_chips->addWidget(chip);
    }
    m_wann->setVisible(!m_zeitplan.isEmpty());
}

void BedarfAnlegen::waehle(const QString &schluessel)
{
    if (m_beschaeftigt)
        return;
    // removeOne reports whether the key was there, so one call both tests and removes. A key
    // chosen again goes to the end of the order.
    if (!m_gewaehlt.removeOne(schluessel))
        m_gewaehlt.append(schluessel);
    // Adjusts the one chip by its object name instead of calling zeigeChips, so the chip whose
    // callback is running stays in place.
    for (SchalterChip *chip : m_wann->findChildren<SchalterChip *>()) {
        if (chip->objectName() == QStringLiteral("bedarf-wann-") + schluessel)
            chip->setzeAn(m_gewaehlt.contains(schluessel));
    }
}

// The text field and the trade stay enabled; Enter in the text field is held back by the flag
// itself.
void BedarfAnlegen::setzeBeschaeftigt(bool beschaeftigt)
{
    m_beschaeftigt = beschaeftigt;
    m_knopf->setEnabled(!beschaeftigt);
    for (SchalterChip *chip : m_wann->findChildren<SchalterChip *>())
        chip->setEnabled(!beschaeftigt);
}

// A title of nothing but spaces counts as empty and leaves the row unchanged apart from the
// message.
void BedarfAnlegen::_anlegen()
{
    const QString titel = m_aufgabe->text().trimmed();
    if (titel.isEmpty()) {
        aktion::melde(this, QStringLiteral("Bitte eine Bezeichnung eingeben, etwa «Operating Selvaro»."));
        return;
    }
    // Stays without a value for the empty key, so "no trade" is distinct from a trade's number;
    // "12" becomes 12.
    std::optional<qint64> gewerk;
    if (!m_gewerk->wert().isEmpty())
        gewerk = m_gewerk->wert().toLongLong();
    // Set before the task starts, so there is no moment in which a second press could get through.
    // The task gets its own copy of the chosen keys, because anlegenLauf clears m_gewaehlt and
    // needs them afterwards.
    setzeBeschaeftigt(true);
    m_scope.starte([this, titel, gewerk, bezug = m_gewaehlt] { return anlegenLauf(titel, gewerk, bezug); });
}

QCoro::Task<> BedarfAnlegen::anlegenLauf(QString titel, std::optional<qint64> gewerk, QStringList bezug)
{
    const auto repository = m_container.read(personalRepositoryProvider);
    auto anlegen = repository->create(m_projektId, titel, gewerk, bezug);
    // Created, but its answer unreadable: the input goes as after a success and the list shows it.
    const QPointer<BedarfAnlegen> selbst(this);
    // The guarded pointer turns null when the row is destroyed, and the callback then does
    // nothing.
    const auto neuLesen = [selbst] {
        if (!selbst)
            return;
        selbst->m_aufgabe->setzeText(QString());
        selbst->m_gewaehlt.clear();
        selbst->zeigeChips();
        selbst->m_container.invalidate(personalListProvider(selbst->m_projektId));
        selbst->m_container.invalidate(positionenProvider(selbst->m_projektId));
    };
    const std::optional<Bedarf> neu = co_await aktion::mitFehleranzeige(this, std::move(anlegen), neuLesen);
    // A failed creation keeps the input for another try and only releases the row.
    if (!neu) {
        setzeBeschaeftigt(false);
        co_return;
    }
    // The demand exists: the row lets go of its input at once, so that a second press cannot
    // make a second one, whatever the binding below does.
    m_aufgabe->setzeText(QString());
    m_gewaehlt.clear();
    zeigeChips();
    // The keys already went out with create; they are sent again only if the answer shows none.
    // For a chosen "phase:4", an answer without keys leads to saveRefs, while an answer with
    // "phase:4" skips it.
    if (!bezug.isEmpty() && neu->bezug.isEmpty()) {
        // A failure shows its own message; the binding can be made on the demand's page.
        auto binden = repository->saveRefs(neu->id, bezug);
        // Bound, but its answer unreadable: the demand's page below reads it anew.
        (void)co_await aktion::mitFehleranzeige(this, std::move(binden), [] {});
    }
    // Released only after the binding, so the row stays blocked through both requests. The page
    // opens even if the binding failed, since the demand itself exists.
    setzeBeschaeftigt(false);
    m_container.invalidate(personalListProvider(m_projektId));
    m_container.invalidate(positionenProvider(m_projektId));
    m_container.read(navigationProvider.notifier()).zeigeBedarf(neu->id, m_projektId);
}

} // namespace quorvel
