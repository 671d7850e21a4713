/*
 * Builds the partner tab as a stack of three pages (loading, message cards, scrolling list) and
 * keeps it in step with netzPartnerProvider. Values arrive in zeigeWert, which picks the page and
 * has the groups rebuilt. Clicks start coroutines in m_scope; these pass their server calls
 * through gemeldet, so a failure ends as a report and an empty optional instead of an exception.
 * The search result and the matched suppliers live in this widget, not in the provider, and so
 * outlast a reload of the state. Every rebuild of cards has to apply the busy flag again, since
 * new buttons know nothing of it.
 */
#include "netz_partner_reiter.h"

#include "netz_partner_karten.h"
#include "netz_partner_providers.h"

#include "core/api/apiexception.h"
#include "core/providers/beobachten.h"
#include "core/ui/aktion.h"
#include "core/ui/feld.h"
#include "core/ui/hinweis.h"
#include "core/ui/karte.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/ladekreis.h"
#include "core/ui/marke.h"
#include "core/ui/rollseite.h"
#include "core/ui/schrift.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace quorvel {

namespace {

const QString partnerLadeFehler = QStringLiteral("Der Stand liess sich nicht laden.");
const QString partnerUnerwartet = QStringLiteral("Unerwarteter Fehler. Die Änderung wurde nicht gespeichert.");

// The server's messages joined by one blank; without any, the exception's German text (else a
// failure would pass without a word).
QString partnerMeldungen(const ApiException &e)
{
    // The blank test works on a trimmed copy: two empty messages join to a single blank and still
    // lead to displayMessage. A text with content goes back untrimmed.
    const QString text = e.messages().join(u' ');
    return text.trimmed().isEmpty() ? e.displayMessage() : text;
}

} // namespace

NetzPartnerReiter::NetzPartnerReiter(QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("netz-partner"));
    m_stapel = new QStackedLayout(this);

    m_laden = new QWidget;
    auto *laden = new QVBoxLayout(m_laden);
    laden->addWidget(new Ladekreis, 0, Qt::AlignCenter);
    m_stapel->addWidget(m_laden);
    // Has to stay the second page added: zeigeKarte and zeigeStand select it by index 1, as no
    // member keeps its pointer.
    m_stapel->addWidget(baueKarten());
    m_liste = new RollSeite(baueListe());
    m_liste->setObjectName(QStringLiteral("netz-partner-liste"));
    m_stapel->addWidget(m_liste);
    m_stapel->setCurrentWidget(m_laden);

    // Comes last because zeigeWert writes to the cards and the list, which must exist by the time
    // a value is delivered.
    beobachte(
        this, netzPartnerProvider,
        [this](const AsyncValue<std::optional<NetzPartnerStand>> &wert) { zeigeWert(wert); }, m_container);
}

// Both cards share one page; zeigeKarte and zeigeStand each show one and hide the other.
QWidget *NetzPartnerReiter::baueKarten()
{
    auto *w = new QWidget;
    auto *spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(20, 16, 20, 16);
    m_netzText = absatz(QString(), Schrift::text(), QStringLiteral("netz-partner-meldung"));
    m_netzKarte = new Karte({.titel = QStringLiteral("Netz"), .kind = m_netzText});
    spalte->addWidget(m_netzKarte);

    m_beitrittKarte = new Karte({.titel = QStringLiteral("Noch nicht im Netz")});
    m_beitrittKarte->setObjectName(QStringLiteral("netz-partner-nicht-beigetreten"));
    m_beitrittKarte->inhalt()->setSpacing(10);
    m_beitrittKarte->inhalt()->addWidget(absatz(
        QStringLiteral("Im Quorvel-Netz verbinden sich Unternehmen als Partner und geben einzelne Technik füreinander frei."),
        Schrift::text()));
    m_beitrittKarte->inhalt()->addWidget(
        absatz(QStringLiteral("Fehlt euch an einer Position ein Gerät, seht ihr, welcher Partner es frei hat, und fragt mit "
                              "zwei Klicks an. Gebucht wird erst, wenn ihr den Zuschlag erteilt und die Zusage in die "
                              "Position übernehmt – nie von selbst."),
               Schrift::text()));
    m_beitrittKarte->inhalt()->addWidget(
        absatz(QStringLiteral("Der Beitritt steht in den Einstellungen unter «Netz»."), Schrift::klein()));
    spalte->addWidget(m_beitrittKarte);
    spalte->addStretch(1);
    return w;
}

// Builds the lasting frame of the list. Only m_trefferPlatz and m_gruppen are emptied and refilled
// later, so the search field and its text survive each rebuild.
QWidget *NetzPartnerReiter::baueListe()
{
    auto *innen = new QWidget;
    auto *spalte = new QVBoxLayout(innen);
    spalte->setContentsMargins(20, 16, 20, 24);
    spalte->setSpacing(6);

    m_spiegel = new Meldung(QString(), MarkenArt::fehler);
    m_spiegel->setObjectName(QStringLiteral("netz-partner-spiegel"));
    spalte->addWidget(m_spiegel);

    m_suchfeld = new Feld({.label = QStringLiteral("Firmenname oder Ort"),
                           .hinweis = QStringLiteral("Mindestens 3 Zeichen. Das Verzeichnis zeigt nur, wer selbst am "
                                                     "Netz teilnimmt."),
                           .mitAbstand = false,
                           .beimVerlassen = [this](const QString &text) {
                               // The words of the result shown are not searched again when the user
                               // merely clicks elsewhere: that click (on "Einladen") would be lost.
                               if (!m_ergebnis || text.trimmed() != m_gesucht)
                                   starteSuche(text);
                           }});
    m_suchfeld->setObjectName(QStringLiteral("netz-partner-suchfeld"));
    // Unlike leaving the field, the button does not compare with m_gesucht, so the same words can
    // be searched again on purpose.
    m_suchen = new Knopf({.text = QStringLiteral("Suchen"), .onPressed = [this] { starteSuche(m_suchfeld->text()); }});
    m_suchen->setObjectName(QStringLiteral("netz-partner-suchen"));
    netz_partner::alsAktion(m_suchen);
    auto *suchzeile = new QHBoxLayout;
    suchzeile->setSpacing(10);
    suchzeile->addWidget(m_suchfeld, 1);
    suchzeile->addWidget(m_suchen, 0, Qt::AlignVCenter);
    auto *suche = new Karte({.titel = QStringLiteral("Unternehmen im Netz suchen")});
    suche->setObjectName(QStringLiteral("netz-partner-suche"));
    suche->inhalt()->addLayout(suchzeile);
    m_trefferPlatz = new QVBoxLayout;
    m_trefferPlatz->setContentsMargins(0, 8, 0, 0);
    suche->inhalt()->addLayout(m_trefferPlatz);
    spalte->addWidget(suche);

    m_eigene = new Karte({.titel = QStringLiteral("Eigene Lieferanten")});
    m_eigene->setObjectName(QStringLiteral("netz-partner-eigene"));
    m_eigene->inhalt()->setSpacing(10);
    m_eigene->inhalt()->addWidget(
        absatz(QStringLiteral("Quorvel kann in euren Kundenkarten nachsehen, welche eurer Lieferanten im Netz stehen. "
                              "Dazu gehen nur die USt-IdNr. hinaus, keine Namen."),
               Schrift::text()));
    // The busy check sits here and not in gleicheAb, because handeln starts gleicheAb(true) while
    // the flag is still set.
    auto *abgleichen = new Knopf({.text = QStringLiteral("Lieferanten abgleichen"), .onPressed = [this] {
                                      if (!m_beschaeftigt)
                                          m_scope.starte([this] { return gleicheAb(false); });
                                  }});
    abgleichen->setObjectName(QStringLiteral("netz-partner-lieferanten"));
    netz_partner::alsAktion(abgleichen);
    m_eigene->inhalt()->addWidget(abgleichen, 0, Qt::AlignLeft);
    spalte->addWidget(m_eigene);

    m_gruppen = new QVBoxLayout;
    m_gruppen->setContentsMargins(0, 0, 0, 0);
    m_gruppen->setSpacing(6);
    spalte->addLayout(m_gruppen);
    spalte->addStretch(1);
    return innen;
}

// A value is asked for first, so it wins over an error or a loading phase that the same AsyncValue
// may carry. Without a value, m_stand keeps the last state; a matching that ends meanwhile can
// still rebuild the groups from it.
void NetzPartnerReiter::zeigeWert(const AsyncValue<std::optional<NetzPartnerStand>> &wert)
{
    if (wert.hasValue()) {
        m_stand = wert.value();
        if (!m_stand) {
            zeigeKarte(QStringLiteral("Dieser Server kennt das Quorvel-Netz noch nicht."));
            return;
        }
        zeigeStand();
        return;
    }
    if (wert.hasError()) {
        QString text = partnerLadeFehler;
        // Rethrowing is how the type behind the exception_ptr is found. An ApiException supplies
        // its own text; anything else keeps the preset one, so no technical wording reaches the
        // page.
        try {
            std::rethrow_exception(wert.error());
        } catch (const ApiException &e) {
            text = partnerMeldungen(e);
        } catch (...) {
        }
        zeigeKarte(text);
        return;
    }
    m_stapel->setCurrentWidget(m_laden);
}

void NetzPartnerReiter::zeigeKarte(const QString &text)
{
    m_netzText->setText(text);
    m_netzKarte->show();
    m_beitrittKarte->hide();
    m_stapel->setCurrentIndex(1);
}

// Needs a set m_stand, which zeigeWert has checked before the call.
void NetzPartnerReiter::zeigeStand()
{
    if (!m_stand->beigetreten) {
        m_netzKarte->hide();
        m_beitrittKarte->show();
        m_stapel->setCurrentIndex(1);
        return;
    }
    // The text is set only when there is one to dereference, but the visibility is set either way,
    // so the notice of an earlier state disappears with the next good one.
    if (m_stand->spiegelFehler)
        m_spiegel->setze(QStringLiteral("Die Liste ist womöglich nicht aktuell: ") + *m_stand->spiegelFehler,
                         MarkenArt::fehler);
    m_spiegel->setVisible(m_stand->spiegelFehler.has_value());
    zeigeGruppen();
    // Switched only after the groups are rebuilt, so the page does not come up with those of an
    // earlier state.
    m_stapel->setCurrentWidget(m_liste);
}

void NetzPartnerReiter::zeigeTreffer()
{
    leereLayout(m_trefferPlatz);
    if (m_ergebnis) {
        m_trefferPlatz->addWidget(
            netz_partner::trefferTeil(*m_ergebnis, [this](const QString &a, const JsonWert &d) { starteHandeln(a, d); }));
    }
    // The new buttons are built while suche still holds the busy flag; this locks them until the
    // search ends.
    setzeBeschaeftigt(m_beschaeftigt);
}

// Rebuilds all group cards from m_stand and m_lieferanten, after a new state as well as after a
// matching.
void NetzPartnerReiter::zeigeGruppen()
{
    leereLayout(m_gruppen);
    // Needed for the early return below: the supplier list may have changed although no state is
    // there yet.
    folgeErgebnis();
    if (!m_stand)
        return;
    // Each card gets this one callback, so its actions all pass the busy check in starteHandeln.
    const netz_partner::Handeln handeln = [this](const QString &a, const JsonWert &d) { starteHandeln(a, d); };
    const NetzPartnerStand &s = *m_stand;
    // The order of these blocks is the order on screen. A card is built only for a list with
    // entries, so no heading stands over nothing.
    if (!m_lieferanten.isEmpty())
        m_gruppen->addWidget(netz_partner::lieferantenKarte(m_lieferanten, handeln));
    if (!s.anUns.isEmpty())
        m_gruppen->addWidget(netz_partner::anUnsKarte(s, handeln));
    if (!s.verbunden.isEmpty())
        m_gruppen->addWidget(netz_partner::verbundenKarte(s, handeln));
    if (!s.vonUns.isEmpty())
        m_gruppen->addWidget(netz_partner::vonUnsKarte(s, handeln));
    if (!s.gesperrt.isEmpty())
        m_gruppen->addWidget(netz_partner::gesperrtKarte(s, handeln));
    if (s.leer()) {
        m_leer = new Karte({.kind = new LeerHinweis(QStringLiteral(
                                "Noch keine Partner. Sucht oben nach einem Unternehmen, das am Netz teilnimmt, und "
                                "ladet es ein."))});
        m_leer->setObjectName(QStringLiteral("netz-partner-leer"));
        m_gruppen->addWidget(m_leer);
    }
    // Runs a second time because m_leer may just have been created and must stay hidden while a
    // search result is shown.
    folgeErgebnis();
    setzeBeschaeftigt(m_beschaeftigt);
}

// Matched suppliers hide "Eigene Lieferanten" too, even without a search result. m_leer is a
// QPointer, so it reads as null once emptying the layout has destroyed the card.
void NetzPartnerReiter::folgeErgebnis()
{
    m_eigene->setVisible(m_lieferanten.isEmpty() && !m_ergebnis);
    if (m_leer)
        m_leer->setVisible(!m_ergebnis);
}

void NetzPartnerReiter::setzeBeschaeftigt(bool beschaeftigt)
{
    m_beschaeftigt = beschaeftigt;
    // The widgets are found by their property on each call instead of being kept in a list, as the
    // cards holding them are replaced again and again.
    for (QWidget *w : m_liste->widget()->findChildren<QWidget *>()) {
        if (w->property("netzAktion").toBool())
            w->setEnabled(!beschaeftigt);
    }
}

void NetzPartnerReiter::starteHandeln(const QString &aktion, const JsonWert &daten)
{
    if (m_beschaeftigt)
        return;
    // Captures copies, since the references need not outlive the click while the coroutine runs
    // on.
    m_scope.starte([this, aktion, daten] { return handeln(aktion, daten); });
}

void NetzPartnerReiter::starteSuche(const QString &text)
{
    // A blank text takes the result away without asking the server, hence its place before the
    // busy check. m_gesucht may keep the old words, because the field compares them only while
    // m_ergebnis is set.
    const QString wort = text.trimmed();
    if (wort.isEmpty()) {
        m_ergebnis.reset();
        zeigeTreffer();
        folgeErgebnis();
        return;
    }
    if (m_beschaeftigt)
        return;
    m_scope.starte([this, wort] { return suche(wort); });
}

template<class T>
QCoro::Task<std::optional<T>> NetzPartnerReiter::gemeldet(QCoro::Task<T> lauf, bool leise)
{
    // A named local, so it stays in the coroutine frame until the awaited task has ended.
    const std::function<void(std::exception_ptr)> bericht = [this, leise](std::exception_ptr fehler) {
        zeigeFehler(fehler, leise);
    };
    std::optional<T> ergebnis = co_await aktion::detail::mitBericht(std::move(lauf), bericht);
    co_return ergebnis;
}

// Shows only the message. The new state comes from the controller's reload and reaches the tab
// through zeigeWert.
QCoro::Task<> NetzPartnerReiter::handeln(QString aktion, JsonWert daten)
{
    setzeBeschaeftigt(true);
    NetzPartnerController &controller = m_container.read(netzPartnerProvider.notifier());
    QCoro::Task<QString> lauf = controller.handeln(std::move(aktion), std::move(daten));
    const std::optional<QString> meldung = co_await gemeldet(std::move(lauf));
    // None means a failure that gemeldet has already reported; an empty string is a success
    // without words and becomes "Erledigt.".
    if (meldung) {
        melde(meldung->isEmpty() ? QStringLiteral("Erledigt.") : *meldung);
        // The action may have changed how the shown suppliers stand, so they are matched again.
        // This runs as a task of its own and leaves the busy flag alone, so the buttons need not
        // wait for it.
        if (!m_lieferanten.isEmpty())
            m_scope.starte([this] { return gleicheAb(true); });
    }
    setzeBeschaeftigt(false);
}

QCoro::Task<> NetzPartnerReiter::suche(QString wort)
{
    setzeBeschaeftigt(true);
    // The local shared_ptr keeps the repository alive across the co_await.
    const auto repository = m_container.read(netzPartnerRepositoryProvider);
    QCoro::Task<SuchErgebnis> lauf = repository->suchen(wort);
    std::optional<SuchErgebnis> ergebnis = co_await gemeldet(std::move(lauf));
    if (ergebnis) {
        // Result and words change together and only on success, so after a failed search the old
        // result still fits m_gesucht. The words come in trimmed, which is how the field compares
        // them.
        m_ergebnis = std::move(ergebnis);
        m_gesucht = wort;
        zeigeTreffer();
        folgeErgebnis();
    }
    setzeBeschaeftigt(false);
}

QCoro::Task<> NetzPartnerReiter::gleicheAb(bool leise)
{
    if (!leise)
        setzeBeschaeftigt(true);
    const auto repository = m_container.read(netzPartnerRepositoryProvider);
    QCoro::Task<QList<LieferantImNetz>> lauf = repository->lieferanten();
    std::optional<QList<LieferantImNetz>> lieferanten = co_await gemeldet(std::move(lauf), leise);
    // An empty list is taken over as well: its card goes and "Eigene Lieferanten" can return. A
    // failure leaves the previous list standing.
    if (lieferanten) {
        m_lieferanten = std::move(*lieferanten);
        zeigeGruppen();
    }
    if (!leise)
        setzeBeschaeftigt(false);
}

// An ApiException is meant for the user and ends here with its own texts. Other exceptions leave
// their details in the log, and the user sees only the general sentence.
void NetzPartnerReiter::zeigeFehler(std::exception_ptr fehler, bool leise)
{
    try {
        std::rethrow_exception(fehler);
    } catch (const ApiException &e) {
        if (leise) // the user asked for nothing; the list stays as it was
            qCWarning(quorvelLog).noquote() << QStringLiteral("Lieferanten nicht abgeglichen: ") + e.displayMessage();
        else
            melde(partnerMeldungen(e), true);
        return;
    } catch (const std::exception &e) {
        qCWarning(quorvelLog).noquote() << QStringLiteral("Partneraktion gescheitert: ") + QString::fromUtf8(e.what());
    } catch (...) {
        qCWarning(quorvelLog).noquote() << QStringLiteral("Partneraktion gescheitert: unbekannter Fehler");
    }
    if (!leise)
        melde(partnerUnerwartet);
}

void NetzPartnerReiter::melde(const QString &text, bool fehler)
{
    if (text.trimmed().isEmpty())
        return;
    if (fehler)
        aktion::meldeFehler(this, text);
    else
        aktion::melde(this, text);
}

} // namespace quorvel
