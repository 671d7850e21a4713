/*
 * Lets the user search the network for equipment that other firms share, invite a firm from the
 * hits or send it a request. Three observed providers set the flags and the last search, from
 * which zeige derives what is visible. A search does not draw its answer: sucheLaeuft puts it into
 * netzSucheVerlaufProvider, and the observer has zeigeErgebnis build the hits. As the last search
 * lies in that provider, a tab built anew can refill its form from it. Searches and invitations
 * share one busy flag, which must be cleared before the provider changes, because the hits are
 * built with it.
 */
#include "netz_suche_inhalt.h"

#include "netz_anfrage_neu.h"
#include "netz_anfragen_providers.h"
#include "netz_freigaben_providers.h"
#include "netz_partner_providers.h"
#include "netz_suche_providers.h"
#include "netz_suche_treffer.h"

#include "core/json/jsonwert.h"
#include "core/providers/beobachten.h"
#include "core/ui/aktion.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/datumfeld.h"
#include "core/ui/farben.h"
#include "core/ui/feld.h"
#include "core/ui/karte.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/ladekreis.h"
#include "core/ui/marke.h"
#include "core/ui/reihe.h"
#include "core/ui/rollseite.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int sucheRand = 18;
constexpr int sucheEinzeiligAb = 760;
constexpr int sucheFeldBreite = 150;
constexpr int sucheMengeBreite = 100;
constexpr int sucheFeldLuecke = 12;
constexpr int sucheKnopfLuecke = 8;
constexpr int sucheKnopfTiefer = 19; // the buttons line up with the fields under their labels
constexpr qint64 sucheHoechsteMenge = 9999;

const QString sucheWortFehlt = QStringLiteral("Bitte ein Suchwort eingeben.");
const QString sucheMengeFalsch = QStringLiteral("Bitte eine ganze Zahl ab 1.");

// The wanted quantity of a typed text: none for an empty text, an error for anything but
// decimal digits that read as at least 1; more than 9999 counts as 9999.
std::optional<qint64> sucheLeseMenge(const QString &text, bool &gueltig)
{
    // Tells the two empty returns apart: with true nothing was typed, with false the text was no
    // usable number.
    gueltig = true;
    if (text.isEmpty())
        return std::nullopt;
    // Stricter than toLongLong, which would let a sign pass: "+5", "-1" and "2,5" all fail here.
    static const QRegularExpression ziffern(QStringLiteral("^[0-9]+$"));
    if (!ziffern.match(text).hasMatch()) {
        gueltig = false;
        return std::nullopt;
    }
    // Without leading zeros the length says how large the number is. "007" becomes "7"; "000"
    // becomes empty and is refused, as 0 lies below 1.
    QString ohneNullen = text;
    while (ohneNullen.startsWith(u'0'))
        ohneNullen.remove(0, 1);
    if (ohneNullen.isEmpty()) {
        gueltig = false;
        return std::nullopt;
    }
    // Five digits without a leading zero mean at least 10000, so the cap follows from the length
    // alone. Longer texts never get to toLongLong, where twenty digits would overflow.
    if (ohneNullen.size() > 4)
        return sucheHoechsteMenge;
    return std::min(ohneNullen.toLongLong(), sucheHoechsteMenge);
}

} // namespace

// The search form: one row from 760 px on (the words take the free width), stacked below.
class NetzSucheInhalt::Formular final : public QWidget
{
public:
    Formular(QList<QWidget *> felder, QWidget *knoepfe) : m_felder(std::move(felder)), m_knoepfe(knoepfe)
    {
        m_spalte = new QVBoxLayout(this);
        m_spalte->setContentsMargins(0, 0, 0, 0);
        ordne(false);
    }

protected:
    // The width that counts is the form's own, not that of the window.
    void resizeEvent(QResizeEvent *e) override
    {
        QWidget::resizeEvent(e);
        ordne(e->size().width() >= sucheEinzeiligAb);
    }

private:
    // Moves the same fields between two layouts, so typed text survives. Each layout lives in a
    // throwaway frame, m_rahmen, that is replaced as a whole.
    void ordne(bool breit)
    {
        // Resizing from 800 to 900 px changes nothing; from 770 to 750 px rebuilds. On the first
        // call m_breit is empty and equals neither value, so the constructor's ordne(false) does
        // lay out the fields.
        if (m_breit == breit)
            return;
        m_breit = breit;
        QList<QWidget *> alle = m_felder;
        alle << m_knoepfe;
        // Must come before the delete: the fields are children of the old frame or of rows within
        // it, and would be destroyed along with it.
        for (QWidget *w : std::as_const(alle))
            w->setParent(this);
        delete m_rahmen;
        m_rahmen = new QWidget;
        m_spalte->addWidget(m_rahmen);
        QWidget *wort = m_felder.at(0);
        if (breit) {
            auto *zeile = new QHBoxLayout(m_rahmen);
            zeile->setContentsMargins(0, 0, 0, 0);
            zeile->setSpacing(sucheFeldLuecke);
            zeile->addWidget(wort, 1, Qt::AlignTop);
            for (int i = 1; i < m_felder.size(); ++i) {
                // Position 4 is the quantity, which needs less room than dates and radius.
                m_felder.at(i)->setFixedWidth(i == 4 ? sucheMengeBreite : sucheFeldBreite);
                zeile->addWidget(m_felder.at(i), 0, Qt::AlignTop);
            }
            m_knoepfe->setContentsMargins(0, sucheKnopfTiefer, 0, 0);
            zeile->addWidget(m_knoepfe, 0, Qt::AlignTop);
        } else {
            // Lifts the fixed widths of the wide row, which set minimum and maximum alike;
            // otherwise the stacked fields would stay 150 or 100 px wide.
            for (int i = 1; i < m_felder.size(); ++i) {
                m_felder.at(i)->setMinimumWidth(0);
                m_felder.at(i)->setMaximumWidth(QWIDGETSIZE_MAX);
            }
            auto *spalte = new QVBoxLayout(m_rahmen);
            spalte->setContentsMargins(0, 0, 0, 0);
            spalte->setSpacing(0);
            spalte->addWidget(wort);
            spalte->addWidget(new Reihe({m_felder.at(1), m_felder.at(2)}));
            spalte->addWidget(new Reihe({m_felder.at(3), m_felder.at(4)}));
            m_knoepfe->setContentsMargins(0, 0, 0, 0);
            spalte->addWidget(m_knoepfe, 0, Qt::AlignLeft);
        }
        // setParent hides a widget, so each one has to be shown again after the move.
        for (QWidget *w : std::as_const(alle))
            w->show();
    }

    QList<QWidget *> m_felder; // words, from, to, radius, quantity
    QWidget *m_knoepfe;
    QVBoxLayout *m_spalte;
    QWidget *m_rahmen = nullptr;
    std::optional<bool> m_breit;
};

NetzSucheInhalt::NetzSucheInhalt(QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("netz-suche"));
    m_stapel = new QStackedLayout(this);
    m_laden = new QWidget;
    auto *laden = new QVBoxLayout(m_laden);
    laden->addWidget(new Ladekreis, 0, Qt::AlignCenter);
    m_stapel->addWidget(m_laden);
    m_rolle = new RollSeite(baueListe());
    m_rolle->setObjectName(QStringLiteral("netz-suche-liste"));
    m_stapel->addWidget(m_rolle);

    // Stands between building and observing: it writes to the fields, and it sets m_suchBeimStart,
    // which zeige reads as soon as an observer reports.
    uebernimmAnfang();

    beobachte(
        this, netzFreigabenProvider(qint64(1)),
        [this](const AsyncValue<std::optional<FreigabenUebersicht>> &wert) {
            // Loading, failure and an empty value all count as no demo.
            m_demo = wert.hasValue() && wert.value() && wert.value()->demo;
            zeige();
        },
        m_container);
    beobachte(
        this, netzPartnerProvider,
        [this](const AsyncValue<std::optional<NetzPartnerStand>> &wert) {
            // The two flags below hang on m_partnerDa, so value() is read only when there is a
            // state. Without one, zeige goes back to the loading page unless the demo is on.
            m_partnerDa = wert.hasValue() && wert.value().has_value();
            m_beigetreten = m_partnerDa && wert.value()->beigetreten;
            m_darfManage = m_partnerDa && wert.value()->darfManage;
            zeige();
        },
        m_container);
    beobachte(
        this, netzSucheVerlaufProvider,
        [this](const std::optional<NetzSucheVerlauf> &verlauf) {
            m_verlauf = verlauf;
            zeigeErgebnis();
        },
        m_container);
}

// Builds every part once, one below the other; zeige later decides which of them are seen.
QWidget *NetzSucheInhalt::baueListe()
{
    auto *innen = new QWidget;
    auto *spalte = new QVBoxLayout(innen);
    spalte->setContentsMargins(sucheRand, sucheRand, sucheRand, sucheRand);
    spalte->setSpacing(0);

    m_demoBox = new Meldung(QStringLiteral("Vorführung: Die Suche im Netz ist hier nicht verbunden. Im eigenen Portal sucht "
                                           "man darin die freigegebene Technik anderer Unternehmen – mit Ampel für den "
                                           "gewünschten Zeitraum."),
                            MarkenArt::info);
    m_demoBox->setObjectName(QStringLiteral("netz-suche-demo"));
    spalte->addWidget(m_demoBox);

    m_beitritt = new Karte({.titel = QStringLiteral("Noch nicht im Netz")});
    m_beitritt->setObjectName(QStringLiteral("netz-suche-nicht-beigetreten"));
    m_beitritt->inhalt()->setSpacing(10);
    m_beitritt->inhalt()->addWidget(absatz(QStringLiteral("Im Quorvel-Netz sucht ihr Technik, die andere Unternehmen "
                                                          "freigegeben haben – mit Ampel für euren Zeitraum, Partner zuerst."),
                                           Schrift::text()));
    m_beitrittHinweis = absatz(QString(), {thema::schrift(13), farbe::c(farbe::textSekundaer)});
    m_beitritt->inhalt()->addWidget(m_beitrittHinweis);
    spalte->addWidget(m_beitritt);

    m_wort = new Feld({.label = QStringLiteral("Technik im Netz suchen"),
                       .platzhalter = QStringLiteral("z. B. Sony FX30 – ein Wort mit mindestens 3 Zeichen"),
                       .onSubmitted = [this](const QString &) { suchen(); }});
    m_wort->setObjectName(QStringLiteral("netz-suche-wort"));
    // Dates and radius are kept in members through these callbacks, with an empty string for no
    // day, while words and quantity are read from their fields when the search starts.
    m_vonFeld = new DatumZeile(1, QStringLiteral("Von"), QString(),
                               [this](const std::optional<QString> &tag) { m_von = tag.value_or(QString()); });
    m_vonFeld->setObjectName(QStringLiteral("netz-suche-von"));
    m_bisFeld = new DatumZeile(1, QStringLiteral("Bis"), QString(),
                               [this](const std::optional<QString> &tag) { m_bis = tag.value_or(QString()); });
    m_bisFeld->setObjectName(QStringLiteral("netz-suche-bis"));
    m_umkreisFeld = new AuswahlFeld({.label = QStringLiteral("Umkreis"),
                                     .onChanged = [this](const QString &wert) { m_umkreis = wert; },
                                     .mitAbstand = true});
    m_umkreisFeld->setObjectName(QStringLiteral("netz-suche-umkreis"));
    m_menge = new Feld({.label = QStringLiteral("Menge"), .platzhalter = QStringLiteral("optional"), .zahl = true});
    m_menge->setObjectName(QStringLiteral("netz-suche-menge"));

    m_los = new Knopf({.text = QStringLiteral("Suchen"), .onPressed = [this] { suchen(); }, .art = KnopfArt::primaer});
    m_los->setObjectName(QStringLiteral("netz-suche-los"));
    m_neu = new Knopf({.text = QStringLiteral("Neu beginnen"), .onPressed = [this] { neuBeginnen(); }});
    m_neu->setObjectName(QStringLiteral("netz-suche-neu"));
    auto *knoepfe = new QWidget;
    auto *knopfZeile = new QHBoxLayout(knoepfe);
    knopfZeile->setSpacing(sucheKnopfLuecke);
    knopfZeile->addWidget(m_los);
    knopfZeile->addWidget(m_neu);
    knopfZeile->addStretch(1);

    // Formular works by position, so this order is fixed: words first, quantity last, the others
    // paired as they stand when stacked.
    m_formular = new Formular({m_wort, m_vonFeld, m_bisFeld, m_umkreisFeld, m_menge}, knoepfe);
    m_formKarte = new Karte({.kind = m_formular});
    m_formKarte->setObjectName(QStringLiteral("netz-suche-formular"));
    spalte->addWidget(m_formKarte);
    m_notiz = absatz(QStringLiteral("Gefunden wird, was andere Unternehmen für das Netz freigegeben haben – Partner zuerst, "
                                    "dann nach Entfernung, höchstens 20 Treffer. Die Menge bleibt auf diesem Server: Sie "
                                    "wird nicht an das Netz geschickt und dient nur dem Vergleich mit der Ampel."),
                     {thema::schrift(12.5), farbe::c(farbe::textSekundaer)}, QStringLiteral("netz-suche-notiz"));
    spalte->addWidget(m_notiz);
    spalte->addSpacing(12);

    m_ergebnisLaden = new QWidget;
    m_ergebnisLaden->setObjectName(QStringLiteral("netz-suche-laedt"));
    auto *ergebnisLaden = new QVBoxLayout(m_ergebnisLaden);
    ergebnisLaden->addWidget(new Ladekreis, 0, Qt::AlignCenter);
    m_ergebnisLaden->hide();
    spalte->addWidget(m_ergebnisLaden);
    m_ergebnisPlatz = new QVBoxLayout;
    m_ergebnisPlatz->setContentsMargins(0, 0, 0, 0);
    spalte->addLayout(m_ergebnisPlatz);
    spalte->addStretch(1);
    return innen;
}

// Offers the fixed distances plus the current one if it is missing, so a radius from an earlier
// search stays selectable. "75" is inserted between 50 and 100; "50" and an empty text leave the
// list as it is. The first option has an empty value, which suchen reads as no limit.
QList<std::pair<QString, QString>> NetzSucheInhalt::umkreisOptionen(const QString &aktuell)
{
    QList<qint64> werte{25, 50, 100, 250, 500};
    bool zahl = false;
    const qint64 eigener = aktuell.toLongLong(&zahl);
    if (zahl && !werte.contains(eigener))
        werte.insert(std::upper_bound(werte.begin(), werte.end(), eigener) - werte.begin(), eigener);
    QList<std::pair<QString, QString>> optionen{{QString(), QStringLiteral("ohne Begrenzung")}};
    for (qint64 km : werte)
        optionen.append({QString::number(km), QString::number(km) + QStringLiteral(" km")});
    return optionen;
}

// Fills the form once, from a handed-over request if there is one, else from the last search, else
// with blanks. Only the handed-over request also starts a search; the last one still has its
// answer in the provider.
void NetzSucheInhalt::uebernimmAnfang()
{
    QString von;
    QString bis;
    QString worte;
    QString menge;
    if (const std::optional<NetzSucheVorgabe> vorgabe = m_container.read(netzSucheVorgabeProvider)) {
        worte = vorgabe->worte;
        von = vorgabe->von;
        bis = vorgabe->bis;
        menge = vorgabe->menge ? QString::number(*vorgabe->menge) : QString();
        // An id of 0 or less means none and leaves the member empty.
        if (vorgabe->projektId > 0)
            m_projektId = vorgabe->projektId;
        if (vorgabe->positionId > 0)
            m_positionId = vorgabe->positionId;
        // Only a note: zeige starts the search once the form can be used, as the partner state may
        // still be loading now.
        m_suchBeimStart = true;
        // Taken over: cleared once the first frame is out, while the tab still stands.
        QMetaObject::invokeMethod(
            this, [this] { m_container.read(netzSucheVorgabeProvider.notifier()).setze(std::nullopt); },
            Qt::QueuedConnection);
    } else if (const std::optional<NetzSucheVerlauf> verlauf = m_container.read(netzSucheVerlaufProvider)) {
        const NetzSucheAnfrage &a = verlauf->anfrage;
        worte = a.technik;
        von = a.von;
        bis = a.bis;
        m_umkreis = a.umkreis ? QString::number(*a.umkreis) : QString();
        menge = a.menge ? QString::number(*a.menge) : QString();
        m_projektId = a.projektId;
        m_positionId = a.positionId;
    }
    m_wort->setzeText(worte);
    m_menge->setzeText(menge);
    const auto [ab, bisTag] = netzSucheZeitraumFuerFormular(von, bis);
    setzeZeitraum(ab, bisTag);
    QList<AuswahlOption> optionen;
    for (const auto &[wert, text] : umkreisOptionen(m_umkreis))
        optionen.append({wert, text});
    // Options come before the value, so that the value set next is among them.
    m_umkreisFeld->setzeOptionen(optionen);
    m_umkreisFeld->setzeWert(m_umkreis);
}

// Sets members and fields together, because suchen reads the members and would otherwise send
// other days than the form shows.
void NetzSucheInhalt::setzeZeitraum(const QString &von, const QString &bis)
{
    m_von = von;
    m_bis = bis;
    m_vonFeld->setzeWert(von);
    m_bisFeld->setzeWert(bis);
}

// Works out the visible parts from the flags alone, so it may be called at any time and in any
// order. The demo wins over everything; without it, a missing partner state shows the loading
// page, a firm that has not joined sees the joining card, and one that has joined gets the form.
void NetzSucheInhalt::zeige()
{
    if (!m_demo && !m_partnerDa) {
        m_stapel->setCurrentWidget(m_laden);
        return;
    }
    m_stapel->setCurrentWidget(m_rolle);
    const bool formular = !m_demo && m_beigetreten;
    m_demoBox->setVisible(m_demo);
    m_beitritt->setVisible(!m_demo && !m_beigetreten);
    m_beitrittHinweis->setText(m_darfManage ? QStringLiteral("Der Beitritt steht in den Einstellungen unter «Netz».")
                                            : QStringLiteral("Den Beitritt erklärt ein Benutzer mit Administratorrechten in "
                                                             "den Einstellungen unter «Netz»."));
    m_formKarte->setVisible(formular);
    m_notiz->setVisible(formular);
    if (m_ergebnis)
        m_ergebnis->setVisible(formular);
    // Shown only while there is no earlier result; a repeated search leaves the old hits standing
    // until the answer is there.
    m_ergebnisLaden->setVisible(formular && m_beschaeftigt && !m_verlauf);
    if (formular && m_suchBeimStart) {
        // Cleared before the start, so that further calls of zeige do not begin a second search.
        // The start is queued because suchen itself leads back into zeige, and the constructor may
        // still be running.
        m_suchBeimStart = false;
        QMetaObject::invokeMethod(this, [this] { suchen(); }, Qt::QueuedConnection);
    }
}

void NetzSucheInhalt::zeigeErgebnis()
{
    leereLayout(m_ergebnisPlatz);
    // Reset right after the layout is emptied, since zeige and setzeBeschaeftigt reach through
    // this pointer.
    m_ergebnis = nullptr;
    m_neu->setVisible(m_verlauf.has_value());
    if (m_verlauf) {
        // The callbacks hold a QPointer instead of this, so a click that outlives the tab does
        // nothing.
        const QPointer<NetzSucheInhalt> tab(this);
        const NetzSucheTrefferAktionen aktionen{
            .einladen = [tab](qint64 firmaId) { if (tab) tab->einladen(firmaId); },
            .anfragen = [tab](const NetzSucheTreffer &t) { if (tab) tab->anfragen(t); }};
        // The busy flag goes along because these buttons did not exist when setzeBeschaeftigt last
        // ran.
        m_ergebnis = netzSucheErgebnis(*m_verlauf, m_beschaeftigt, aktionen);
        m_ergebnisPlatz->addWidget(m_ergebnis);
    }
    zeige();
}

void NetzSucheInhalt::setzeBeschaeftigt(bool beschaeftigt)
{
    m_beschaeftigt = beschaeftigt;
    m_los->setEnabled(!beschaeftigt);
    m_neu->setEnabled(!beschaeftigt);
    if (m_ergebnis) {
        for (QWidget *w : m_ergebnis->findChildren<QWidget *>()) {
            if (w->property("netzSucheAktion").toBool())
                w->setEnabled(!beschaeftigt);
        }
    }
    // The loading sign of the result depends on the flag, so the visibility is worked out again.
    zeige();
}

// A missing text clears the error at that field, so one call describes both fields completely.
void NetzSucheInhalt::zeigeFehler(const std::optional<QString> &wort, const std::optional<QString> &menge)
{
    m_wort->setzeFehler(wort.value_or(QString()));
    m_menge->setzeFehler(menge.value_or(QString()));
}

void NetzSucheInhalt::suchen()
{
    if (m_beschaeftigt)
        return;
    const QString worte = m_wort->text().trimmed();
    bool mengeGueltig = true;
    const std::optional<qint64> menge = sucheLeseMenge(m_menge->text().trimmed(), mengeGueltig);
    // Both fields are checked before returning, so a missing word and a wrong quantity are marked
    // in one go.
    if (worte.isEmpty() || !mengeGueltig) {
        zeigeFehler(worte.isEmpty() ? std::optional(sucheWortFehlt) : std::nullopt,
                    mengeGueltig ? std::nullopt : std::optional(sucheMengeFalsch));
        return;
    }
    bool zahl = false;
    // An empty radius does not read as a number and becomes no limit; "50" becomes 50.
    const qint64 km = m_umkreis.toLongLong(&zahl);
    NetzSucheAnfrage anfrage{.technik = worte,
                             .von = m_von,
                             .bis = m_bis,
                             .umkreis = zahl ? std::optional(km) : std::nullopt,
                             .menge = menge,
                             .projektId = m_projektId,
                             .positionId = m_positionId};
    zeigeFehler(std::nullopt, std::nullopt);
    // Set before the coroutine starts, so that a second click or Enter ends at the check above.
    setzeBeschaeftigt(true);
    m_scope.starte([this, anfrage] { return sucheLaeuft(anfrage); });
}

QCoro::Task<> NetzSucheInhalt::sucheLaeuft(NetzSucheAnfrage anfrage)
{
    const auto repository = m_container.read(netzSucheRepositoryProvider);
    QCoro::Task<NetzSucheAntwort> lauf = repository->suchen(anfrage);
    std::optional<NetzSucheAntwort> antwort = co_await aktion::mitFehleranzeige(this, std::move(lauf));
    // Set directly, ahead of the provider change: setze leads to zeigeErgebnis, which hands this
    // flag to the new hits and would otherwise pass them true. The full setzeBeschaeftigt(false)
    // below then frees the form, after a failure too.
    m_beschaeftigt = false;
    if (antwort) {
        // eingeladen starts empty, so marks from the previous result do not carry over to the new
        // one.
        NetzSucheVerlauf verlauf{.anfrage = std::move(anfrage), .antwort = std::move(*antwort), .eingeladen = {}};
        m_container.read(netzSucheVerlaufProvider.notifier()).setze(std::move(verlauf));
    }
    setzeBeschaeftigt(false);
}

void NetzSucheInhalt::einladen(qint64 firmaId)
{
    if (m_beschaeftigt)
        return;
    setzeBeschaeftigt(true);
    const QPointer<NetzSucheInhalt> tab(this);
    // The invitation reaches the server also when the tab goes meanwhile.
    laufScope().starte([tab, firmaId] { return ladeEin(tab, firmaId); }, QStringLiteral("Einladung gescheitert"));
}

// Expects the tab to stand when it begins. It may go during the co_await, so it is asked for again
// before anything touches it.
QCoro::Task<> NetzSucheInhalt::ladeEin(QPointer<NetzSucheInhalt> tab, qint64 firmaId)
{
    ProviderContainer &container = tab->m_container;
    NetzPartnerController &controller = container.read(netzPartnerProvider.notifier());
    const JsonWert daten = JsonWert::objekt({{"firma_id", firmaId}});
    // Goes through the partner controller and not a repository, so that the partner state is
    // loaded anew after the invitation.
    QCoro::Task<QString> handeln = controller.handeln(QStringLiteral("einladen"), daten);
    QCoro::Task<std::optional<QString>> angezeigt = aktion::mitFehleranzeige(tab.data(), std::move(handeln));
    const std::optional<QString> meldung = co_await std::move(angezeigt);
    if (!tab)
        co_return;
    // Comes before the check for a failure, so the buttons are freed either way, and before the
    // mark below, which has the hits rebuilt with the flag as it then stands.
    tab->setzeBeschaeftigt(false);
    if (!meldung)
        co_return;
    container.read(netzSucheVerlaufProvider.notifier()).eingeladen(firmaId);
    aktion::melde(tab, meldung->isEmpty() ? QStringLiteral("Erledigt.") : *meldung);
}

void NetzSucheInhalt::anfragen(const NetzSucheTreffer &treffer)
{
    // frageAn reads the request out of m_verlauf, so without a last search there is nothing to ask
    // with.
    if (m_beschaeftigt || !m_verlauf)
        return;
    // The hit is copied, as the reference is good for this call only while the dialog stays open
    // longer.
    m_scope.starte([this, treffer] { return frageAn(treffer); });
}

QCoro::Task<> NetzSucheInhalt::frageAn(NetzSucheTreffer treffer)
{
    QCoro::Task<bool> dialog = netzAnfrageNeu(this, m_verlauf->anfrage, std::move(treffer), m_container);
    const bool gestellt = co_await std::move(dialog);
    // Only a request that was really placed leaves the wish for "anfragen" in the provider; a
    // closed dialog changes nothing.
    if (gestellt)
        m_container.read(netzReiterWunschProvider.notifier()).setze(QStringLiteral("anfragen"));
}

void NetzSucheInhalt::neuBeginnen()
{
    if (m_beschaeftigt)
        return;
    // Emptying the provider is what takes the hits away: its observer calls zeigeErgebnis, which
    // also hides this button.
    m_container.read(netzSucheVerlaufProvider.notifier()).setze(std::nullopt);
    // Without this, the next search would still carry the project and position of the old one.
    m_projektId.reset();
    m_positionId.reset();
    m_wort->setzeText(QString());
    m_menge->setzeText(QString());
    // Member and field are both reset, since suchen reads the member; the empty value is the
    // option "ohne Begrenzung".
    m_umkreis.clear();
    m_umkreisFeld->setzeWert(QString());
    // Two empty days go through the same function as in uebernimmAnfang, so the period matches
    // that of a form opened without any earlier search.
    const auto [von, bis] = netzSucheZeitraumFuerFormular(QString(), QString());
    setzeZeitraum(von, bis);
    zeigeFehler(std::nullopt, std::nullopt);
}

} // namespace quorvel
