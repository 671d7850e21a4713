/*
 * Turns one NachtragDetail into finished widgets: the step bar and the cards for totals, key data
 * and documents. Each builder makes a new tree without a parent and keeps no tie to the value, so
 * a change shows only when the caller builds again. The cards collect rows in a list, stack them
 * with spalte and wrap the column in a Karte. schrittleiste places the stand through schrittIndex
 * and draws each step as a SchrittMarke, which measures and paints its own pill.
 */
#include "nachtrag_karten.h"

#include "core/format.h"
#include "core/ui/farben.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/karte.h"
#include "core/ui/schrift.h"
#include "core/ui/verweis.h"
#include "core/ui/zeilemitende.h"
#include "features/nachtraege/presentation/nachtrag_teile.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quorvel {

namespace nachtrag_karten {

namespace {

struct Schritt
{
    QString text;
    QString nummer;
};

QString mitNummer(const QString &text, const QString &nummer)
{
    // The dot comes only with a number: "Angebot raus" with "A-7" gives "Angebot raus · A-7", with
    // an empty number the text stands alone.
    return nummer.isEmpty() ? text : text + QStringLiteral(" · ") + nummer;
}

QLabel *kleinGrau(const QString &text, const QString &schluessel = {})
{
    return absatz(text, Schrift::klein(), schluessel);
}

QWidget *spalte(const QList<QWidget *> &kinder)
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    // The rows arrive without a parent; adding them to the layout of w makes w their owner, so
    // deleting the column deletes them too.
    for (QWidget *k : kinder)
        l->addWidget(k);
    return w;
}

} // namespace

int schrittIndex(const QString &stand)
{
    if (stand == u"angebot_fertig" || stand == u"angebot_raus" || stand == u"angebot_angenommen")
        return 1;
    if (stand == u"rechnung_fertig" || stand == u"rechnung_raus" || stand == u"ueberfaellig")
        return 2;
    if (stand == u"bezahlt")
        return 3;
    // Any other value, an unknown one included, counts as step 0, so the bar then shows its first
    // mark as the current one.
    return 0;
}

QWidget *schrittleiste(const NachtragDetail &d)
{
    // The order must match the numbers schrittIndex returns, since the loop compares the list
    // index with them.
    const QList<Schritt> schritte{
        {QStringLiteral("Entwurf"), {}},
        {QStringLiteral("Angebot raus"), d.angebot ? d.angebot->number : QString()},
        {QStringLiteral("Rechnung raus"), d.rechnung ? d.rechnung->number : QString()},
        {QStringLiteral("bezahlt"), {}},
    };
    const int aktuell = schrittIndex(d.stand);
    auto *leiste = new QWidget;
    leiste->setObjectName(QStringLiteral("nachtrag-schritte"));
    auto *fluss = new FliessLayout(6, 6, leiste);
    TextStil pfeil = Schrift::text();
    pfeil.farbe = farbe::c(farbe::textSekundaer);
    for (int i = 0; i < schritte.size(); ++i) {
        if (i > 0)
            fluss->addWidget(textLabel(QStringLiteral("›"), pfeil));
        const Schritt &s = schritte.at(i);
        SchrittMarke *marke = nullptr;
        // This case must stand before the check for finished steps, or a skipped offer would get a
        // tick. With the stand "rechnung_raus", an invoice and no offer, aktuell is 2 and the
        // marks read: draft ticked, "ohne Angebot" open, the current one, "bezahlt" open.
        if (i == 1 && !d.angebot && d.rechnung && aktuell >= 2) {
            marke = new SchrittMarke(QStringLiteral("ohne Angebot"), MarkenArt::neutral, true);
            marke->setObjectName(QStringLiteral("schritt-ohne-angebot"));
        } else if (i < aktuell) {
            marke = new SchrittMarke(QStringLiteral("✓ ") + mitNummer(s.text, s.nummer), MarkenArt::ok, false);
        } else if (i == aktuell) {
            // The current step shows the label that came with the change order, so "rechnung_raus"
            // and "ueberfaellig" can read differently at the same place.
            marke = new SchrittMarke(mitNummer(d.standLabel, s.nummer), nachtrag_teile::artDerStufe(d.stufe), false);
        } else {
            marke = new SchrittMarke(s.text, MarkenArt::neutral, true);
        }
        if (marke->objectName().isEmpty())
            marke->setObjectName(QStringLiteral("schritt-%1").arg(i));
        fluss->addWidget(marke);
    }
    return leiste;
}

Karte *summenKarte(const NachtragDetail &d)
{
    const NachtragSummen &s = d.summen;
    QList<QWidget *> zeilen{
        nachtrag_teile::mnZeile(QStringLiteral("Netto"), format::euro(s.netto)),
        nachtrag_teile::mnZeile(QStringLiteral("Umsatzsteuer ") + format::zahl(s.vatRate, 0) + QStringLiteral(" %"),
                                format::euro(s.steuer)),
        nachtrag_teile::mnZeile(QStringLiteral("Gesamt"), format::euro(s.brutto), true),
    };
    if (s.taxNote && !s.taxNote->isEmpty())
        zeilen.append(kleinGrau(*s.taxNote, QStringLiteral("nachtrag-steuerhinweis")));
    QWidget *inhalt = spalte(zeilen);
    inhalt->setObjectName(QStringLiteral("nachtrag-summen"));
    return new Karte({.kompakt = true, .titel = QStringLiteral("Summen"), .kind = inhalt});
}

Karte *eckdatenKarte(const NachtragDetail &d)
{
    QList<QWidget *> zeilen{nachtrag_teile::mnZeile(QStringLiteral("Nachtrag"), d.name)};
    if (!d.titel.trimmed().isEmpty())
        zeilen.append(nachtrag_teile::mnZeile(QStringLiteral("Bezeichnung"), d.titel));
    if (d.bezugNummer && !d.bezugNummer->isEmpty())
        zeilen.append(nachtrag_teile::mnZeile(QStringLiteral("Bezug"), QStringLiteral("Rechnung ") + *d.bezugNummer));
    zeilen.append(nachtrag_teile::mnZeile(QStringLiteral("Positionen"), QString::number(d.anzahlPositionen)));
    if (d.notiz && !d.notiz->trimmed().isEmpty())
        zeilen.append(kleinGrau(*d.notiz, QStringLiteral("nachtrag-notiz")));
    QWidget *inhalt = spalte(zeilen);
    inhalt->setObjectName(QStringLiteral("nachtrag-eckdaten"));
    return new Karte({.kompakt = true, .titel = QStringLiteral("Eckdaten"), .kind = inhalt});
}

Karte *dokumenteKarte(const NachtragDetail &d, std::function<void(qint64)> zeigeBeleg)
{
    QList<QWidget *> zeilen;
    for (const NachtragBeleg &b : d.belege) {
        const QString art = b.art == u"angebot" ? QStringLiteral("Nachtragsangebot") : QStringLiteral("Nachtragsrechnung");
        // The id is copied because b refers into d, which may be gone when the link is clicked;
        // the lambda holds its own copy of zeigeBeleg for the same reason.
        const qint64 id = b.id;
        auto *link = new Verweis(art + u' ' + b.nummer, [zeigeBeleg, id] { zeigeBeleg(id); }, KnopfEnde::ohne, 13.5);
        link->setObjectName(QStringLiteral("nachtrag-beleg-%1").arg(id));
        auto *zeile = new ZeileMitEnde(link, textLabel(nachtrag::belegStatusText(b.status), Schrift::klein()));
        zeile->setzeRand({0, 2, 0, 2});
        zeilen.append(zeile);
    }
    if (zeilen.isEmpty())
        zeilen.append(kleinGrau(QStringLiteral("Noch kein Dokument. Das Nachtragsangebot ist freiwillig; die "
                                               "Nachtragsrechnung geht auch ohne."),
                                QStringLiteral("nachtrag-ohne-dokument")));
    QWidget *inhalt = spalte(zeilen);
    inhalt->setObjectName(QStringLiteral("nachtrag-dokumente"));
    return new Karte({.kompakt = true, .titel = QStringLiteral("Dokumente"), .kind = inhalt});
}

} // namespace nachtrag_karten

SchrittMarke::SchrittMarke(const QString &text, MarkenArt art, bool offen, QWidget *parent)
    : QWidget(parent), m_text(text), m_art(art), m_offen(offen)
{
    // The font is set on the widget so that sizeHint measures with the same font the painter
    // starts with; otherwise the text could outgrow the pill.
    QFont f = Schrift::klein().schrift;
    setFont(f);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

QSize SchrittMarke::sizeHint() const
{
    const QFontMetrics fm(font());
    // Leaves 10 pixels left and right and 4 above and below: a text 60 wide and 14 high asks for
    // 80 by 22.
    return {fm.horizontalAdvance(m_text) + 20, fm.height() + 8};
}

void SchrittMarke::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const MarkenFarben f = markenFarben(m_art);
    // Moved in by half a pixel on each side, the one-pixel border falls inside the widget instead
    // of being cut at its edge. A height of 22 becomes 21, and the radius of 10.5 makes the ends
    // half circles.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = r.height() / 2;
    p.setPen(QPen(farbe::c(m_offen ? farbe::rand : f.rand), 1));
    p.setBrush(m_offen ? QBrush(Qt::NoBrush) : QBrush(farbe::c(f.hintergrund)));
    p.drawRoundedRect(r, radius, radius);
    p.setPen(farbe::c(m_offen ? farbe::textSekundaer : f.text));
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_text);
}

} // namespace quorvel
