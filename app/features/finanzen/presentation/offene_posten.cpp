/*
 * Lists the invoices with their payment state below a filter and lets a permitted user tick one
 * off as paid. The filter boxes write to postenFilterProvider, whose change makes
 * postenListeProvider fetch again; the new list passes through the AsyncView to one lasting table,
 * which updates its rows by invoice id. A booking goes from the row to the repository and then
 * invalidates the list, the dunning proposal and the invoice's payments, so the row changes
 * through the next list and not by itself. Rows therefore keep the chosen date and the busy flag
 * across such updates.
 */
#include "offene_posten.h"

#include "core/async/taskscope.h"
#include "core/format.h"
#include "core/providers/beobachten.h"
#include "core/ui/aktion.h"
#include "core/ui/asyncview.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/farben.h"
#include "core/ui/hinweis.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/zeilenstapel.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/finanzen/presentation/finanzen_providers.h"
#include "features/finanzen/presentation/finanzen_teile.h"
#include "features/finanzen/presentation/zahlungen_dialog.h"
#include "navigation/navigationcontroller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cmath>

namespace quorvel::finanzen {

namespace {

constexpr int postenAuswahlBreite = 260;

const QList<AuswahlOption> &postenZeigenOptionen()
{
    // The keys are what the callback of the "Zeigen" box compares with and what zeigeFilter()
    // selects, so they must change together.
    static const QList<AuswahlOption> optionen{
        {QStringLiteral("offen"), QStringLiteral("nur offene Posten")},
        {QStringLiteral("alle"), QStringLiteral("offene und ausgeglichene")},
    };
    return optionen;
}

QList<AuswahlOption> postenZeitOptionen(const Beschriftungen &zeitraeume)
{
    QList<AuswahlOption> optionen;
    // The key goes into PostenFilter::zeit when chosen, the value is what the user reads.
    for (const auto &[k, v] : zeitraeume)
        optionen.append({k, v});
    return optionen;
}

QString postenLeerText(const PostenFilter &filter)
{
    // A chosen period takes precedence, because an empty period says nothing about the invoices
    // outside it. Within both cases the wording depends on whether settled items were asked for
    // too.
    if (!filter.zeit.isEmpty())
        return QStringLiteral("In diesem Zeitraum gibt es %1.")
            .arg(filter.alle ? QStringLiteral("keine Rechnungen") : QStringLiteral("nichts Offenes"));
    return filter.alle ? QStringLiteral("Noch keine Rechnungen.") : QStringLiteral("Nichts offen. Alle Rechnungen sind ausgeglichen.");
}

// The small grey line under the state: what came in, in how many payments, and when last.
QString postenEingangText(const OffenerPosten &p)
{
    QString text = format::euro(p.gezahlt) + QStringLiteral(" eingegangen");
    // The number is named from two payments on; a single one shows just the amount and, if known,
    // its date.
    if (p.zahlungenAnzahl >= 2)
        text += QStringLiteral(" in %1 Zahlungen").arg(p.zahlungenAnzahl);
    if (p.zahlungZuletzt)
        text += QStringLiteral(", zuletzt ") + format::datum(p.zahlungZuletzt);
    return text;
}

// The list of items under its pinned header, or the empty text.
class PostenTabelle final : public QWidget
{
public:
    explicit PostenTabelle(ProviderContainer &container) : m_container(container)
    {
        m_seiten = new QStackedLayout(this);
        m_leerSeite = new QWidget;
        auto *leerSpalte = new QVBoxLayout(m_leerSeite);
        leerSpalte->setContentsMargins(20, 24, 20, 0);
        m_leer = new LeerHinweis(QString());
        m_leer->setObjectName(QStringLiteral("posten-leer"));
        leerSpalte->addWidget(m_leer);
        leerSpalte->addStretch(1);
        // A QStackedLayout shows the first page it is given, so the table starts on the empty
        // page, whose text is still blank until zeige() is called.
        m_seiten->addWidget(m_leerSeite);
        m_stapel = new ZeilenStapel;
        // Built from default totals, the same value m_gezeigt starts with, so the comparison in
        // zeige() is right from the first list on.
        m_summen = summenZeile(FinanzSummen());
        m_bereich = new TabellenBereich(postenSpalten(), {new TabellenKopf(postenSpalten()), m_stapel, m_summen});
        m_bereich->setObjectName(QStringLiteral("posten-tabelle"));
        m_seiten->addWidget(m_bereich);
    }

    void zeige(const PostenListe &liste, const PostenFilter &filter, bool darf)
    {
        if (liste.posten.isEmpty()) {
            m_leer->setText(postenLeerText(filter));
            m_seiten->setCurrentWidget(m_leerSeite);
            // The rows are dropped as well, so that none lives on behind the empty page. The
            // totals row is left alone and m_gezeigt still describes it.
            m_stapel->setzeDaten<OffenerPosten>({}, {}, {});
            return;
        }
        m_seiten->setCurrentWidget(m_bereich);
        ProviderContainer *container = &m_container;
        // Rows are matched by invoice id: a known id gets zeige() on its existing widget, a new
        // one a new PostenZeile. The cast holds because the builder here makes nothing else. The
        // height class adds 1 for a payment line and 2 for the date button, so a partly paid item
        // seen by a permitted user is in class 3 and a settled one in class 1. A row whose real
        // height depends on something further needs a class for it.
        m_stapel->setzeDaten<OffenerPosten>(
            liste.posten, [](const OffenerPosten &p) { return QString::number(p.id); },
            [container, darf](const OffenerPosten &p) -> QWidget * { return new PostenZeile(p, darf, *container); },
            [darf](QWidget *w, const OffenerPosten &p) { static_cast<PostenZeile *>(w)->zeige(p, darf); },
            // Rows of one class are equally high: a second line under the state, the date button.
            [darf](const OffenerPosten &p) { return (p.gezahlt > 0 ? 1 : 0) + (darf && !p.ausgeglichen() ? 2 : 0); });
        // The totals cells are replaced only when one of the two sums shown has changed.
        if (!(liste.summen.offen == m_gezeigt.offen && liste.summen.ueberfaellig == m_gezeigt.ueberfaellig)) {
            m_summen->setzeZellen(summenZellen(liste.summen));
            m_gezeigt = liste.summen;
        }
    }

private:
    ProviderContainer &m_container;
    QStackedLayout *m_seiten;
    QWidget *m_leerSeite;
    LeerHinweis *m_leer;
    TabellenBereich *m_bereich;
    ZeilenStapel *m_stapel;
    TabellenZeile *m_summen;
    FinanzSummen m_gezeigt;
};

} // namespace

const QList<Spalte> &postenSpalten()
{
    // The fixed columns are as wide as what they hold (an amount grows its column, should it need
    // more), so that customer, project and state share the rest of a 1440 px window and wrap
    // between words instead of the table scrolling sideways.
    // In a narrower window the project stands under the customer, the due date under the project
    // and the open amount under the amount.
    static const QList<Spalte> spalten{
        {.titel = QStringLiteral("Rechnung"), .breite = 100},
        {.titel = QStringLiteral("Kunde"), .flex = 1},
        {.titel = QStringLiteral("Projekt"), .flex = 1, .darunter = true},
        {.titel = QStringLiteral("Fällig"), .breite = 84, .darunter = true},
        {.titel = QStringLiteral("Betrag"), .breite = 100, .rechts = true, .abstand = 8},
        {.titel = QStringLiteral("Offen"), .breite = 140, .rechts = true, .abstand = 8, .darunter = true},
        {.titel = QStringLiteral("Stand"), .flex = 1},
        {.breite = 170},
    };
    return spalten;
}

QList<QWidget *> summenZellen(const FinanzSummen &summen)
{
    // Nothing overdue leaves the cell empty instead of showing a zero amount in the error colour.
    QWidget *stand = summen.ueberfaellig > 0
        ? new Zelle({.text = format::euro(summen.ueberfaellig) + QStringLiteral(" überfällig"), .farbe = farbe::c(farbe::fehler)})
        : new QWidget;
    // The empty widgets keep the places of the other columns, so that the open total stands sixth,
    // under "Offen", and the overdue total seventh, under "Stand".
    return {new Zelle({.text = QStringLiteral("Summe offen"), .fett = true}), new QWidget, new QWidget, new QWidget,
            new QWidget, new Zelle({.zahl = true, .text = format::euro(summen.offen), .fett = true, .rechts = true}), stand,
            new QWidget};
}

TabellenZeile *summenZeile(const FinanzSummen &summen)
{
    auto *zeile = new TabellenZeile(postenSpalten(), summenZellen(summen));
    zeile->setObjectName(QStringLiteral("posten-summen"));
    return zeile;
}

PostenZeile::PostenZeile(const OffenerPosten &posten, bool darf, ProviderContainer &container)
    : TabellenZeile(postenSpalten(), {}), m_posten(posten), m_darf(darf), m_container(container)
{
    setObjectName(QStringLiteral("posten-zeile-%1").arg(posten.id));
    ProviderContainer *c = &container;
    // The tap handler and the object name are bound to this id and zeige() does not renew them, so
    // a row must stay with its invoice. The table ensures this by using the id as the key.
    const qint64 id = posten.id;
    setzeOnTap([c, id] { c->read(navigationProvider.notifier()).zeigeBeleg(id); });
    setAccessibleName(QStringLiteral("Rechnung ") + posten.nummer);
    // The cells are set here and not passed to the base class, because zellen() reads members that
    // do not exist yet while the base is constructed.
    setzeZellen(zellen());
    setzeGedimmt(posten.ausgeglichen());
}

void PostenZeile::zeige(const OffenerPosten &posten, bool darf)
{
    // An unchanged item keeps its cells, so a tick without news does not replace the buttons under
    // the user's hand.
    if (posten == m_posten && darf == m_darf)
        return;
    m_posten = posten;
    m_darf = darf;
    setAccessibleName(QStringLiteral("Rechnung ") + posten.nummer);
    setzeZellen(zellen());
    setzeGedimmt(posten.ausgeglichen());
}

QString PostenZeile::datum()
{
    // Filled with today at first need and then kept, so the date on the button is the one that
    // bezahlt() sends. As it belongs to the row and not to the cell, a picked day survives the
    // rebuilding of the cells.
    if (m_datum.isEmpty())
        m_datum = heuteIso();
    return m_datum;
}

QList<QWidget *> PostenZeile::zellen()
{
    const OffenerPosten &p = m_posten;
    auto *offen = new QWidget;
    auto *offenZeile = new QHBoxLayout(offen);
    offenZeile->setContentsMargins(0, 0, 0, 0);
    offenZeile->setSpacing(6);
    offenZeile->addStretch(1);
    offenZeile->addWidget(new Zelle({.zahl = true, .text = format::euro(p.offen), .fett = true, .rechts = true, .einzeilig = true}), 0);
    if (p.zahlungenAnzahl > 0) {
        // The click can only open the payments while the row exists; id and container are copied
        // so that the callback needs nothing else from the row.
        QPointer<PostenZeile> selbst(this);
        const qint64 id = p.id;
        ProviderContainer *container = &m_container;
        auto *info = new InfoKnopf(p.zahlungenAnzahl, [selbst, id, container] {
            if (!selbst)
                return;
            QWidget *kontext = selbst;
            laufScope().starte([kontext, id, container] { return zeigeZahlungen(kontext, id, *container); },
                               QStringLiteral("Zahlungen nicht gezeigt"));
        });
        info->setObjectName(QStringLiteral("posten-zahlungen-%1").arg(p.id));
        offenZeile->addWidget(info);
    }

    QList<QWidget *> stand{plakette(p)};
    if (p.gezahlt > 0) {
        auto *eingang = textLabel(postenEingangText(p), Schrift::klein());
        // Wraps between words: the column shares the page's width with customer and project.
        eingang->setWordWrap(true);
        eingang->setObjectName(QStringLiteral("posten-eingang-%1").arg(p.id));
        stand.append(eingang);
    }

    QWidget *eintrag = new QWidget;
    // The old button goes with the cells being replaced. Without this reset a row that gets no new
    // one, settled or without the right, would keep a dangling pointer for zeigeBeschaeftigt().
    m_bezahlt = nullptr;
    // A settled item or a missing right leaves the last cell empty, but it is still returned to
    // keep eight cells.
    if (m_darf && !p.ausgeglichen()) {
        auto *reihe = new QHBoxLayout(eintrag);
        reihe->setContentsMargins(0, 0, 0, 0);
        reihe->setSpacing(6);
        auto *datumKnopf = new KleinesDatum(datum(), [this](const QString &neu) { m_datum = neu; });
        datumKnopf->setObjectName(QStringLiteral("posten-datum-%1").arg(p.id));
        reihe->addWidget(datumKnopf);
        m_bezahlt = new TextKnopf(QStringLiteral("bezahlt"), [this] { bezahlt(); });
        m_bezahlt->setObjectName(QStringLiteral("posten-bezahlt-%1").arg(p.id));
        reihe->addWidget(m_bezahlt);
        reihe->addStretch(1);
        // If the cells are rebuilt while a booking is running, the new button has to start
        // disabled.
        zeigeBeschaeftigt();
    }

    return {
        textLabel(p.nummer, Schrift::nummer(farbe::c(farbe::text))),
        new Zelle({.text = p.kunde.isEmpty() ? QStringLiteral("–") : p.kunde, .klein = true}),
        new Zelle({.text = p.projekt, .klein = true}),
        new Zelle({.text = format::datum(p.faellig), .klein = true}),
        new Zelle({.zahl = true, .text = format::euro(p.brutto), .rechts = true}),
        offen,
        untereinander(stand, 2),
        eintrag,
    };
}

void PostenZeile::zeigeBeschaeftigt()
{
    // Null when the row has no button to pay with.
    if (m_bezahlt)
        m_bezahlt->setEnabled(!m_beschaeftigt);
}

void PostenZeile::bezahlt()
{
    if (m_beschaeftigt)
        return;
    // Set before the coroutine starts, so that a second click cannot book the same invoice twice
    // meanwhile.
    m_beschaeftigt = true;
    zeigeBeschaeftigt();
    const auto repository = m_container.read(finanzenRepositoryProvider);
    // Id, number and day are copied at the click. A date picked afterwards, or an updated item,
    // does not change what is being booked or reported.
    const qint64 id = m_posten.id;
    const QString nummer = m_posten.nummer;
    const QString tag = datum();
    QPointer<PostenZeile> selbst(this);
    ProviderContainer *container = &m_container;
    const std::weak_ptr<bool> lebt = m_container.lebenszeichen();
    // The write runs to its end also when the row is dropped from the view meanwhile.
    laufScope().starte(
        [selbst, repository, id, nummer, tag, container, lebt]() -> QCoro::Task<> {
            // Checks the container itself and touches no widget, so it can run after the row has
            // gone.
            const auto neuLesen = [container, lebt, id] {
                if (lebt.expired())
                    return;
                container->invalidate(postenListeProvider);
                container->invalidate(mahnlaufProvider);
                container->invalidate(zahlungsVerlaufProvider(id));
            };
            QCoro::Task<double> bezahlt = repository->alsBezahlt(id, tag);
            const std::optional<double> gebucht =
                co_await aktion::mitFehleranzeige(selbst.data(), std::move(bezahlt), neuLesen);
            // Released on failure as well, which is why it stands before the early return;
            // otherwise the button would stay disabled after an error.
            if (selbst) {
                selbst->m_beschaeftigt = false;
                selbst->zeigeBeschaeftigt();
            }
            if (!gebucht || lebt.expired())
                co_return;
            // The payment changes three views: the open items, the dunning proposal and the
            // payments of this invoice. They are invalidated before the row is checked, so that
            // they are read again even if the row no longer exists.
            container->invalidate(postenListeProvider);
            container->invalidate(mahnlaufProvider);
            container->invalidate(zahlungsVerlaufProvider(id));
            if (!selbst)
                co_return;
            // An answer that booked nothing is no success to report.
            if (std::abs(*gebucht) <= ausgeglichenBis)
                aktion::melde(selbst, QStringLiteral("Für %1 wurde nichts gebucht.").arg(nummer));
            else
                aktion::melde(selbst, QStringLiteral("%1 als bezahlt abgehakt: %2.").arg(nummer, format::euro(*gebucht)));
        },
        QStringLiteral("Rechnung nicht als bezahlt abgehakt"));
}

OffenePosten::OffenePosten(ProviderContainer &container, QWidget *parent) : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("finanzen-posten"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);

    auto *filter = new QHBoxLayout;
    filter->setContentsMargins(20, 12, 20, 8);
    filter->setSpacing(12);
    const PostenFilter f = m_container.read(postenFilterProvider);
    // Replaces the whole record, so each caller has to pass on the fields it does not mean to
    // change.
    const auto setze = [this](PostenFilter neu) { m_container.read(postenFilterProvider.notifier()).setze(std::move(neu)); };
    m_zeigen = auswahlMitBreite(
        QStringLiteral("Zeigen"), f.alle ? QStringLiteral("alle") : QStringLiteral("offen"), postenZeigenOptionen(),
        [this, setze](const QString &wert) {
            // The filter is read at the moment of the choice and one field is altered. Using f
            // from the construction would undo what was chosen in the other box since.
            PostenFilter neu = m_container.read(postenFilterProvider);
            neu.alle = wert == u"alle";
            setze(neu);
        },
        postenAuswahlBreite);
    m_zeigen->setObjectName(QStringLiteral("posten-zeigen"));
    // The standard periods fill the box until a list has arrived that brings its own.
    m_zeit = auswahlMitBreite(
        QStringLiteral("Rechnungsdatum"), f.zeit, postenZeitOptionen(PostenListe::standardZeitraeume()),
        [this, setze](const QString &wert) {
            PostenFilter neu = m_container.read(postenFilterProvider);
            neu.zeit = wert;
            setze(neu);
        },
        postenAuswahlBreite);
    m_zeit->setObjectName(QStringLiteral("posten-zeit"));
    m_zuruecksetzen = new TextKnopf(QStringLiteral("zurücksetzen"), [setze] { setze(PostenFilter{}); });
    m_zuruecksetzen->setObjectName(QStringLiteral("posten-zuruecksetzen"));
    filter->addWidget(m_zeigen, 0, Qt::AlignBottom);
    filter->addWidget(m_zeit, 0, Qt::AlignBottom);
    filter->addWidget(m_zuruecksetzen, 0, Qt::AlignBottom);
    filter->addStretch(1);
    spalte->addLayout(filter);

    auto *ansicht = new AsyncView<PostenListe>(
        [this](const PostenListe &liste, QWidget *bisher) { return zeigeListe(liste, bisher); },
        QStringLiteral("Die offenen Posten konnten nicht geladen werden."),
        [this] { m_container.invalidate(postenListeProvider); }, true);
    ansicht->setObjectName(QStringLiteral("posten-ansicht"));
    ansicht->beobachte(postenListeProvider, m_container);
    spalte->addWidget(ansicht, 1);

    // While loading or after an error there is no value; the periods of the last list then stay in
    // the box, so that it does not lose its options at each fetch.
    beobachte(this, postenListeProvider, [this](const AsyncValue<PostenListe> &wert) {
        if (const PostenListe *liste = wert.valueOrNull())
            m_zeitraeume = liste->zeitraeume;
        zeigeFilter();
    }, m_container);
    beobachte(this, postenFilterProvider, [this](const PostenFilter &) { zeigeFilter(); }, m_container);
    beobachte(this, darfProvider(finanzen::rechtAendern()), [this, ansicht](bool) {
        // The list itself does not change with the right, so the value at hand is shown again and
        // zeigeListe() reads the new right.
        ansicht->setzeWert(m_container.read(postenListeProvider));
    }, m_container);
}

QWidget *OffenePosten::zeigeListe(const PostenListe &liste, QWidget *bisher)
{
    // One table is kept for the life of the view, and with it the rows and their chosen dates. The
    // cast holds because this method is the one that builds the view's widget.
    auto *tabelle = bisher ? static_cast<PostenTabelle *>(bisher) : new PostenTabelle(m_container);
    // The filter is needed only for the wording of the empty page.
    tabelle->zeige(liste, m_container.read(postenFilterProvider), m_container.read(darfProvider(finanzen::rechtAendern())));
    return tabelle;
}

void OffenePosten::zeigeFilter()
{
    // The provider is the source and the boxes follow it, so a filter reset from elsewhere, as
    // with a new session, shows here too.
    const PostenFilter f = m_container.read(postenFilterProvider);
    m_zeigen->setzeOptionenUndWert(postenZeigenOptionen(), f.alle ? QStringLiteral("alle") : QStringLiteral("offen"));
    m_zeit->setzeOptionenUndWert(postenZeitOptionen(m_zeitraeume), f.zeit);
    // Hidden while the filter is at its start values, as there is nothing to reset; either settled
    // items or a chosen period brings the button up.
    m_zuruecksetzen->setVisible(f.alle || !f.zeit.isEmpty());
}

} // namespace quorvel::finanzen
