/*
 * Fills two cards of the cost page that only show data: the booked crew and the reference details
 * of the project. The crew card throws its rows away and rebuilds them on each update, while the
 * reference card keeps its widgets and changes their texts. Neither navigates by itself; both call
 * routines given by the page, which ask the leave check first. Both constructors end with the
 * update routine, so first display and reload take the same path.
 */
#include "kosten_seitenkarten.h"

#include "core/format.h"
#include "core/ui/beschreibungsliste.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/verweis.h"
#include "navigation/navigationcontroller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::kosten {

namespace {

constexpr int nachschlagenLabelBreite = 80;

const QString personalLeerText = QStringLiteral(
    "Noch niemand fest gebucht. Sobald ein Bedarf besetzt ist und ein Tagessatz vereinbart wurde, steht er hier "
    "und zählt in der Marge mit.");

// "420,00 € × 1,50 Tage = 630,00 €"
QString personalRechnung(const PersonalKosten &p)
{
    // The total is taken from the data and not multiplied here, so the line shows the figure that
    // was delivered even where rate times days would round differently.
    return format::zahl(p.rate) + QStringLiteral(" €") + QStringLiteral(" × ") + format::zahl(p.days)
           + QStringLiteral(" Tage = ") + format::zahl(p.total) + QStringLiteral(" €");
}

// Wraps long values, so that a long status does not force the narrow side column wider.
QLabel *nachschlagenWert(const QString &text)
{
    auto *label = textLabel(text, Schrift::text());
    label->setWordWrap(true);
    return label;
}

} // namespace

PersonalKostenKarte::PersonalKostenKarte(const KostenSeite &seite, Gehe gehe, QWidget *parent)
    : Karte({.titel = QStringLiteral("Personal")}, parent), m_gehe(std::move(gehe))
{
    setObjectName(QStringLiteral("karte-personal"));
    // The rows get a widget and layout of their own, so that clearing them on an update leaves the
    // rest of the card alone.
    auto *zeilen = new QWidget;
    m_zeilen = new QVBoxLayout(zeilen);
    m_zeilen->setContentsMargins(0, 0, 0, 0);
    m_zeilen->setSpacing(6);
    inhalt()->addWidget(zeilen);
    zeige(seite);
}

void PersonalKostenKarte::zeige(const KostenSeite &seite)
{
    leereLayout(m_zeilen);
    // With nobody booked, the hint is the only content, and the closing line about the origin is
    // left out as well.
    if (seite.personal.isEmpty()) {
        m_zeilen->addWidget(absatz(personalLeerText, Schrift::klein(), QStringLiteral("personal-leer")));
        return;
    }
    const qint64 projektId = seite.projektId;
    for (const PersonalKosten &p : seite.personal) {
        auto *zeile = new QWidget;
        zeile->setObjectName(QStringLiteral("personal-zeile-%1").arg(p.id));
        auto *fluss = new FliessLayout(8, 2, zeile);
        fluss->setContentsMargins(0, 0, 0, 0);
        // Id and project are copied for the link, because the loop's entry refers into page data
        // that may be gone by the time of the click.
        const qint64 bedarf = p.id;
        auto *name = new Verweis(p.name, [this, bedarf, projektId] {
            m_gehe([bedarf, projektId](NavigationController &n) { n.zeigeBedarf(bedarf, projektId); });
        });
        name->setObjectName(QStringLiteral("personal-%1").arg(p.id));
        fluss->addWidget(name);
        fluss->addWidget(textLabel(p.who, Schrift::text()));
        auto *summe = textLabel(personalRechnung(p), Schrift::klein());
        summe->setObjectName(QStringLiteral("personal-rechnung-%1").arg(p.id));
        fluss->addWidget(summe);
        m_zeilen->addWidget(zeile);
    }
    // Added after the rows on each rebuild, since clearing the layout removed it too.
    m_zeilen->addWidget(absatz(QStringLiteral("Kommt aus dem Reiter Personal im Projekt und wird hier nur gezeigt."),
                               Schrift::klein(), QStringLiteral("personal-herkunft")));
}

NachschlagenKarte::NachschlagenKarte(const KostenSeite &seite, std::function<void()> zumProjekt, Gehe gehe,
                                     QWidget *parent)
    : Karte({.titel = QStringLiteral("Zum Nachschlagen")}, parent)
{
    setObjectName(QStringLiteral("karte-nachschlagen"));
    // The link starts empty and gets its text from the update below; its target routine stays the
    // same for the life of the card.
    m_projekt = new Verweis(QString(), std::move(zumProjekt));
    m_projekt->setObjectName(QStringLiteral("nachschlagen-projekt"));
    auto *projekt = new QWidget;
    auto *projektZeile = new QHBoxLayout(projekt);
    projektZeile->setContentsMargins(0, 0, 0, 0);
    projektZeile->addWidget(m_projekt);
    projektZeile->addStretch(1);
    m_nutzung = nachschlagenWert(QString());
    m_nutzung->setObjectName(QStringLiteral("nachschlagen-nutzung"));
    m_status = nachschlagenWert(QString());
    m_status->setObjectName(QStringLiteral("nachschlagen-status"));
    m_liste = new Beschreibungsliste({{QStringLiteral("Projekt"), projekt},
                                      {QStringLiteral("Nutzung"), m_nutzung},
                                      {QStringLiteral("Status"), m_status}});
    m_liste->setzeBeschriftung(nachschlagenLabelBreite, 13);
    inhalt()->addWidget(m_liste);
    // The button keeps its own copy of the routine, which is why this card has no member for it.
    auto *auswertung = new Knopf({.text = QStringLiteral("Auswertung über alle Projekte"), .onPressed = [gehe] {
        gehe([](NavigationController &n) { n.geheZu(Bereich::auswertung); });
    }, .klein = true});
    auswertung->setObjectName(QStringLiteral("kosten-auswertung"));
    auto *knopfZeile = new QHBoxLayout;
    knopfZeile->setContentsMargins(0, 8, 0, 0);
    knopfZeile->addWidget(auswertung);
    knopfZeile->addStretch(1);
    inhalt()->addLayout(knopfZeile);
    zeige(seite);
}

void NachschlagenKarte::zeige(const KostenSeite &seite)
{
    // Only texts change here, so the widgets and their connections survive a reload.
    m_projekt->setzeText(seite.projektName);
    m_nutzung->setText(format::datum(seite.nutzungVon) + QStringLiteral("–") + format::datum(seite.nutzungBis));
    m_status->setText(seite.projektStatusLabel);
}

} // namespace quorvel::kosten
