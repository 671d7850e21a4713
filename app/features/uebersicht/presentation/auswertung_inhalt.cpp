/*
 * Builds the evaluation page from one Auswertung: a header with the year choice and the toggle,
 * then the cards for months, projects and year. AuswertungInhalt watches auswertungProvider
 * through an AsyncView, which has auswertungSeite make the page. The controls in the header do not
 * change the page themselves; they write a new choice to auswertungsWahlProvider. AuswertungLayout
 * places the three cards by the width it is given, using widths that auswertungSeite measures on
 * the finished year card.
 */
#include "auswertung_inhalt.h"

#include "uebersicht_providers.h"

#include "core/format.h"
#include "core/providers/beobachten.h"
#include "core/ui/asyncview.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/elementlayout.h"
#include "core/ui/farben.h"
#include "core/ui/karte.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/knopf.h"
#include "core/ui/rollseite.h"
#include "core/ui/schrift.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/thema.h"
#include "core/ui/trenner.h"
#include "core/ui/zeilemitende.h"
#include "core/ui/zeilenstapel.h"
#include "navigation/navigationcontroller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel {

namespace auswertung_text {

// Takes the month from the sixth and seventh character: "2025-07" gives 7 and so "Juli". A key
// that is too short or has a month outside 1 to 12, such as "2025-13", is shown as it came.
QString monat(const QString &schluessel)
{
    static const QStringList namen{QStringLiteral("Januar"),   QStringLiteral("Februar"), QStringLiteral("März"),
                                   QStringLiteral("April"),    QStringLiteral("Mai"),     QStringLiteral("Juni"),
                                   QStringLiteral("Juli"),     QStringLiteral("August"),  QStringLiteral("September"),
                                   QStringLiteral("Oktober"),  QStringLiteral("November"), QStringLiteral("Dezember")};
    if (schluessel.size() < 7)
        return schluessel;
    bool ok = false;
    const int m = schluessel.mid(5, 2).toInt(&ok);
    return ok && m >= 1 && m <= 12 ? namen.at(m - 1) : schluessel;
}

QString betrag(double wert)
{
    return format::euro(wert);
}

// Only an amount above 0 gets the minus sign; 0 and anything below show a dash.
QString abzug(double wert)
{
    return wert > 0 ? QStringLiteral("− ") + format::euro(wert) : QStringLiteral("–");
}

// An absent value becomes a dash, so that it is not mistaken for 0 %.
QString prozent(std::optional<double> wert)
{
    return wert ? format::zahl(*wert, 1) + QStringLiteral(" %") : QStringLiteral("–");
}

} // namespace auswertung_text

namespace {

using namespace auswertung_text;

// The least width of the year card beside the months; auswertungSeite raises it when the card's
// content needs more.
constexpr int auswertungJahrBreite = 330;
constexpr int auswertungKartenRand = 18; // a card's inner spacing at either side
// The gap between the months and the year card when they stand side by side.
constexpr int auswertungLuecke = 16;
constexpr int auswertungRand = 24;
// The page width from which the cards stand side by side; auswertungSeite converts it to the width
// that the layout itself sees.
constexpr int auswertungAbBreite = 1000;

// The three cards: wide, the months and the year card side by side and the projects under
// both at the full width (their ten columns do not fit beside the year card); narrow, months,
// projects and year one under the other. Side by side the year card is `jahrBreite` wide, and
// up to `jahrWunsch` (what its rows need to stand on one line each) as long as the months keep
// the width of their table.
class AuswertungLayout final : public ElementLayout
{
public:
    // The wish is raised to at least `jahrBreite`, because std::clamp in ordne() requires a lower
    // bound that does not exceed the upper one.
    AuswertungLayout(int abBreite, int jahrBreite, int jahrWunsch, QWidget *parent)
        : ElementLayout(parent), m_ab(abBreite), m_jahr(jahrBreite), m_jahrWunsch(std::max(jahrBreite, jahrWunsch))
    {
        setContentsMargins(0, 0, 0, 0);
    }

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    // Runs the same arithmetic as setGeometry() without moving anything, so the height asked for
    // and the height used cannot drift apart.
    int heightForWidth(int breite) const override { return ordne(QRect(0, 0, breite, 0), false); }
    // Asks for the narrowest width at which the cards still stand side by side.
    QSize sizeHint() const override { return {m_ab, heightForWidth(m_ab)}; }
    // No minimum of its own, so the page can become narrower than `m_ab` and the stacked
    // arrangement can be reached.
    QSize minimumSize() const override { return {0, 0}; }
    void setGeometry(const QRect &r) override
    {
        QLayout::setGeometry(r);
        ordne(r, true);
    }

private:
    // The height an item needs at this width. Items with wrapping content are asked for it
    // directly, the others give their size hint; neither goes below the item's minimum height.
    static int hoehe(QLayoutItem *item, int breite)
    {
        const int h = item->hasHeightForWidth() ? item->heightForWidth(breite) : item->sizeHint().height();
        return std::max(h, item->minimumSize().height());
    }

    // Returns the total height for the width of `r` and moves the cards only when `setzen` is
    // true. Both arrangements take their heights from hoehe() at the width the card will really
    // get, since a narrower card may need more height.
    int ordne(const QRect &r, bool setzen) const
    {
        // The items are told apart only by the order in which they were added: months, projects,
        // year. With any other number there are no roles to give out, and the layout takes no
        // height.
        if (m_items.size() != 3)
            return 0;
        QLayoutItem *monate = m_items[0];
        QLayoutItem *projekte = m_items[1];
        QLayoutItem *jahr = m_items[2];
        // Stacked: each card gets the full width and starts where the one before it ends.
        if (r.width() < m_ab) {
            int y = r.y();
            for (QLayoutItem *item : {monate, projekte, jahr}) {
                const int h = hoehe(item, r.width());
                if (setzen)
                    item->setGeometry(QRect(r.x(), y, r.width(), h));
                y += h;
            }
            return y - r.y();
        }
        // The year card gets what the months leave over, within its two bounds. With a width of
        // 1200, months that want 700 and bounds of 330 and 400, 1200 − 16 − 700 = 484 is cut to
        // 400, and the months get 784. At a width of 1000 the remainder is 284, so the year card
        // keeps 330 and the months get 654.
        const int jahrBreite = std::clamp(r.width() - auswertungLuecke - monate->sizeHint().width(), m_jahr, m_jahrWunsch);
        const int links = r.width() - auswertungLuecke - jahrBreite;
        const int hMonate = hoehe(monate, links);
        const int hJahr = hoehe(jahr, jahrBreite);
        // The taller of the two upper cards decides where the projects begin; the shorter one
        // keeps its own height and is not stretched.
        const int oben = std::max(hMonate, hJahr);
        const int hProjekte = hoehe(projekte, r.width());
        if (setzen) {
            monate->setGeometry(QRect(r.x(), r.y(), links, hMonate));
            // QRect::right() is the last column inside the rectangle, hence the + 1. For a width
            // of 1200 and a card of 400 this gives 800, which is the 784 of the months plus the
            // gap of 16.
            jahr->setGeometry(QRect(r.right() + 1 - jahrBreite, r.y(), jahrBreite, hJahr));
            projekte->setGeometry(QRect(r.x(), r.y() + oben, r.width(), hProjekte));
        }
        return oben + hProjekte;
    }

    int m_ab;
    int m_jahr;
    int m_jahrWunsch;
};

// How an amount is written: `betrag` may turn red, `abzug` goes through abzug() with its minus
// sign and dash.
enum class AuswertungsZahl { betrag, abzug, text };

// An amount cell: right-aligned at 13 px; a plain amount red below 0, a deduction never red.
QWidget *auswertungZelle(double wert, AuswertungsZahl art, bool fett = false)
{
    const bool rot = art == AuswertungsZahl::betrag && wert < 0;
    const QString text = art == AuswertungsZahl::abzug ? abzug(wert) : betrag(wert);
    return new Zelle({.zahl = true, .text = text, .fett = fett, .rechts = true, .klein = true,
                      .farbe = farbe::c(rot ? farbe::fehler : farbe::text)});
}

// A cell for text that is already formatted, in the same size as the amounts so that a row looks
// even. It is never red; the first column passes `rechts` as false to stand on the left.
QWidget *auswertungText(const QString &text, bool fett = false, bool rechts = true)
{
    return new Zelle({.zahl = true, .text = text, .fett = fett, .rechts = rechts, .klein = true, .farbe = farbe::c(farbe::text)});
}

// The header and every row, the total included, share this one list. Cells are given by position,
// so a column added or moved here must be added or moved in both places in auswertungMonate.
const QList<Spalte> &auswertungMonatsSpalten()
{
    static const QList<Spalte> spalten{
        {.titel = QStringLiteral("Monat"), .flex = 2},
        {.titel = QStringLiteral("Projekte"), .breite = 80, .rechts = true},
        {.titel = QStringLiteral("Umsatz netto"), .breite = 130, .rechts = true},
        {.titel = QStringLiteral("Kosten"), .breite = 130, .rechts = true},
        {.titel = QStringLiteral("Deckungsbeitrag"), .breite = 140, .rechts = true},
        {.titel = QStringLiteral("%"), .breite = 70, .rechts = true},
    };
    return spalten;
}

// The cells that auswertungProjekte builds must stand in this same order.
const QList<Spalte> &auswertungProjektSpalten()
{
    // In a narrower window the period stands under the project, the status under the period and
    // the crew costs under the sub-hire.
    static const QList<Spalte> spalten{
        {.titel = QStringLiteral("Nr."), .breite = 56},
        {.titel = QStringLiteral("Projekt"), .flex = 3},
        {.titel = QStringLiteral("Zeitraum"), .breite = 92, .darunter = true},
        {.titel = QStringLiteral("Status"), .breite = 92, .darunter = true},
        {.titel = QStringLiteral("Umsatz"), .breite = 96, .rechts = true},
        {.titel = QStringLiteral("Zumiete"), .breite = 88, .rechts = true},
        {.titel = QStringLiteral("Personal"), .breite = 88, .rechts = true, .darunter = true},
        {.titel = QStringLiteral("Übrige"), .breite = 80, .rechts = true},
        {.titel = QStringLiteral("DB"), .breite = 96, .rechts = true},
        {.titel = QStringLiteral("%"), .breite = 64, .rechts = true},
    };
    return spalten;
}

// The total row of the month table, on a tinted ground.
class AuswertungsSumme final : public QWidget
{
public:
    explicit AuswertungsSumme(TabellenZeile *zeile)
    {
        setObjectName(QStringLiteral("auswertung-summe"));
        auto *l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(zeile);
        // The row must not fill its own background, or it would cover the tint painted below it.
        zeile->setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), farbe::c(farbe::flaecheContainer));
    }
};

// Day and month only, "07.03." from "2025-03-07"; a date that cannot be read gives an empty text,
// which leaves that side of the period blank.
QString auswertungTag(const QString &iso)
{
    const std::optional<QDate> tag = format::ausIso(iso);
    return tag ? tag->toString(QStringLiteral("dd.MM.")) : QString();
}

// The card with one row per month and the year's total, or with a sentence when the answer has no
// months. The rows follow the order that Auswertung::fromJson has sorted them into.
QWidget *auswertungMonate(const Auswertung &a)
{
    QWidget *inhalt = nullptr;
    if (a.monate.isEmpty()) {
        inhalt = absatz(QStringLiteral("Für ") + QString::number(a.jahr) + QStringLiteral(" ist noch nichts eingetragen."),
                        Schrift::klein(), QStringLiteral("auswertung-monate-leer"));
    } else {
        QList<QWidget *> zeilen;
        for (const Monatswert &m : a.monate) {
            // The percentage of a month is worked out here: 250 of 1000 in revenue gives 25.
            // Without revenue a dash is shown, which also avoids dividing by 0.
            auto *zeile = new TabellenZeile(
                auswertungMonatsSpalten(),
                {auswertungText(monat(m.schluessel), false, false), auswertungText(QString::number(m.anzahl)),
                 auswertungZelle(m.umsatz, AuswertungsZahl::betrag), auswertungZelle(m.kosten, AuswertungsZahl::abzug),
                 auswertungZelle(m.db, AuswertungsZahl::betrag, true),
                 auswertungText(m.umsatz > 0 ? prozent(m.db / m.umsatz * 100) : QStringLiteral("–"))});
            zeile->setObjectName(QStringLiteral("auswertung-monat-") + m.schluessel);
            zeilen.append(zeile);
        }
        // The amounts of the total come from the server's sums and are not added up from the rows
        // above. The number of projects is the length of the project list, and the percentage is
        // the server's too.
        auto *summe = new TabellenZeile(
            auswertungMonatsSpalten(),
            {auswertungText(QStringLiteral("Jahr ") + QString::number(a.jahr), true, false),
             auswertungText(QString::number(a.zeilen.size()), true), auswertungZelle(a.betrag(QStringLiteral("umsatz")), AuswertungsZahl::betrag, true),
             auswertungZelle(a.betrag(QStringLiteral("kosten")), AuswertungsZahl::abzug, true),
             auswertungZelle(a.betrag(QStringLiteral("db")), AuswertungsZahl::betrag, true), auswertungText(prozent(a.prozent()), true)});
        zeilen.append(new AuswertungsSumme(summe));
        inhalt = new KartenTabelle(auswertungMonatsSpalten(), zeilen);
    }
    auto *karte = new Karte({.titel = QStringLiteral("Nach Monat"), .kind = inhalt});
    karte->setObjectName(QStringLiteral("auswertung-nach-monat"));
    return karte;
}

// The card with one row per project, each leading to that project's cost page, or with a sentence
// when there are none.
QWidget *auswertungProjekte(const Auswertung &a, ProviderContainer &container)
{
    QWidget *inhalt = nullptr;
    if (a.zeilen.isEmpty()) {
        inhalt = absatz(QStringLiteral("Keine Projekte im Zeitraum."), Schrift::klein(), QStringLiteral("auswertung-projekte-leer"));
    } else {
        auto *tabelle = new KartenTabelle(auswertungProjektSpalten());
        // The click handlers run long after this function has returned, so they hold a pointer to
        // the container, which must outlive the page.
        ProviderContainer *c = &container;
        // Each project is identified by its id as text; the second function builds the row for one
        // project.
        tabelle->zeilen()->setzeDaten<Auswertungszeile>(
            a.zeilen, [](const Auswertungszeile &z) { return QString::number(z.id); },
            [c](const Auswertungszeile &z) -> QWidget * {
                // The id is copied into the handler, so a click does not depend on the `z` that
                // was passed in.
                const auto zurKostenseite = [c, id = z.id] { c->read(navigationProvider.notifier()).zeigeKosten(id); };
                // What remains of the costs: 1000 less 600 for sub-hire and 300 for crew leaves
                // 100. Like the two cells before it, it shows a dash unless it is above 0.
                const double uebrige = z.uebrige();
                const QString zeitraum = auswertungTag(z.start) + u'–' + auswertungTag(z.end);
                auto *zeile = new TabellenZeile(
                    auswertungProjektSpalten(),
                    {new Zelle({.text = z.number, .klein = true}),
                     new Zelle({.text = z.name, .klein = true, .farbe = farbe::c(farbe::primaer)}),
                     new Zelle({.text = zeitraum, .klein = true}), new Zelle({.text = format::statusText(z.status), .klein = true}),
                     auswertungZelle(z.umsatz, AuswertungsZahl::betrag),
                     auswertungText(z.zumietung > 0 ? betrag(z.zumietung) : QStringLiteral("–")),
                     auswertungText(z.personal > 0 ? betrag(z.personal) : QStringLiteral("–")),
                     auswertungText(uebrige > 0 ? betrag(uebrige) : QStringLiteral("–")), auswertungZelle(z.db, AuswertungsZahl::betrag, true),
                     auswertungText(prozent(z.prozent))},
                    zurKostenseite);
                // The id makes the object name unique within the table.
                zeile->setObjectName(QStringLiteral("auswertung-projekt-%1").arg(z.id));
                zeile->setAccessibleName(z.number + u' ' + z.name);
                return zeile;
            },
            {}, {}, 40);
        inhalt = tabelle;
    }
    auto *karte = new Karte({.titel = QStringLiteral("Projekte einzeln"), .kind = inhalt});
    karte->setObjectName(QStringLiteral("auswertung-projekte"));
    return karte;
}

// One line of the year card. `wertFarbe` recolours the amount alone, while the label keeps `stil`;
// the amount's object name is derived from the line's.
QWidget *auswertungJahresZeile(const QString &label, const QString &wert, const TextStil &stil, const QString &schluessel,
                     std::optional<QColor> wertFarbe = {})
{
    TextStil wertStil = stil;
    if (wertFarbe)
        wertStil.farbe = *wertFarbe;
    QLabel *betrag = textLabel(wert, wertStil);
    betrag->setObjectName(schluessel + QStringLiteral("-betrag"));
    // In a narrow year card the amount stands under its label rather than being cut.
    auto *w = new ZeileMitEnde(textLabel(label, stil), betrag);
    w->setObjectName(schluessel);
    return w;
}

// The card with the year's account: revenue, the kinds of cost, their total, the margin and a note
// on how it is reckoned. All amounts are read from the server's totals.
QWidget *auswertungJahr(const Auswertung &a)
{
    auto *inhalt = new QWidget;
    auto *l = new QVBoxLayout(inhalt);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(3);
    const TextStil normal = Schrift::text();
    TextStil fett = normal;
    fett.schrift.setWeight(QFont::DemiBold);
    l->addWidget(auswertungJahresZeile(QStringLiteral("Umsatz netto"), betrag(a.betrag(QStringLiteral("umsatz"))), normal,
                             QStringLiteral("auswertung-jahr-umsatz")));
    // The kinds come in the server's order, and each key also finds its amount in the totals. A
    // kind with 0, or without any amount, gets no line.
    for (const auto &[schluessel, label] : a.arten) {
        const double wert = a.betrag(schluessel);
        if (wert != 0)
            l->addWidget(auswertungJahresZeile(label, QStringLiteral("− ") + format::zahl(wert) + QStringLiteral(" €"), normal,
                                     QStringLiteral("auswertung-jahr-art-") + schluessel));
    }
    l->addWidget(auswertungJahresZeile(QStringLiteral("Kosten"), QStringLiteral("− ") + betrag(a.betrag(QStringLiteral("kosten"))), fett,
                             QStringLiteral("auswertung-jahr-kosten")));
    l->addWidget(new Trenner);
    const double db = a.betrag(QStringLiteral("db"));
    const TextStil gross{thema::schrift(18, 600), farbe::c(farbe::text)};
    // Only a negative margin gets a colour of its own; with std::nullopt the amount keeps that of
    // the style.
    l->addWidget(auswertungJahresZeile(QStringLiteral("Deckungsbeitrag"), betrag(db), gross, QStringLiteral("auswertung-jahr-db"),
                             db < 0 ? std::optional<QColor>(farbe::c(farbe::fehler)) : std::nullopt));
    // An absent percentage gets a sentence of its own here instead of the dash used in the tables.
    l->addWidget(absatz(a.prozent() ? format::zahl(*a.prozent(), 1) + QStringLiteral(" % vom Umsatz.")
                                    : QStringLiteral("Ohne Umsatz kein Prozentsatz."),
                        Schrift::klein(), QStringLiteral("auswertung-jahr-prozent")));
    l->addWidget(new Trenner);
    // The last sentence follows the flag in the answer, so it describes the figures actually
    // shown.
    l->addWidget(absatz(QStringLiteral("Einsortiert nach Nutzungsbeginn, nicht nach Rechnungsdatum – ein Job zählt in dem Monat, "
                                       "in dem er gelaufen ist. Gerechnet wird mit echten Ausgaben; eigene Technik kostet nichts. ")
                            + (a.alle ? QStringLiteral("Konzepte und Absagen sind mit drin.")
                                      : QStringLiteral("Konzepte und Absagen sind ausgenommen.")),
                        Schrift::klein(), QStringLiteral("auswertung-jahr-erklaerung")));
    auto *karte = new Karte({.titel = QStringLiteral("Jahr ") + QString::number(a.jahr), .kind = inhalt});
    karte->setObjectName(QStringLiteral("auswertung-jahr"));
    return karte;
}

// The header line with the number of projects and the revenue, the year choice and the toggle.
// Each control writes a whole AuswertungsWahl made from its own new value and the other value of
// this answer, so changing the year keeps the toggle's state and the reverse.
QWidget *auswertungKopf(const Auswertung &a, ProviderContainer &container)
{
    auto *kopf = new QWidget;
    kopf->setObjectName(QStringLiteral("auswertung-kopf"));
    auto *l = new QHBoxLayout(kopf);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);
    // Decides between singular and plural: 1 gives "1 Projekt", while 0 and 2 take "Projekte".
    const qsizetype n = a.zeilen.size();
    auto *text = textLabel(QString::number(n) + u' ' + (n == 1 ? QStringLiteral("Projekt") : QStringLiteral("Projekte"))
                               + QStringLiteral(" · ") + betrag(a.betrag(QStringLiteral("umsatz"))) + QStringLiteral(" Umsatz"),
                           Schrift::titel());
    text->setObjectName(QStringLiteral("auswertung-kopf-text"));
    text->setWordWrap(true);
    l->addWidget(text, 1);
    QList<AuswahlOption> jahre;
    // jahresAuswahl() always includes the answer's own year, so the field has an option that
    // matches its current value.
    for (const qint64 jahr : a.jahresAuswahl())
        jahre.append({QString::number(jahr), QString::number(jahr)});
    const bool alle = a.alle;
    // The handlers hold the container by reference and may run at any time while the controls
    // exist, so it must live longer than they do.
    auto *jahr = new AuswahlFeld({.wert = QString::number(a.jahr), .optionen = jahre, .onChanged = [&container, alle](const QString &wert) {
        container.read(auswertungsWahlProvider.notifier()).setze({alle, wert.toLongLong()});
    }});
    jahr->setObjectName(QStringLiteral("auswertung-jahr-wahl"));
    jahr->box()->setAccessibleName(QStringLiteral("Jahr"));
    l->addWidget(jahr);
    auto *umschalten = new Knopf({.text = alle ? QStringLiteral("Ohne Konzepte und Absagen") : QStringLiteral("Auch Konzepte und Absagen"),
                                  .onPressed = [&container, alle, j = a.jahr] {
                                      container.read(auswertungsWahlProvider.notifier()).setze({!alle, j});
                                  }});
    umschalten->setObjectName(QStringLiteral("auswertung-alle"));
    l->addWidget(umschalten);
    return kopf;
}

// The answer's page; made anew for each answer (the page has no input to keep).
QWidget *auswertungSeite(const Auswertung &a, ProviderContainer &container)
{
    auto *innen = new QWidget;
    innen->setObjectName(QStringLiteral("auswertung-seite"));
    auto *spalte = new QVBoxLayout(innen);
    spalte->setContentsMargins(auswertungRand, 20, auswertungRand, 32);
    spalte->setSpacing(0);
    spalte->addWidget(auswertungKopf(a, container));
    spalte->addSpacing(16);
    // The page's width decides; the columns measure the width inside its margins and beside the
    // scroll bar that a page of this length shows.
    const int bisSpalten = auswertungAbBreite - 2 * auswertungRand - innen->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Built before the other cards, because the layout needs widths that can only be measured on
    // its finished rows; it is still added last.
    QWidget *jahr = auswertungJahr(a);
    // The year card is 330 px wide; wider, up to where each of its rows stands on one line, as
    // long as the months keep their table's width (else an amount goes under its label).
    const int jahrBreite = std::max(auswertungJahrBreite, jahr->minimumSizeHint().width());
    int jahrWunsch = jahrBreite;
    // The widest row sets the wish. A row that needs 360 px for label and amount side by side asks
    // for a card of 360 + 2 · 18 = 396.
    for (const ZeileMitEnde *zeile : jahr->findChildren<ZeileMitEnde *>())
        jahrWunsch = std::max(jahrWunsch, zeile->nebeneinanderBreite() + 2 * auswertungKartenRand);
    auto *karten = new QWidget;
    karten->setObjectName(QStringLiteral("auswertung-spalten"));
    auto *anordnung = new AuswertungLayout(bisSpalten, jahrBreite, jahrWunsch, karten);
    // AuswertungLayout relies on this order of adding: months, projects, year.
    anordnung->addWidget(auswertungMonate(a));
    anordnung->addWidget(auswertungProjekte(a, container));
    anordnung->addWidget(jahr);
    spalte->addWidget(karten);
    // Takes up spare height, so that the cards stay at the top of a tall window.
    spalte->addStretch(1);
    return new RollSeite(innen);
}

} // namespace

// Sets up the view once; the pages inside it are built by the first function given to AsyncView.
// The retry invalidates auswertungProvider, so that the evaluation is fetched again. Both
// functions hold the container by reference, so it must outlive this widget.
AuswertungInhalt::AuswertungInhalt(QWidget *parent, ProviderContainer &container) : QWidget(parent)
{
    setObjectName(QStringLiteral("auswertung-inhalt"));
    auto *ansicht = new AsyncView<Auswertung>(
        [&container](const Auswertung &a, QWidget *) -> QWidget * { return auswertungSeite(a, container); },
        QStringLiteral("Die Auswertung konnte nicht geladen werden."), [&container] { container.invalidate(auswertungProvider); },
        true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ansicht);
    ansicht->beobachte(auswertungProvider, container);
}

} // namespace quorvel
