/*
 * Builds the contents of the side column: one function turns the totals into amount rows, the
 * other turns the project's raw JSON and the side column object into labelled key data. Both first
 * collect their widgets in a list, leaving out what has no value or does not apply, and stack the
 * list at the end. The helpers read JSON values as text in which missing and empty look the same,
 * so the builders decide by emptiness what to show. Nothing is kept between calls: new data needs
 * new widgets, and clicks leave through the callbacks passed in.
 */
#include "begleitspalte_teile.h"

#include "core/format.h"
#include "core/parse.h"
#include "core/ui/beschreibungsliste.h"
#include "core/ui/farben.h"
#include "core/ui/kinder.h"
#include "core/ui/klickflaeche.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "core/ui/trenner.h"
#include "core/ui/verweis.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStringList>
#include <QVBoxLayout>

namespace quorvel::begleitspalte {

namespace {

constexpr qreal zeilenSchrift = 12.5;
constexpr int beschriftungBreite = 112;
constexpr int trennerHoehe = 18;

TextStil stil(qreal px = zeilenSchrift, int gewicht = 400, QRgb farbe = farbe::text)
{
    return {thema::schrift(px, gewicht), farbe::c(farbe)};
}

QLabel *kleinerText(const QString &text, bool waehlbar = false)
{
    // A long word (an address) that does not fit beside its label puts the value under it.
    auto *label = absatz(text, Schrift::klein());
    if (waehlbar)
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// One totals row: the label at the left, the amount at the right.
QWidget *betrag(const QString &label, const QString &wert, const TextStil &s = stil())
{
    auto *w = new QWidget;
    auto *zeile = new QHBoxLayout(w);
    zeile->setContentsMargins(0, 2, 0, 2);
    // The stretch goes to the label, so the amounts of all rows end at the same right edge
    // whatever their length. The widgets start without a parent and get one when they are put into
    // a layout.
    zeile->addWidget(textLabel(label, s), 1);
    auto *zahl = textLabel(wert, s);
    zahl->setObjectName(QStringLiteral("betrag"));
    zeile->addWidget(zahl);
    return w;
}

// Whatever asText cannot give becomes an empty string, so callers need only test isEmpty; they
// cannot tell a missing value from an empty one.
QString text(const JsonWert &wert)
{
    return parse::asText(wert).value_or(QString());
}

// Makes a value of nothing but blanks count as missing too.
QString getrimmt(const JsonWert &wert)
{
    return text(wert).trimmed();
}

// Cuts a timestamp down to its day: "2025-03-04T08:00" gives "2025-03-04". Nothing checks that the
// text is a date. leistungszeit compares these texts as strings, which follows the calendar only
// while they are written year first.
QString datumText(const JsonWert &wert)
{
    return getrimmt(wert).left(10);
}

// For format::zeitraum, which takes optionals: a date text that is empty has to arrive there as
// nothing, not as an empty string.
std::optional<QString> oderNichts(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

QWidget *wertText(const QString &wert, const TextStil &s = stil())
{
    auto *label = textLabel(wert, s);
    // Wrapping lets a long value grow downwards instead of asking for more width than the column
    // has.
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The labels' column: 112 px wide, or as wide as a label that does not fit otherwise.
int beschriftung(const QList<BeschreibungsEintrag> &eintraege, int breite = beschriftungBreite)
{
    // Measured in the size that liste() gives the labels; change one and the other has to follow.
    // With labels 90 and 130 px wide, the start value of 112 stays after the first and becomes 131
    // after the second, one pixel being spare.
    const QFontMetrics fm(thema::schrift(zeilenSchrift));
    for (const BeschreibungsEintrag &e : eintraege)
        breite = std::max(breite, fm.horizontalAdvance(e.was) + 1);
    return breite;
}

Beschreibungsliste *liste(const QList<BeschreibungsEintrag> &eintraege, int breite)
{
    auto *l = new Beschreibungsliste;
    l->setzeBeschriftung(breite, zeilenSchrift);
    l->setzeEintraege(eintraege);
    return l;
}

// One further contact of the project: role, name, company, phones, address and where it shows.
BeschreibungsEintrag kontaktZeile(const JsonObjekt &k)
{
    const QString rolle = getrimmt(k["role"]);
    QStringList name;
    // Empty parts are skipped before joining, so a contact with only a last name gets no leading
    // blank.
    for (const char *teil : {"first_name", "name"}) {
        if (const QString t = getrimmt(k[teil]); !t.isEmpty())
            name.append(t);
    }
    QList<QWidget *> teile{wertText(name.join(u' '))};
    if (const QString firma = getrimmt(k["company"]); !firma.isEmpty())
        teile.append(kleinerText(firma));
    if (const QString telefon = getrimmt(k["phone"]); !telefon.isEmpty())
        teile.append(kleinerText(QStringLiteral("Festnetz ") + telefon));
    if (const QString mobil = getrimmt(k["mobile"]); !mobil.isEmpty())
        teile.append(kleinerText(QStringLiteral("Mobil ") + mobil));
    if (const QString email = getrimmt(k["email"]); !email.isEmpty())
        teile.append(kleinerText(email, true));
    // This line is there for each contact, also when neither flag is set: the absence from the
    // portal is stated, while the absence from the delivery note is simply not mentioned.
    QString portal = parse::asBool(k["show_portal"]) ? QStringLiteral("im Portal") : QStringLiteral("nicht im Portal");
    if (parse::asBool(k["show_delivery"]))
        portal += QStringLiteral(" · auf dem Lieferschein");
    teile.append(kleinerText(portal));
    return {rolle.isEmpty() ? QStringLiteral("Kontakt") : rolle, untereinander(teile, 1)};
}

// A heading in capitals between the groups of the key data.
QWidget *zwischentitel(const QString &text)
{
    auto *label = textLabel(text, Schrift::klein());
    QFont schrift = label->font();
    schrift.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    label->setFont(schrift);
    return label;
}

// The contribution margin, which leads to the project's costs.
class Deckungsbeitrag final : public Klickflaeche
{
public:
    Deckungsbeitrag(const QString &betrag, bool negativ, std::function<void()> onKlick)
        : Klickflaeche(std::move(onKlick)), m_betrag(betrag), m_negativ(negativ)
    {
        setObjectName(QStringLiteral("begleit-deckungsbeitrag"));
        // The text is painted and not held in labels, so the accessible name is what carries the
        // label and the amount to a screen reader.
        setAccessibleName(QStringLiteral("Deckungsbeitrag ") + betrag);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // The vertical policy is Fixed, so this height is the row's height. The width is measured at
    // weight 600 for both texts, although the label is painted lighter, and the two blanks keep
    // the texts apart when the row gets just this width.
    QSize sizeHint() const override
    {
        const QFontMetrics fm(thema::schrift(zeilenSchrift, 600));
        return {fm.horizontalAdvance(QStringLiteral("Deckungsbeitrag  ") + m_betrag), fm.height() + 4};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The hover background has to come first, or it would cover the texts. Both texts are
        // drawn into the whole rectangle and kept apart only by their alignment.
        malHoverGrund(p, farbe::hoverZeile);
        p.setFont(thema::schrift(zeilenSchrift));
        p.setPen(farbe::c(farbe::primaer));
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Deckungsbeitrag"));
        p.setFont(thema::schrift(zeilenSchrift, 600));
        p.setPen(farbe::c(m_negativ ? farbe::fehler : farbe::text));
        p.drawText(rect(), Qt::AlignRight | Qt::AlignVCenter, m_betrag);
    }

private:
    QString m_betrag;
    bool m_negativ;
};

} // namespace

std::pair<QString, QString> leistungszeit(const JsonObjekt &projekt)
{
    const QString nutzungVon = datumText(projekt["usage_start"]);
    const QString nutzungBis = datumText(projekt["usage_end"]);
    const QString anfang = nutzungVon.isEmpty() ? datumText(projekt["reserve_start"]) : nutzungVon;
    const QString ende = nutzungBis.isEmpty() ? datumText(projekt["reserve_end"]) : nutzungBis;
    QString von = datumText(projekt["service_start"]);
    QString bis = datumText(projekt["service_end"]);
    // Usage and reservation only step in when the service start is missing. A service end that is
    // given stays even then: an end of 2025-05-01 with a usage start of 2025-05-03 gives that
    // pair, which the last line swaps. A service start without an end ignores the other dates and
    // becomes a one-day period.
    if (von.isEmpty()) {
        if (bis.isEmpty())
            bis = ende;
        von = anfang;
    } else if (bis.isEmpty()) {
        bis = von;
    }
    return von <= bis ? std::pair{von, bis} : std::pair{bis, von};
}

QString abrechnungText(const QString &code)
{
    if (code == u"vodedev")
        return QStringLiteral("Nur Technik (Dry-Hire)");
    if (code == u"dienstleistung")
        return QStringLiteral("Nur Dienstleistung");
    if (code == u"beides")
        return QStringLiteral("Dienstleistung und Technik");
    return code;
}

QWidget *summenInhalt(const Summen &s, const Projekt &projekt, std::function<void()> zuKosten)
{
    QList<QWidget *> teile;
    // The split is shown only when both parts are above zero. With services at 0 and equipment at
    // 500 the list starts at the subtotal, since a single part would have nothing to be set
    // against.
    if (s.nettoDienstleistung.value_or(0) > 0 && s.nettoTechnik.value_or(0) > 0) {
        teile.append(betrag(QStringLiteral("Dienstleistung"), format::euro(s.nettoDienstleistung)));
        teile.append(betrag(QStringLiteral("Technik"), format::euro(s.nettoTechnik)));
    }
    teile.append(betrag(QStringLiteral("Zwischensumme"), format::euro(s.subtotal)));
    if (s.discount > 0) {
        // The amount from the totals decides whether the row appears; the percentage from the
        // project's raw data only labels it.
        const double prozent = parse::asDouble(projekt.roh["discount_percent"]).value_or(0);
        teile.append(betrag(QStringLiteral("Rabatt %1 %").arg(format::zahl(prozent, 2)), QLatin1Char('-') + format::euro(s.discount)));
    }
    teile.append(betrag(QStringLiteral("Netto"), format::euro(s.net)));
    teile.append(betrag(QStringLiteral("Umsatzsteuer %1 %").arg(format::zahl(s.vatRate, 0)), format::euro(s.vat)));
    if (s.options > 0) {
        auto *optionen = kleinerText(QStringLiteral("Dazu %1 netto an offenen Optionen – sie zählen erst, wenn der Kunde "
                                                    "sie auf der Angebotsseite bestätigt.")
                                         .arg(format::euro(s.options)));
        optionen->setContentsMargins(0, 8, 0, 0);
        teile.append(optionen);
    }
    teile.append(new Trenner(trennerHoehe));
    // The object name goes to the whole row; the amount label inside keeps the name that betrag()
    // gave it.
    auto *gesamt = betrag(QStringLiteral("Gesamt"), format::euro(s.gross), stil(17, 600));
    gesamt->setObjectName(QStringLiteral("begleit-gesamt"));
    teile.append(gesamt);
    if (s.taxNote && !s.taxNote->isEmpty()) {
        auto *hinweis = kleinerText(*s.taxNote);
        hinweis->setContentsMargins(0, 8, 0, 0);
        teile.append(hinweis);
    }
    if (s.wirtschaftDb) {
        teile.append(new Trenner(trennerHoehe));
        QString wert = format::euro(s.wirtschaftDb);
        if (s.wirtschaftProzent)
            wert += QStringLiteral("  ") + format::zahl(s.wirtschaftProzent, 1) + QStringLiteral(" %");
        // A margin of exactly 0 keeps the normal text colour, only a loss is painted as an error.
        // The callback can be moved because this row is its one user.
        teile.append(new Deckungsbeitrag(wert, *s.wirtschaftDb < 0, std::move(zuKosten)));
        // Costs that are missing and costs of 0 read the same here.
        teile.append(kleinerText(s.wirtschaftKosten.value_or(0) > 0
                                     ? QStringLiteral("nach %1 Kosten").arg(format::euro(s.wirtschaftKosten))
                                     : QStringLiteral("noch keine Kosten erfasst")));
    }
    return untereinander(teile, 1);
}

QWidget *eckdatenInhalt(const ProjektDetail &detail, const std::optional<Summen> &summen,
                        std::function<void(qint64)> zuKunde)
{
    const JsonObjekt &roh = detail.projekt.roh;
    const JsonObjekt &spalte = detail.seitenspalte;
    QString art = text(spalte["abrechnung"]);
    // The side column's value wins over the project's own, and the default makes sure that the
    // code is never empty. Each period below is left out only for the one code that excludes it,
    // so "beides" and an unknown code show them all.
    if (art.isEmpty())
        art = text(roh["billing_type"]);
    if (art.isEmpty())
        art = QStringLiteral("vodedev");

    QList<BeschreibungsEintrag> zeilen;
    if (!detail.kunde) {
        zeilen.append({QStringLiteral("Kunde"), wertText(QStringLiteral("– keiner –"))});
    } else {
        const qint64 kundeId = parse::asInt((*detail.kunde)["id"]).value_or(0);
        // The link copies the callback and the id, because it is clicked long after the references
        // passed in may have ended.
        auto *kunde = new Verweis(text((*detail.kunde)["company"]), [zuKunde, kundeId] { zuKunde(kundeId); },
                                  KnopfEnde::ohne, zeilenSchrift);
        kunde->setObjectName(QStringLiteral("begleit-kunde"));
        zeilen.append({QStringLiteral("Kunde"), kunde});
    }
    zeilen.append({QStringLiteral("Abrechnung"), wertText(abrechnungText(art))});
    if (art != u"vodedev") {
        const auto [von, bis] = leistungszeit(roh);
        zeilen.append({von == bis ? QStringLiteral("Leistungsdatum") : QStringLiteral("Leistungszeitraum"),
                       wertText(format::zeitraum(oderNichts(von), oderNichts(bis)))});
    }
    if (art != u"dienstleistung") {
        zeilen.append({QStringLiteral("Reservierung"),
                       wertText(format::zeitraum(parse::asText(roh["reserve_start"]), parse::asText(roh["reserve_end"])))});
        zeilen.append({QStringLiteral("Nutzung"),
                       wertText(format::zeitraum(parse::asText(roh["usage_start"]), parse::asText(roh["usage_end"])))});
        if (summen) {
            // A day count set on the project only adds the mark; the number shown is the one from
            // the totals.
            const bool fest = roh.enthaelt("charge_days") && !roh["charge_days"].isNull();
            zeilen.append({QStringLiteral("Miettage"),
                           wertText(format::zahl(summen->projectDays, 2) + (fest ? QStringLiteral("  (fest)") : QString()))});
            if (summen->staffelfaktor)
                zeilen.append({QStringLiteral("Staffelfaktor"), wertText(format::zahl(summen->staffelfaktor, 2))});
        }
    }
    const QString ort = getrimmt(roh["location"]);
    zeilen.append({QStringLiteral("Ort"), wertText(ort.isEmpty() ? format::strich.toString() : ort)});
    const QString referenz = getrimmt(roh["order_reference"]);
    if (!referenz.isEmpty())
        zeilen.append({QStringLiteral("Ihre Referenz"), wertText(referenz, Schrift::nummer(farbe::c(0xFF1C2430)))});
    for (const auto &[schluessel, label] : {std::pair{"briefkopf", "Briefkopf"}, std::pair{"steuer", "Steuer"}}) {
        // A key that is absent drops the row, while a key that is present but empty shows a dash.
        if (!spalte.enthaelt(schluessel))
            continue;
        const QString wert = text(spalte[schluessel]);
        zeilen.append({QString::fromLatin1(label), wertText(wert.isEmpty() ? format::strich.toString() : wert)});
    }
    for (const JsonObjekt &person : parse::asMapList(spalte["ansprechpartner"])) {
        QList<QWidget *> teile{wertText(text(person["name"]))};
        const QString email = text(person["email"]);
        if (!email.isEmpty())
            teile.append(kleinerText(email, true));
        zeilen.append({text(person["rolle"]), untereinander(teile, 1)});
    }

    QList<BeschreibungsEintrag> kontakte;
    for (const JsonObjekt &k : detail.kontakte)
        kontakte.append(kontaktZeile(k));
    // The width found for the key data is the starting width for the contacts, so both lists share
    // the wider label column and their values line up.
    const int breite = beschriftung(kontakte, beschriftung(zeilen));
    QList<QWidget *> abschnitt{liste(zeilen, breite)};
    if (!kontakte.isEmpty()) {
        abschnitt.append(new Trenner(trennerHoehe));
        abschnitt.append(zwischentitel(QStringLiteral("WEITERE KONTAKTE")));
        auto *kontaktListe = liste(kontakte, breite);
        kontaktListe->setContentsMargins(0, 4, 0, 0);
        abschnitt.append(kontaktListe);
    }
    const QString notiz = text(roh["notes"]);
    // Only the test trims: a note of blanks is dropped, any other is shown exactly as it was
    // entered.
    if (!notiz.trimmed().isEmpty()) {
        abschnitt.append(new Trenner(trennerHoehe));
        abschnitt.append(zwischentitel(QStringLiteral("NOTIZ")));
        auto *label = kleinerText(notiz, true);
        label->setContentsMargins(0, 4, 0, 0);
        abschnitt.append(label);
    }
    return untereinander(abschnitt, 1);
}

} // namespace quorvel::begleitspalte
