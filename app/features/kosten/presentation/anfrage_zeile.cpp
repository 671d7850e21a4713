/*
 * Shows one supplier request as a row of the cost page and sends the user's actions on it to the
 * server. A partner-network request becomes a single card; any other gets a head, two price fields
 * and a lower part with offer and buttons. Head and lower part are thrown away and rebuilt from
 * the stored page and request, while the fields stay. Two flags, busy and unsaved, decide which
 * buttons get a handler. Writes go through _tu, which admits one at a time per row and passes the
 * answer on to anfragen_karte.
 */
#include "anfrage_zeile.h"

#include "anfragen_karte.h"
#include "bausteine.h"
#include "kosten_providers.h"
#include "kosten_screen.h"
#include "zumietung_karte.h"

#include "core/api/einmalig.h"
#include "core/format.h"
#include "core/ui/aktion.h"
#include "core/ui/farben.h"
#include "core/ui/feldraster.h"
#include "core/ui/flaechenmarken.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/kompaktfelder.h"
#include "core/ui/marke.h"
#include "core/ui/schrift.h"
#include "core/ui/sperrdialog.h"
#include "core/ui/thema.h"
#include "core/ui/verweis.h"
#include "features/netz/presentation/netz_anfrage_karte.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace quorvel::kosten {

namespace {

constexpr int anfrageFeldBreite = 130;

const QString anfrageZuschlagTipp = QStringLiteral(
    "Menge, Satz und Summe in die Position schreiben – danach könnt ihr die Bestellung schicken");

QLabel *anfrageKlein(const QString &text, const QString &schluessel = {})
{
    return absatz(text, Schrift::klein(), schluessel);
}

// The returned widget has no parent yet: the caller must put it into a layout, which then takes
// ownership of it and of the parts. An empty key leaves the object name unset.
QWidget *anfrageFluss(const QList<QWidget *> &teile, const QString &schluessel = {})
{
    auto *w = new QWidget;
    if (!schluessel.isEmpty())
        w->setObjectName(schluessel);
    auto *fluss = new FliessLayout(8, 4, w);
    fluss->setContentsMargins(0, 0, 0, 0);
    for (QWidget *t : teile)
        fluss->addWidget(t);
    return w;
}

// The addresses the request went to: the contacts', else the firm's general one.
std::optional<QString> anfrageAdresse(const Anfrage &a)
{
    if (a.recipients)
        return a.recipients;
    return a.supplierMail;
}

} // namespace

// Builds the fixed frame once; what depends on changing data goes into m_oben and m_unten, which
// baueOben and baueUnten refill later. The row keeps page and request in its own members, so zeige
// has to deliver every newer state.
AnfrageZeile::AnfrageZeile(const KostenSeite &seite, const Anfrage &anfrage, Melde melde, ProviderContainer &container,
                           QWidget *parent)
    : QWidget(parent), m_melde(std::move(melde)), m_container(container), m_seite(seite), m_anfrage(anfrage)
{
    setObjectName(QStringLiteral("anfrage-%1").arg(anfrage.id));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 10, 0, 10);
    layout->setSpacing(6);
    // A network request brings its own buttons through the card. Returning here leaves the row
    // without m_oben and without price fields, which is why zeige tests m_oben before it touches
    // them.
    if (anfrage.netz) {
        m_netz = netzKarte(*anfrage.netz);
        layout->addWidget(m_netz);
        return;
    }
    auto *oben = new QWidget;
    m_oben = new QVBoxLayout(oben);
    m_oben->setContentsMargins(0, 0, 0, 0);
    m_oben->setSpacing(4);
    layout->addWidget(oben);

    const bool bearbeitbar = offenFuerAenderungen();
    // The start text comes from feldZahl, the same function _pruefe compares with, so an untouched
    // field counts as unchanged. The change callbacks read both fields and may rebuild the lower
    // part, so they must not fire before the constructor is through.
    m_satz = new KleinesFeld({.text = zumietung_karte::feldZahl(anfrage.dayRate), .label = QStringLiteral("Satz"),
                              .zahl = true, .bearbeitbar = bearbeitbar, .beiAenderung = [this](const QString &) { _pruefe(); }});
    m_satz->setObjectName(QStringLiteral("anfrage-satz-%1").arg(anfrage.id));
    m_gesamt = new KleinesFeld({.text = zumietung_karte::feldZahl(anfrage.total), .label = QStringLiteral("Gesamt"),
                                .zahl = true, .bearbeitbar = bearbeitbar, .beiAenderung = [this](const QString &) { _pruefe(); }});
    m_gesamt->setObjectName(QStringLiteral("anfrage-gesamt-%1").arg(anfrage.id));
    layout->addWidget(new FeldRaster({m_satz, m_gesamt}, anfrageFeldBreite));

    auto *unten = new QWidget;
    m_unten = new QVBoxLayout(unten);
    m_unten->setContentsMargins(0, 0, 0, 0);
    m_unten->setSpacing(6);
    layout->addWidget(unten);
    // Last, because both need their layouts in place and read the members set above.
    baueOben();
    baueUnten();
}

// The callback captures the container's address and the project id, not the row, so a reload
// triggered by the card does not depend on this row still existing. The card has no parent until a
// layout takes it.
NetzAnfrageKarte *AnfrageZeile::netzKarte(const NetzAnfrageZeile &zeile)
{
    const qint64 pid = m_seite.projektId;
    ProviderContainer *c = &m_container;
    return new NetzAnfrageKarte(zeile, [c, pid] { kosten_screen::kostenNeuLadenIn(*c, pid); }, false, nullptr, m_container);
}

// A row that disappears with unsaved prices withdraws its mark, otherwise the receiver would go on
// counting it. The pointer only identifies the row here and must not be kept, as the object is
// about to end.
AnfrageZeile::~AnfrageZeile()
{
    if (m_melde)
        m_melde(this, false);
}

// Takes over a newer state of the same request without building a new row. The members are
// replaced first, because everything below reads them and not the parameters.
void AnfrageZeile::zeige(const KostenSeite &seite, const Anfrage &anfrage)
{
    m_seite = seite;
    m_anfrage = anfrage;
    // Compared with the card's own data, not with the previous m_anfrage. A card with an action
    // still running is left alone; since it keeps its old data, the next call sees the difference
    // again and replaces it then.
    if (m_netz && m_anfrage.netz && !(m_netz->zeile() == *m_anfrage.netz) && !m_netz->laeuft()) {
        // The request moved on (an action here or at the partner): a fresh card with its buttons.
        NetzAnfrageKarte *neu = netzKarte(*m_anfrage.netz);
        // replaceWidget hands the old layout item to the caller, who must delete it; the widget
        // itself is not deleted with it. It goes through deleteLater, since this call may stem
        // from one of its own handlers.
        delete layout()->replaceWidget(m_netz, neu);
        m_netz->deleteLater();
        m_netz = neu;
    }
    // A row keeps the kind it was built with. For a network card there is nothing left to refresh,
    // and without m_oben there are no fields to lock.
    if (m_anfrage.netz || !m_oben)
        return;
    const bool bearbeitbar = offenFuerAenderungen();
    m_satz->setzeGesperrt(!bearbeitbar);
    m_gesamt->setzeGesperrt(!bearbeitbar);
    baueOben();
    baueUnten();
}

void AnfrageZeile::setzeTrennlinie(bool an)
{
    m_trennlinie = an;
    update();
}

// The line takes the topmost pixel row, inside the layout's upper margin of 10, so no child widget
// covers it.
void AnfrageZeile::paintEvent(QPaintEvent *)
{
    if (!m_trennlinie)
        return;
    QPainter p(this);
    p.fillRect(QRect(0, 0, width(), 1), farbe::c(farbe::trennlinie));
}

// Both conditions are needed: a read-only page closes every request, and a finished request is
// closed even on an editable page. The buttons test the two parts separately, because a finished
// award still offers its order.
bool AnfrageZeile::offenFuerAenderungen() const
{
    return m_seite.darfBearbeiten && !m_anfrage.abgeschlossen;
}

// Runs on each change of a price field. It compares texts, not numbers, with the stored prices, so
// putting the old text back makes the row unchanged again.
void AnfrageZeile::_pruefe()
{
    const bool vorher = m_ungespeichert;
    m_ungespeichert = m_satz->text() != zumietung_karte::feldZahl(m_anfrage.dayRate)
                      || m_gesamt->text() != zumietung_karte::feldZahl(m_anfrage.total);
    // Reported on each change, but the lower part is rebuilt only when the state flips. Typing
    // "125" over a stored price rebuilds the buttons at the first differing character, not three
    // times. The fields lie outside m_unten, so the rebuild does not touch them.
    if (m_melde)
        m_melde(this, m_ungespeichert);
    if (vorher != m_ungespeichert)
        baueUnten();
}

// Empties the upper part and fills it from m_anfrage. The object names carry the request's id, so
// they stay the same across rebuilds and differ between rows.
void AnfrageZeile::baueOben()
{
    leereLayout(m_oben);
    const Anfrage &a = m_anfrage;
    const qint64 id = a.id;

    auto *kopf = new QHBoxLayout;
    kopf->setSpacing(8);
    auto *links = new QVBoxLayout;
    links->setSpacing(1);
    auto *firma = textLabel(a.supplier.value_or(QString()), TextStil{thema::schrift(14, 600), farbe::c(farbe::text)});
    firma->setObjectName(QStringLiteral("anfrage-firma-%1").arg(id));
    links->addWidget(firma);
    links->addWidget(anfrageKlein(anfrageAdresse(a).value_or(QStringLiteral("keine E-Mail")), QStringLiteral("anfrage-adresse-%1").arg(id)));
    if (a.recipientNames && !a.recipientNames->isEmpty())
        links->addWidget(anfrageKlein(QStringLiteral("an ") + *a.recipientNames));
    QString gefragt = QStringLiteral("gefragt ") + format::datum(a.requestedAt);
    if (a.correctedAt)
        gefragt += QStringLiteral(" · korrigiert ") + format::datum(a.correctedAt);
    links->addWidget(anfrageKlein(gefragt, QStringLiteral("anfrage-gefragt-%1").arg(id)));
    if (a.orderNumber) {
        // An order number can exist before the order mail went out; a missing sending date is
        // therefore spelled out instead of leaving a gap.
        const QString verschickt = a.orderSentAt ? QStringLiteral(" verschickt ") + format::datum(a.orderSentAt)
                                                 : QStringLiteral(" (noch nicht verschickt)");
        links->addWidget(anfrageKlein(QStringLiteral("Bestellung ") + *a.orderNumber + verschickt,
                               QStringLiteral("anfrage-bestellnummer-%1").arg(id)));
    }
    if (a.remindedAt)
        links->addWidget(anfrageKlein(QStringLiteral("erinnert ") + format::datum(a.remindedAt)));
    kopf->addLayout(links, 1);
    auto *status = new KleineMarke(a.statusLabel, anfragen_karte::statusMarke(a.status));
    status->setObjectName(QStringLiteral("anfrage-status-%1").arg(id));
    kopf->addWidget(status, 0, Qt::AlignTop);
    auto *kopfWidget = new QWidget;
    kopfWidget->setLayout(kopf);
    kopf->setContentsMargins(0, 0, 0, 0);
    m_oben->addWidget(kopfWidget);

    QList<QWidget *> menge{textLabel(QString::number(a.quantity) + QStringLiteral(" × ") + a.title, Schrift::text())};
    // Marked only when the offer differs from the request: 10 asked and 8 offered shows "bietet
    // 8", while 10 offered or no answer on the quantity shows nothing.
    if (a.offeredQty && *a.offeredQty != a.quantity) {
        auto *bietet = new KleineMarke(QStringLiteral("bietet ") + QString::number(*a.offeredQty), MarkenArt::warn);
        bietet->setObjectName(QStringLiteral("anfrage-bietet-%1").arg(id));
        menge.append(bietet);
    }
    m_oben->addWidget(anfrageFluss(menge, QStringLiteral("anfrage-menge-%1").arg(id)));
    if (a.reply && !a.reply->isEmpty())
        m_oben->addWidget(absatz(QStringLiteral("«") + *a.reply + QStringLiteral("»"), Schrift::text(),
                                 QStringLiteral("anfrage-antwort-%1").arg(id)));
}

// The offer part and the buttons read m_beschaeftigt and m_ungespeichert while they are built and
// do not follow them afterwards. Whoever changes one of these flags must call this, or the old
// handlers stay in place.
void AnfrageZeile::baueUnten()
{
    leereLayout(m_unten);
    const Anfrage &a = m_anfrage;
    // The default of 0 hides the line. With a percentage of 10 and a net amount of 90 it shows the
    // minus sign, 10 % and then 90 as a euro amount.
    if (a.preisProzent > 0)
        m_unten->addWidget(anfrageKlein(QStringLiteral("−") + format::zahl(a.preisProzent) + QStringLiteral(" % → ")
                                     + format::euro(a.preisNetto),
                                 QStringLiteral("anfrage-rabatt-%1").arg(a.id)));
    m_unten->addWidget(_angebot());
    if (QWidget *k = knoepfe())
        m_unten->addWidget(k);
}

// Three cases: a stored offer gets a link and what was read from it; without an offer a closed row
// shows a dash, and an open one a button to store a file. Viewing stays possible while the row is
// busy, unsaved or closed, because it writes nothing.
QWidget *AnfrageZeile::_angebot()
{
    const Anfrage &a = m_anfrage;
    const qint64 pid = m_seite.projektId;
    const qint64 id = a.id;
    const bool sperrt = m_beschaeftigt || m_ungespeichert;
    QList<QWidget *> teile;
    if (a.hatAngebot) {
        teile.append(anfrageKlein(QStringLiteral("Angebot:")));
        const QString name = a.offerName.value_or(QStringLiteral("Angebot.pdf"));
        const auto repository = m_container.read(kostenRepositoryProvider);
        auto *ansehen = new Verweis(a.offerName.value_or(QStringLiteral("ansehen")), [this, repository, pid, id, name] {
            // The row may be deleted while the file loads, so the coroutine gets a QPointer, which
            // turns null then, plus values of its own instead of this.
            QPointer<AnfrageZeile> zeile(this);
            std::function<QCoro::Task<QByteArray>()> laden = [repository, pid, id] { return repository->angebot(pid, id); };
            anfragen_karte::schreibScope().starte([zeile, laden, name]() -> QCoro::Task<> {
                co_await aktion::dateiLadenUndOeffnen(zeile, laden, name);
            });
        }, KnopfEnde::ohne, 12.5);
        ansehen->setObjectName(QStringLiteral("anfrage-angebot-%1").arg(id));
        teile.append(ansehen);
        if (a.readTotal) {
            teile.append(anfrageKlein(QStringLiteral("gelesen: ") + format::euro(a.readTotal), QStringLiteral("anfrage-gelesen-%1").arg(id)));
            if (offenFuerAenderungen()) {
                std::function<void()> uebernehmen;
                // With unsaved prices or a write under way the button gets no handler. Taking over
                // the read total would otherwise compete with a total just typed.
                if (!sperrt)
                    uebernehmen = [this, pid, id] {
                        const auto repository = m_container.read(kostenRepositoryProvider);
                        _tu([repository, pid, id] { return repository->gelesenUebernehmen(pid, id); });
                    };
                auto *knopf = new Knopf({.text = QStringLiteral("als Gesamt eintragen"), .onPressed = uebernehmen, .klein = true});
                knopf->setObjectName(QStringLiteral("anfrage-uebernehmen-%1").arg(id));
                teile.append(knopf);
            }
        }
        if (a.readNote && !a.readNote->isEmpty())
            teile.append(anfrageKlein(*a.readNote, QStringLiteral("anfrage-lesenotiz-%1").arg(id)));
    } else if (!offenFuerAenderungen()) {
        teile.append(anfrageKlein(QStringLiteral("Angebot: –"), QStringLiteral("anfrage-kein-angebot-%1").arg(id)));
    } else {
        teile.append(anfrageKlein(QStringLiteral("Angebot:")));
        std::function<void()> ablegen;
        if (!sperrt)
            ablegen = [this] { angebotAblegen(); };
        auto *knopf = new Knopf({.text = QStringLiteral("Ablegen & lesen"), .onPressed = ablegen,
                                 .ende = KnopfEnde::dialog, .klein = true});
        knopf->setObjectName(QStringLiteral("anfrage-ablegen-%1").arg(id));
        teile.append(knopf);
    }
    return anfrageFluss(teile, QStringLiteral("anfrage-angebotsteil-%1").arg(id));
}

// Gives the buttons that fit the state, or null when there are none, which baueUnten checks. An
// awarded and finished request has just the order button; an open one has the four actions, and
// the order button too if it is awarded.
QWidget *AnfrageZeile::knoepfe()
{
    const Anfrage &a = m_anfrage;
    const bool bestaetigt = a.status == u"bestaetigt";
    if (!m_seite.darfBearbeiten || (!bestaetigt && a.abgeschlossen))
        return nullptr;
    const qint64 pid = m_seite.projektId;
    const qint64 id = a.id;
    QList<QWidget *> knoepfe;
    if (bestaetigt) {
        // The file name uses the order number, else the request's id: request 42 without a number
        // gives "Bestellung-42.pdf".
        const QString name = QStringLiteral("Bestellung-") + a.orderNumber.value_or(QString::number(id)) + QStringLiteral(".pdf");
        auto *bestellung = new Knopf({.text = QStringLiteral("Bestellung"), .onPressed = [this, pid, id, name] {
            const auto repository = m_container.read(kostenRepositoryProvider);
            QPointer<AnfrageZeile> zeile(this);
            std::function<QCoro::Task<QByteArray>()> laden = [repository, pid, id] { return repository->bestellPdf(pid, id); };
            anfragen_karte::schreibScope().starte([zeile, laden, name]() -> QCoro::Task<> {
                co_await aktion::dateiLadenUndOeffnen(zeile, laden, name);
            });
        }, .klein = true});
        bestellung->setObjectName(QStringLiteral("anfrage-bestellung-%1").arg(id));
        knoepfe.append(bestellung);
    }
    if (!a.abgeschlossen) {
        // Typed prices are saved first: the other writes would drop them.
        const bool sperrt = m_beschaeftigt || m_ungespeichert;
        // Turns a blocked action into an empty function, so each button states its own blocking
        // condition in one place.
        const auto wenn = [](bool aus, std::function<void()> f) { return aus ? std::function<void()>() : std::move(f); };
        // Blocked only by a running write, not by unsaved prices, since this is the button that
        // sends them. The texts are read at the press, not when the button is built.
        auto *speichern = new Knopf({.text = QStringLiteral("Speichern"), .onPressed = wenn(m_beschaeftigt, [this, pid, id] {
            const auto repository = m_container.read(kostenRepositoryProvider);
            const QString gesamt = m_gesamt->text();
            const QString satz = m_satz->text();
            // The total goes before the day rate. Both are QStrings, so the compiler would not
            // notice a swap.
            _tu([repository, pid, id, gesamt, satz] { return repository->angabenSpeichern(pid, id, gesamt, satz); });
        }), .klein = true});
        speichern->setObjectName(QStringLiteral("anfrage-speichern-%1").arg(id));
        // The award is sent at the press without a question, unlike the reminder and the
        // withdrawal.
        auto *zuschlag = new Knopf({.text = QStringLiteral("Zuschlag"), .onPressed = wenn(sperrt, [this, pid, id] {
            const auto repository = m_container.read(kostenRepositoryProvider);
            _tu([repository, pid, id] { return repository->entscheiden(pid, id, QStringLiteral("bestaetigt")); });
        }), .art = KnopfArt::primaer, .klein = true, .tooltip = anfrageZuschlagTipp});
        zuschlag->setObjectName(QStringLiteral("anfrage-zuschlag-%1").arg(id));
        auto *nachfassen = new Knopf({.text = QStringLiteral("Nachfassen"), .onPressed = wenn(sperrt, [this] { this->nachfassen(); }),
                                      .klein = true, .tooltip = QStringLiteral("Erinnerung schicken")});
        nachfassen->setObjectName(QStringLiteral("anfrage-nachfassen-%1").arg(id));
        auto *weg = new Knopf({.text = QStringLiteral("×"), .onPressed = wenn(sperrt, [this] { zurueckziehen(); }),
                               .art = KnopfArt::gefahr, .klein = true, .tooltip = QStringLiteral("Anfrage zurückziehen")});
        weg->setObjectName(QStringLiteral("anfrage-zurueckziehen-%1").arg(id));
        // The visible "×" says nothing to a screen reader, so the action is named here as well.
        weg->setAccessibleName(QStringLiteral("Anfrage zurückziehen"));
        knoepfe << speichern << zuschlag << nachfassen << weg;
    }
    return anfrageFluss(knoepfe, QStringLiteral("anfrage-knoepfe-%1").arg(id));
}

// Asks first, because the mail leaves at once. The question names the firm and the address the row
// shows; without an address that part of the sentence is left out. Text and ids are fixed before
// the dialog opens, so a refresh meanwhile does not alter them.
void AnfrageZeile::nachfassen()
{
    const Anfrage &a = m_anfrage;
    const std::optional<QString> an = anfrageAdresse(a);
    const QString text = QStringLiteral("Die Erinnerung an ") + a.supplier.value_or(QStringLiteral("den Lieferanten"))
                         + QStringLiteral(" geht sofort raus") + (an ? QStringLiteral(" – an ") + *an : QString())
                         + QStringLiteral(".");
    const qint64 pid = m_seite.projektId;
    const qint64 id = a.id;
    QPointer<AnfrageZeile> zeile(this);
    anfragen_karte::schreibScope().starte([zeile, text, pid, id]() -> QCoro::Task<> {
        const bool ja = co_await aktion::frageNach(zeile, QStringLiteral("Erinnerung schicken"), text,
                                                   QStringLiteral("Erinnerung schicken?"));
        // The row can vanish while the dialog is open, so the pointer is tested after the wait and
        // before its first use.
        if (!ja || !zeile)
            co_return;
        const auto repository = zeile->m_container.read(kostenRepositoryProvider);
        QWidget *kontext = zeile;
        // The row may be built anew before the next press: the key waits in the kit's store.
        const auto pfand = einmalig::pfandFuer(QStringLiteral("nachfassen/%1/%2").arg(pid).arg(id));
        // For project 7 and request 42 the key is kept under "nachfassen/7/42". Project and
        // request must both stay in that name, or reminders for different requests would share one
        // key.
        zeile->_tu(
            [kontext, repository, pid, id, pfand] {
                const auto vorgang = [repository, pid, id](QString schluessel) {
                    return repository->nachfassen(pid, id, schluessel);
                };
                return einmalig::einmalig(kontext, vorgang, pfand, QByteArray());
            },
            QStringLiteral("Erinnerung wird verschickt …"));
    });
}

// Uses the same server call as the award, only with the other decision word. A declined question
// ends it before _tu, so the row never becomes busy.
void AnfrageZeile::zurueckziehen()
{
    const qint64 pid = m_seite.projektId;
    const qint64 id = m_anfrage.id;
    QPointer<AnfrageZeile> zeile(this);
    anfragen_karte::schreibScope().starte([zeile, pid, id]() -> QCoro::Task<> {
        const bool ja = co_await aktion::frageNach(zeile, QStringLiteral("Zurückziehen"),
                                                   QStringLiteral("Anfrage wirklich zurückziehen?"),
                                                   QStringLiteral("Anfrage zurückziehen"), true);
        if (!ja || !zeile)
            co_return;
        const auto repository = zeile->m_container.read(kostenRepositoryProvider);
        zeile->_tu([repository, pid, id] { return repository->entscheiden(pid, id, QStringLiteral("zurueckgezogen")); });
    });
}

// The file is chosen before _tu is entered, so the row is not marked busy while the picker is open
// and a cancelled choice leaves nothing to undo.
void AnfrageZeile::angebotAblegen()
{
    const qint64 pid = m_seite.projektId;
    const qint64 id = m_anfrage.id;
    QPointer<AnfrageZeile> zeile(this);
    anfragen_karte::schreibScope().starte([zeile, pid, id]() -> QCoro::Task<> {
        const std::optional<QString> pfad = co_await bausteine::belegWaehlen();
        if (!pfad || !zeile)
            co_return;
        const auto repository = zeile->m_container.read(kostenRepositoryProvider);
        const QString datei = *pfad;
        zeile->_tu([repository, pid, id, datei] { return repository->angebotHochladen(pid, id, datei); },
                   QStringLiteral("Angebot wird abgelegt und gelesen …"));
    });
}

// Runs one write for this row. Without a text in sperre the buttons alone are blocked while it
// runs; with one, as for reminder and upload, the wait goes through aktion::mitSperre. The action
// is passed as a function, so a refused call creates no request.
void AnfrageZeile::_tu(std::function<QCoro::Task<KostenAntwort>()> aktion, QString sperre)
{
    // The missing handlers are not enough: a question or file picker opened earlier may return
    // after another write has started. Its action is dropped here.
    if (m_beschaeftigt)
        return;
    m_beschaeftigt = true;
    // Rebuilt after the flag is set, so the new buttons come without their write handlers.
    baueUnten();
    QPointer<AnfrageZeile> zeile(this);
    ProviderContainer *container = &m_container;
    const qint64 pid = m_seite.projektId;
    anfragen_karte::schreibScope().starte([zeile, container, pid, aktion, sperre]() -> QCoro::Task<> {
        QWidget *kontext = zeile;
        QCoro::Task<KostenAntwort> schreiben = aktion();
        std::optional<KostenAntwort> antwort;
        if (sperre.isEmpty())
            antwort = co_await aktion::mitFehleranzeige(kontext, std::move(schreiben));
        else
            antwort = co_await aktion::mitSperre(kontext, sperre, std::move(schreiben));
        // The write itself may be done, but with the row gone there is nothing to refresh, and its
        // answer is not processed further.
        if (!zeile)
            co_return;
        // Released before the answer is looked at, so the buttons also return when the write gave
        // none. Placed after the check below, a failed write would leave the row blocked.
        zeile->m_beschaeftigt = false;
        zeile->baueUnten();
        if (!antwort)
            co_return;
        if (zeile->m_melde)
            zeile->m_melde(zeile.data(), false);
        co_await anfragen_karte::antwortVerarbeiten(zeile, *container, pid, *antwort);
    });
}

} // namespace quorvel::kosten
