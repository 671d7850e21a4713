/*
 * Lets the user send a confirmed order to its supplier, choosing recipients, text and
 * cancellations, or close without a mail. The constructor fills the sets m_an and m_absagen first,
 * since the tick boxes take their starting state from them and write each click back. an() and
 * absagen() turn the sets into ordered lists for the question and for the write. _schicken() asks,
 * locks the dialog and writes; a server error leaves the dialog open, while success stores the
 * messages and accepts. zeige() waits for that end and hands the messages to its caller.
 */
#include "auftrag_dialog.h"

#include "anfragen_karte.h"
#include "kosten_providers.h"

#include "core/api/einmalig.h"
#include "core/format.h"
#include "core/ui/aktion.h"
#include "core/ui/beschreibungsliste.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/feld.h"
#include "core/ui/haken.h"
#include "core/ui/hinweiskasten.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "core/ui/schrift.h"
#include "core/ui/sperrdialog.h"
#include "features/auth/presentation/antwort_an.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace quorvel::kosten {

namespace {

constexpr int auftragBreite = 720;
constexpr int auftragMaxHoehe = 600;
constexpr int pdfBeschriftung = 100;
constexpr qreal pdfSchrift = 13;
constexpr int textZeilen = 12;

const QString auftragAbsageText = QStringLiteral(
    "Diese Firmen waren zu derselben Position gefragt und sind mit eurer Zusage aus dem Rennen. Intern stehen sie schon "
    "auf «abgesagt» – hier geht es nur darum, ob sie es auch erfahren.");
const QString auftragSchluss = QStringLiteral(
    "Die Bestätigung steht schon. «Ohne Mail abschliessen» lässt einfach alles, wie es ist – niemand bekommt etwas.");

// The key becomes the object name, by which the box can be found in the widget tree.
QWidget *kastenMit(const QString &text, MarkenArt art, const QString &schluessel)
{
    auto *kasten = new Hinweiskasten(text, art);
    kasten->setObjectName(schluessel);
    return kasten;
}

QString pdfName(const Auftrag &a)
{
    // A missing and an empty order number are treated alike: the request id steps in, so id 42
    // gives "Bestellung-42.pdf" and the file name has a number either way.
    const QString nummer = a.anfrageOrderNumber && !a.anfrageOrderNumber->isEmpty() ? *a.anfrageOrderNumber
                                                                                  : QString::number(a.anfrageId);
    return QStringLiteral("Bestellung-") + nummer + QStringLiteral(".pdf");
}

} // namespace

AuftragDialog::AuftragDialog(qint64 projektId, const Auftrag &auftrag, QWidget *parent, ProviderContainer &container)
    : Dialogfenster(QStringLiteral("Bestellung an ") + auftrag.lieferantCompany, parent),
      m_container(container),
      m_projektId(projektId),
      m_auftrag(auftrag),
      m_adressen(_adressen(auftrag)),
      m_an(_startAn(auftrag))
{
    setObjectName(QStringLiteral("auftrag"));
    // Every cancellation starts ticked. This has to happen before absageBlock() runs below,
    // because its boxes read m_absagen once, when they are made.
    for (const Abgesagt &a : auftrag.abgesagt)
        m_absagen.insert(a.anfrageId);
    QVBoxLayout *spalte = rollInhalt(auftragBreite, auftragMaxHoehe);
    spalte->addWidget(kastenMit(QStringLiteral("Bestätigt – der Einkauf steht jetzt in der Position. Jetzt fehlt nur noch die Nachricht."),
                                MarkenArt::ok, QStringLiteral("auftrag-bestaetigt")));
    // Filled only when the firm covers part of the quantity, for example 6 of 10. The covered
    // amount decides whether the box appears; a missing total is shown as 0.
    if (auftrag.lueckeGedeckt)
        spalte->addWidget(kastenMit(QStringLiteral("Diese Firma liefert %1 von %2 Stück. Die übrigen Anfragen zu der Position "
                                                   "bleiben deshalb offen – ihr könnt eine zweite Firma dazu bestätigen, die "
                                                   "Mengen addieren sich.")
                                        .arg(*auftrag.lueckeGedeckt)
                                        .arg(auftrag.lueckeGesamt.value_or(0)),
                                    MarkenArt::warn, QStringLiteral("auftrag-luecke")));
    if (!auftrag.hatVorlage)
        spalte->addWidget(kastenMit(QStringLiteral("Es gibt noch keine Vorlage für Bestellungen. Legt sie unter E-Mail-Vorlagen "
                                                   "an, oder schreibt den Text hier von Hand."),
                                    MarkenArt::warn, QStringLiteral("auftrag-ohne-vorlage")));
    m_fehlerkasten = new Fehlerkasten;
    m_fehlerkasten->setObjectName(QStringLiteral("auftrag-fehler"));
    spalte->addWidget(m_fehlerkasten);
    // The choice object and its field are separate: _schicken() reads the reply address from the
    // choice, while the field is what gets locked during a write.
    m_antwortAn = new AntwortAnWahl(this);
    m_antwortAnFeld = new AntwortAnFeld(m_antwortAn, true, nullptr, container);
    spalte->addWidget(m_antwortAnFeld);
    spalte->addWidget(empfaenger());
    m_betreff = new Feld({.text = auftrag.betreff, .label = QStringLiteral("Betreff")});
    m_betreff->setObjectName(QStringLiteral("auftrag-betreff"));
    spalte->addWidget(m_betreff);
    m_text = new Feld({.text = auftrag.text, .label = QStringLiteral("Nachricht"), .zeilen = textZeilen});
    m_text->setObjectName(QStringLiteral("auftrag-text"));
    spalte->addWidget(m_text);
    if (!auftrag.abgesagt.isEmpty())
        spalte->addWidget(absageBlock());
    spalte->addWidget(pdfBlock());
    spalte->addWidget(absatz(auftragSchluss, Schrift::klein(), QStringLiteral("auftrag-schluss")));

    m_ohneMail = new TextKnopf(QStringLiteral("Ohne Mail abschliessen"), [this] { reject(); }, this);
    m_ohneMail->setObjectName(QStringLiteral("auftrag-ohne-mail"));
    knoepfe()->addWidget(m_ohneMail);
    // Made without an action; the call to setzeBeschaeftigt() below supplies it.
    m_schicken = new Knopf({.text = QStringLiteral("Bestellung schicken"), .art = KnopfArt::primaer}, this);
    m_schicken->setObjectName(QStringLiteral("auftrag-schicken"));
    knoepfe()->addWidget(m_schicken);
    // Must follow the creation of both buttons and the reply field, as it uses all three. Without
    // it the send button would do nothing.
    setzeBeschaeftigt(false);
}

// The general address, if there is one, comes first and the contacts follow in their given order.
// Duplicates stay in this list; an() drops them.
QStringList AuftragDialog::_adressen(const Auftrag &a)
{
    QStringList adressen;
    if (!a.lieferantEmail.isEmpty())
        adressen.append(a.lieferantEmail);
    for (const LieferantKontakt &k : a.kontakte)
        adressen.append(k.email);
    return adressen;
}

// Ticks the addresses that were chosen for the request. The comparison ignores case, but the
// spelling from the supplier's data is stored, because later lookups in m_an are case-sensitive
// and use that spelling. A chosen address that the supplier no longer has matches nothing and is
// left out.
QSet<QString> AuftragDialog::_startAn(const Auftrag &a)
{
    QSet<QString> an;
    for (const QString &adresse : _adressen(a)) {
        for (const QString &gewaehlt : a.gewaehlt) {
            if (adresse.compare(gewaehlt, Qt::CaseInsensitive) == 0)
                an.insert(adresse);
        }
    }
    return an;
}

// Without addresses and cancellations the text for "Firma X" is just "Die Bestellung geht sofort
// an Firma X." Ticked addresses are added in brackets, and a cancellation count above 0 as a
// further clause before the full stop.
QString AuftragDialog::_frage(const Auftrag &a, const QStringList &an, qsizetype absagen)
{
    QString text = QStringLiteral("Die Bestellung geht sofort an ") + a.lieferantCompany;
    if (!an.isEmpty())
        text += QStringLiteral(" (") + an.join(QStringLiteral(", ")) + u')';
    if (absagen > 0)
        text += QStringLiteral(", dazu ") + format::anzahl(absagen, u"Absage", u"Absagen");
    return text + u'.';
}

// Walks the address list instead of the set, because a QSet has no dependable order. The same
// ticks thus give the same list, which matters as it is part of the content built in _schicken().
// Two contacts sharing one address yield a single recipient.
QStringList AuftragDialog::an() const
{
    QStringList an;
    for (const QString &adresse : m_adressen) {
        if (m_an.contains(adresse) && !an.contains(adresse))
            an.append(adresse);
    }
    return an;
}

// Follows the order of the request list for the same reason as an(), and returns request ids, not
// firms.
QList<qint64> AuftragDialog::absagen() const
{
    QList<qint64> ids;
    for (const Abgesagt &a : m_auftrag.abgesagt) {
        if (m_absagen.contains(a.anfrageId))
            ids.append(a.anfrageId);
    }
    return ids;
}

QWidget *AuftragDialog::empfaenger()
{
    auto *w = new QWidget;
    auto *spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(0, 0, 0, 12);
    spalte->setSpacing(2);
    spalte->addWidget(textLabel(QStringLiteral("An"), Schrift::beschriftung()));
    int i = 0;
    // The helper refers to the local counter and layout and is used only within this method. The
    // click handler inside lives on with its box, so it captures the address by value.
    const auto zeile = [&](const QString &text, const QString &adresse) {
        auto *haken = new Haken(text, m_an.contains(adresse), [this, adresse](bool ein) {
            if (ein)
                m_an.insert(adresse);
            else
                m_an.remove(adresse);
        });
        // Numbers count the rows shown: without a general address the first contact is
        // "auftrag-an-0", with one it is "auftrag-an-1".
        haken->setObjectName(QStringLiteral("auftrag-an-%1").arg(i++));
        spalte->addWidget(haken);
    };
    if (!m_auftrag.lieferantEmail.isEmpty())
        zeile(QStringLiteral("allgemeine Adresse (") + m_auftrag.lieferantEmail + u')', m_auftrag.lieferantEmail);
    for (const LieferantKontakt &k : m_auftrag.kontakte)
        zeile(k.position.isEmpty() ? k.name : k.name + QStringLiteral(" (") + k.position + u')', k.email);
    spalte->addWidget(absatz(QStringLiteral("Vorausgewählt sind die, die auch die Anfrage bekommen haben."), Schrift::klein(),
                             QStringLiteral("auftrag-vorausgewaehlt")));
    return w;
}

QWidget *AuftragDialog::absageBlock()
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("auftrag-absagen"));
    auto *spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(0, 0, 0, 12);
    spalte->setSpacing(4);
    spalte->addWidget(textLabel(QStringLiteral("Den anderen absagen"), Schrift::titel()));
    spalte->addWidget(absatz(auftragAbsageText, Schrift::klein()));
    for (const Abgesagt &a : m_auftrag.abgesagt) {
        // Copied out so the handler keeps the id itself and not a reference to the loop variable.
        const qint64 rid = a.anfrageId;
        auto *haken = new Haken(a.firma + QStringLiteral(" · ") + a.mails.join(QStringLiteral(", ")), m_absagen.contains(rid),
                                [this, rid](bool ein) {
                                    if (ein)
                                        m_absagen.insert(rid);
                                    else
                                        m_absagen.remove(rid);
                                });
        // Named by request id, not by position, so the name stays the same when other firms drop
        // out of the list.
        haken->setObjectName(QStringLiteral("auftrag-absage-%1").arg(rid));
        spalte->addWidget(haken);
    }
    return w;
}

QWidget *AuftragDialog::pdfBlock()
{
    const Auftrag &a = m_auftrag;
    auto *w = new QWidget;
    auto *spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(0, 0, 0, 12);
    spalte->setSpacing(6);
    spalte->addWidget(textLabel(QStringLiteral("Das steht im PDF"), Schrift::titel()));
    // With quantity 8, title "Stativ", 8 offered and 10 asked for, this reads "8 × Stativ" and
    // below it "gefragt waren 10". The second line is left out when no offered quantity is known
    // or when it equals the one asked for.
    QString technik = QString::number(a.menge) + QStringLiteral(" × ") + a.anfrageTitle;
    if (a.anfrageOfferedQty && *a.anfrageOfferedQty != a.anfrageQuantity)
        technik += QStringLiteral("\ngefragt waren ") + QString::number(a.anfrageQuantity);
    // Here a missing number shows as a dash, unlike in pdfName(), where the request id takes its
    // place.
    const QString nummer = a.anfrageOrderNumber && !a.anfrageOrderNumber->isEmpty() ? *a.anfrageOrderNumber : QStringLiteral("–");
    auto *liste = new Beschreibungsliste({{QStringLiteral("Bestellnr."), Beschreibungsliste::text(nummer)},
                                          {QStringLiteral("Technik"), Beschreibungsliste::text(technik)},
                                          {QStringLiteral("Preis"), Beschreibungsliste::text(a.preis)},
                                          {QStringLiteral("Anmietung"), Beschreibungsliste::text(a.anmietung)},
                                          {QStringLiteral("Einsatzort"), Beschreibungsliste::text(a.einsatzort)}});
    liste->setzeBeschriftung(pdfBeschriftung, pdfSchrift);
    liste->setObjectName(QStringLiteral("auftrag-pdf-zeilen"));
    spalte->addWidget(liste);
    // The price arrives as finished text, so a missing one is recognised by exactly this wording.
    // If the wording changes where the text is made, the warning no longer appears.
    if (a.preis == u"noch offen")
        spalte->addWidget(kastenMit(QStringLiteral("Es ist kein Preis hinterlegt. Auf dem PDF steht dann 0,00 € – tragt erst "
                                                   "Tagessatz oder Gesamtpreis ein."),
                                    MarkenArt::warn, QStringLiteral("auftrag-preis-warnung")));
    auto *ansehen = new Knopf({.text = QStringLiteral("PDF ansehen"), .onPressed = [this] { _pdfAnsehen(); }, .klein = true});
    ansehen->setObjectName(QStringLiteral("auftrag-pdf"));
    auto *zeile = new QHBoxLayout;
    zeile->addWidget(ansehen);
    zeile->addStretch(1);
    spalte->addLayout(zeile);
    return w;
}

// The single switch for the busy state. An empty function takes the action away from both buttons,
// and the call with false puts the handlers back, so each way out of a write that leaves the
// dialog open has to come through here.
void AuftragDialog::setzeBeschaeftigt(bool beschaeftigt)
{
    m_beschaeftigt = beschaeftigt;
    m_schicken->setzeAktion(beschaeftigt ? std::function<void()>() : [this] { _schicken(); });
    m_ohneMail->setzeAktion(beschaeftigt ? std::function<void()>() : [this] { reject(); });
    m_antwortAnFeld->setzeAenderbar(!beschaeftigt);
}

void AuftragDialog::_pdfAnsehen()
{
    const auto repository = m_container.read(kostenRepositoryProvider);
    const qint64 pid = m_projektId;
    const qint64 rid = m_auftrag.anfrageId;
    const QString name = pdfName(m_auftrag);
    // Only the two ids go to the repository, so unsent edits to subject, message or ticks have no
    // part in this PDF.
    std::function<QCoro::Task<QByteArray>()> laden = [repository, pid, rid] { return repository->bestellPdf(pid, rid); };
    // Runs in the dialog's own scope because the task works with `this`; sending uses the shared
    // write scope and holds the dialog only through a QPointer.
    m_scope.starte([this, laden, name] { return aktion::dateiLadenUndOeffnen(this, laden, name); });
}

void AuftragDialog::_schicken()
{
    if (m_beschaeftigt)
        return;
    // The write can outlast the dialog, so the task captures this guarded pointer and copies
    // instead of `this`, and tests the pointer after each wait.
    const QPointer<AuftragDialog> ich(this);
    const QString frage = _frage(m_auftrag, an(), absagen().size());
    ProviderContainer *container = &m_container;
    const qint64 pid = m_projektId;
    const qint64 rid = m_auftrag.anfrageId;
    anfragen_karte::schreibScope().starte([ich, frage, container, pid, rid]() -> QCoro::Task<> {
        const bool ja = co_await aktion::frageNach(ich, QStringLiteral("Bestellung schicken"), frage,
                                                   QStringLiteral("Bestellung schicken?"));
        // The busy flag is tested again because it is set only after the confirmation: a second
        // click in the meantime could have opened another question, and the first one confirmed
        // wins.
        if (!ja || !ich || ich->m_beschaeftigt)
            co_return;
        // Locked before the values are read, and everything the write needs is then copied, so it
        // does not depend on the dialog's fields while it runs.
        ich->setzeBeschaeftigt(true);
        const auto repository = container->read(kostenRepositoryProvider);
        const QList<qint64> absagen = ich->absagen();
        const QStringList an = ich->an();
        const std::optional<QString> antwortAn = ich->m_antwortAn->wert();
        const QString betreff = ich->m_betreff->text();
        const QString text = ich->m_text->text();
        // Takes the key as an argument and holds the rest by value, so the operation can be run
        // without the dialog.
        const auto vorgang = [repository, pid, rid, absagen, an, antwortAn, betreff, text](QString schluessel) {
            return repository->bestellen(pid, rid, absagen, an, antwortAn, betreff, schluessel, text);
        };
        QWidget *kontext = ich.data();
        // Whether a reply address was chosen is passed on its own, because value_or() alone would
        // make "none chosen" and an empty text look the same.
        const QByteArray inhalt = einmalig::inhalt(absagen, an, antwortAn.has_value(), antwortAn.value_or(QString()),
                                                   betreff, text);
        // Project and request are both in the name, as in "kosten-bestellung/3/42", so orders for
        // different requests do not share a deposit.
        const auto pfand = einmalig::pfandFuer(QStringLiteral("kosten-bestellung/%1/%2").arg(pid).arg(rid));
        QCoro::Task<KostenAntwort> einmal = einmalig::einmalig(kontext, vorgang, pfand, inhalt);
        // Shared between this task and the wrapped write, which can leave the server's error lines
        // here for reading after the wait.
        const auto serverfehler = std::make_shared<std::optional<QStringList>>();
        QCoro::Task<std::optional<KostenAntwort>> schreiben = aktion::behalteServerfehler(std::move(einmal), serverfehler);
        // Two layers of optional: the outer comes from the busy dialog, the inner from the wrapper
        // that keeps server errors. Only when both are filled is there an answer.
        const std::optional<std::optional<KostenAntwort>> ausgang
            = co_await aktion::mitSperre(kontext, QStringLiteral("Bestellung wird verschickt …"), std::move(schreiben));
        if (!ich)
            co_return;
        // Unlocked before the outcome is examined, so after a failure the user can correct the
        // entries and send again.
        ich->setzeBeschaeftigt(false);
        if (*serverfehler) {
            ich->m_fehler = **serverfehler;
            ich->m_fehlerkasten->setzeFehler(ich->m_fehler);
        }
        if (!ausgang || !*ausgang)
            co_return;
        // The messages must be stored before accept(), since that ends the wait in zeige(), which
        // then reads them from the dialog.
        ich->m_meldungen = (**ausgang).meldungen;
        ich->accept();
    });
}

QCoro::Task<std::optional<QList<Meldung>>> AuftragDialog::zeige(QWidget *kontext, qint64 projektId, Auftrag auftrag,
                                                               ProviderContainer &container)
{
    auto *dialog = new AuftragDialog(projektId, auftrag, kontext ? kontext->window() : nullptr, container);
    DialogWeg weg{dialog};
    const int ergebnis = co_await zeigeDialog(dialog, KlickDaneben::bleibt);
    // Closing without a mail ends as rejected and gives nullopt, which the caller can tell from a
    // sent order with an empty message list. The second test covers a dialog destroyed during the
    // wait, for instance together with its parent window; its members must not be read then.
    if (ergebnis != QDialog::Accepted || !weg.dialog)
        co_return std::nullopt;
    std::optional<QList<Meldung>> meldungen = dialog->m_meldungen;
    co_return meldungen;
}

} // namespace quorvel::kosten
