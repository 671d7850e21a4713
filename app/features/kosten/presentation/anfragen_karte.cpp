/*
 * Keeps a card of supplier requests in step with the cost page and carries the answers of writes
 * to the user. The constructor builds the fixed containers once, then zeige() fills them and runs
 * again for later page data. The row factories read the page through a shared copy, so zeige()
 * overwrites that copy before it hands over the requests. After a write, antwortVerarbeiten()
 * reloads and then picks one way on: the repeat question, the order or plain messages. The two
 * dialog functions wait for the user, so they hold the window in a QPointer and test it before
 * showing messages.
 */
#include "anfragen_karte.h"

#include "anfrage_zeile.h"
#include "auftrag_dialog.h"
#include "kosten_providers.h"
#include "kosten_screen.h"
#include "neue_anfrage.h"
#include "rueckfrage_dialog.h"

#include "core/api/einmalig.h"
#include "core/ui/aktion.h"
#include "core/ui/marke.h"
#include "core/ui/schrift.h"
#include "core/ui/sperrdialog.h"
#include "core/ui/trenner.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quorvel::kosten {

namespace {

QString anfrageZahlText(std::optional<double> wert)
{
    // Seventeen significant digits tell any two different doubles apart, so a changed price gives
    // a changed text: 0.1 becomes "0.10000000000000001". A missing price gives an empty text and
    // so differs from a price of 0, which gives "0".
    return wert ? QString::number(*wert, 'g', 17) : QString();
}

} // namespace

AnfragenKarte::AnfragenKarte(const KostenSeite &seite, Melde melde, ProviderContainer &container, QWidget *parent)
    : Karte({.titel = QStringLiteral("Anfragen an Lieferanten"), .untertitel = QString()}, parent),
      m_melde(std::move(melde)),
      m_container(container),
      m_seite(std::make_shared<KostenSeite>(seite))
{
    setObjectName(QStringLiteral("karte-anfragen"));
    auto *zeilen = new QWidget;
    m_zeilen = new QVBoxLayout(zeilen);
    m_zeilen->setContentsMargins(0, 0, 0, 0);
    m_zeilen->setSpacing(0);
    inhalt()->addWidget(zeilen);
    // The factories hold the shared page, not a copy of its contents. zeige() writes through the
    // same pointer, so rows made or refreshed later see the current page.
    const std::shared_ptr<KostenSeite> aktuell = m_seite;
    m_kinder = std::make_unique<GeschluesselteKinder<Anfrage, AnfrageZeile>>(
        m_zeilen, [](const Anfrage &a) { return zeilenSchluessel(a); },
        [this, aktuell](const Anfrage &a) { return new AnfrageZeile(*aktuell, a, m_melde, m_container); },
        [aktuell](AnfrageZeile *zeile, const Anfrage &a) { zeile->zeige(*aktuell, a); });
    m_leer = absatz(QStringLiteral("Noch keine Anfrage verschickt."), Schrift::klein(), QStringLiteral("anfragen-leer"));
    inhalt()->addWidget(m_leer);
    m_trenner = new Trenner;
    inhalt()->addWidget(m_trenner);
    auto *form = new QWidget;
    m_form = new QVBoxLayout(form);
    m_form->setContentsMargins(0, 0, 0, 0);
    inhalt()->addWidget(form);
    // Comes last because zeige() uses the children, the empty hint, the divider and the form
    // layout created above.
    zeige(seite);
}

QString AnfragenKarte::zeilenSchluessel(const Anfrage &a)
{
    // Id 7, status "zugesagt", day rate 120.5, no total and an offer give
    // "a7-zugesagt-120.5--true". Passing all texts to one arg() call replaces them in a single
    // pass, so a percent sign inside a status is not taken for a placeholder.
    return QStringLiteral("a%1-%2-%3-%4-%5")
        .arg(QString::number(a.id), a.status, anfrageZahlText(a.dayRate), anfrageZahlText(a.total),
             a.hatAngebot ? QStringLiteral("true") : QStringLiteral("false"));
}

void AnfragenKarte::zeige(const KostenSeite &seite)
{
    *m_seite = seite;
    setzeUntertitel(seite.offeneAnfragen >= 1 ? QString::number(seite.offeneAnfragen) + QStringLiteral(" offen")
                                              : QString());
    m_kinder->setze(seite.anfragen);
    // Separated from the one above by a thin line.
    const QList<AnfrageZeile *> zeilen = m_kinder->kinder();
    // Set on every pass, because a row that was first before can now stand further down, and the
    // other way round.
    for (int i = 0; i < zeilen.size(); ++i)
        zeilen[i]->setzeTrennlinie(i > 0);
    m_leer->setVisible(seite.anfragen.isEmpty());
    m_trenner->setVisible(seite.darfBearbeiten);
    // At most one of the two flags is true, and neither on a page that cannot be edited, so the
    // form and the hint do not stand together.
    const bool mitForm = seite.darfBearbeiten && !seite.lieferanten.isEmpty();
    const bool mitHinweis = seite.darfBearbeiten && seite.lieferanten.isEmpty();
    // An existing form is kept while it is still wanted and only gets the new page. When it goes,
    // deleteLater() waits for the event loop, in case one of its own handlers is still running,
    // and the null pointer lets a later call build a fresh one.
    if (mitForm && !m_neu) {
        m_neu = new NeueAnfrage(seite, m_melde, m_container);
        m_form->addWidget(m_neu);
    } else if (!mitForm && m_neu) {
        m_neu->deleteLater();
        m_neu = nullptr;
    }
    if (m_neu)
        m_neu->zeige(seite);
    if (mitHinweis && !m_keinLieferant) {
        m_keinLieferant = new KeinLieferant(m_container);
        m_form->addWidget(m_keinLieferant);
    } else if (!mitHinweis && m_keinLieferant) {
        m_keinLieferant->deleteLater();
        m_keinLieferant = nullptr;
    }
}

namespace anfragen_karte {

MarkenArt statusMarke(const QString &status)
{
    if (status == u"zugesagt" || status == u"bestaetigt")
        return MarkenArt::ok;
    if (status == u"abgelehnt" || status == u"abgesagt" || status == u"zurueckgezogen")
        return MarkenArt::fehler;
    // A status not listed above, an unknown one included, gets the neutral badge.
    return MarkenArt::neutral;
}

TaskScope &schreibScope()
{
    return laufScope();
}

QCoro::Task<> antwortVerarbeiten(QWidget *kontext, ProviderContainer &container, qint64 pid, KostenAntwort antwort)
{
    // Looked up before the reload, since a changed status can replace the row that `kontext`
    // points to.
    QWidget *fenster = kontext ? kontext->window() : nullptr;
    kosten_screen::kostenNeuLadenIn(container, pid);
    // The question comes first: an order or messages in the same answer are then not shown.
    if (antwort.nochmal) {
        co_await zeigeRueckfrage(fenster, container, pid, *antwort.nochmal);
        co_return;
    }
    if (antwort.auftrag) {
        co_await zeigeAuftrag(fenster, container, pid, *antwort.auftrag);
        co_return;
    }
    if (fenster)
        aktion::meldeZeilen(fenster, meldungsTexte(antwort.meldungen));
}

QCoro::Task<> zeigeRueckfrage(QWidget *kontext, ProviderContainer &container, qint64 pid, Rueckfrage frage)
{
    const QPointer<QWidget> fenster(kontext);
    const std::optional<QMap<qint64, QString>> wahl = co_await RueckfrageDialog::zeige(kontext, frage);
    if (!wahl || !fenster)
        co_return;
    // Each comparison adds 0 or 1, so the choices "nichts" and two others give 2 and "2 Mails
    // gehen". At 0 the confirmation is skipped, but the choices are still written.
    qsizetype n = 0;
    for (const QString &w : *wahl)
        n += w != u"nichts";
    if (n > 0) {
        const QString text = QString::number(n) + u' '
                             + (n == 1 ? QStringLiteral("Mail geht") : QStringLiteral("Mails gehen"))
                             + QStringLiteral(" sofort raus – an dieselbe Anfrage und denselben Link.");
        const bool senden = co_await aktion::frageNach(fenster, QStringLiteral("Absenden"), text,
                                                       QStringLiteral("Jetzt verschicken?"));
        if (!senden || !fenster)
            co_return;
    }
    const auto repository = container.read(kostenRepositoryProvider);
    const QMap<qint64, QString> choices = *wahl;
    const auto vorgang = [repository, pid, frage, choices](QString schluessel) {
        return repository->nochmal(pid, frage, choices, schluessel);
    };
    // The firms' ids go into the content together with title, quantity and choices, so the content
    // stands for what is being sent, while the deposit's name holds just the project.
    QList<qint64> gefragt;
    for (const SchonGefragt &firma : frage.schon)
        gefragt.append(firma.rid);
    const auto pfand = einmalig::pfandFuer(QStringLiteral("kosten-nochmal/%1").arg(pid));
    const QByteArray inhalt = einmalig::inhalt(frage.title, frage.quantity, gefragt, choices);
    QCoro::Task<KostenAntwort> schreiben = einmalig::einmalig(fenster.data(), vorgang, pfand, inhalt);
    const std::optional<KostenAntwort> antwort
        = co_await aktion::mitSperre(fenster.data(), QStringLiteral("Wird verschickt …"), std::move(schreiben));
    if (!antwort || !fenster)
        co_return;
    // A further follow-up in this answer is not followed.
    kosten_screen::kostenNeuLadenIn(container, pid);
    aktion::meldeZeilen(fenster, meldungsTexte(antwort->meldungen));
}

QCoro::Task<> zeigeAuftrag(QWidget *kontext, ProviderContainer &container, qint64 pid, Auftrag auftrag)
{
    const QPointer<QWidget> fenster(kontext);
    const std::optional<QList<Meldung>> meldungen = co_await AuftragDialog::zeige(kontext, pid, auftrag, container);
    // Done before the result is looked at, so closing the dialog without a mail reloads too.
    kosten_screen::kostenNeuLadenIn(container, pid);
    if (meldungen && fenster)
        aktion::meldeZeilen(fenster, meldungsTexte(*meldungen));
}

} // namespace anfragen_karte

} // namespace quorvel::kosten
