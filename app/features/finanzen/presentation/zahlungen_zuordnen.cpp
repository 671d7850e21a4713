/*
 * Turns the incoming payments of a bank statement into editable booking lines and books the ticked
 * ones to open invoices. einlesen hands the chosen path to auszugProvider; its result returns
 * through folge, and uebernehmen makes the lines that zeigeZeilen draws. Each Ziel shares its
 * Buchung with m_zeilen, so buchen reads the user's edits there and rows can be rebuilt without
 * losing them. The open items arrive separately and decide which invoices can be chosen or booked.
 * After a booking the reading is discarded, and folge then empties the page.
 */
#include "zahlungen_zuordnen.h"

#include "core/api/einmalig.h"
#include "core/datei_waehlen.h"
#include "core/format.h"
#include "core/providers/beobachten.h"
#include "core/ui/aktion.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/farben.h"
#include "core/ui/fokusring.h"
#include "core/ui/haken.h"
#include "core/ui/karte.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/rollseite.h"
#include "core/ui/schrift.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/finanzen/presentation/finanzen_teile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace quorvel::finanzen {

namespace {

constexpr int zielAuswahlBreite = 330;
constexpr int zielBetragBreite = 130;
// The light, date and amount columns with three gaps of 12 px take 10 + 84 + 110 + 36 = 240 px, so
// purpose and controls start 240 px in on every line.
constexpr int ampelBreite = 10;
constexpr int buchungDatumBreite = 84;
constexpr int buchungSummeBreite = 110;

// The file kinds of bank statements. Linux names files case-sensitively, so the upper-case
// spellings that banks use ("AUSZUG.STA") are offered as well.
QStringList auszugEndungen()
{
    QStringList endungen;
    for (const QString &e : {QStringLiteral("xml"), QStringLiteral("txt"), QStringLiteral("sta"), QStringLiteral("csv"),
                             QStringLiteral("940")})
        endungen << e << e.toUpper();
    // "940" has no upper-case form and would stand twice; of the ten entries nine remain.
    endungen.removeDuplicates();
    return endungen;
}

// An unknown format is shown under its own code rather than left blank.
QString auszugFormatText(const QString &format)
{
    if (format == u"camt")
        return QStringLiteral("camt.053 (XML)");
    if (format == u"mt940")
        return QStringLiteral("MT940 (SWIFT)");
    if (format == u"csv")
        return QStringLiteral("CSV aus dem Online-Banking");
    return format;
}

// Counts proposals and not booking lines: a payment split over two invoices is one "Eingang".
QString auszugUntertitel(const AuszugErgebnis &a)
{
    QString text = auszugFormatText(a.format) + QStringLiteral(" · ") + format::anzahl(a.vorschlaege.size(), u"Eingang", u"Eingänge");
    if (a.von)
        text += QStringLiteral(" · ") + format::datum(a.von) + QStringLiteral("–") + format::datum(a.bis);
    return text;
}

// Grey is the fallback, so an empty or unknown value never looks like a match.
QRgb ampelFarbe(const QString &ampel)
{
    if (ampel == u"gruen")
        return farbe::primaer;
    if (ampel == u"gelb")
        return farbe::tertiaer;
    return farbe::textSekundaer;
}

// The traffic light of a proposal: a small filled dot.
class Ampel final : public QWidget
{
public:
    explicit Ampel(QRgb farbe) : m_farbe(farbe)
    {
        setFixedSize(ampelBreite, ampelBreite);
        setAccessibleName(QStringLiteral("Ampel"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(farbe::c(m_farbe));
        p.drawEllipse(rect());
    }

private:
    QRgb m_farbe;
};

// Id 0 stands for "no invoice" and is what Ziel receives when the user takes a choice back;
// istAngeboten rejects it.
QList<KleinOption> zielEintraege(const Ziele &ziele)
{
    QList<KleinOption> optionen{{0, QStringLiteral("– Rechnung wählen –")}};
    for (const OffenerPosten &p : ziele)
        optionen.append({int(p.id), QStringLiteral("%1 · %2 · offen %3 €").arg(p.nummer, p.kunde, format::zahl(p.offen))});
    return optionen;
}

// Ziel::zeige and ZahlungenZuordnen::bucht both rely on this test, so a line shown without a
// usable invoice is also not booked. An id proposed by the server fails here if its invoice is not
// among the open items.
bool istAngeboten(qint64 id, const Ziele &ziele)
{
    return id > 0 && std::any_of(ziele.begin(), ziele.end(), [id](const OffenerPosten &p) { return p.id == id; });
}

// One booking line: for the first line of a proposal its light, date, amount, purpose and the
// server's reason; then the assignment controls for users who may book.
QWidget *buchungsZeile(int index, const std::shared_ptr<Buchung> &b, bool erste, Ziel *ziel)
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("buchung-%1").arg(index));
    auto *zeile = new QHBoxLayout(w);
    // The wider space above a first line sets proposals apart; the further parts of the same
    // payment follow with 2 px.
    zeile->setContentsMargins(0, erste ? 10 : 2, 0, 2);
    zeile->setSpacing(12);
    auto *punkt = new QWidget;
    punkt->setFixedWidth(ampelBreite);
    // Further lines of a proposal keep date and amount as empty labels of the same width, so their
    // controls stand under those of the first line.
    auto *datum = textLabel(erste ? format::datum(b->wertstellung) : QString(), Schrift::zahl());
    datum->setFixedWidth(buchungDatumBreite);
    auto *summe = textLabel(erste ? format::euro(b->daten.betrag) : QString(), Schrift::nummer(farbe::c(farbe::text)));
    summe->setFixedWidth(buchungSummeBreite);
    summe->setAlignment(Qt::AlignRight | Qt::AlignTop);
    if (erste) {
        auto *ampel = new Ampel(ampelFarbe(b->daten.ampel));
        // The dot is placed by hand inside its column and belongs to no layout, so it needs its
        // parent set explicitly and stays where move puts it.
        ampel->setParent(punkt);
        ampel->move(0, 5);
        punkt->setObjectName(QStringLiteral("buchung-ampel-%1").arg(index));
        // The raw value is kept as a property, since the dot itself carries only a colour in which
        // different values can look the same.
        punkt->setProperty("ampel", b->daten.ampel);
    }
    zeile->addWidget(punkt, 0, Qt::AlignTop);
    zeile->addWidget(datum, 0, Qt::AlignTop);
    zeile->addWidget(summe, 0, Qt::AlignTop);
    auto *rest = new QVBoxLayout;
    rest->setSpacing(4);
    if (erste) {
        auto *zweck = absatz(b->zweck.isEmpty() ? QStringLiteral("–") : b->zweck, Schrift::text(),
                             QStringLiteral("buchung-zweck-%1").arg(index));
        rest->addWidget(zweck);
        if (!b->daten.grund.isEmpty())
            rest->addWidget(absatz(b->daten.grund, Schrift::klein(), QStringLiteral("buchung-grund-%1").arg(index)));
    }
    // Null for users who may not book; they see the proposals without controls.
    if (ziel)
        rest->addWidget(ziel);
    zeile->addLayout(rest, 1);
    return w;
}

} // namespace

// Flattens proposals into lines: one without parts gives one line, one with parts gives a line per
// part. If proposal 0 has no parts and proposal 1 has two, the lines carry vorschlag 0, 1, 1. The
// lines of a proposal stay adjacent, which zeigeZeilen needs to find its first line.
QList<Buchung> buchungenAus(const AuszugErgebnis &ergebnis, const QString &quelle)
{
    QList<Buchung> zeilen;
    for (int i = 0; i < ergebnis.vorschlaege.size(); ++i) {
        const Vorschlag &v = ergebnis.vorschlaege.at(i);
        Buchung basis;
        basis.vorschlag = i;
        basis.daten = v;
        basis.wertstellung = v.wertstellung;
        basis.zweck = v.zweck;
        basis.quelle = quelle;
        if (v.teile.isEmpty()) {
            Buchung b = basis;
            // Without parts there is no invoice to suggest, so the line offers the whole amount
            // and the user chooses the invoice.
            b.betrag = format::zahl(v.betrag);
            zeilen.append(b);
            continue;
        }
        for (const VorschlagTeil &t : v.teile) {
            Buchung b = basis;
            // The amount is kept as text because the field edits text; buchen turns it into a
            // number again.
            b.betrag = format::zahl(t.betrag);
            b.documentId = t.documentId;
            // Only green proposals start ticked. Yellow ones with parts get their invoice filled
            // in but wait for the user's tick.
            b.angehakt = v.ampel == u"gruen";
            zeilen.append(b);
        }
    }
    return zeilen;
}

// The euro sign is a label laid over the field and not part of its text, so onChanged delivers
// only what was typed. Clicks on the sign pass through to the field, and the right text margin
// keeps figures from running under it.
BetragFeld::BetragFeld(const QString &text, std::function<void(const QString &)> onChanged, QWidget *parent)
    : KleinFeld({.text = text, .breite = zielBetragBreite, .onChanged = std::move(onChanged), .zahl = true, .rechts = true}, parent)
{
    setFont(Schrift::nummer().schrift);
    m_suffix = textLabel(QStringLiteral("€"), Schrift::klein(), this);
    m_suffix->setAttribute(Qt::WA_TransparentForMouseEvents);
    setTextMargins(0, 0, 14, 0);
    setAccessibleName(QStringLiteral("Betrag in Euro"));
}

void BetragFeld::resizeEvent(QResizeEvent *e)
{
    KleinFeld::resizeEvent(e);
    // The size must be settled before the position is worked out from it. In a field 130 px wide
    // and 30 px high, a sign of 8 by 16 px lands at x = 130 - 8 - 9 = 113 and y = (30 - 16) / 2 =
    // 7.
    m_suffix->adjustSize();
    m_suffix->move(width() - m_suffix->width() - 9, (height() - m_suffix->height()) / 2);
}

// Edits one Buchung in place. The controls start neutral, with no invoice and no tick, and the
// closing call of zeige sets them from the Buchung, so the rule about offered invoices stands in
// one place.
Ziel::Ziel(std::shared_ptr<Buchung> buchung, const Ziele &ziele, std::function<void()> onChanged, QWidget *parent)
    : QWidget(parent), m_buchung(std::move(buchung)), m_ziele(ziele), m_onChanged(std::move(onChanged))
{
    auto *zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(10);
    m_auswahl = new KleinAuswahl({.aktuell = 0, .optionen = zielEintraege(m_ziele), .onChanged = [this](int id) {
                                      // Taking the invoice back also removes the tick; otherwise
                                      // the next invoice chosen would be ticked at once without
                                      // the user having done so.
                                      m_buchung->documentId = id;
                                      if (id == 0)
                                          m_buchung->angehakt = false;
                                      zeige();
                                      if (m_onChanged)
                                          m_onChanged();
                                  },
                                  .breite = zielAuswahlBreite});
    m_auswahl->setObjectName(QStringLiteral("ziel-rechnung"));
    m_auswahl->setAccessibleName(QStringLiteral("Rechnung"));
    zeile->addWidget(m_auswahl);
    m_betrag = new BetragFeld(m_buchung->betrag, [this](const QString &text) {
        // The text is stored as typed, even when incomplete; whether it is a valid amount is
        // decided in buchen.
        m_buchung->betrag = text;
        if (m_onChanged)
            m_onChanged();
    });
    m_betrag->setObjectName(QStringLiteral("ziel-betrag"));
    zeile->addWidget(new FokusRingAuto(m_betrag));
    m_haken = new Haken(QStringLiteral("buchen"), false, [this](bool an) {
        m_buchung->angehakt = an;
        if (m_onChanged)
            m_onChanged();
    });
    m_haken->setObjectName(QStringLiteral("ziel-buchen"));
    zeile->addWidget(m_haken);
    zeile->addStretch(1);
    zeige();
}

void Ziel::setzeZiele(const Ziele &ziele)
{
    // The open items can be reloaded while the user is working here; an equal list leaves the
    // selection field untouched.
    if (ziele == m_ziele)
        return;
    m_ziele = ziele;
    m_auswahl->setzeOptionen(zielEintraege(m_ziele));
    zeige();
}

// Shows the invoice and tick only while the invoice is offered, but does not write to the Buchung.
// If an invoice leaves the list and returns with a later reload, the earlier choice and tick
// appear again.
void Ziel::zeige()
{
    const bool gewaehlt = istAngeboten(m_buchung->documentId, m_ziele);
    m_auswahl->setzeAktuell(gewaehlt ? int(m_buchung->documentId) : 0);
    m_haken->setzeAn(gewaehlt && m_buchung->angehakt);
    m_haken->setEnabled(gewaehlt);
}

// The tick alone is not enough: its invoice may have been settled since, and the control then
// shows no tick either.
bool ZahlungenZuordnen::bucht(const Buchung &b, const Ziele &ziele)
{
    return b.angehakt && istAngeboten(b.documentId, ziele);
}

ZahlungenZuordnen::ZahlungenZuordnen(ProviderContainer &container, QWidget *parent) : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("finanzen-zahlungen"));
    auto *aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    auto *inhalt = new QWidget;
    auto *spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(20, 12, 20, 20);
    spalte->setSpacing(0);
    aussen->addWidget(new RollSeite(inhalt));

    auto *einlesen = new Karte({.titel = QStringLiteral("Kontoauszug einlesen")});
    einlesen->setObjectName(QStringLiteral("auszug-karte"));
    auto *knopfZeile = new QHBoxLayout;
    knopfZeile->setSpacing(12);
    m_waehlen = new Knopf({.text = QStringLiteral("Kontoauszug wählen"), .art = KnopfArt::primaer, .ende = KnopfEnde::dialog});
    m_waehlen->setObjectName(QStringLiteral("auszug-waehlen"));
    knopfZeile->addWidget(m_waehlen);
    knopfZeile->addWidget(textLabel(QStringLiteral("camt.053 (XML) · MT940 (SWIFT) · CSV aus dem Online-Banking"), Schrift::klein()));
    knopfZeile->addStretch(1);
    einlesen->inhalt()->addLayout(knopfZeile);
    einlesen->inhalt()->addSpacing(10);
    einlesen->inhalt()->addWidget(absatz(
        QStringLiteral("Die Datei wird nicht gespeichert. Sie wird gelesen, zum Zuordnen benutzt und danach vergessen. "
                       "Gespeichert wird nur die zugeordnete Zahlung, und von ihr nur Betrag, Wertstellung und "
                       "Verwendungszweck – weder IBAN noch Name des Zahlenden."),
        Schrift::klein()));
    m_laedt = new QProgressBar;
    m_laedt->setObjectName(QStringLiteral("auszug-laedt"));
    // A range from 0 to 0 makes QProgressBar show a busy indicator without a percentage, as the
    // reading reports no progress.
    m_laedt->setRange(0, 0);
    m_laedt->setTextVisible(false);
    einlesen->inhalt()->addWidget(m_laedt);
    m_fehler = absatz(QStringLiteral("Der Auszug liess sich nicht lesen."), {Schrift::text().schrift, farbe::c(farbe::fehler)},
                      QStringLiteral("auszug-fehler"));
    einlesen->inhalt()->addWidget(m_fehler);
    spalte->addWidget(einlesen);

    m_vorschlaege = new Karte({.titel = QStringLiteral("Vorschläge"), .untertitel = QStringLiteral(" ")});
    m_vorschlaege->setObjectName(QStringLiteral("auszug-vorschlaege"));
    // Hints and lines have layouts of their own, so felderWeg can empty them without touching the
    // fixed text and buttons of the card.
    m_hinweise = new QVBoxLayout;
    m_hinweise->setSpacing(4);
    m_vorschlaege->inhalt()->addLayout(m_hinweise);
    m_zeilenSpalte = new QVBoxLayout;
    m_zeilenSpalte->setSpacing(0);
    m_vorschlaege->inhalt()->addLayout(m_zeilenSpalte);
    m_vorschlaege->inhalt()->addSpacing(12);
    m_vorschlaege->inhalt()->addWidget(absatz(
        QStringLiteral("Nichts wird von selbst gebucht. Grün heisst: Rechnungsnummer im Verwendungszweck und der Betrag "
                       "passt – angehakt, aber nicht gebucht. Gelb will angesehen werden, grau bleibt liegen."),
        Schrift::klein()));
    m_vorschlaege->inhalt()->addSpacing(10);
    auto *buchenZeile = new QHBoxLayout;
    buchenZeile->setSpacing(12);
    m_buchen = new Knopf({.text = QStringLiteral("Angehakte Zahlungen buchen"), .art = KnopfArt::primaer});
    m_buchen->setObjectName(QStringLiteral("auszug-buchen"));
    buchenZeile->addWidget(m_buchen);
    auto *verwerfen = new TextKnopf(QStringLiteral("verwerfen"), [this] {
        // Only the provider is told to discard; the lines go when its empty value reaches folge.
        m_container.read(auszugProvider.notifier()).verwerfen();
    });
    verwerfen->setObjectName(QStringLiteral("auszug-verwerfen"));
    buchenZeile->addWidget(verwerfen);
    buchenZeile->addStretch(1);
    m_vorschlaege->inhalt()->addLayout(buchenZeile);
    spalte->addWidget(m_vorschlaege);
    spalte->addStretch(1);

    // Read before the observers are set up, because folge and zeigeZeilen depend on it as soon as
    // they are called.
    m_darf = m_container.read(darfProvider(rechtAendern()));
    beobachte(this, auszugProvider, [this](const AsyncValue<AuszugZeiger> &wert) { folge(wert); }, m_container);
    beobachte(this, postenListeProvider, [this](const AsyncValue<PostenListe> &wert) {
        // While the list has no value, as after a failed load, the last known items stay on offer.
        // Settled items are left out, so no payment can be assigned to them.
        if (const PostenListe *liste = wert.valueOrNull()) {
            m_angeboten.clear();
            for (const OffenerPosten &p : liste->posten) {
                if (!p.ausgeglichen())
                    m_angeboten.append(p);
            }
        }
        for (Ziel *ziel : std::as_const(m_ziele))
            ziel->setzeZiele(m_angeboten);
    }, m_container);
    beobachte(this, darfProvider(rechtAendern()), [this](bool darf) {
        if (darf == m_darf)
            return;
        m_darf = darf;
        // Whether a line has controls depends on the right, so the rows are rebuilt. What the user
        // entered survives in m_zeilen.
        zeigeZeilen();
        zeige();
    }, m_container);
    zeige();
}

ZahlungenZuordnen::~ZahlungenZuordnen()
{
    // Takes the rows away while the members still exist; the QWidget base would delete remaining
    // children only after these members are gone.
    felderWeg();
}

Ziele ZahlungenZuordnen::ziele() const
{
    // A copy, so buchen and zeigeZeilen work through one fixed list even if the open items change
    // afterwards.
    return m_angeboten;
}

void ZahlungenZuordnen::felderWeg()
{
    // m_ziele holds plain pointers to widgets in the lines' layout. It is cleared first, so that
    // the observer of the open items cannot reach a row that has been taken away.
    m_ziele.clear();
    leereLayout(m_zeilenSpalte);
    leereLayout(m_hinweise);
}

// Replaces the lines, and with them the user's edits, so folge calls it only for a reading that is
// not yet shown.
void ZahlungenZuordnen::uebernehmen(const AuszugZeiger &ergebnis, const QString &quelle)
{
    felderWeg();
    m_zeilen.clear();
    for (Buchung &b : buchungenAus(*ergebnis, quelle))
        m_zeilen.append(std::make_shared<Buchung>(std::move(b)));
    // Must be set before zeigeZeilen, which draws nothing without a reading.
    m_gezeigt = ergebnis;
    zeigeZeilen();
}

void ZahlungenZuordnen::folge(const AsyncValue<AuszugZeiger> &wert)
{
    // Stored first because zeige, called at the end on every path, takes the loading and error
    // state from it.
    m_stand = wert;
    const AuszugZeiger *ergebnis = wert.valueOrNull();
    if (ergebnis && *ergebnis) {
        // The same reading can arrive again with a changed state; it must not reset amounts,
        // invoices and ticks already edited.
        if (*ergebnis != m_gezeigt)
            uebernehmen(*ergebnis, (*ergebnis)->format);
    } else if (m_gezeigt) {
        // No reading is there any more, for instance after "verwerfen" or a booking, so the lines
        // of the old one go too.
        felderWeg();
        m_zeilen.clear();
        m_gezeigt.reset();
    }
    zeige();
}

// Redraws hints and lines from m_gezeigt and m_zeilen without changing either, so it can be called
// again at any time, as on a changed right.
void ZahlungenZuordnen::zeigeZeilen()
{
    felderWeg();
    if (!m_gezeigt)
        return;
    for (const QString &h : m_gezeigt->hinweise)
        m_hinweise->addWidget(absatz(h, Schrift::klein(), QStringLiteral("auszug-hinweis")));
    const Ziele z = ziele();
    for (int i = 0; i < m_zeilen.size(); ++i) {
        const std::shared_ptr<Buchung> &b = m_zeilen.at(i);
        const bool erste = i == 0 || m_zeilen.at(i - 1)->vorschlag != b->vorschlag;
        Ziel *ziel = nullptr;
        if (m_darf) {
            // The callback is empty because nothing else on the page depends on a single edit;
            // buchen reads the lines when it is clicked.
            ziel = new Ziel(b, z, [] {});
            ziel->setObjectName(QStringLiteral("buchung-ziel-%1").arg(i));
            m_ziele.append(ziel);
        }
        m_zeilenSpalte->addWidget(buchungsZeile(i, b, erste, ziel));
    }
}

// Derives buttons, progress, error and card visibility from the current state in one go. It has to
// run after each change of m_stand, m_darf, m_gezeigt or m_beschaeftigt.
void ZahlungenZuordnen::zeige()
{
    const AsyncValue<AuszugZeiger> &wert = m_stand;
    const bool laedt = wert.isLoading();
    // The button has an action only with the right and while no statement is being read, so a
    // second reading cannot be started from here on top of the first.
    m_waehlen->setzeAktion(m_darf && !laedt ? std::function<void()>([this] { einlesen(); }) : std::function<void()>());
    m_laedt->setVisible(laedt);
    // The error is shown only if no value is left; when an earlier reading is still there, its
    // proposals stay on show instead.
    m_fehler->setVisible(!laedt && wert.hasError() && !wert.hasValue());
    m_vorschlaege->setVisible(bool(m_gezeigt));
    if (m_gezeigt)
        m_vorschlaege->setzeUntertitel(auszugUntertitel(*m_gezeigt));
    m_buchen->setzeAktion(m_darf && !m_beschaeftigt ? std::function<void()>([this] { buchen(); }) : std::function<void()>());
}

void ZahlungenZuordnen::einlesen()
{
    // The coroutine captures only the container, so it uses no member of the page after the file
    // dialog.
    ProviderContainer *container = &m_container;
    m_scope.starte([container]() -> QCoro::Task<> {
        const std::optional<QString> pfad = co_await datei_waehlen::dateiWaehlen(QStringLiteral("Kontoauszug"), auszugEndungen());
        if (!pfad)
            co_return;
        // The result is not awaited here; it arrives in folge through the observed provider.
        container->read(auszugProvider.notifier()).lesen(*pfad);
    });
}

// Checks every ticked line before anything is sent, so one bad amount stops the whole booking and
// never leaves part of it done. The selected lines then go to the server in a single call.
void ZahlungenZuordnen::buchen()
{
    if (m_beschaeftigt)
        return;
    const Ziele z = ziele();
    QList<Zuordnung> auswahl;
    for (const std::shared_ptr<Buchung> &b : std::as_const(m_zeilen)) {
        if (!bucht(*b, z))
            continue;
        const QString text = b->betrag.trimmed();
        // A ticked amount that reads two ways is not left out unseen: nothing is booked.
        if (!text.isEmpty() && !format::zahlEindeutig(text)) {
            aktion::melde(this, QStringLiteral("Betrag «%1» ist keine eindeutige Zahl – bitte wie 1.234,50 schreiben. "
                                               "Es wurde nichts gebucht.")
                                    .arg(text));
            return;
        }
        // Nor is a ticked line without an amount: the user reads which one, and the reading stays.
        const double betrag = format::deutscheZahl(text).value_or(0);
        if (betrag <= 0) {
            // The message has to name the line: by its purpose, or by the value date if the
            // purpose is blank.
            const QString welche = b->zweck.trimmed().isEmpty()
                                       ? QStringLiteral("der Zahlung vom %1").arg(format::datum(b->wertstellung))
                                       : QStringLiteral("«%1»").arg(b->zweck.trimmed());
            aktion::melde(this, QStringLiteral("Bei %1 ist kein Betrag über 0 eingetragen – bitte eintragen oder den Haken "
                                               "entfernen. Es wurde nichts gebucht.")
                                    .arg(welche));
            return;
        }
        // The amount is the one from the field, which may differ from the statement's; value date
        // and purpose stay as read.
        auswahl.append({.betrag = betrag, .documentId = b->documentId, .quelle = b->quelle, .wertstellung = b->wertstellung,
                        .zweck = b->zweck});
    }
    // Also reached when lines are ticked but their invoices are no longer offered, since bucht has
    // skipped them.
    if (auswahl.isEmpty()) {
        aktion::melde(this, QStringLiteral("Nichts angehakt."));
        return;
    }
    // Set before the call starts, and zeige then takes the action from the button, so a second
    // click cannot send the same lines again.
    m_beschaeftigt = true;
    zeige();
    const auto repository = m_container.read(finanzenRepositoryProvider);
    // Page and container can end separately during the call, so each has its own guard: selbst for
    // the page, lebt for the container. The raw container pointer may be used only after lebt has
    // been checked.
    QPointer<ZahlungenZuordnen> selbst(this);
    ProviderContainer *container = &m_container;
    const std::weak_ptr<bool> lebt = m_container.lebenszeichen();
    // The booking reaches its end also when the tab is left meanwhile.
    // The same bookings again after no answer, a 5xx or a declined repetition carry the same key:
    // a payment is booked once.
    const auto pfand = einmalig::pfandFuer(QStringLiteral("zuordnen"));
    // Made from the same selection that is sent, so the key belongs to exactly this content.
    const QByteArray koerper = FinanzenRepository::zuordnenKoerper(auswahl).alsJson();
    laufScope().starte(
        [selbst, repository, auswahl, container, lebt, pfand, koerper]() -> QCoro::Task<> {
            // Takes the key as a parameter and holds its own copy of the selection, so a repeated
            // call sends the same bookings.
            const auto vorgang = [repository, auswahl](QString schluessel) { return repository->zuordnen(auswahl, schluessel); };
            QCoro::Task<ZuordnungErgebnis> buchen = einmalig::einmalig(selbst.data(), vorgang, pfand, koerper);
            // Booked, but the answer unreadable: the lists are read again and the reading ends.
            const auto neuLesen = [container, lebt] {
                if (lebt.expired())
                    return;
                container->invalidate(postenListeProvider);
                container->invalidate(mahnlaufProvider);
                container->read(auszugProvider.notifier()).verwerfen();
            };
            const std::optional<ZuordnungErgebnis> e =
                co_await aktion::mitFehleranzeige(selbst.data(), std::move(buchen), neuLesen);
            // Done before the result is examined, so the button comes back after a failure too. If
            // the page is gone there is nothing to reset.
            if (selbst) {
                selbst->m_beschaeftigt = false;
                selbst->zeige();
            }
            // Without a result the reading is kept, and the user can try again with the same
            // lines.
            if (!e || lebt.expired())
                co_return;
            container->invalidate(postenListeProvider);
            container->invalidate(mahnlaufProvider);
            // Discarding empties the page through folge and keeps the booked lines from being
            // offered a second time. It happens even if the page itself is gone, because the
            // reading belongs to the provider.
            container->read(auszugProvider.notifier()).verwerfen();
            if (!selbst)
                co_return;
            // Uses the server's figures and not the size of the selection, since lines can be
            // skipped: with gebucht 1 and uebergangen 2 it reads "1 Zahlung über zusammen …",
            // followed by "2 übergangen."
            QString text = QStringLiteral("%1 %2 über zusammen %3 zugeordnet.")
                               .arg(e->gebucht)
                               .arg(e->gebucht == 1 ? QStringLiteral("Zahlung") : QStringLiteral("Zahlungen"))
                               .arg(format::euro(e->summe));
            if (e->uebergangen >= 1)
                text += QStringLiteral(" %1 übergangen.").arg(e->uebergangen);
            aktion::melde(selbst, text);
        },
        QStringLiteral("Zahlungen nicht gebucht"));
}

} // namespace quorvel::finanzen
