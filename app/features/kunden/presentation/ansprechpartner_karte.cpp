/*
 * Shows the contact persons of one customer and lets permitted users add and remove them. `zeige`
 * and the watched permission both end in `zeigeZeilen`, which rebuilds the rows from `m_kontakte`
 * and `m_darf` and leaves the input fields alone. Adding and removing run as coroutines in
 * `m_scope`; neither edits `m_kontakte`, they invalidate the customer's detail provider, and the
 * rows change when `zeige` gets the new detail. After each wait the coroutines check that the card
 * still exists before they touch it.
 */
#include "ansprechpartner_karte.h"

#include "kunden_providers.h"

#include "core/api/apiexception.h"
#include "core/providers/beobachten.h"
#include "core/ui/aktion.h"
#include "core/ui/feld.h"
#include "core/ui/haken.h"
#include "core/ui/karte.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/telefontext.h"
#include "core/ui/thema.h"
#include "core/ui/trenner.h"
#include "features/auth/presentation/auth_providers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// The column list has to match the cells of a row: three from `kontaktZellen`, and a fourth of
// fixed width when the "×" is appended. Both lists are static, so the returned reference stays
// valid.
const QList<Spalte> &kontaktSpalten(bool mitEntfernen)
{
    static const QList<Spalte> ohne{{.flex = 3}, {.flex = 2}, {.flex = 3}};
    static const QList<Spalte> mit{{.flex = 3}, {.flex = 2}, {.flex = 3}, {.breite = 44, .rechts = true}};
    return mitEntfernen ? mit : ohne;
}

// "Festnetz" or "Mobil" before a number that the user can call.
QWidget *nummerZeile(const QString &was, const QString &nummer)
{
    auto *w = new QWidget;
    auto *zeile = new QHBoxLayout(w);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(4);
    zeile->addWidget(textLabel(was, Schrift::klein()));
    zeile->addWidget(new TelefonText(nummer, Schrift::klein()));
    zeile->addStretch(1);
    return w;
}

// Three fields side by side in equal widths.
QWidget *dreiGleich(std::initializer_list<QWidget *> felder)
{
    auto *w = new QWidget;
    auto *zeile = new QHBoxLayout(w);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(12);
    for (QWidget *f : felder)
        zeile->addWidget(f, 1, Qt::AlignTop);
    return w;
}

// Returns three cells whatever the contact lacks: a missing position gives an empty text and
// missing contact ways an empty stack, so the number of cells still fits `kontaktSpalten`.
QList<QWidget *> kontaktZellen(const KundenKontakt &k)
{
    auto *name = new QWidget;
    auto *nameZeile = new QHBoxLayout(name);
    nameZeile->setContentsMargins(0, 0, 0, 0);
    nameZeile->setSpacing(6);
    auto *nameText = textLabel(k.name, Schrift::text());
    nameText->setWordWrap(true);
    nameZeile->addWidget(nameText);
    if (k.primary) {
        TextStil haupt = Schrift::klein();
        haupt.schrift.setWeight(QFont::Bold);
        auto *marke = textLabel(QStringLiteral("Haupt"), haupt);
        marke->setObjectName(QStringLiteral("kontakt-haupt"));
        nameZeile->addWidget(marke, 0, Qt::AlignTop);
    }
    // Takes up the spare width, so that "Haupt" stays next to the name instead of drifting to the
    // right.
    nameZeile->addStretch(1);

    auto *position = absatz(k.position.value_or(QString()), Schrift::klein());

    QList<QWidget *> wege;
    // An absent value and one of blanks only are both left out; the check trims, but the text is
    // shown as stored. The same holds for the two numbers below.
    if (k.email && !k.email->trimmed().isEmpty()) {
        auto *mail = absatz(*k.email, Schrift::klein());
        mail->setTextInteractionFlags(Qt::TextSelectableByMouse);
        wege.append(mail);
    }
    if (k.phone && !k.phone->trimmed().isEmpty())
        wege.append(nummerZeile(QStringLiteral("Festnetz"), *k.phone));
    if (k.mobile && !k.mobile->trimmed().isEmpty())
        wege.append(nummerZeile(QStringLiteral("Mobil"), *k.mobile));
    return {name, position, untereinander(wege, 2)};
}

} // namespace

AnsprechpartnerKarte::AnsprechpartnerKarte(qint64 kundeId, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_kundeId(kundeId)
{
    setObjectName(QStringLiteral("karte-ansprechpartner"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_karte = new Karte({.titel = QStringLiteral("Ansprechpartner")});
    layout->addWidget(m_karte);

    m_zeilen = new QWidget;
    m_zeilenLayout = new QVBoxLayout(m_zeilen);
    m_zeilenLayout->setContentsMargins(0, 0, 0, 0);
    m_zeilenLayout->setSpacing(0);
    m_karte->inhalt()->addWidget(m_zeilen);

    // The object name goes to the inner input, not to the `Feld` around it, so a lookup by name
    // finds the widget that takes the text.
    const auto feld = [](const QString &label, const QString &schluessel) {
        auto *f = new Feld({.label = label});
        f->eingabe()->setObjectName(schluessel);
        return f;
    };
    m_vorname = feld(QStringLiteral("Vorname"), QStringLiteral("kontakt-vorname"));
    m_nachname = feld(QStringLiteral("Nachname *"), QStringLiteral("kontakt-nachname"));
    m_position = feld(QStringLiteral("Position"), QStringLiteral("kontakt-position"));
    m_email = feld(QStringLiteral("E-Mail"), QStringLiteral("kontakt-email"));
    m_festnetz = feld(QStringLiteral("Festnetz"), QStringLiteral("kontakt-festnetz"));
    m_mobil = feld(QStringLiteral("Mobil"), QStringLiteral("kontakt-mobil"));
    m_haupt = new Haken(QStringLiteral("Hauptkontakt"), false, {});
    m_haupt->setObjectName(QStringLiteral("kontakt-haupt-haken"));
    m_hinzufuegen = new Knopf({.text = QStringLiteral("Hinzufügen"),
                               .onPressed = [this] { m_scope.starte([this] { return _hinzufuegen(); }); },
                               .art = KnopfArt::primaer});
    m_hinzufuegen->setObjectName(QStringLiteral("kontakt-hinzufuegen"));

    m_eingabe = new QWidget;
    auto *eingabe = new QVBoxLayout(m_eingabe);
    eingabe->setContentsMargins(0, 0, 0, 0);
    eingabe->setSpacing(0);
    eingabe->addWidget(new Trenner(18));
    eingabe->addWidget(dreiGleich({m_vorname, m_nachname, m_position}));
    eingabe->addWidget(dreiGleich({m_email, m_festnetz, m_mobil}));
    eingabe->addWidget(m_haupt, 0, Qt::AlignLeft);
    eingabe->addSpacing(10);
    eingabe->addWidget(m_hinzufuegen, 0, Qt::AlignLeft);
    m_karte->inhalt()->addWidget(m_eingabe);

    // Comes last because the callback uses `m_eingabe` and `m_zeilenLayout`, which have to exist
    // by then.
    beobachte(this, darfProvider(QStringLiteral("customers.edit")), [this](bool darf) { zeigeRecht(darf); }, m_container);
}

void AnsprechpartnerKarte::zeige(const KundeDetail &detail)
{
    m_kontakte = detail.kontakte;
    zeigeZeilen();
}

// The rows are rebuilt as well, since the permission decides whether they have three or four
// columns.
void AnsprechpartnerKarte::zeigeRecht(bool darf)
{
    m_darf = darf;
    m_eingabe->setVisible(darf);
    zeigeZeilen();
}

void AnsprechpartnerKarte::zeigeZeilen()
{
    // The old rows go first in every case, also before the early return, or the hint for an empty
    // list would stand below contacts that are gone.
    leereLayout(m_zeilenLayout);
    if (m_kontakte.isEmpty()) {
        auto *leer = absatz(QStringLiteral("Noch keine Ansprechpartner erfasst."), Schrift::klein());
        leer->setObjectName(QStringLiteral("kontakte-leer"));
        m_zeilenLayout->addWidget(leer);
        return;
    }
    QList<QWidget *> zeilen;
    for (const KundenKontakt &k : std::as_const(m_kontakte)) {
        QList<QWidget *> zellen = kontaktZellen(k);
        if (m_darf) {
            // The handler holds its own copy of the contact, because `m_kontakte` is replaced by
            // the next `zeige` and a reference into it would dangle.
            auto *weg = new Knopf({.text = QStringLiteral("×"),
                                   .onPressed = [this, k] { m_scope.starte([this, k] { return _entfernen(k); }); },
                                   .art = KnopfArt::gefahr,
                                   .klein = true});
            weg->setAccessibleName(k.name + QStringLiteral(" entfernen"));
            weg->setObjectName(QStringLiteral("kontakt-weg-%1").arg(k.id));
            zellen.append(weg);
        }
        auto *zeile = new TabellenZeile(kontaktSpalten(m_darf), zellen);
        zeile->setObjectName(QStringLiteral("kontakt-%1").arg(k.id));
        zeilen.append(zeile);
    }
    // The columns share the card's width by their content: a long position stays whole.
    m_zeilenLayout->addWidget(new ZeilenBlock(kontaktSpalten(m_darf), zeilen));
}

// Blocks only "Hinzufügen". The fields stay editable, which is why `_hinzufuegen` copies their
// texts before it waits.
void AnsprechpartnerKarte::setzeBeschaeftigt(bool beschaeftigt)
{
    m_beschaeftigt = beschaeftigt;
    m_hinzufuegen->setEnabled(!beschaeftigt);
}

// Checks the input, sends the contact under the key in `m_schluessel`, then sorts the outcome into
// stored or not stored. Only a stored contact empties the fields; after a failure the input stays
// for another try.
QCoro::Task<> AnsprechpartnerKarte::_hinzufuegen()
{
    if (m_beschaeftigt)
        co_return;
    if (m_nachname->text().trimmed().isEmpty()) {
        aktion::melde(this, QStringLiteral("Bitte mindestens einen Nachnamen angeben."));
        co_return;
    }
    // Set before the first wait, so that a second start meets the check at the top. Input that was
    // refused above never makes the card busy.
    setzeBeschaeftigt(true);
    // Turns null when the card is destroyed during the request; from then on no member may be
    // read.
    const QPointer<AnsprechpartnerKarte> selbst(this);
    const auto repository = m_container.read(kundenRepositoryProvider);
    const qint64 kundeId = m_kundeId;
    const QString vorname = m_vorname->text().trimmed();
    const QString nachname = m_nachname->text().trimmed();
    const QString position = m_position->text().trimmed();
    const QString email = m_email->text().trimmed();
    const QString festnetz = m_festnetz->text().trimmed();
    const QString mobil = m_mobil->text().trimmed();
    const bool haupt = m_haupt->an();
    // The body has to be made from the same values that `vorgang` sends, since it is handed over
    // with the key as the content this key stands for.
    const QByteArray koerper =
        KundenRepository::kontaktKoerper(vorname, nachname, position, email, festnetz, mobil, haupt).alsJson();
    // Captures the repository and the values by copy and not `this`, so the request does not
    // depend on the fields or on the card.
    const auto vorgang = [repository, kundeId, vorname, nachname, position, email, festnetz, mobil, haupt](QString key) {
        return repository->kontaktAnlegen(kundeId, vorname, nachname, position, email, festnetz, mobil, haupt, key);
    };
    std::exception_ptr fehler;
    try {
        co_await einmalig::einmalig(this, vorgang, m_schluessel, koerper);
    } catch (const Abgebrochen &) {
        // A cancellation is passed on and not reported as a failed save; this handler has to stand
        // before the general one, which would swallow it.
        throw;
    } catch (...) {
        // Only kept here, so that the check for a destroyed card and the verdict of `lageVon`
        // serve success (a null pointer) and failure alike.
        fehler = std::current_exception();
    }
    if (!selbst)
        co_return;
    QString meldung = QStringLiteral("Ansprechpartner hinzugefügt.");
    // A contact that the server stored counts as added, also when its answer could not be read:
    // the customer is read again, and the next press is another contact.
    if (einmalig::lageVon(fehler) == einmalig::Lage::erledigt) {
        // Reached with an error when the contact was stored but the answer was unreadable: the
        // message changes, while the fields are still emptied and the detail is read again.
        if (fehler) {
            qCWarning(quorvelLog).noquote() << QStringLiteral("Ansprechpartner gespeichert, Antwort nicht lesbar");
            meldung = einmalig::erledigtOhneAntwort();
        }
        for (Feld *f : {m_vorname, m_nachname, m_position, m_email, m_festnetz, m_mobil})
            f->setzeText(QString());
        m_haupt->setzeAn(false);
        m_container.invalidate(kundeDetailProvider(m_kundeId));
    } else {
        // Throws the kept error again to tell its types apart. This relies on `lageVon` reporting
        // `erledigt` for a null pointer, because rethrowing a null `exception_ptr` is undefined.
        try {
            std::rethrow_exception(fehler);
        } catch (const ApiException &e) {
            meldung = e.displayMessage();
        } catch (const std::exception &e) {
            qCWarning(quorvelLog).noquote() << QStringLiteral("Ansprechpartner nicht gespeichert: ") + QString::fromUtf8(e.what());
            meldung = QStringLiteral("Unerwarteter Fehler. Nichts gespeichert.");
        } catch (...) {
            qCWarning(quorvelLog).noquote() << QStringLiteral("Ansprechpartner nicht gespeichert: unbekannter Fehler");
            meldung = QStringLiteral("Unerwarteter Fehler. Nichts gespeichert.");
        }
    }
    aktion::melde(this, meldung);
    setzeBeschaeftigt(false);
}

// Takes the contact by value, so it lives in the coroutine's frame while the question is open and
// the row with its button may already have been rebuilt.
QCoro::Task<> AnsprechpartnerKarte::_entfernen(KundenKontakt kontakt)
{
    const QPointer<AnsprechpartnerKarte> selbst(this);
    const bool ja = co_await aktion::frageNach(this, QStringLiteral("Entfernen"), kontakt.name,
                                               QStringLiteral("Ansprechpartner entfernen?"), true);
    // The card can disappear while the question is open, so even a yes counts only if it still
    // exists.
    if (!ja || !selbst)
        co_return;
    const auto repository = m_container.read(kundenRepositoryProvider);
    QCoro::Task<KundeDetail> loeschen = repository->kontaktLoeschen(m_kundeId, kontakt.id);
    // The callback gets the container and the id instead of `this`, so it can invalidate the
    // detail without reading a member of the card.
    ProviderContainer &container = m_container;
    const qint64 kundeId = m_kundeId;
    const std::optional<KundeDetail> ergebnis = co_await aktion::mitFehleranzeige(
        this, std::move(loeschen), [&container, kundeId] { container.invalidate(kundeDetailProvider(kundeId)); });
    // Without a result the removal is not confirmed, so the success message is skipped.
    if (!ergebnis || !selbst)
        co_return;
    m_container.invalidate(kundeDetailProvider(m_kundeId));
    aktion::melde(this, QStringLiteral("Ansprechpartner entfernt."));
}

} // namespace quorvel
