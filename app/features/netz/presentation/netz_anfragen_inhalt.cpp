/*
 * Shows the network requests as one of four pages in a stacked layout: a spinner, a message card,
 * a card for firms that have not joined, and the two request lists. The constructor builds the
 * pages once and then watches two providers. Each value of netzAnfragenProvider goes through
 * zeigeWert, which picks the page and passes rows on to fuelle. m_gezeigt links the two
 * subscriptions: once a result is on screen, loading values are ignored, until a change of
 * sitzungProvider clears the flag and brings the spinner back.
 */
#include "netz_anfragen_inhalt.h"

#include "netz_anfrage_karte.h"
#include "netz_anfragen_providers.h"

#include "core/api/apiexception.h"
#include "core/providers/beobachten.h"
#include "core/storage/storage_providers.h"
#include "core/ui/hinweis.h"
#include "core/ui/karte.h"
#include "core/ui/knopf.h"
#include "core/ui/ladekreis.h"
#include "core/ui/marke.h"
#include "core/ui/rollseite.h"
#include "core/ui/schrift.h"

#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// Shown for a failure that is not an ApiException and so brings no message of its own.
const QString anfragenLadeFehler = QStringLiteral("Die Anfragen ließen sich nicht laden.");

// Puts `kind` into a page with margins; the stretch below takes up the spare height, so that the
// card stays at the top. The new page becomes the parent of `kind`, and zeigeSeite relies on that
// to find the page of m_beitritt again.
QWidget *anfragenMitRand(QWidget *kind)
{
    auto *w = new QWidget;
    auto *spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(20, 16, 20, 16);
    spalte->addWidget(kind);
    spalte->addStretch(1);
    return w;
}

} // namespace

// The pages come before the subscriptions, because both callbacks use m_stapel and zeigeWert also
// writes to the labels and lists.
NetzAnfragenInhalt::NetzAnfragenInhalt(QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("netz-anfragen"));
    m_stapel = new QStackedLayout(this);

    m_laden = new QWidget;
    auto *laden = new QVBoxLayout(m_laden);
    laden->addWidget(new Ladekreis, 0, Qt::AlignCenter);
    m_stapel->addWidget(m_laden);

    m_kartenText = absatz(QString(), Schrift::text(), QStringLiteral("netz-anfragen-meldung"));
    // The failure card has set m_gezeigt, so it stays on screen during the new attempt and is
    // replaced only when that attempt brings a result or another failure.
    m_nochmal = new Knopf({.text = QStringLiteral("Noch einmal versuchen"),
                           .onPressed = [this] { m_container.invalidate(netzAnfragenProvider); },
                           .klein = true});
    m_nochmal->setObjectName(QStringLiteral("netz-anfragen-nochmal"));
    m_karte = new Karte({.titel = QStringLiteral("Anfragen"), .kind = m_kartenText});
    m_karte->setObjectName(QStringLiteral("netz-anfragen-karte"));
    m_karte->inhalt()->setSpacing(10);
    m_karte->inhalt()->addWidget(m_nochmal, 0, Qt::AlignLeft);
    m_kartenSeite = anfragenMitRand(m_karte);
    m_stapel->addWidget(m_kartenSeite);

    m_beitritt = new Karte({.titel = QStringLiteral("Noch nicht im Netz")});
    m_beitritt->setObjectName(QStringLiteral("netz-anfragen-nicht-beigetreten"));
    m_beitritt->inhalt()->setSpacing(10);
    m_beitritt->inhalt()->addWidget(absatz(
        QStringLiteral("Im Quorvel-Netz fragt ihr Technik bei Partnern an und beantwortet Anfragen, die Partner an euch "
                       "stellen – Zusage, Zuschlag und Bestätigung laufen hier zusammen. Gebucht wird nie von selbst."),
        Schrift::text()));
    m_beitritt->inhalt()->addWidget(
        absatz(QStringLiteral("Der Beitritt steht in den Einstellungen unter «Netz»."), Schrift::klein()));
    m_stapel->addWidget(anfragenMitRand(m_beitritt));

    // baueSeite also sets m_demo, m_rechte, m_rein and m_raus, so it has to run before the first
    // value can reach zeigeSeite.
    m_liste = new RollSeite(baueSeite());
    m_liste->setObjectName(QStringLiteral("netz-anfragen-liste"));
    m_stapel->addWidget(m_liste);
    m_stapel->setCurrentWidget(m_laden);

    beobachte(
        this, sitzungProvider,
        [this](int sitzung) {
            // Another server: its lists load afresh behind the spinner.
            if (m_sitzung && *m_sitzung != sitzung) {
                // Without this reset zeigeWert would skip the loading value and the old server's
                // requests would stay visible. The first session number only gets stored, as there
                // is nothing to compare it with.
                m_gezeigt = false;
                m_stapel->setCurrentWidget(m_laden);
            }
            m_sitzung = sitzung;
        },
        m_container);
    beobachte(
        this, netzAnfragenProvider,
        [this](const AsyncValue<std::optional<NetzAnfragenStand>> &wert) { zeigeWert(wert); }, m_container);
}

// The state is part of the key, so a request that moves on gets a new key and no longer matches
// its earlier card. An incoming request 12 in state "x" has the key "netz-rein-12-x"; the same one
// in state "y" has "netz-rein-12-y".
QString NetzAnfragenInhalt::kartenSchluessel(const NetzAnfrageZeile &zeile)
{
    return (zeile.rein() ? QStringLiteral("netz-rein-") : QStringLiteral("netz-raus-")) + QString::number(zeile.id) + u'-'
           + zeile.zustand;
}

QWidget *NetzAnfragenInhalt::baueSeite()
{
    auto *innen = new QWidget;
    auto *spalte = new QVBoxLayout(innen);
    spalte->setContentsMargins(20, 16, 20, 24);
    spalte->setSpacing(8);
    m_demo = new Meldung(QStringLiteral("Vorführung: So sieht der Reiter aus, wenn Anfragen laufen. Hier geht nichts ins "
                                        "Netz hinaus."),
                         MarkenArt::info);
    m_demo->setObjectName(QStringLiteral("netz-anfragen-demo"));
    spalte->addWidget(m_demo);
    m_rechte = absatz(QStringLiteral("Ihr seht die Anfragen. Antworten und anfragen dürfen Benutzer mit dem Recht "
                                     "«Netz-Anfragen» (Administration und Disposition)."),
                      Schrift::klein(), QStringLiteral("netz-anfragen-rechte"));
    spalte->addWidget(m_rechte);
    spalte->addWidget(absatz(QStringLiteral("Eine Zusage ist eine Option, kein Vertrag. Verbindlich wird es erst, wenn der "
                                            "Nachfrager den Zuschlag erteilt und der Anbieter ihn bestätigt – und in euer "
                                            "Projekt gebucht wird immer erst durch einen von euch."),
                             Schrift::klein()));
    m_rein = baueListe(QStringLiteral("Anfragen an euch"),
                       QStringLiteral("Noch keine Anfrage an euch. Anfragen erscheinen hier, sobald ein Partner Technik "
                                      "anfragt, die ihr für das Netz freigegeben habt."),
                       QStringLiteral("netz-anfragen-rein"));
    spalte->addWidget(m_rein.karte);
    m_raus = baueListe(QStringLiteral("Eure Anfragen"),
                       QStringLiteral("Noch keine Anfrage gestellt. Anfragen stellt ihr aus den Treffern der Suche "
                                      "(Reiter «Suche», Knopf «Anfragen ›») – oder an einer Position, der Technik fehlt, "
                                      "mit «Im Netz suchen ›»."),
                       QStringLiteral("netz-anfragen-raus"));
    spalte->addWidget(m_raus.karte);
    spalte->addStretch(1);
    return innen;
}

// Builds a list with its empty text and no rows; fuelle supplies those later. The result is moved
// into m_rein or m_raus, so the callbacks must not refer to the local `liste`.
NetzAnfragenInhalt::Liste NetzAnfragenInhalt::baueListe(const QString &titel, const QString &leer,
                                                         const QString &schluessel)
{
    Liste liste;
    liste.karte = new Karte({.titel = titel});
    liste.karte->setObjectName(schluessel);
    liste.leer = new LeerHinweis(leer);
    liste.karte->inhalt()->addWidget(liste.leer);
    // The card factory captures this pointer instead of the widget. The container has to outlive
    // the lists, since cards are created whenever new rows arrive.
    ProviderContainer *container = &m_container;
    liste.kinder = std::make_unique<GeschluesselteKinder<NetzAnfrageZeile, NetzAnfrageKarte>>(
        liste.karte->inhalt(), [](const NetzAnfrageZeile &z) { return kartenSchluessel(z); },
        [container](const NetzAnfrageZeile &z) {
            auto *karte = new NetzAnfrageKarte(z, {}, true, nullptr, *container);
            karte->setObjectName(kartenSchluessel(z));
            return karte;
        },
        [](NetzAnfrageKarte *karte, const NetzAnfrageZeile &z) { karte->setzeZeile(z); }, 1);
    return liste;
}

// The order of the checks matters: failure first, then a missing value, then the inner optional. A
// value that is present but holds an empty optional is a finished load from a server without
// network requests, not a load still running.
void NetzAnfragenInhalt::zeigeWert(const AsyncValue<std::optional<NetzAnfragenStand>> &wert)
{
    // A reload keeps what is shown until its result arrives.
    if (wert.isLoading() && m_gezeigt)
        return;
    if (wert.hasError()) {
        QString text = anfragenLadeFehler;
        // Rethrowing is the way to get at the type behind the exception_ptr. The empty catch-all
        // keeps the general sentence and stops other exceptions from leaving the callback.
        try {
            std::rethrow_exception(wert.error());
        } catch (const ApiException &e) {
            text = e.displayMessage();
        } catch (...) {
        }
        zeigeKarte(text, true);
        return;
    }
    // Neither failure nor value: the load is still running and nothing has been shown yet.
    if (!wert.hasValue()) {
        m_stapel->setCurrentWidget(m_laden);
        return;
    }
    if (!wert.value()) {
        // No retry button here, as the load itself succeeded.
        zeigeKarte(QStringLiteral("Dieser Server kennt die Anfragen im Netz noch nicht."), false);
        return;
    }
    zeigeSeite(*wert.value());
}

// Counts as shown content, so a later reload leaves the card in place until its result arrives.
void NetzAnfragenInhalt::zeigeKarte(const QString &text, bool nochmal)
{
    m_gezeigt = true;
    m_kartenText->setText(text);
    m_nochmal->setVisible(nochmal);
    m_stapel->setCurrentWidget(m_kartenSeite);
}

void NetzAnfragenInhalt::zeigeSeite(const NetzAnfragenStand &stand)
{
    m_gezeigt = true;
    if (!stand.beigetreten && !stand.demo) {
        // The stack holds the page around the card, not the card itself, hence the parent. The
        // demo passes this check even when the firm has not joined. The lists are not filled on
        // this path.
        m_stapel->setCurrentWidget(m_beitritt->parentWidget());
        return;
    }
    m_demo->setVisible(stand.demo);
    // The demo has its own notice, so the hint about rights appears only outside it and only when
    // the user lacks the right.
    m_rechte->setVisible(!stand.demo && !stand.darf);
    fuelle(m_rein, stand.rein);
    fuelle(m_raus, stand.raus);
    m_stapel->setCurrentWidget(m_liste);
}

// Updates rows, empty text and subtitle together so that they agree. Three rows, two of them with
// brauchtAntwort, give "2 warten auf euch"; with none waiting the subtitle is cleared, otherwise
// an old count would remain.
void NetzAnfragenInhalt::fuelle(Liste &liste, const QList<NetzAnfrageZeile> &zeilen)
{
    liste.kinder->setze(zeilen);
    liste.leer->setVisible(zeilen.isEmpty());
    const auto warten = std::count_if(zeilen.cbegin(), zeilen.cend(), [](const NetzAnfrageZeile &z) { return z.brauchtAntwort; });
    liste.karte->setzeUntertitel(warten > 0 ? QString::number(warten) + QStringLiteral(" warten auf euch") : QString());
}

} // namespace quorvel
