/*
 * Lets the user tick candidates for a demand and then either send them requests or staff the
 * demand with one of them directly. An AsyncView watches kandidatenProvider and passes the list to
 * KandidatenKarte::zeige, which stores it and has Koerper draw the rows and the footer. The card
 * holds the state: the selection by crew id, the busy flag and the last list; Koerper and
 * KandidatZeile draw it and report ticks back through waehle. A change of that state shows only
 * after zeigeZustand or a new list. Both actions run as coroutines that clear the selection and
 * invalidate the providers on success.
 */
#include "kandidaten_karte.h"

#include "core/api/einmalig.h"
#include "core/format.h"
#include "core/ui/aktion.h"
#include "core/ui/asyncview.h"
#include "core/ui/dialog.h"
#include "core/ui/haken.h"
#include "core/ui/hinweis.h"
#include "core/ui/karte.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/zeilenstapel.h"
#include "features/auth/presentation/antwort_an.h"
#include "features/personal/presentation/personal_providers.h"
#include "features/projekte/presentation/projekt_providers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int kandidatenAntwortAnBreite = 420;
constexpr int ergebnisBreite = 460;
constexpr int ergebnisHoehe = 360;
// The marks line starts under the name, past the box.
constexpr int merkmalEinzug = 27;

QString namenListe(const QList<Kandidat> &kandidaten)
{
    QStringList namen;
    for (const Kandidat &k : kandidaten)
        namen.append(k.name());
    return namen.join(QStringLiteral(", "));
}

// One line of the result: the icon of its outcome and the text.
QWidget *ergebnisZeileWidget(const AnfrageErgebnis &e, const QString &text)
{
    // The style's own icons: done, done with a problem, not done.
    QStyle::StandardPixmap symbol = QStyle::SP_DialogCancelButton;
    // The mail flag counts only together with angefragt: not asked gives the cancel icon whatever
    // mailVersendet says.
    if (e.angefragt && e.mailVersendet)
        symbol = QStyle::SP_DialogApplyButton;
    else if (e.angefragt)
        symbol = QStyle::SP_MessageBoxWarning;
    auto *zeile = new QWidget;
    zeile->setObjectName(QStringLiteral("ergebnis-%1").arg(e.crewId));
    auto *layout = new QHBoxLayout(zeile);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(8);
    auto *bild = new QLabel;
    bild->setPixmap(zeile->style()->standardIcon(symbol).pixmap(18, 18));
    bild->setFixedSize(18, 18);
    layout->addWidget(bild, 0, Qt::AlignTop);
    auto *label = absatz(text, Schrift::text());
    layout->addWidget(label, 1);
    return zeile;
}

} // namespace

// One candidate: the box with the name, the marks below.
class KandidatZeile final : public QWidget
{
public:
    // The row is built empty and gets its candidate from zeige. The box's callback reads m_id at
    // the moment of the click, so a row filled anew reports the candidate it now shows.
    explicit KandidatZeile(std::function<void(qint64, bool)> waehle) : m_waehle(std::move(waehle))
    {
        auto *spalte = new QVBoxLayout(this);
        spalte->setContentsMargins(0, 3, 0, 3);
        spalte->setSpacing(0);
        m_haken = new Haken(QString(), false, [this](bool an) { m_waehle(m_id, an); });
        spalte->addWidget(m_haken, 0, Qt::AlignLeft);
        m_merkmale = textLabel(QString(), Schrift::klein());
        m_merkmale->setWordWrap(true);
        m_merkmale->setContentsMargins(merkmalEinzug, 0, 0, 0);
        spalte->addWidget(m_merkmale);
    }

    void zeige(const Kandidat &k, bool gewaehlt, bool aenderbar)
    {
        m_id = k.id;
        const QString id = QString::number(k.id);
        setObjectName(QStringLiteral("kandidat-") + id);
        m_haken->setObjectName(QStringLiteral("kandidat-haken-") + id);
        m_merkmale->setObjectName(QStringLiteral("kandidat-merkmale-") + id);
        m_haken->setText(k.name());
        m_haken->setzeAn(gewaehlt);
        m_haken->setEnabled(aenderbar);
        const QString merkmale = KandidatenKarte::_merkmale(k).join(QStringLiteral(" · "));
        m_merkmale->setText(merkmale);
        m_merkmale->setVisible(!merkmale.isEmpty());
    }

private:
    std::function<void(qint64, bool)> m_waehle;
    qint64 m_id = 0;
    Haken *m_haken;
    QLabel *m_merkmale;
};

// The loaded body: the empty text or the hint, the rows kept by crew id, and the footer.
class KandidatenKarte::Koerper final : public QWidget
{
public:
    explicit Koerper(KandidatenKarte *karte) : m_karte(karte)
    {
        auto *spalte = new QVBoxLayout(this);
        spalte->setContentsMargins(0, 0, 0, 0);
        spalte->setSpacing(0);
        m_leer = absatz(QStringLiteral("Niemand gefunden. Es ist kein aktiver Freelancer eingetragen – oder tragt jemanden "
                                       "ohne Portalzugang direkt am Bedarf ein."),
                        Schrift::klein(), QStringLiteral("kandidaten-leer"));
        spalte->addWidget(m_leer);
        m_ohneZeiten = new Hinweis(QStringLiteral("Für diesen Bedarf sind noch keine Arbeitszeiten hinterlegt. Der Freelancer "
                                                  "sieht die Zeiten sonst in der Anfrage."));
        m_ohneZeiten->setObjectName(QStringLiteral("kandidaten-ohne-zeiten"));
        spalte->addWidget(m_ohneZeiten);
        // Rows are built as they come into view and kept by crew id.
        m_zeilen = new ZeilenStapel;
        m_zeilen->setObjectName(QStringLiteral("kandidaten-zeilen"));
        spalte->addWidget(m_zeilen);
        m_fuss = fuss(karte);
        spalte->addWidget(m_fuss);
    }

    void zeige(const KandidatenResult &liste)
    {
        // With no candidates only the empty text is left, as the hint on missing working times and
        // the footer would have nobody to act on.
        const bool leer = liste.kandidaten.isEmpty();
        m_leer->setVisible(leer);
        m_ohneZeiten->setVisible(!leer && !liste.hatZeiten);
        KandidatenKarte *karte = m_karte;
        // Shared by new and refilled rows, so that both look alike. It reads the selection and the
        // busy flag when it is called, so a row built later on scrolling still gets the current
        // state. A box can be changed only while the card is idle and the candidate has not been
        // asked yet.
        const auto zeigeZeile = [karte](KandidatZeile *zeile, const Kandidat &k) {
            zeile->zeige(k, karte->m_auswahl.contains(k.id), !karte->m_beschaeftigt && !k.schonGefragt);
        };
        // The crew id is the key by which a row is found again; then come the functions that build
        // and refill a row. The last one gives 0 or 1 extra lines and must follow the same rule by
        // which the row hides its marks.
        m_zeilen->setzeDaten<Kandidat>(
            leer ? QList<Kandidat>{} : liste.kandidaten, [](const Kandidat &k) { return QString::number(k.id); },
            [karte, zeigeZeile](const Kandidat &k) {
                auto *zeile = new KandidatZeile([karte](qint64 id, bool an) { karte->waehle(id, an); });
                zeigeZeile(zeile, k);
                return zeile;
            },
            [zeigeZeile](QWidget *zeile, const Kandidat &k) { zeigeZeile(static_cast<KandidatZeile *>(zeile), k); },
            // A candidate without marks has no second line.
            [](const Kandidat &k) { return KandidatenKarte::_merkmale(k).isEmpty() ? 0 : 1; });
        m_fuss->setVisible(!leer);
        // Counted through _gemeint and not by the size of m_auswahl: with 4 and 7 ticked and only
        // 7 still in the list the count is 1, and both buttons can act. One person gives the plain
        // label, three give "3 Anfragen verschicken".
        const int gemeint = int(m_karte->_gemeint().size());
        const bool frei = !m_karte->m_beschaeftigt;
        m_anfragen->setText(gemeint > 1 ? QStringLiteral("%1 Anfragen verschicken").arg(gemeint)
                                        : QStringLiteral("Anfragen verschicken"));
        // An empty function takes the action away while the card is busy or nobody is selected.
        // The lambda captures the card and not this body, so the coroutine runs in the card's
        // m_scope and does not depend on the body staying alive.
        m_anfragen->setzeAktion(frei && gemeint >= 1 ? std::function<void()>([k = m_karte] {
            k->m_scope.starte([k] { return k->_anfragen(); });
        })
                                                     : std::function<void()>());
        m_besetzen->setzeAktion(frei && gemeint == 1 ? std::function<void()>([k = m_karte] {
            k->m_scope.starte([k] { return k->_direktBesetzen(); });
        })
                                                     : std::function<void()>());
        m_antwortAnFeld->setzeAenderbar(frei);
    }

private:
    QWidget *fuss(KandidatenKarte *karte)
    {
        auto *w = new QWidget;
        auto *spalte = new QVBoxLayout(w);
        spalte->setContentsMargins(0, 12, 0, 0);
        spalte->setSpacing(10);
        // The choice itself lives in the card's m_antwortAn, where _anfragen reads it; a new
        // body's field is given the same object, so the choice outlasts the body.
        m_antwortAnFeld = new AntwortAnFeld(karte->m_antwortAn, true, nullptr, karte->m_container);
        m_antwortAnFeld->setMaximumWidth(kandidatenAntwortAnBreite);
        spalte->addWidget(m_antwortAnFeld);
        auto *knoepfe = new QHBoxLayout;
        knoepfe->setSpacing(8);
        m_anfragen = new Knopf({.text = QStringLiteral("Anfragen verschicken"), .art = KnopfArt::primaer});
        m_anfragen->setObjectName(QStringLiteral("kandidaten-anfragen"));
        knoepfe->addWidget(m_anfragen);
        m_besetzen = new Knopf({.text = QStringLiteral("Ohne Anfrage besetzen")});
        m_besetzen->setObjectName(QStringLiteral("kandidaten-besetzen"));
        knoepfe->addWidget(m_besetzen);
        knoepfe->addStretch(1);
        spalte->addLayout(knoepfe);
        spalte->addWidget(absatz(QStringLiteral("Jeder bekommt eine eigene Mail mit Zu- und Absageknopf. Zusagen sammeln sich "
                                                "oben, entscheidet ihr danach. Besetzen geht nur mit einer Person und ohne "
                                                "Mail – auch bei jemandem, der sich noch nicht angemeldet hat."),
                                 Schrift::klein()));
        return w;
    }

    KandidatenKarte *m_karte;
    QLabel *m_leer;
    Hinweis *m_ohneZeiten;
    ZeilenStapel *m_zeilen;
    QWidget *m_fuss;
    AntwortAnFeld *m_antwortAnFeld;
    Knopf *m_anfragen;
    Knopf *m_besetzen;
};

KandidatenKarte::KandidatenKarte(qint64 projektId, qint64 bedarfId, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_projektId(projektId), m_bedarfId(bedarfId)
{
    setObjectName(QStringLiteral("KandidatenKarte"));
    // Made before beobachte is called, because the first list builds a Koerper and its footer
    // needs this object.
    m_antwortAn = new AntwortAnWahl(this);
    auto *ansicht = new AsyncView<KandidatenResult>(
        [this](const KandidatenResult &liste, QWidget *bisher) { return zeige(liste, bisher); },
        QStringLiteral("Die Kandidaten konnten nicht geladen werden."),
        [this] { m_container.invalidate(kandidatenProvider(m_bedarfId)); });
    auto *karte = new Karte({.titel = QStringLiteral("Wen fragen?"), .kind = ansicht});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(karte);
    ansicht->beobachte(kandidatenProvider(bedarfId), m_container);
}

KandidatenKarte::~KandidatenKarte() = default;

QWidget *KandidatenKarte::zeige(const KandidatenResult &liste, QWidget *bisher)
{
    // The cast relies on bisher being a Koerper returned from here earlier. Reusing it keeps the
    // rows and the footer; without one a new body is built.
    m_koerper = bisher ? static_cast<Koerper *>(bisher) : new Koerper(this);
    // Stored before the body draws, because Koerper::zeige counts through _gemeint, which reads
    // m_liste; the other way round the buttons would follow the former list.
    m_liste = liste;
    m_koerper->zeige(liste);
    return m_koerper;
}

void KandidatenKarte::zeigeZustand()
{
    // Redraws from the stored list after a change of the selection or the busy flag. Before the
    // first list there is nothing to draw.
    if (m_koerper && m_liste)
        m_koerper->zeige(*m_liste);
}

void KandidatenKarte::waehle(qint64 crewId, bool an)
{
    // While a call runs the selection has to stay as it was sent, since it is cleared on success
    // and kept for another try otherwise.
    if (m_beschaeftigt)
        return;
    if (an)
        m_auswahl.insert(crewId);
    else
        m_auswahl.remove(crewId);
    zeigeZustand();
}

// The selected candidates in the order of the list, not of the clicks. Ids that a newer list no
// longer holds are passed over but stay in m_auswahl, so the tick is back if the candidate
// returns.
QList<Kandidat> KandidatenKarte::_gemeint() const
{
    QList<Kandidat> gemeint;
    if (!m_liste)
        return gemeint;
    for (const Kandidat &k : m_liste->kandidaten) {
        if (m_auswahl.contains(k.id))
            gemeint.append(k);
    }
    return gemeint;
}

// A missing value adds nothing, so the joined text has no gaps, and each booking adds a mark of
// its own: two bookings give two "auf" entries. The result is empty when the trade fits and
// nothing else applies; the row then drops its second line.
QStringList KandidatenKarte::_merkmale(const Kandidat &k)
{
    QStringList teile;
    if (k.distanceKm)
        teile.append(format::zahl(k.distanceKm, 0) + QStringLiteral(" km"));
    if (k.dayRate)
        teile.append(format::euro(k.dayRate) + QStringLiteral("/Tag"));
    if (k.city)
        teile.append(*k.city);
    if (!k.gewerkPasst)
        teile.append(QStringLiteral("anderes Gewerk"));
    if (k.schonGefragt)
        teile.append(QStringLiteral("schon angefragt"));
    if (k.abwesend())
        teile.append(QStringLiteral("abwesend gemeldet"));
    if (k.ohneZugang)
        teile.append(QStringLiteral("ohne Portalzugang"));
    for (const KandidatBuchung &b : k.belegt)
        teile.append(QStringLiteral("auf ") + b.number);
    if (k.tradeNote)
        teile.append(*k.tradeNote);
    return teile;
}

QString KandidatenKarte::ergebnisZeile(const QList<Kandidat> &liste, const AnfrageErgebnis &ergebnis)
{
    // The id stands in for a name the list does not have: a result for crew id 17 outside it
    // starts with "Freelancer #17: ".
    QString name = QStringLiteral("Freelancer #%1").arg(ergebnis.crewId);
    for (const Kandidat &k : liste) {
        if (k.id == ergebnis.crewId) {
            name = k.name();
            break;
        }
    }
    return name + QStringLiteral(": ") + ergebnis.text();
}

QCoro::Task<> KandidatenKarte::_anfragen()
{
    if (!m_liste)
        co_return;
    // The list on which the button was pressed names the results, whatever a tick brings meanwhile.
    const KandidatenResult liste = *m_liste;
    const QList<Kandidat> gemeint = _gemeint();
    if (gemeint.isEmpty())
        co_return;
    QList<qint64> crewIds;
    for (const Kandidat &k : gemeint)
        crewIds.append(k.id);
    const QString namen = namenListe(gemeint);
    // Decided once from the copied list and used for the question, its button and the call, so ask
    // gets true only after the user has agreed to send without working times.
    const bool ohneZeiten = !liste.hatZeiten;
    const QString text = ohneZeiten ? QStringLiteral("Für diesen Bedarf sind keine Arbeitszeiten hinterlegt – in der Anfrage "
                                                     "stünden dann keine Zeiten. An ")
                                          + namen + QStringLiteral(" trotzdem anfragen?")
                                    : QStringLiteral("An ") + namen + QStringLiteral(" geht jeweils eine Anfrage-E-Mail heraus.");
    const QString knopf = ohneZeiten ? QStringLiteral("Trotzdem anfragen") : QStringLiteral("Anfragen");
    const bool ja = co_await aktion::frageNach(this, knopf, text, QStringLiteral("Anfragen verschicken?"));
    if (!ja)
        co_return;
    // Set only after the consent; zeigeZustand then locks the boxes, both buttons and the reply
    // field until the call is over.
    m_beschaeftigt = true;
    zeigeZustand();
    const auto repository = m_container.read(personalRepositoryProvider);
    const std::optional<QString> antwortAn = m_antwortAn->wert();
    const qint64 bedarfId = m_bedarfId;
    // The lambda holds copies and no this, so it can run with the same input whatever happens to
    // the card; only the key comes from outside.
    auto vorgang = [repository, bedarfId, crewIds, antwortAn, ohneZeiten](QString schluessel) {
        return repository->ask(bedarfId, crewIds, antwortAn, ohneZeiten, std::move(schluessel));
    };
    // The same freelancers asked again after no answer, a 5xx or a declined repetition: the same
    // key, so that nobody gets the mail twice.
    const auto pfand = einmalig::pfandFuer(QStringLiteral("crew-anfragen/%1").arg(bedarfId));
    // The content is made of the people, the reply address and the flag for missing times.
    // has_value goes in separately, so that no address and an empty one are told apart.
    const QByteArray inhalt =
        einmalig::inhalt(crewIds, antwortAn.has_value(), antwortAn.value_or(QString()), ohneZeiten);
    auto senden = einmalig::einmalig(this, std::move(vorgang), pfand, inhalt);
    const QPointer<KandidatenKarte> karte(this);
    const auto neuLesen = [karte] {
        if (!karte)
            return;
        karte->m_auswahl.clear();
        karte->_aktualisieren();
    };
    const std::optional<AnfrageAntwort> antwort = co_await aktion::mitFehleranzeige(this, std::move(senden), neuLesen);
    m_beschaeftigt = false;
    // The selection is not touched here, so that pressing again can send to the same freelancers.
    // The busy flag is already cleared, so the redraw gives the buttons their actions back.
    if (!antwort) {
        zeigeZustand();
        co_return;
    }
    m_auswahl.clear();
    zeigeZustand();
    // Done before the result window opens, because the next await lasts until that window is
    // closed and the lists would be out of date until then.
    _aktualisieren();
    co_await _zeigeErgebnis(liste.kandidaten, *antwort);
}

// Both parameters are taken by value: they live in the coroutine's frame and stay valid across the
// await, whatever list the card gets meanwhile.
QCoro::Task<> KandidatenKarte::_zeigeErgebnis(QList<Kandidat> liste, AnfrageAntwort antwort)
{
    auto *dialog = new Dialogfenster(QStringLiteral("Ergebnis"), window());
    dialog->setObjectName(QStringLiteral("anfrage-ergebnis"));
    DialogWeg weg{dialog};
    QVBoxLayout *zeilen = dialog->rollInhalt(ergebnisBreite, ergebnisHoehe);
    for (const AnfrageErgebnis &e : antwort.ergebnisse)
        zeilen->addWidget(ergebnisZeileWidget(e, ergebnisZeile(liste, e)));
    auto *schliessen = new Knopf({.text = QStringLiteral("Schließen"), .onPressed = [dialog] { dialog->accept(); },
                                  .art = KnopfArt::primaer},
                                 dialog);
    schliessen->setObjectName(QStringLiteral("ergebnis-schliessen"));
    dialog->knoepfe()->addWidget(schliessen);
    co_await zeigeDialog(dialog, KlickDaneben::schliesst);
}

QCoro::Task<> KandidatenKarte::_direktBesetzen()
{
    const QList<Kandidat> gemeint = _gemeint();
    // The button has its action only with one person selected; the check here also keeps first()
    // from being called on an empty list.
    if (gemeint.size() != 1) {
        aktion::melde(this, QStringLiteral("Zum Besetzen genau eine Person auswählen."));
        co_return;
    }
    // A copy, so that the question, the call and the closing message name the same person even if
    // a newer list comes in between.
    const Kandidat kandidat = gemeint.first();
    const bool ja = co_await aktion::frageNach(
        this, QStringLiteral("Besetzen"),
        kandidat.name() + QStringLiteral(" wird ohne Anfrage auf den Bedarf gesetzt. Es geht keine E-Mail heraus."),
        QStringLiteral("Ohne Anfrage besetzen?"));
    if (!ja)
        co_return;
    m_beschaeftigt = true;
    zeigeZustand();
    const auto repository = m_container.read(personalRepositoryProvider);
    auto besetzen = repository->assignCrew(m_bedarfId, kandidat.id);
    const QPointer<KandidatenKarte> karte(this);
    const auto neuLesen = [karte] {
        if (!karte)
            return;
        karte->m_auswahl.clear();
        karte->_aktualisieren();
    };
    // The returned demand serves only as the sign of success; what has changed is reread through
    // the invalidated providers.
    const std::optional<Bedarf> neu = co_await aktion::mitFehleranzeige(this, std::move(besetzen), neuLesen);
    m_beschaeftigt = false;
    if (!neu) {
        zeigeZustand();
        co_return;
    }
    m_auswahl.clear();
    zeigeZustand();
    _aktualisieren();
    aktion::melde(this, kandidat.name() + QStringLiteral(" ist eingeteilt."));
}

void KandidatenKarte::_aktualisieren()
{
    // Three providers are keyed by the demand and two by the project. kandidatenProvider has to be
    // among them, since a box is locked by schonGefragt, which comes with the list.
    m_container.invalidate(kandidatenProvider(m_bedarfId));
    m_container.invalidate(bedarfDetailProvider(m_bedarfId));
    m_container.invalidate(anfragenProvider(m_bedarfId));
    m_container.invalidate(personalListProvider(m_projektId));
    m_container.invalidate(positionenProvider(m_projektId));
}

} // namespace quorvel
