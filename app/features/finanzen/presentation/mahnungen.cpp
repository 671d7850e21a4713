/*
 * Shows the dunning proposal as a page of rows and creates the documents for the ticked ones. The
 * provider's value reaches zeigeLauf() through the AsyncView, which builds the whole page anew
 * whenever the proposal, the user's right or the busy flag has changed. Ticks therefore live in
 * Mahnungen as a set of unticked ids and not in the rows. Creating runs as a coroutine outside the
 * widget: it asks, writes, invalidates the proposal and the open items, and reports. After each
 * wait it checks again whether tab and container still exist.
 */
#include "mahnungen.h"

#include "core/format.h"
#include "core/providers/beobachten.h"
#include "core/ui/aktion.h"
#include "core/ui/asyncview.h"
#include "core/ui/farben.h"
#include "core/ui/haken.h"
#include "core/ui/hinweis.h"
#include "core/ui/karte.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/rollseite.h"
#include "core/ui/schrift.h"
#include "core/ui/tabelle.h"
#include "core/ui/thema.h"
#include "core/ui/trenner.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/finanzen/presentation/finanzen_teile.h"
#include "features/finanzen/presentation/finanzen_providers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quorvel::finanzen {

namespace {

constexpr int mahnNummerBreite = 120;
constexpr int mahnBetragBreite = 120;
constexpr int mahnTageBreite = 110;
constexpr int mahnSchrittBreite = 280;

// The step column is 280 wide unless its longest line, the reminder with its deadline, needs
// more in the type at hand: then that line sets the width, so that it stands whole.
int mahnSchrittSpalte()
{
    // The font has to be the one baue() gives the step's heading, or the measured width does not
    // fit the drawn line. A line of 290 px gives a column of 292, one of 250 px leaves it at 280.
    const QFontMetrics fm(thema::schrift(13, 600));
    return std::max(mahnSchrittBreite, fm.horizontalAdvance(QStringLiteral("Zahlungserinnerung · Frist 00.00.0000")) + 2);
}

// The box column is as wide as a check box with the ring that shows keyboard focus, also in
// rows without one, so that the numbers stand in one line.
int mahnHakenSpalte()
{
    // Measured on a temporary check box at the first call and kept from then on. It creates a
    // widget, so the first call needs a running QApplication.
    static const int breite = Haken(QString(), false, {}).sizeHint().width();
    return breite;
}

QString mahnSchrittText(const QString &schritt)
{
    // A step other than these two gives an empty text.
    if (schritt == u"zahlungserinnerung")
        return QStringLiteral("Zahlungserinnerung");
    if (schritt == u"mahnung")
        return QStringLiteral("Mahnung");
    return QString();
}

// The columns of the proposal's rows, 12 px apart: given widths that give way to their content
// in a narrower card, as a table's do; narrower still, the days stand under the amount.
const QList<Spalte> &mahnSpalten()
{
    // The order is a contract with baue(), which adds its six cells in just this order: box,
    // number, customer, amount, days, step. The same list goes to the ZeilenBlock around the rows,
    // so that rows and block agree on the widths. It is built once, so the measured widths stay as
    // they were at the first call.
    static const QList<Spalte> spalten{
        {.breite = double(mahnHakenSpalte() + 12), .abstand = 12},
        {.breite = mahnNummerBreite + 12, .abstand = 12},
        {.flex = 1, .abstand = 12},
        {.breite = mahnBetragBreite + 12, .rechts = true, .abstand = 12},
        {.breite = mahnTageBreite + 12, .rechts = true, .abstand = 12, .darunter = true},
        {.breite = double(mahnSchrittSpalte())},
    };
    return spalten;
}

// A cell that fills its column and the row's height, so that its content stands at the top of
// a high row.
template<class W>
W *mahnOben(W *w)
{
    // Expanding in both directions lets the cell take the whole height of its row; the content is
    // then aligned to the top inside it.
    w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return w;
}

QLabel *mahnOben(QLabel *label, Qt::Alignment ausrichtung = Qt::AlignLeft)
{
    label->setAlignment(ausrichtung | Qt::AlignTop);
    // The explicit <QLabel> selects the template above. A plain mahnOben(label) would choose this
    // overload again, since a non-template function wins over a template, and would recurse
    // without end.
    return mahnOben<QLabel>(label);
}

QWidget *mahnRegelZeile(int index, const QString &label, const QString &wert)
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("regel-%1").arg(index));
    auto *zeile = new QHBoxLayout(w);
    zeile->setContentsMargins(0, 4, 0, 4);
    // Label and value share the width equally, both with stretch 1, and both may wrap.
    zeile->addWidget(absatz(label, Schrift::text()), 1);
    auto *rechts = absatz(wert, {thema::schrift(14, 500), farbe::c(farbe::text)}, QStringLiteral("regel-wert-%1").arg(index));
    rechts->setAlignment(Qt::AlignRight | Qt::AlignTop);
    zeile->addWidget(rechts, 1);
    return w;
}

} // namespace

MahnZeileKachel::MahnZeileKachel(const MahnZeile &zeile, bool angehakt, bool darf, std::function<void(bool)> onChanged,
                                 QWidget *parent)
    : QWidget(parent), m_zeile(zeile), m_angehakt(angehakt), m_darf(darf), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("mahn-zeile-%1").arg(zeile.id));
    m_spalte = new QVBoxLayout(this);
    m_spalte->setContentsMargins(0, 0, 0, 0);
    // baue() adds to m_spalte and reads the members, so it comes last.
    baue();
}

void MahnZeileKachel::zeige(const MahnZeile &zeile, bool angehakt, bool darf)
{
    // An unchanged row keeps its widgets. The comparison with m_angehakt holds also after a click,
    // because the box writes its new state there.
    if (zeile == m_zeile && angehakt == m_angehakt && darf == m_darf)
        return;
    m_zeile = zeile;
    m_angehakt = angehakt;
    m_darf = darf;
    // baue() only appends, so without emptying the layout first the new row would stand below the
    // old one.
    leereLayout(m_spalte);
    baue();
}

void MahnZeileKachel::baue()
{
    const MahnZeile &z = m_zeile;
    auto *w = new QWidget;
    auto *zeile = new ZellenLayout(mahnSpalten(), QMargins(0, 8, 0, 8), w);

    // The cell is added even when it holds no box; leaving it out would move every later cell one
    // column to the left.
    auto *box = new QWidget;
    if (z.stehtAn() && m_darf) {
        auto *haken = new Haken(QString(), m_angehakt, [this](bool an) {
            // The row's own copy is updated before the owner is told, so that a later zeige()
            // compares with what the box really shows.
            m_angehakt = an;
            if (m_onChanged)
                m_onChanged(an);
        });
        haken->setObjectName(QStringLiteral("mahn-haken-%1").arg(z.id));
        haken->setAccessibleName(QStringLiteral("%1 mahnen").arg(z.nummer));
        auto *boxZeile = new QHBoxLayout(box);
        boxZeile->setContentsMargins(0, 0, 0, 0);
        boxZeile->addWidget(haken, 0, Qt::AlignTop);
        boxZeile->addStretch(1);
    }
    zeile->fuegeZelleHinzu(mahnOben(box));
    zeile->fuegeZelleHinzu(mahnOben(textLabel(z.nummer, Schrift::nummer(farbe::c(farbe::text)))));

    // The customer's column takes the width left over and wraps between words.
    auto *kunde = new QVBoxLayout;
    kunde->setSpacing(2);
    auto *kopf = new QHBoxLayout;
    kopf->setSpacing(6);
    kopf->addWidget(absatz(z.kunde, Schrift::text()), 1);
    if (z.privat)
        kopf->addWidget(textLabel(QStringLiteral("Privatperson"), Schrift::klein()), 0, Qt::AlignTop);
    kunde->addLayout(kopf);
    // Three outcomes: nothing sent yet, the last step alone when its date is not known, or the
    // step with " am " and its date.
    QString bisher = QStringLiteral("noch nichts verschickt");
    if (!z.bisher.isEmpty())
        bisher = z.bisherAm.isEmpty() ? z.bisher : z.bisher + QStringLiteral(" am ") + format::datum(z.bisherAm);
    kunde->addWidget(absatz(bisher, Schrift::klein(), QStringLiteral("mahn-bisher-%1").arg(z.id)));
    // A row made high by the step's fee lines keeps name and last step together at its top.
    kunde->addStretch(1);
    auto *kundenZelle = new QWidget;
    kundenZelle->setLayout(kunde);
    kunde->setContentsMargins(0, 0, 0, 0);
    zeile->fuegeZelleHinzu(mahnOben(kundenZelle));

    zeile->fuegeZelleHinzu(mahnOben(textLabel(format::euro(z.offen), Schrift::nummer(farbe::c(farbe::text))), Qt::AlignRight));
    // Days are shown from 1 on; with 0 or a negative number the cell holds a dash in the normal
    // text colour.
    auto *tage = z.tage >= 1 ? textLabel(format::anzahl(z.tage, u"Tag", u"Tage"), {Schrift::text().schrift, farbe::c(farbe::fehler)})
                             : textLabel(QStringLiteral("–"), Schrift::text());
    tage->setObjectName(QStringLiteral("mahn-tage-%1").arg(z.id));
    zeile->fuegeZelleHinzu(mahnOben(tage, Qt::AlignRight));

    auto *schritt = new QWidget;
    schritt->setObjectName(QStringLiteral("mahn-schritt-%1").arg(z.id));
    auto *schrittSpalte = new QVBoxLayout(schritt);
    schrittSpalte->setContentsMargins(0, 0, 0, 0);
    schrittSpalte->setSpacing(2);
    if (z.stehtAn()) {
        QString kopfText = mahnSchrittText(z.schritt);
        // Both the claim and its deadline can be missing; then the heading is the step's name
        // alone.
        if (z.rechnung && z.rechnung->frist)
            kopfText += QStringLiteral(" · Frist ") + format::datum(z.rechnung->frist);
        schrittSpalte->addWidget(textLabel(kopfText, {thema::schrift(13, 600), farbe::c(farbe::text)}));
        // Without a surcharge the heading stands alone. Otherwise the lines from index 1 on are
        // listed and the total follows: three entries in zeilen give two small lines and the sum.
        // The first entry is left out.
        if (z.rechnung && z.rechnung->zusatz > 0) {
            for (qsizetype i = 1; i < z.rechnung->zeilen.size(); ++i) {
                const MahnPosten &p = z.rechnung->zeilen.at(i);
                schrittSpalte->addWidget(textLabel(p.was + QStringLiteral(": ") + format::zahl(p.betrag) + QStringLiteral(" €"),
                                                   Schrift::klein()));
            }
            schrittSpalte->addWidget(textLabel(QStringLiteral("Summe ") + format::euro(z.rechnung->summe), Schrift::klein()));
        }
    } else {
        auto *warum = absatz(z.warum, Schrift::klein());
        warum->setToolTip(z.warum);
        schrittSpalte->addWidget(warum);
    }
    // Takes up the spare height, so that the lines stay together at the top when the customer's
    // cell is the higher one.
    schrittSpalte->addStretch(1);
    zeile->fuegeZelleHinzu(mahnOben(schritt));
    m_spalte->addWidget(w);
}

Karte *regelnKarte(const MahnRegeln &r)
{
    auto *karte = new Karte({.titel = QStringLiteral("Was gerade gilt")});
    karte->setObjectName(QStringLiteral("regeln-karte"));
    // The position in this list becomes the index in the object names, regel-0 to regel-6, so a
    // rule inserted in the middle renames the ones after it. Flat fee and interest depend on their
    // own switches and not on the amount, while the dunning fee counts as "keine" unless it is
    // above 0. The base rate is shown even when interest is off.
    const QList<std::pair<QString, QString>> zeilen{
        {QStringLiteral("Zahlungserinnerung nach"), format::anzahl(r.erinnerungTage, u"Tag", u"Tagen") + QStringLiteral(" nach Fälligkeit")},
        {QStringLiteral("Mahnung nach"), format::anzahl(r.mahnungTage, u"Tag", u"Tagen") + QStringLiteral(" nach der Erinnerung")},
        {QStringLiteral("Zahlungsfrist auf dem Dokument"), format::anzahl(r.fristTage, u"Tag", u"Tage")},
        {QStringLiteral("Mahngebühr"), r.gebuehr > 0 ? format::euro(r.gebuehr) : QStringLiteral("keine")},
        {QStringLiteral("Verzugspauschale § 288 Abs. 5 BGB"),
         r.pauschaleAn ? format::euro(r.pauschale) + QStringLiteral(" (nur gegenüber Unternehmen)") : QStringLiteral("aus")},
        {QStringLiteral("Verzugszinsen"),
         r.zinsenAn ? format::zahl(r.zinssatzB2b) + QStringLiteral(" % gegenüber Unternehmen, ") + format::zahl(r.zinssatzB2c)
                          + QStringLiteral(" % gegenüber Verbrauchern")
                    : QStringLiteral("aus")},
        {QStringLiteral("Basiszinssatz"), format::zahl(r.basiszins) + QStringLiteral(" %")},
    };
    for (int i = 0; i < zeilen.size(); ++i)
        karte->inhalt()->addWidget(mahnRegelZeile(i, zeilen.at(i).first, zeilen.at(i).second));
    karte->inhalt()->addSpacing(8);
    karte->inhalt()->addWidget(absatz(
        QStringLiteral("Voreinstellung, kein Rat. Ob Gebühr, Pauschale und Zinsen berechnet werden, entscheidet ihr – alle "
                       "Werte stehen in den Einstellungen des Portals und sind änderbar. Der Basiszinssatz ändert sich am "
                       "1. Januar und 1. Juli; Quorvel erinnert daran, ändert ihn aber nicht von selbst."),
        Schrift::klein(), QStringLiteral("regeln-hinweis")));
    return karte;
}

Mahnungen::Mahnungen(ProviderContainer &container, QWidget *parent) : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("finanzen-mahnungen"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    // m_ansicht is set before the right is watched below, because that callback reaches it through
    // neuZeigen(). The view hands zeigeLauf() the widget shown so far, and a retry invalidates the
    // provider so that the proposal is fetched again.
    auto *ansicht = m_ansicht = new AsyncView<Mahnlauf>(
        [this](const Mahnlauf &lauf, QWidget *bisher) { return zeigeLauf(lauf, bisher); },
        QStringLiteral("Der Mahnlauf konnte nicht geladen werden."), [this] { m_container.invalidate(mahnlaufProvider); }, true);
    ansicht->setObjectName(QStringLiteral("mahnlauf-ansicht"));
    ansicht->beobachte(mahnlaufProvider, m_container);
    spalte->addWidget(ansicht);
    // A changed right leaves the proposal as it is, so the provider would not report it; the page
    // has to be shown again from here to gain or lose boxes and button.
    beobachte(this, darfProvider(finanzen::rechtAendern()), [this](bool) { neuZeigen(); }, m_container);
}

void Mahnungen::neuZeigen()
{
    // Hands the value already held to the view again, without a new fetch. Whether anything is
    // rebuilt is decided by the comparison in zeigeLauf().
    m_ansicht->setzeWert(m_container.read(mahnlaufProvider));
}

QWidget *Mahnungen::zeigeLauf(const Mahnlauf &lauf, QWidget *bisher)
{
    const bool darf = m_container.read(darfProvider(finanzen::rechtAendern()));
    // The page depends on proposal, right and busy flag; if all three are as last shown, the old
    // widget stays and a tick without news changes nothing on screen. Unticked ids are not
    // compared, since the boxes already show them. With no previous widget the page is built in
    // any case.
    if (bisher && m_gezeigt == lauf && m_gezeigtDarf == darf && m_gezeigtBeschaeftigt == m_beschaeftigt)
        return bisher;
    m_gezeigt = lauf;
    m_gezeigtDarf = darf;
    m_gezeigtBeschaeftigt = m_beschaeftigt;
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("mahnlauf"));
    auto *spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(20, 12, 20, 20);
    spalte->setSpacing(0);

    auto *karte = new Karte({.titel = QStringLiteral("Mahnlauf"), .untertitel = QStringLiteral("zwei Stufen")});
    karte->setObjectName(QStringLiteral("mahnlauf-karte"));
    if (lauf.rechnungen.isEmpty()) {
        auto *leer = new LeerHinweis(QStringLiteral("Nichts offen – es gibt nichts zu mahnen."));
        leer->setObjectName(QStringLiteral("mahn-leer"));
        karte->inhalt()->addWidget(leer);
    }
    // The rows share their columns; in a narrower card the columns give way to their content.
    QList<QWidget *> zeilen;
    for (qsizetype i = 0; i < lauf.rechnungen.size(); ++i) {
        const MahnZeile &z = lauf.rechnungen.at(i);
        // Separators stand only between rows, so three invoices give five widgets.
        if (i > 0)
            zeilen.append(new Trenner(1));
        // The id is copied because z refers into lauf, while the callback is called long after
        // this method has returned.
        const qint64 id = z.id;
        // A due row is ticked unless the user has unticked it, so an invoice that newly becomes
        // due starts ticked. The set outlives a rebuild of the page, and with it the user's
        // choice.
        zeilen.append(new MahnZeileKachel(z, z.stehtAn() && !m_ausgeschlossen.contains(id), darf, [this, id](bool an) {
            if (an)
                m_ausgeschlossen.remove(id);
            else
                m_ausgeschlossen.insert(id);
        }));
    }
    if (!lauf.rechnungen.isEmpty()) {
        auto *block = new ZeilenBlock(mahnSpalten(), zeilen);
        block->setObjectName(QStringLiteral("mahnlauf-zeilen"));
        karte->inhalt()->addWidget(block);
    }
    // A list of its own, which the button's callback copies: a click works on the rows that were
    // on screen and not on a proposal that came later.
    const QList<MahnZeile> faellige = lauf.faellige();
    if (darf && !faellige.isEmpty()) {
        karte->inhalt()->addSpacing(12);
        // While documents are being created the button stays in place but gets an empty callback.
        // neuZeigen() after the run brings the working one back.
        auto *knopf = new Knopf({.text = QStringLiteral("Dokumente erzeugen"),
                                 .onPressed = m_beschaeftigt ? std::function<void()>()
                                                             : [this, faellige] { erzeugen(faellige); },
                                 .art = KnopfArt::primaer});
        knopf->setObjectName(QStringLiteral("mahnen-erzeugen"));
        auto *knopfZeile = new QHBoxLayout;
        knopfZeile->addWidget(knopf);
        knopfZeile->addStretch(1);
        karte->inhalt()->addLayout(knopfZeile);
        karte->inhalt()->addSpacing(8);
        karte->inhalt()->addWidget(absatz(
            QStringLiteral("Jede Stufe wird ein Dokument mit eigener Nummer und eingefrorenem Stand – wie Angebot und Rechnung. "
                           "Versendet wird erst von der Dokumentseite aus. Mahngebühr und Verzugszinsen kommen aus den "
                           "Einstellungen des Portals."),
            Schrift::klein()));
    }
    spalte->addWidget(karte);
    spalte->addWidget(regelnKarte(lauf.regeln));
    spalte->addStretch(1);
    // The run is a page of its own that scrolls: its rows keep their height however many come.
    auto *seite = new RollSeite(w);
    seite->setObjectName(QStringLiteral("mahnlauf-seite"));
    return seite;
}

void Mahnungen::erzeugen(const QList<MahnZeile> &faellige)
{
    // Guards the start itself, whatever state the button is in.
    if (m_beschaeftigt)
        return;
    // Due rows without the unticked ones, in the order of the proposal: with 4, 7 and 9 due and 7
    // unticked, ids holds 4 and 9. Ids in the set that are no longer due have no effect, as only
    // due rows are walked.
    QList<qint64> ids;
    for (const MahnZeile &z : faellige) {
        if (!m_ausgeschlossen.contains(z.id))
            ids.append(z.id);
    }
    if (ids.isEmpty()) {
        aktion::melde(this, QStringLiteral("Nichts angehakt."));
        return;
    }
    // The coroutine runs in laufScope() and can outlast this tab, so it holds no plain this.
    // selbst turns null when the tab is deleted, and lebt expires with the container, which has to
    // be checked before the raw pointer is used.
    QPointer<Mahnungen> selbst(this);
    ProviderContainer *container = &m_container;
    const std::weak_ptr<bool> lebt = m_container.lebenszeichen();
    laufScope().starte(
        [selbst, ids, container, lebt]() -> QCoro::Task<> {
            // The ids were fixed before the question, so the number the user confirms is the
            // number that is sent: "1 Dokument wird" or "3 Dokumente werden".
            const QString frage = QStringLiteral("%1 %2 mit eigener Nummer und eingefrorenem Stand erzeugt. Versendet wird dabei "
                                                 "nichts – das geschieht von der Dokumentseite aus.")
                                      .arg(ids.size())
                                      .arg(ids.size() == 1 ? QStringLiteral("Dokument wird") : QStringLiteral("Dokumente werden"));
            const bool ja = co_await aktion::frageNach(selbst.data(), QStringLiteral("Erzeugen"), frage,
                                                       QStringLiteral("Dokumente erzeugen"));
            // Anything may have happened while the question was open: the tab closed, the
            // container gone, or another run started from a second question. The busy flag is set
            // only after the answer, hence the second check.
            if (!ja || !selbst || selbst->m_beschaeftigt || lebt.expired())
                co_return;
            selbst->m_beschaeftigt = true;
            selbst->neuZeigen();
            const auto repository = container->read(finanzenRepositoryProvider);
            // Captures no widget and checks the container itself, because it runs later than the
            // check above.
            const auto neuLesen = [container, lebt] {
                if (lebt.expired())
                    return;
                container->invalidate(mahnlaufProvider);
                container->invalidate(postenListeProvider);
            };
            QCoro::Task<MahnErgebnis> mahnen = repository->mahnen(ids);
            const std::optional<MahnErgebnis> e =
                co_await aktion::mitFehleranzeige(selbst.data(), std::move(mahnen), neuLesen);
            // Released before the result is looked at. With the early return first, a failed run
            // would leave the button without its callback.
            if (selbst) {
                selbst->m_beschaeftigt = false;
                selbst->neuZeigen();
            }
            if (!e || lebt.expired())
                co_return;
            // The proposal and the open items are read again even when the tab is gone, since both
            // providers live in the container and other views can show them. Only the message
            // below needs the tab.
            container->invalidate(mahnlaufProvider);
            container->invalidate(postenListeProvider);
            if (!selbst)
                co_return;
            QString text = QStringLiteral("Nichts erzeugt.");
            if (!e->erzeugt.isEmpty()) {
                QStringList nummern;
                for (const MahnErgebnis::Erzeugt &d : e->erzeugt)
                    nummern << d.nummer;
                // The joined numbers are inserted last, so that a percent sign in them cannot be
                // taken for a placeholder by a later arg(). Two documents and one skipped invoice
                // give "2 Dokumente erzeugt: A, B. Übergangen: C (reason)."
                text = QStringLiteral("%1 %2 erzeugt: %3.")
                           .arg(e->erzeugt.size())
                           .arg(e->erzeugt.size() == 1 ? QStringLiteral("Dokument") : QStringLiteral("Dokumente"))
                           .arg(nummern.join(QStringLiteral(", ")));
                if (!e->fehler.isEmpty()) {
                    QStringList uebergangen;
                    for (const MahnErgebnis::Fehler &f : e->fehler)
                        uebergangen << f.nummer + QStringLiteral(" (") + f.grund + QStringLiteral(")");
                    text += QStringLiteral(" Übergangen: ") + uebergangen.join(QStringLiteral(", ")) + QStringLiteral(".");
                }
            }
            aktion::melde(selbst, text);
        },
        QStringLiteral("Mahndokumente nicht erzeugt"));
}

} // namespace quorvel::finanzen
