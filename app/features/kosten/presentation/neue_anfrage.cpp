/*
 * Asks several suppliers for a price in one go, and points to the customers when there is no
 * supplier to ask. The ticks live in m_firmen and m_kontakte rather than in the boxes, so the firm
 * blocks can be thrown away and rebuilt when the page is read anew. Changes of title, note, firms
 * and position flow through _pruefe() to the report of unsaved input. A send runs as a coroutine:
 * question, busy state, snapshot by sendung(), keyed request, then the error box or a reset. It
 * can outlive the form, so it holds a QPointer and checks it after a wait before touching the form
 * again.
 */
#include "neue_anfrage.h"

#include "anfragen_karte.h"
#include "bausteine.h"
#include "kosten_providers.h"

#include "core/api/einmalig.h"
#include "core/ui/aktion.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/haken.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/kompaktfelder.h"
#include "core/ui/reihe.h"
#include "core/ui/schrift.h"
#include "core/ui/sperrdialog.h"
#include "core/ui/thema.h"
#include "core/ui/verweis.h"
#include "features/auth/presentation/antwort_an.h"
#include "navigation/navigationcontroller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace quorvel::kosten {

namespace {

constexpr int antwortAnBreite = 420;

const QString jedeFirmaText = QStringLiteral(
    "Jede Firma bekommt eine eigene Mail mit eigenem Link – keine sieht, wen ihr sonst noch gefragt habt. Hakt ihr bei "
    "einer Firma mehrere Leute an, stehen sie gemeinsam im An-Feld derselben Mail. Ohne Haken geht es an die "
    "allgemeine Adresse.");

QList<AuswahlEintrag<qint64>> positionsEintraege(const KostenSeite &seite)
{
    // Id 0 is the free entry, the value m_position starts with and returns to after a send. A
    // position "Kamera" with quantity 2 reads "Kamera (2)".
    QList<AuswahlEintrag<qint64>> eintraege{{0, QStringLiteral("– frei eintragen –")}};
    for (const ZumietPosition &p : seite.positionen)
        eintraege.append({p.id, p.name + QStringLiteral(" (") + QString::number(p.quantity) + QStringLiteral(")")});
    return eintraege;
}

QList<AuswahlEintrag<qint64>> vorlagenEintraege(const KostenSeite &seite)
{
    // There is no entry for "no template"; that state arises when startVorlage() finds none on the
    // first page.
    QList<AuswahlEintrag<qint64>> eintraege;
    for (const Vorlage &v : seite.vorlagen)
        eintraege.append({v.id, v.name});
    return eintraege;
}

// The first default template, else the first one, else none.
std::optional<qint64> startVorlage(const KostenSeite &seite)
{
    for (const Vorlage &v : seite.vorlagen) {
        if (v.isDefault)
            return v.id;
    }
    // first() needs a non-empty list, so the empty case has to leave before it.
    if (seite.vorlagen.isEmpty())
        return std::nullopt;
    return seite.vorlagen.first().id;
}

// Whether two supplier lists show the same firm blocks.
bool gleicheFirmen(const QList<Lieferant> &a, const QList<Lieferant> &b)
{
    // Compares the ids and what a block shows. A change of the main contact flag alone does not
    // count, as _firma() does not read it.
    const auto gleicherKontakt = [](const LieferantKontakt &x, const LieferantKontakt &y) {
        return x.id == y.id && x.name == y.name && x.position == y.position;
    };
    const auto gleicheFirma = [&](const Lieferant &x, const Lieferant &y) {
        return x.id == y.id && x.name == y.name
               && std::equal(x.kontakte.cbegin(), x.kontakte.cend(), y.kontakte.cbegin(), y.kontakte.cend(), gleicherKontakt);
    };
    // Length and order count too: firms 1, 2 against 2, 1 are a difference and lead to new blocks.
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), gleicheFirma);
}

// A firm's ticked contacts as sent: its listed contacts in their order, then the general
// address, then ids the page no longer lists.
QList<qint64> kontaktListe(const Lieferant &l, QSet<qint64> gewaehlt)
{
    // The set is a copy that gets used up: remove() returns true when the id was in it, and what
    // is left at the end is unknown to the page. With listed contacts 5 and 3 and ticks 0, 3, 5,
    // 8, 9 the result is 5, 3, 0, 8, 9.
    QList<qint64> liste;
    for (const LieferantKontakt &k : l.kontakte) {
        if (gewaehlt.remove(k.id))
            liste.append(k.id);
    }
    if (gewaehlt.remove(0))
        liste.append(0);
    QList<qint64> rest(gewaehlt.cbegin(), gewaehlt.cend());
    // A QSet has no fixed iteration order. Without the sort the same ticks could give a different
    // list, and a repeated request would no longer match its earlier content in _verschicken().
    std::sort(rest.begin(), rest.end());
    return liste + rest;
}

QString firmenText(const Lieferant &l)
{
    // No contacts give the bare name, one gives "Name · 1 Kontakt", three give "Name · 3
    // Kontakte".
    const qsizetype n = l.kontakte.size();
    if (n == 0)
        return l.name;
    return l.name + QStringLiteral(" · ") + QString::number(n) + (n == 1 ? QStringLiteral(" Kontakt") : QStringLiteral(" Kontakte"));
}

} // namespace

NeueAnfrage::NeueAnfrage(const KostenSeite &seite, Melde melde, ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_melde(std::move(melde)), m_container(container), m_seite(seite), m_vorlage(startVorlage(seite))
{
    setObjectName(QStringLiteral("neue-anfrage"));
    // Main contacts are preset for unticked firms as well and take effect once the firm is ticked,
    // since sendung() skips the others. This happens only here, so a reload does not overwrite the
    // user's choice.
    for (const Lieferant &l : seite.lieferanten) {
        QSet<qint64> haupt;
        for (const LieferantKontakt &k : l.kontakte) {
            if (k.haupt)
                haupt.insert(k.id);
        }
        m_kontakte.insert(l.id, haupt);
    }
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 4, 0, 0);
    spalte->setSpacing(12);

    m_fehlerkasten = new Fehlerkasten;
    m_fehlerkasten->setObjectName(QStringLiteral("neue-anfrage-fehler"));
    spalte->addWidget(m_fehlerkasten);

    m_wofuer = new KleineAuswahl<qint64>(QStringLiteral("Wofür"), m_position, positionsEintraege(seite),
                                 [this](qint64 id) { positionGewaehlt(id); }, true,
                                 QStringLiteral("Gehört die Anfrage zu einer Position, wandert der Preis beim Bestätigen von selbst dorthin."));
    m_wofuer->setObjectName(QStringLiteral("neue-anfrage-wofuer"));
    m_bezeichnung = new KleinesFeld({.label = QStringLiteral("Bezeichnung"), .platzhalter = QStringLiteral("z.B. Canon HJ40×10 BIAS"),
                                     .beiAenderung = [this](const QString &) { _pruefe(); }});
    m_bezeichnung->setObjectName(QStringLiteral("neue-anfrage-bezeichnung"));
    m_menge = new KleinesFeld({.text = QStringLiteral("1"), .label = QStringLiteral("Menge"), .zahl = true});
    m_menge->setObjectName(QStringLiteral("neue-anfrage-menge"));
    spalte->addWidget(new Reihe({m_wofuer, m_bezeichnung, m_menge}));

    spalte->addWidget(textLabel(QStringLiteral("An wen"), Schrift::beschriftung()));
    auto *firmen = new QWidget;
    m_firmenLayout = new QVBoxLayout(firmen);
    m_firmenLayout->setContentsMargins(0, 0, 0, 0);
    m_firmenLayout->setSpacing(4);
    spalte->addWidget(firmen);
    spalte->addWidget(absatz(jedeFirmaText, Schrift::klein(), QStringLiteral("neue-anfrage-erklaerung")));

    m_vorlagen = new KleineAuswahl<qint64>(QStringLiteral("Vorlage"), m_vorlage, vorlagenEintraege(seite),
                                   [this](qint64 id) { m_vorlage = id; }, true,
                                   QStringLiteral("Den Text ändert ihr unter E-Mail-Vorlagen."));
    m_vorlagen->setObjectName(QStringLiteral("neue-anfrage-vorlage"));
    m_freitext = new KleinesFeld({.label = QStringLiteral("Freitext für diese Anfrage"),
                                  .platzhalter = QStringLiteral("Abholung bei dir? Transportkoffer bitte dazu."),
                                  .beiAenderung = [this](const QString &) { _pruefe(); }, .zeilen = 2});
    m_freitext->setObjectName(QStringLiteral("neue-anfrage-freitext"));
    spalte->addWidget(new Reihe({m_vorlagen, m_freitext}));

    m_antwortAn = new AntwortAnWahl(this);
    // The field works on the choice object; sendung() later reads the value from that object, not
    // from the field.
    m_antwortAnFeld = new AntwortAnFeld(m_antwortAn, true, nullptr, container);
    m_antwortAnFeld->setMaximumWidth(antwortAnBreite);
    spalte->addWidget(m_antwortAnFeld);

    auto *senden = new QHBoxLayout;
    senden->setSpacing(10);
    m_verschicken = new Knopf({.text = QStringLiteral("Anfragen verschicken"), .onPressed = [this] { _verschicken(); },
                               .art = KnopfArt::primaer});
    m_verschicken->setObjectName(QStringLiteral("neue-anfrage-verschicken"));
    senden->addWidget(m_verschicken);
    senden->addWidget(textLabel(QStringLiteral("Die Mail geht sofort raus."), Schrift::klein()));
    senden->addStretch(1);
    spalte->addLayout(senden);

    // m_seite already equals seite, so zeige() finds no difference between the firms; the still
    // empty firm layout is what makes it build the first blocks.
    zeige(seite);
}

NeueAnfrage::~NeueAnfrage()
{
    // Withdraws the report, so that unsaved input does not outlast the form it was reported for.
    if (m_melde)
        m_melde(this, false);
}

void NeueAnfrage::zeige(const KostenSeite &seite)
{
    // Has to be worked out before m_seite is overwritten, otherwise the new list would be compared
    // with itself.
    const bool andereFirmen = !gleicheFirmen(seite.lieferanten, m_seite.lieferanten);
    m_seite = seite;
    m_fehlerkasten->setzeFehler(m_fehler);
    m_wofuer->setze(m_position, positionsEintraege(seite));
    m_vorlagen->setze(m_vorlage, vorlagenEintraege(seite));
    // Unchanged firms keep their widgets. For other firms the blocks are built again and take
    // their ticks from m_firmen and m_kontakte.
    if (andereFirmen || m_firmenLayout->count() == 0)
        baueFirmen();
}

bool NeueAnfrage::ungespeichert() const
{
    // The texts count untrimmed, so a single blank already makes the form unsaved although
    // sendung() cuts it off.
    return !m_bezeichnung->text().isEmpty() || !m_freitext->text().isEmpty() || !m_firmen.isEmpty() || m_position != 0;
}

void NeueAnfrage::_pruefe()
{
    if (m_melde)
        m_melde(this, ungespeichert());
}

void NeueAnfrage::positionGewaehlt(qint64 id)
{
    m_position = id;
    // The chosen position overwrites title and quantity, even typed ones: "Stativ" with quantity 3
    // fills in "Stativ" and "3". When no position has the id, both fields keep their content.
    for (const ZumietPosition &p : m_seite.positionen) {
        if (p.id != id)
            continue;
        m_bezeichnung->setzeText(p.name);
        m_menge->setzeText(QString::number(p.quantity));
    }
    _pruefe();
}

void NeueAnfrage::baueFirmen()
{
    // The old blocks have to go first, or each rebuild would append another set below them.
    leereLayout(m_firmenLayout);
    for (const Lieferant &l : m_seite.lieferanten)
        m_firmenLayout->addWidget(_firma(l));
}

QWidget *NeueAnfrage::_firma(const Lieferant &l)
{
    const qint64 id = l.id;
    // insert() would replace an existing set, so this check is what keeps contact ticks across a
    // rebuild.
    if (!m_kontakte.contains(id))
        m_kontakte.insert(id, {});
    auto *block = new QWidget;
    auto *layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *kontakte = new QWidget;
    auto *kontaktLayout = new QVBoxLayout(kontakte);
    kontaktLayout->setContentsMargins(26, 0, 0, 4);
    kontaktLayout->setSpacing(2);
    // A firm without contacts gets no boxes in the lower part, so the general address is not
    // offered as a choice there either.
    const bool mitKontakten = !l.kontakte.isEmpty();
    // Unticking a firm hides its contacts but leaves their ticks in m_kontakte, so they are back
    // when the firm is ticked again. The contact widget sits in the same block as this box, so the
    // captured pointer lives as long as the box does.
    auto *firma = new Haken(firmenText(l), m_firmen.contains(id), [this, id, kontakte, mitKontakten](bool an) {
        if (an)
            m_firmen.insert(id);
        else
            m_firmen.remove(id);
        kontakte->setVisible(an && mitKontakten);
        _pruefe();
    });
    firma->setObjectName(QStringLiteral("neue-anfrage-firma-%1").arg(id));
    layout->addWidget(firma);
    // A contact or the general address (0) in the firm's set; no report of unsaved input.
    const auto kontaktHaken = [this, id](const QString &text, qint64 kid) {
        return new Haken(text, m_kontakte.value(id).contains(kid), [this, id, kid](bool an) {
            if (an)
                m_kontakte[id].insert(kid);
            else
                m_kontakte[id].remove(kid);
        });
    };
    if (mitKontakten) {
        for (const LieferantKontakt &k : l.kontakte) {
            const QString text = k.position.isEmpty() ? k.name : k.name + QStringLiteral(" (") + k.position + QStringLiteral(")");
            Haken *haken = kontaktHaken(text, k.id);
            haken->setObjectName(QStringLiteral("neue-anfrage-kontakt-%1").arg(k.id));
            kontaktLayout->addWidget(haken);
        }
        // The general address is one more box with id 0 in the same set, so it can be ticked
        // together with people.
        Haken *allgemein = kontaktHaken(QStringLiteral("allgemeine Adresse"), 0);
        allgemein->setObjectName(QStringLiteral("neue-anfrage-allgemein-%1").arg(id));
        kontaktLayout->addWidget(allgemein);
    }
    kontakte->setVisible(m_firmen.contains(id) && mitKontakten);
    layout->addWidget(kontakte);
    return block;
}

NeueAnfrage::Sendung NeueAnfrage::sendung() const
{
    Sendung s;
    // Walks the page rather than m_firmen, which gives a fixed order and drops ticked ids of
    // suppliers the page no longer lists. The three lists grow together, so entry i is the same
    // firm in each.
    for (const Lieferant &l : m_seite.lieferanten) {
        if (!m_firmen.contains(l.id))
            continue;
        s.namen.append(l.name);
        s.firmen.append(l.id);
        s.kontakte.append({l.id, kontaktListe(l, m_kontakte.value(l.id))});
    }
    s.antwortAn = m_antwortAn->wert();
    s.menge = m_menge->text();
    // Cut at both ends, so a stray blank does not turn a repetition into a different request.
    s.notiz = m_freitext->text().trimmed();
    s.position = m_position;
    s.titel = m_bezeichnung->text().trimmed();
    s.vorlage = m_vorlage;
    return s;
}

void NeueAnfrage::_verschicken()
{
    // Also covers calls that do not come from the button, as this method is public.
    if (m_beschaeftigt)
        return;
    const QPointer<NeueAnfrage> ich(this);
    // The coroutine works on copies because it may go on after the form is gone. The container is
    // taken as a pointer, since the reference member would have to be reached through the form.
    ProviderContainer *container = &m_container;
    const qint64 pid = m_seite.projektId;
    const QStringList namen = sendung().namen;
    anfragen_karte::schreibScope().starte([ich, container, pid, namen]() -> QCoro::Task<> {
        // Without a ticked firm there is no name to ask about, so the question is skipped, but the
        // request is still made.
        if (!namen.isEmpty()) {
            const QString text = QStringLiteral("Die Mail geht sofort raus – jede Firma bekommt eine eigene: ")
                                 + namen.join(QStringLiteral(", ")) + u'.';
            const bool ja = co_await aktion::frageNach(ich, QStringLiteral("Anfragen verschicken"), text,
                                                       QStringLiteral("Anfragen verschicken?"));
            // The form may have been closed while the question stood open.
            if (!ja || !ich)
                co_return;
        }
        // Busy is set only after the question, so two runs can both get as far as asking. The one
        // confirmed later stops here.
        if (ich->m_beschaeftigt)
            co_return;
        ich->setzeBeschaeftigt(true);
        // Taken after the question, so it holds the form as it is now; edits made during the send
        // do not reach the request.
        const Sendung s = ich->sendung();
        const auto repository = container->read(kostenRepositoryProvider);
        // Holds its own copies, so it can be called with a key without touching the form.
        const auto vorgang = [repository, pid, s](QString schluessel) {
            return repository->anfragen(pid, s.antwortAn, s.firmen, s.kontakte, s.menge, s.notiz, s.position, schluessel,
                                        s.titel, s.vorlage);
        };
        QWidget *kontext = ich.data();
        // The same requests again (after no answer, a 5xx or a declined repetition) carry the same
        // key, so that no firm gets a second mail.
        const QByteArray inhalt = einmalig::inhalt(s.firmen, s.kontakte, s.antwortAn.has_value(),
                                                   s.antwortAn.value_or(QString()), s.menge, s.notiz, s.position,
                                                   s.titel, s.vorlage.value_or(-1));
        // The name carries the project id, for example "kosten-anfragen/7", so projects do not
        // share one. In the content above, the has_value() flag tells an unset reply-to from an
        // empty text, and -1 stands for no template.
        const auto pfand = einmalig::pfandFuer(QStringLiteral("kosten-anfragen/%1").arg(pid));
        QCoro::Task<KostenAntwort> einmal = einmalig::einmalig(kontext, vorgang, pfand, inhalt);
        // Shared, because the wrapped task fills it and this coroutine reads it after the wait.
        const auto serverfehler = std::make_shared<std::optional<QStringList>>();
        QCoro::Task<std::optional<KostenAntwort>> schreiben = aktion::behalteServerfehler(std::move(einmal), serverfehler);
        const std::optional<std::optional<KostenAntwort>> ausgang
            = co_await aktion::mitSperre(kontext, QStringLiteral("Anfragen werden verschickt …"), std::move(schreiben));
        // Left meanwhile: the answer is dropped.
        if (!ich)
            co_return;
        // Released before the outcome is looked at, so a refusal or a missing answer also leaves a
        // form that can send again.
        ich->setzeBeschaeftigt(false);
        if (*serverfehler)
            ich->setzeFehler(**serverfehler);
        // Both layers can be empty; only a value in both is an answer. Otherwise the input stays
        // for another try.
        if (!ausgang || !*ausgang)
            co_return;
        // First the copy, then the reset, then the common handling: the form is already empty and
        // reported clean when the answer is dealt with. Nothing touches the form after that last
        // wait.
        const KostenAntwort antwort = **ausgang;
        ich->zuruecksetzen();
        co_await anfragen_karte::antwortVerarbeiten(ich, *container, pid, antwort);
    });
}

void NeueAnfrage::setzeBeschaeftigt(bool beschaeftigt)
{
    // The flag guards _verschicken(), the empty function takes the action from the button, and the
    // reply-to field is locked for the same time. All three have to change together.
    m_beschaeftigt = beschaeftigt;
    m_verschicken->setzeAktion(beschaeftigt ? std::function<void()>() : [this] { _verschicken(); });
    m_antwortAnFeld->setzeAenderbar(!beschaeftigt);
}

void NeueAnfrage::setzeFehler(const QStringList &fehler)
{
    // Kept as a member so that zeige() can set the same lines again after a reload. An empty list
    // stands for no error.
    m_fehler = fehler;
    m_fehlerkasten->setzeFehler(m_fehler);
}

void NeueAnfrage::zuruecksetzen()
{
    m_bezeichnung->setzeText(QString());
    m_freitext->setzeText(QString());
    m_menge->setzeText(QStringLiteral("1"));
    // Reset before setze(), which is handed this value as the selection.
    m_position = 0;
    m_wofuer->setze(m_position, positionsEintraege(m_seite));
    // Cleared before the rebuild, because _firma() reads the ticks from it. m_kontakte is left
    // alone, so the last chosen contacts reappear with their firm.
    m_firmen.clear();
    baueFirmen();
    setzeFehler({});
    // Stands at the end, so the last word is "clean" whatever the steps above may have reported.
    if (m_melde)
        m_melde(this, false);
}

KeinLieferant::KeinLieferant(ProviderContainer &container, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("kein-lieferant"));
    auto *fluss = new FliessLayout(0, 2, this);
    fluss->setContentsMargins(0, 4, 0, 0);
    // This text ends with a blank and the last one begins with one, so that texts and link read as
    // one sentence.
    fluss->addWidget(textLabel(QStringLiteral("Es ist noch keine Firma als Lieferant gekennzeichnet. "), Schrift::text()));
    // The click handler keeps this pointer, so the container has to outlive the widget.
    ProviderContainer *c = &container;
    auto *kunden = new Verweis(QStringLiteral("Bei den Kunden"), [this, c] {
        m_scope.starte([c] { return navigation::geheZuNachFrage(Bereich::kunden, *c); });
    });
    kunden->setObjectName(QStringLiteral("kein-lieferant-kunden"));
    fluss->addWidget(kunden);
    fluss->addWidget(textLabel(QStringLiteral(" das Häkchen «Auch Lieferant» setzen, dann steht sie hier zur Auswahl."),
                               Schrift::text()));
}

} // namespace quorvel::kosten
