/*
 * Turns a search history entry into widgets. A refused answer becomes a single message; otherwise
 * hints are followed by a card that holds either an empty notice or a legend and one row per hit,
 * with its day boxes, summary, price and buttons. Boxes and legend take colours and words from the
 * same two functions, so they agree. Rights, busy state and invitations are fixed when the widgets
 * are built, and the buttons only call the callbacks handed in, which leaves the actual inviting
 * and asking to the caller.
 */
#include "netz_suche_treffer.h"

#include "netz_anzeigen.h"

#include "core/format.h"
#include "core/ui/farben.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/hinweis.h"
#include "core/ui/karte.h"
#include "core/ui/knopf.h"
#include "core/ui/reihe.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int kaestchenBreite = 34;
constexpr int kaestchenHoehe = 34;
constexpr qreal kaestchenRadius = 5;
constexpr qreal kaestchenSchrift = 11;
constexpr int trefferInnen = 16;
constexpr qreal deckungRadius = 12;

// Created on the first call, when the application is already running, and then shared by measuring
// and painting, so that the measured width fits the painted text.
const QFont &kaestchenFont()
{
    static const QFont schrift = thema::schrift(kaestchenSchrift);
    return schrift;
}

TextStil trefferGrau(qreal px)
{
    return {thema::schrift(px), farbe::c(farbe::textSekundaer)};
}

QLabel *trefferGrauText(const QString &text, qreal px = 13, const QString &schluessel = {})
{
    return absatz(text, trefferGrau(px), schluessel);
}

QLabel *trefferFett(const QString &text)
{
    return textLabel(text, {thema::schrift(14, 600), farbe::c(farbe::text)});
}

// Parts joined by " · ", the empty ones left out.
QString trefferTeile(const QStringList &teile)
{
    // For example, "" and "Kamera" give "Kamera" without a separator, and "Kamera" and "Licht"
    // give "Kamera · Licht". If all parts are empty the result is empty, which callers use to
    // leave out the label.
    QStringList da;
    for (const QString &t : teile) {
        if (!t.isEmpty())
            da << t;
    }
    return da.join(QStringLiteral(" · "));
}

QWidget *trefferReihe(const QList<QWidget *> &teile, int abstand, Qt::Alignment ausrichtung = Qt::AlignLeft)
{
    auto *w = new QWidget;
    auto *zeile = new QHBoxLayout(w);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(abstand);
    // The stretch goes on the side away from the alignment: in front it pushes the parts to the
    // right, at the end it keeps them on the left.
    if (ausrichtung & Qt::AlignRight)
        zeile->addStretch(1);
    for (QWidget *t : teile)
        zeile->addWidget(t, 0, Qt::AlignVCenter);
    if (ausrichtung & Qt::AlignLeft)
        zeile->addStretch(1);
    return w;
}

// The summary of the availability over the period, in the colours of its word.
class DeckungsMarke final : public FlaechenMarke
{
public:
    explicit DeckungsMarke(const NetzSucheDeckung &d)
        : FlaechenMarke(d.text, {.schrift = thema::schrift(12.5, 500),
                                 .innenH = 10,
                                 .innenV = 4,
                                 .radius = deckungRadius,
                                 .fuellung = farbe::c(markenFarben(netzAnfrageArt(d.farbe)).hintergrund),
                                 .textFarbe = farbe::c(markenFarben(netzAnfrageArt(d.farbe)).text)})
    {
        setObjectName(QStringLiteral("netz-suche-deckung"));
    }
};

} // namespace

// ---------------------------------------------------------------- day box

NetzSucheKaestchen::NetzSucheKaestchen(const NetzSucheTag &tag, bool mitMenge, QWidget *parent)
    : QWidget(parent), m_art(artVon(tag.stufe))
{
    setObjectName(QStringLiteral("netz-suche-tag-") + tag.tag);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A day that cannot be read as a date does not fail: the box then shows only "." at the top,
    // and the description uses the raw text instead of day and month.
    const std::optional<QDate> datum = format::ausIso(tag.tag);
    const QString wochentag = format::wochentag(tag.tag);
    m_oben = (datum ? QString::number(datum->day()) : QString()) + u'.';
    // The quantity needs both the permission to show it and a number in the answer. A 0 is such a
    // number and is shown; only a missing one falls back to the weekday.
    const bool mengeDa = mitMenge && tag.frei.has_value();
    m_unten = mengeDa ? QString::number(*tag.frei) : wochentag;
    // With 4 free pieces on 7 March at the level "gruen", the box shows "7." above "4", and the
    // description reads, after the weekday, "07.03.: frei, 4 frei". It serves as tooltip and
    // accessible name, since the painted text is not available to assistive tools.
    QString beschreibung = wochentag + u' ' + (datum ? datum->toString(QStringLiteral("dd.MM.")) : tag.tag) +
                           QStringLiteral(": ") + bedeutung(tag.stufe);
    if (mengeDa)
        beschreibung += QStringLiteral(", %1 frei").arg(*tag.frei);
    setToolTip(beschreibung);
    setAccessibleName(beschreibung);
    // Measured once: a result lays out over a thousand of these.
    const QFontMetrics fm(kaestchenFont());
    // The wider of the two lines plus 10 pixels counts, but never less than the minimum of 34: a
    // text of 20 pixels gives 30 and so a box of 34, a text of 28 gives 38.
    const int breite = std::max(fm.horizontalAdvance(m_oben), fm.horizontalAdvance(m_unten)) + 10;
    m_groesse = {std::max(kaestchenBreite, breite), kaestchenHoehe};
}

// An unknown or empty level counts as no information rather than as free. artVon() must treat the
// same levels alike, or word and colour would contradict each other.
QString NetzSucheKaestchen::bedeutung(const QString &stufe)
{
    if (stufe == u"gruen")
        return QStringLiteral("frei");
    if (stufe == u"gelb")
        return QStringLiteral("vorläufig reserviert");
    if (stufe == u"rot")
        return QStringLiteral("belegt");
    return QStringLiteral("keine Angabe");
}

// Falls back to neutral where bedeutung() says "keine Angabe"; the legend's grey entry relies on
// this with an empty level.
MarkenArt NetzSucheKaestchen::artVon(const QString &stufe)
{
    if (stufe == u"gruen")
        return MarkenArt::ok;
    if (stufe == u"gelb")
        return MarkenArt::warn;
    if (stufe == u"rot")
        return MarkenArt::fehler;
    return MarkenArt::neutral;
}

QSize NetzSucheKaestchen::sizeHint() const
{
    return m_groesse;
}

void NetzSucheKaestchen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const MarkenFarben f = markenFarben(m_art);
    p.setPen(QPen(farbe::c(f.rand), 1));
    p.setBrush(farbe::c(f.hintergrund));
    // The pen is centred on the outline, so the rectangle is inset by half its width; otherwise
    // half of the border would fall outside the widget and be cut off.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kaestchenRadius, kaestchenRadius);
    p.setFont(kaestchenFont());
    // At a height of 34 the upper line takes the pixels from 3 to 17 and the lower one from 17 to
    // 31, which leaves 3 pixels free at either edge.
    const QRect oben(0, 3, width(), height() / 2 - 3);
    const QRect unten(0, height() / 2, width(), height() / 2 - 3);
    // The pen still holds the border colour here and has to be changed before text is drawn.
    p.setPen(farbe::c(f.text));
    p.drawText(oben, Qt::AlignCenter | Qt::TextSingleLine, m_oben);
    QColor blass = farbe::c(f.text);
    blass.setAlphaF(0.8);
    p.setPen(blass);
    p.drawText(unten, Qt::AlignCenter | Qt::TextSingleLine, m_unten);
}

// ---------------------------------------------------------------- hit row

NetzSucheTrefferZeile::NetzSucheTrefferZeile(const NetzSucheTreffer &t, bool darfManage, bool darfAnfragen,
                                             bool eingeladenHier, bool beschaeftigt,
                                             const NetzSucheTrefferAktionen &aktionen, QWidget *parent)
    : QWidget(parent)
{
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(trefferInnen, 12, trefferInnen, 12);
    spalte->setSpacing(8);
    spalte->addWidget(bloecke(t, eingeladenHier));

    // At the level "ampel" the partner shows only the light, so the boxes carry weekdays; at the
    // other levels they carry the free quantity where there is one.
    const bool mitMenge = t.sichtstufe != u"ampel";
    auto *tage = new QWidget;
    auto *fluss = new FliessLayout(3, 3, tage);
    fluss->setContentsMargins(0, 0, 0, 0);
    for (const NetzSucheTag &tag : t.tage)
        fluss->addWidget(new NetzSucheKaestchen(tag, mitMenge));
    spalte->addWidget(tage);
    // Visibility is set only after adding to the column: making a widget visible while it has no
    // parent would open it as a window of its own.
    tage->setVisible(!t.tage.isEmpty());
    if (mitMenge)
        spalte->addWidget(trefferGrauText(QStringLiteral("Unter dem Tag steht die Zahl der freien Stück."), 12.5));

    QList<QWidget *> deckung;
    if (!t.deckung.text.isEmpty())
        deckung << new DeckungsMarke(t.deckung);
    // The price needs the level "preis" as well as a value; the second check also guards the
    // dereferencing below.
    if (t.sichtstufe == u"preis" && t.preis) {
        const TextStil stil = Schrift::text();
        // The three labels stand without spacing because the blanks are part of their texts. The
        // row gets the whole sentence as its accessible name, as each label holds just a fragment
        // of it.
        auto *preis = trefferReihe({textLabel(QStringLiteral("Netz-Preis: "), stil), trefferFett(*t.preis),
                                     textLabel(QStringLiteral(" je Tag (netto)"), stil)},
                                    0);
        preis->setObjectName(QStringLiteral("netz-suche-preis"));
        preis->setAccessibleName(QStringLiteral("Netz-Preis: ") + *t.preis + QStringLiteral(" je Tag (netto)"));
        deckung << preis;
    }
    if (!deckung.isEmpty())
        spalte->addWidget(trefferReihe(deckung, 12));
    if (!t.sichtsatz.isEmpty())
        spalte->addWidget(trefferGrauText(t.sichtsatz, 13, QStringLiteral("netz-suche-sichtsatz")));
    // A null result means there is nothing to say or to press, and the column then gets no empty
    // entry.
    if (QWidget *teil = anfragen(t, darfManage, darfAnfragen, beschaeftigt, aktionen))
        spalte->addWidget(teil);
    // The invitation is offered only for a firm with a valid id, without any relation to ours,
    // that was not already invited from this result. After an invitation the button therefore
    // disappears once the result is built again.
    if (darfManage && t.beziehung == u"keine" && t.firmaId > 0 && !eingeladenHier && !t.partner) {
        const qint64 firmaId = t.firmaId;
        // Callback and id are copied because the click comes long after the constructor's
        // references may have ended.
        const auto einladen = aktionen.einladen;
        auto *knopf = new Knopf({.text = QStringLiteral("Als Partner einladen"),
                                 .onPressed = [einladen, firmaId] { einladen(firmaId); },
                                 .klein = true});
        knopf->setObjectName(QStringLiteral("netz-suche-einladen-") + QString::number(firmaId));
        // The request button carries the same property, so the action buttons can be found as a
        // group regardless of the firm in their names.
        knopf->setProperty("netzSucheAktion", true);
        knopf->setEnabled(!beschaeftigt);
        spalte->addWidget(knopf, 0, Qt::AlignLeft);
    }
}

// Equipment stands on the left and the firm on the right, sharing the width 3 to 2. Lines without
// content are left out entirely, so they leave no gap.
QWidget *NetzSucheTrefferZeile::bloecke(const NetzSucheTreffer &t, bool eingeladenHier)
{
    QList<QWidget *> kopf{trefferFett(t.name)};
    if (t.kombination)
        kopf << new StatusMarke(QStringLiteral("Set"), MarkenArt::neutral, QStringLiteral("Zusammengestellt aus mehreren Teilen"));
    auto *links = new QWidget;
    auto *l = new QVBoxLayout(links);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    l->addWidget(trefferReihe(kopf, 8));
    if (const QString art = trefferTeile({t.hersteller, t.kategorie}); !art.isEmpty())
        l->addWidget(trefferGrauText(art));
    if (!t.inhaltText.isEmpty())
        l->addWidget(absatz(QStringLiteral("Enthält: ") + t.inhaltText, Schrift::text()));

    auto *rechts = new QWidget;
    auto *r = new QVBoxLayout(rechts);
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(2);
    // Right alignment here and on the place label below keeps the firm's details flush with the
    // row's outer edge.
    r->addWidget(trefferReihe({trefferFett(t.firmaName), netzFirmaMarke(t, eingeladenHier)}, 8, Qt::AlignRight));
    if (const QString wo = trefferTeile({t.ort, t.entfernung}); !wo.isEmpty()) {
        QLabel *ort = trefferGrauText(wo);
        ort->setAlignment(Qt::AlignRight);
        r->addWidget(ort);
    }
    auto *reihe = new Reihe({links, rechts});
    reihe->setzeAnteile({3, 2});
    reihe->setzeUmbruch(520, 12);
    return reihe;
}

// Yields the request button, a sentence explaining why there is none, or null for a connected firm
// whose hit lacks a firm id or an identifier. At most one widget is collected.
QWidget *NetzSucheTrefferZeile::anfragen(const NetzSucheTreffer &t, bool darfManage, bool darfAnfragen,
                                         bool beschaeftigt, const NetzSucheTrefferAktionen &aktionen)
{
    QList<QWidget *> teile;
    const QString firma = QString::number(t.firmaId);
    if (t.beziehung == u"verbunden") {
        if (t.firmaId > 0 && !t.kennung.isEmpty()) {
            if (darfAnfragen) {
                // The whole hit is copied into the click handler, since the answer it comes from
                // may be replaced while the button still exists.
                const NetzSucheTreffer treffer = t;
                const auto anfragen = aktionen.anfragen;
                auto *knopf = new Knopf({.text = QStringLiteral("Anfragen"),
                                         .onPressed = [anfragen, treffer] { anfragen(treffer); },
                                         .art = KnopfArt::primaer,
                                         .ende = KnopfEnde::weiter,
                                         .klein = true});
                knopf->setObjectName(QStringLiteral("netz-suche-anfragen-") + firma);
                knopf->setProperty("netzSucheAktion", true);
                knopf->setEnabled(!beschaeftigt);
                teile << knopf;
            } else {
                teile << trefferGrauText(QStringLiteral("Anfragen stellen darf, wer das Recht «Netz-Anfragen» hat "
                                                   "(Administration und Disposition)."));
            }
        }
    } else {
        // The advice to invite first appears only to users who may do so and only while there is
        // no relation; for a pending invitation the sentence ends after "Partner".
        const bool zuerstEinladen = darfManage && t.beziehung == u"keine";
        teile << trefferGrauText(QStringLiteral("Anfragen gehen nur an Partner") +
                            (zuerstEinladen ? QStringLiteral(" – ladet das Unternehmen zuerst ein") : QString()) + u'.');
    }
    if (teile.isEmpty())
        return nullptr;
    // A text goes into the column directly and gets its full width. A button is wrapped in a row
    // whose trailing stretch keeps it on the left.
    if (qobject_cast<QLabel *>(teile.first()))
        return teile.first();
    return trefferReihe(teile, 8);
}

void NetzSucheTrefferZeile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The line at the top edge separates each row from the one above it, and the first row from
    // the legend.
    p.fillRect(QRect(0, 0, width(), 1), farbe::c(farbe::trennlinie));
}

// ---------------------------------------------------------------- result

StatusMarke *netzFirmaMarke(const NetzSucheTreffer &t, bool eingeladenHier)
{
    // The partner flag takes precedence over the relation. After it, an invitation just sent from
    // this result counts like one the server already reports, so the badge is right without a new
    // search.
    if (t.partner)
        return new StatusMarke(QStringLiteral("Partner"), MarkenArt::ok);
    QString text = QStringLiteral("kein Partner");
    if (eingeladenHier || t.beziehung == u"eingeladen")
        text = QStringLiteral("eingeladen");
    else if (t.beziehung == u"einladung_an_uns")
        text = QStringLiteral("hat euch eingeladen");
    return new StatusMarke(text, MarkenArt::neutral);
}

QWidget *netzSucheLegende()
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("netz-suche-legende"));
    auto *fluss = new FliessLayout(8, 6, w);
    fluss->setContentsMargins(trefferInnen, 12, trefferInnen, 12);
    // The empty code stands for every level that is not one of the three colours, which the day
    // boxes show in neutral grey.
    const std::pair<const char *, const char *> stufen[] = {
        {"gruen", "grün"}, {"gelb", "gelb"}, {"rot", "rot"}, {"", "grau"}};
    for (const auto &[stufe, wort] : stufen) {
        // The codes are plain ASCII, whereas the words contain an umlaut and have to be read as
        // UTF-8.
        const QString code = QString::fromLatin1(stufe);
        fluss->addWidget(new StatusMarke(QString::fromUtf8(wort), NetzSucheKaestchen::artVon(code)));
        fluss->addWidget(textLabel(NetzSucheKaestchen::bedeutung(code), trefferGrau(12.5)));
    }
    return w;
}

QString netzSucheUntertitel(const NetzSucheAntwort &a)
{
    // The days are counted from the answer's list, not computed from its two dates, so the number
    // matches the days delivered: one entry gives "(1 Tag)", three give "(3 Tage)".
    const qsizetype tage = a.tage.size();
    return netzSucheDatumKurz(a.von) + QStringLiteral(" bis ") + netzSucheDatumKurz(a.bis) +
           QStringLiteral(" (%1 %2)").arg(tage).arg(tage == 1 ? QStringLiteral("Tag") : QStringLiteral("Tage"));
}

// The result is returned without a parent, so the caller takes it over. It is a snapshot of the
// history: a changed busy state or a new invitation does not reach it by itself.
QWidget *netzSucheErgebnis(const NetzSucheVerlauf &verlauf, bool beschaeftigt, const NetzSucheTrefferAktionen &aktionen)
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("netz-suche-ergebnis"));
    auto *spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    const NetzSucheAntwort &a = verlauf.antwort;
    // A refusal ends here without a card, because there are no hits to list. If the answer counts
    // as a mere notice, it appears as a warning instead of an error.
    if (!a.ok) {
        auto *absage = new Meldung(a.fehler, a.nurHinweis() ? MarkenArt::warn : MarkenArt::fehler);
        absage->setObjectName(QStringLiteral("netz-suche-absage"));
        spalte->addWidget(absage);
        return w;
    }
    for (const QString &hinweis : a.hinweise) {
        auto *box = new Meldung(hinweis, MarkenArt::info);
        box->setObjectName(QStringLiteral("netz-suche-hinweis"));
        spalte->addWidget(box);
        spalte->addSpacing(8);
    }
    // The title names the words of the stored request, not what the form currently holds. The card
    // drops its padding only when there are hits, since the rows bring their own and their
    // separators should reach the edges; the empty notice needs the padding.
    auto *karte = new Karte({.titel = QStringLiteral("Suche nach «") + verlauf.anfrage.technik + QStringLiteral("»"),
                             .untertitel = netzSucheUntertitel(a),
                             .ohneInnenabstand = !a.treffer.isEmpty()});
    karte->setObjectName(QStringLiteral("netz-suche-karte"));
    if (a.treffer.isEmpty()) {
        karte->inhalt()->addWidget(new LeerHinweis(QStringLiteral(
            "Nichts gefunden. Andere Unternehmen nennen dieselbe Technik oft anders. Versucht weniger oder andere "
            "Wörter (etwa nur den Typ, «FX30» statt «Sony FX30 Body»), einen größeren Umkreis oder einen anderen "
            "Zeitraum. Gefunden wird nur, was für das Netz freigegeben ist.")));
    } else {
        karte->inhalt()->setSpacing(0);
        karte->inhalt()->addWidget(netzSucheLegende());
        for (qsizetype i = 0; i < a.treffer.size(); ++i) {
            const NetzSucheTreffer &t = a.treffer.at(i);
            // Invitations are looked up by firm, so one invitation changes every row of that firm.
            auto *zeile = new NetzSucheTrefferZeile(t, a.darfManage, a.darfAnfragen, verlauf.eingeladen.contains(t.firmaId),
                                                    beschaeftigt, aktionen);
            // Numbered by position because a firm can appear with several hits, which would make
            // its id ambiguous as a row name.
            zeile->setObjectName(QStringLiteral("netz-suche-treffer-%1").arg(i));
            karte->inhalt()->addWidget(zeile);
        }
    }
    spalte->addWidget(karte);
    return w;
}

} // namespace quorvel
