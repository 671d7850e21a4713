/*
 * Builds the sub-hire card and carries out its writes. The constructor copies the page's positions
 * into one Eingabe each, and a ZeilenStapel asks the source from quelle() for rows that edit these
 * Eingaben in place. Saving and the offer writes run as coroutines that hold the card through a
 * QPointer and test it after waiting, since it may be deleted meanwhile. A write that got its
 * answer ends in kostenNeuLadenIn; the page read anew then reaches the card through zeige(), or
 * the page makes a new card when zumietAbdruck differs.
 */
#include "zumietung_karte.h"

#include "anfragen_karte.h"
#include "kosten_providers.h"
#include "kosten_screen.h"
#include "zumiet_zeile.h"

#include "core/format.h"
#include "core/json/jsonwert.h"
#include "core/ui/aktion.h"
#include "core/ui/hinweis.h"
#include "core/ui/knopf.h"
#include "core/ui/kompaktfelder.h"
#include "core/ui/schrift.h"
#include "core/ui/sperrdialog.h"
#include "core/ui/trenner.h"
#include "core/ui/zeilenstapel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel::kosten {

namespace {

const QString zumietErklaerung = QStringLiteral(
    "Tragt je Position ein, wie viele Stück davon ihr nicht selbst habt, sondern zumietet. Die Ampel rechnet dann nur "
    "noch die Eigenmenge gegen euren Bestand. Der Einkauf rechnet wie der Verkauf: Menge × Preis je Tag × Faktor. Habt "
    "ihr vom Vermieter einen Pauschalpreis, tragt ihn unter «Gesamt» ein – der schlägt die Rechnung.");

QString zumietSumme(const KostenSeite &seite)
{
    // The amount comes from the result of the page, not from the inputs, so typed values count in
    // it only after a save and a reload.
    return QStringLiteral("Zusammen ") + format::euro(seite.ergebnis.betrag(QStringLiteral("zumietung")))
           + QStringLiteral(" Einkauf.");
}

// An offer's write behind the busy dialog; then, while the card is shown, its messages and the
// reload.
QCoro::Task<> zumietAngebotSchreiben(QPointer<ZumietungKarte> karte, ProviderContainer *container, qint64 pid,
                                     QString sperre, QCoro::Task<KostenAntwort> schreiben)
{
    const std::optional<KostenAntwort> antwort = co_await aktion::mitSperre(karte.data(), sperre, std::move(schreiben));
    // Without an answer there is nothing to report and no reload. The card is tested again because
    // it may have been deleted while the write ran.
    if (!antwort || !karte)
        co_return;
    aktion::meldeZeilen(karte, meldungsTexte(antwort->meldungen));
    // Last, because the page read anew may lead to this card being replaced.
    kosten_screen::kostenNeuLadenIn(*container, pid);
}

} // namespace

ZumietungKarte::Eingabe ZumietungKarte::Eingabe::aus(const ZumietPosition &p)
{
    Eingabe e;
    e.menge = QString::number(p.subhireQty);
    e.satz = zumietung_karte::feldZahl(p.purchaseDayRate);
    e.gesamt = zumietung_karte::feldZahl(p.purchaseTotal);
    // 0 stands for no supplier, the same value as the entry "– offen –" in vonWem.
    e.lieferant = p.supplierId.value_or(0);
    // Must follow the four values, else an untouched position would count as changed. With 2
    // pieces, a day rate of 12.5, no total and supplier 3 the text is "2|12,50||3".
    e.abdruck = e.jetzt();
    return e;
}

QString ZumietungKarte::Eingabe::jetzt() const
{
    // Compared as text, not as numbers: "12,5" typed over "12,50" counts as a change.
    return QStringList{menge, satz, gesamt, QString::number(lieferant)}.join(u'|');
}

ZumietungKarte::ZumietungKarte(const KostenSeite &seite, Melde melde, ProviderContainer &container, QWidget *parent)
    : Karte({.titel = QStringLiteral("Zumietung")}, parent),
      m_melde(std::move(melde)),
      m_container(container),
      m_seite(seite)
{
    setObjectName(QStringLiteral("karte-zumietung"));
    auto *erklaerung = new Hinweis(zumietErklaerung);
    erklaerung->setObjectName(QStringLiteral("zumiet-hinweis"));
    inhalt()->addWidget(erklaerung);
    // With no positions the card ends here: m_zeilen and m_fuss stay null, which is why zeige()
    // tests both.
    if (seite.positionen.isEmpty()) {
        inhalt()->addWidget(absatz(QStringLiteral("Das Projekt hat noch keine Artikelpositionen."), Schrift::klein(),
                                   QStringLiteral("zumiet-leer")));
        return;
    }
    // The rows keep references to the Eingaben, so m_e must not grow, shrink or be reordered once
    // rows exist; a reallocation would leave them dangling.
    m_e.reserve(seite.positionen.size());
    for (const ZumietPosition &p : seite.positionen)
        m_e.emplace_back(p.id, Eingabe::aus(p));
    // Rows are built as they come into view; what they hold lives in m_e, so a row built again
    // shows the typed input.
    m_zeilen = new ZeilenStapel;
    m_zeilen->setObjectName(QStringLiteral("zumiet-zeilen"));
    m_zeilen->setzeQuelle(quelle());
    inhalt()->addWidget(m_zeilen);

    m_fuss = new QWidget;
    auto *fuss = new QHBoxLayout(m_fuss);
    fuss->setContentsMargins(0, 8, 0, 0);
    fuss->setSpacing(12);
    m_speichern = new Knopf({.text = QStringLiteral("Zumietung speichern"), .art = KnopfArt::primaer});
    m_speichern->setObjectName(QStringLiteral("zumiet-speichern"));
    fuss->addWidget(m_speichern);
    m_summe = textLabel(QString(), Schrift::klein());
    m_summe->setObjectName(QStringLiteral("zumiet-summe"));
    fuss->addWidget(m_summe, 1);
    inhalt()->addWidget(m_fuss);
    zeigeFuss();
}

ZumietungKarte::~ZumietungKarte()
{
    // The pointer handed over is valid only during this call. The rows are child widgets and are
    // deleted by the QWidget base after m_e is gone, so a row's destructor must not touch its
    // Eingabe.
    if (m_melde)
        m_melde(this, false);
}

void ZumietungKarte::zeige(const KostenSeite &seite)
{
    // Set first, because the source's functions and the footer read m_seite.
    m_seite = seite;
    // The identity of the card holds the positions in their order, so the built rows keep theirs.
    if (m_zeilen)
        m_zeilen->setzeQuelle(quelle());
    if (m_fuss)
        zeigeFuss();
}

// Index i means the same position in m_e and in m_seite.positionen: the key and the inputs come
// from the first, the figures from the second. The functions capture the card and read its current
// page when called, so rows built later show the latest data.
ZeilenStapel::Quelle ZumietungKarte::quelle()
{
    // The first row is the ZumietZeile itself, the later ones sit in a wrapper with the rule above
    // them; this finds the row in both.
    const auto zeile = [](QWidget *w) {
        auto *z = qobject_cast<ZumietZeile *>(w);
        return z ? z : w->findChild<ZumietZeile *>();
    };
    ZeilenStapel::Quelle q;
    // The smaller of the two counts, so that no index runs past either list.
    q.anzahl = int(std::min(m_e.size(), size_t(m_seite.positionen.size())));
    q.schluessel = [this](int i) { return QString::number(m_e[size_t(i)].first); };
    q.baue = [this](int i) -> QWidget * {
        auto *z = new ZumietZeile(*this, m_seite.positionen[i], m_e[size_t(i)].second);
        if (i == 0)
            return z;
        // A rule between positions.
        auto *mitTrenner = new QWidget;
        auto *spalte = new QVBoxLayout(mitTrenner);
        spalte->setContentsMargins(0, 0, 0, 0);
        spalte->setSpacing(0);
        spalte->addWidget(new Trenner(1));
        spalte->addWidget(z);
        return mitTrenner;
    };
    q.zeige = [this, zeile](QWidget *w, int i) {
        if (ZumietZeile *z = zeile(w))
            z->zeige(m_seite, m_seite.positionen[i]);
    };
    // Hired pieces add the badge and the offer's line.
    q.hoehenKlasse = [this](int i) {
        // Gives rows with the same set of parts the same class: 0 or 1 without hired pieces, 2 or
        // 3 with them, 4 or 5 with an offer as well. The odd number is a row with a rule above, so
        // the third position with hired pieces and an offer gets 1 + 4 = 5.
        const ZumietPosition &p = m_seite.positionen[i];
        return (i == 0 ? 0 : 1) + (p.subhireQty > 0 ? (p.hatAngebot ? 4 : 2) : 0);
    };
    return q;
}

void ZumietungKarte::zeigeFuss()
{
    // A read-only page has no save and no sum.
    m_fuss->setVisible(m_seite.darfBearbeiten);
    // While a save runs the button gets an empty function in place of the save; _speichern tests
    // the flag as well.
    m_speichern->setzeAktion(m_speichert ? std::function<void()>() : [this] { _speichern(); });
    m_summe->setText(zumietSumme(m_seite));
}

void ZumietungKarte::_pruefe()
{
    bool geaendert = false;
    // Looks at the whole of m_e, not at the built rows, so input in rows out of view counts too.
    for (const auto &[id, e] : m_e)
        geaendert = geaendert || e.geaendert();
    if (m_melde)
        m_melde(this, geaendert);
}

void ZumietungKarte::_speichern()
{
    // Keeps a second save from starting beside a running one, and a read-only page from writing at
    // all.
    if (m_speichert || !m_seite.darfBearbeiten)
        return;
    m_speichert = true;
    zeigeFuss();
    QList<std::pair<qint64, ZumietWerte>> werte;
    // ZumietWerte is filled by position: total, supplier, quantity, rate. That is not the order in
    // Eingabe, and three of the four are texts, so a swap would still compile.
    for (const auto &[id, e] : m_e)
        werte.append({id, ZumietWerte{e.gesamt, e.lieferant, e.menge, e.satz}});
    const auto repository = m_container.read(kostenRepositoryProvider);
    const qint64 pid = m_seite.projektId;
    ProviderContainer *container = &m_container;
    const QPointer<ZumietungKarte> karte(this);
    anfragen_karte::schreibScope().starte([karte, container, repository, pid, werte]() -> QCoro::Task<> {
        QCoro::Task<KostenAntwort> schreiben = repository->zumieteSpeichern(pid, werte);
        const std::optional<KostenAntwort> antwort = co_await aktion::mitFehleranzeige(karte.data(), std::move(schreiben));
        // The write may outlast the card. Then no member may be touched, and neither messages nor
        // a reload follow.
        if (!karte)
            co_return;
        // Reset before the answer is tested, so that after a failure the button works again and
        // the typed input can be sent once more.
        karte->m_speichert = false;
        karte->zeigeFuss();
        if (!antwort)
            co_return;
        // Reports the card as unchanged only after an answer; after a failure the last reported
        // state stands.
        if (karte->m_melde)
            karte->m_melde(karte.data(), false);
        aktion::meldeZeilen(karte, meldungsTexte(antwort->meldungen));
        kosten_screen::kostenNeuLadenIn(*container, pid);
    });
}

void ZumietungKarte::_angebotAblegen(qint64 posId)
{
    const auto repository = m_container.read(kostenRepositoryProvider);
    const qint64 pid = m_seite.projektId;
    ProviderContainer *container = &m_container;
    const QPointer<ZumietungKarte> karte(this);
    anfragen_karte::schreibScope().starte([karte, container, repository, pid, posId]() -> QCoro::Task<> {
        const std::optional<QString> pfad = co_await bausteine::belegWaehlen();
        // No path means no file was chosen. The card can also have gone while the choice was open,
        // and then nothing is uploaded.
        if (!pfad || !karte)
            co_return;
        QCoro::Task<KostenAntwort> ablegen = repository->positionsAngebotAblegen(pid, posId, *pfad);
        QCoro::Task<> weiter = zumietAngebotSchreiben(karte, container, pid, QStringLiteral("Angebot wird abgelegt …"),
                                                      std::move(ablegen));
        co_await std::move(weiter);
    });
}

void ZumietungKarte::_angebotEntfernen(qint64 posId)
{
    const auto repository = m_container.read(kostenRepositoryProvider);
    const qint64 pid = m_seite.projektId;
    ProviderContainer *container = &m_container;
    const QPointer<ZumietungKarte> karte(this);
    anfragen_karte::schreibScope().starte([karte, container, repository, pid, posId]() -> QCoro::Task<> {
        const bool ja = co_await aktion::frageNach(karte, QStringLiteral("Entfernen"),
                                                   QStringLiteral("Angebot wirklich entfernen?"),
                                                   QStringLiteral("Angebot entfernen"), true);
        // The removal request is created only after this test, so a "no" or a deleted card sends
        // nothing.
        if (!ja || !karte)
            co_return;
        QCoro::Task<KostenAntwort> entfernen = repository->positionsAngebotEntfernen(pid, posId);
        QCoro::Task<> weiter = zumietAngebotSchreiben(karte, container, pid, QStringLiteral("Angebot wird entfernt …"),
                                                      std::move(entfernen));
        co_await std::move(weiter);
    });
}

void ZumietungKarte::_angebotAnsehen(qint64 posId, QString name)
{
    const auto repository = m_container.read(kostenRepositoryProvider);
    const qint64 pid = m_seite.projektId;
    const QPointer<ZumietungKarte> karte(this);
    // Handed on as a function, so the request starts only when dateiLadenUndOeffnen calls it. It
    // captures the repository and the ids, not the card. Viewing changes nothing, so no reload
    // follows.
    std::function<QCoro::Task<QByteArray>()> laden = [repository, pid, posId] {
        return repository->positionsAngebot(pid, posId);
    };
    anfragen_karte::schreibScope().starte([karte, laden, name]() -> QCoro::Task<> {
        co_await aktion::dateiLadenUndOeffnen(karte, laden, name);
    });
}

namespace zumietung_karte {

QString feldZahl(std::optional<double> wert)
{
    // No value and zero stay apart: none gives an empty field, 0 gives "0,00".
    if (!wert)
        return QString();
    return format::zahl(*wert, 2);
}

QString zumietAbdruck(const KostenSeite &seite)
{
    // Each value as JSON: absent is null, texts are quoted, so no two values read alike.
    QStringList positionen;
    for (const ZumietPosition &p : seite.positionen) {
        // A value that should make the page build a new card must be listed here; a change in
        // anything else, such as a position's name, only reaches the existing card through
        // zeige(). A position 7 with 2 pieces, no prices, no supplier and no offer gives
        // "7/2/null/null/null/false/null".
        const QList<JsonWert> werte{p.id, p.subhireQty, JsonWert(p.purchaseDayRate), JsonWert(p.purchaseTotal),
                                    JsonWert(p.supplierId), p.hatAngebot, JsonWert(p.offerName)};
        QStringList teile;
        for (const JsonWert &w : werte)
            teile.append(QString::fromUtf8(w.alsJson()));
        positionen.append(teile.join(u'/'));
    }
    return positionen.join(u'|');
}

QList<AuswahlEintrag<qint64>> vonWem(const KostenSeite &seite, const ZumietPosition &position)
{
    QList<AuswahlEintrag<qint64>> eintraege{{0, QStringLiteral("– offen –")}};
    for (const Lieferant &l : seite.lieferanten)
        eintraege.append({l.id, l.name});
    const qint64 gespeichert = position.supplierId.value_or(0);
    // Without this entry the choice would have none matching the stored supplier. An id 9 that is
    // not in the list and has no stored name appears as "Lieferant 9".
    if (gespeichert > 0 && !seite.lieferantName(gespeichert))
        eintraege.append({gespeichert, position.supplierName.value_or(QStringLiteral("Lieferant %1").arg(gespeichert))});
    return eintraege;
}

} // namespace zumietung_karte

} // namespace quorvel::kosten
