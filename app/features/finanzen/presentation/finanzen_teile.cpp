/*
 * Builds the small controls the finance tables put into their rows: the state label, the payments
 * pill and the date button. The two widgets hold only what they show and report to their owner
 * through a callback given at construction. A pick in the date button runs as a coroutine that
 * awaits the calendar, updates the button and then tells the owner. Today's date comes from Uhr
 * here, so range, opening day and default day follow one clock.
 */
#include "finanzen_teile.h"

#include "core/async/uhr.h"
#include "core/format.h"
#include "core/ui/datumfeld.h"
#include "core/ui/dialog.h"
#include "core/ui/farben.h"
#include "core/ui/schrift.h"
#include "core/ui/symbol.h"
#include "core/ui/thema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace quorvel::finanzen {

namespace {

constexpr int infoSymbolGroesse = 14;

} // namespace

QString heuteIso()
{
    return format::alsIso(Uhr::aktuell().heute());
}

QLabel *plakette(const OffenerPosten &posten)
{
    // The muted "offen" is set first, so a stand that matches none of the cases below still gets a
    // label.
    QString text = QStringLiteral("offen");
    QRgb farbe = farbe::textSekundaer;
    if (posten.stand == u"bezahlt") {
        text = QStringLiteral("bezahlt");
        farbe = farbe::primaer;
    } else if (posten.stand == u"ueberfaellig") {
        text = format::anzahl(posten.tage, u"Tag", u"Tage") + QStringLiteral(" überfällig");
        farbe = farbe::fehler;
    } else if (posten.stand == u"teilweise") {
        text = QStringLiteral("teilweise bezahlt");
        farbe = farbe::tertiaer;
    }
    auto *label = textLabel(text, {thema::schrift(13, 500), farbe::c(farbe)});
    label->setObjectName(QStringLiteral("posten-plakette-%1").arg(posten.id));
    return label;
}

InfoKnopf::InfoKnopf(int anzahl, std::function<void()> onKlick, QWidget *parent)
    : Klickflaeche(std::move(onKlick), QAccessible::Button, parent), m_zahl(QString::number(anzahl))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFont(thema::schrift(11.5, 500));
    setCursor(Qt::PointingHandCursor);
    const QString tipp = anzahl == 1 ? QStringLiteral("Eine Zahlung ansehen") : QStringLiteral("%1 Zahlungen ansehen").arg(anzahl);
    setToolTip(tipp);
    setAccessibleName(tipp);
    // Half the height gives the focus ring the pill's round ends. sizeHint() measures with font(),
    // so the font has to be set before this.
    setzeFokusRadius(sizeHint().height() / 2.0);
}

QSize InfoKnopf::sizeHint() const
{
    const QFontMetrics fm(font());
    // A number 7 px wide gives 6 + 14 + 4 + 7 + 8 = 39 px. paintEvent() uses the same offsets, so
    // the two must change together.
    return {6 + infoSymbolGroesse + 4 + fm.horizontalAdvance(m_zahl) + 8, std::max(fm.height(), infoSymbolGroesse) + 6};
}

void InfoKnopf::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, so that the 1 px outline is not cut off at the widget's edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(farbe::c(farbe::rand), 1));
    p.setBrush(hervorgehoben() ? farbe::c(farbe::hoverKnopf) : farbe::c(farbe::flaeche));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    const QColor ton = farbe::c(farbe::textSekundaer);
    zeichneSymbol(p, Symbol::info, QRectF(6, (height() - infoSymbolGroesse) / 2.0, infoSymbolGroesse, infoSymbolGroesse), ton);
    p.setPen(ton);
    p.drawText(QRectF(6 + infoSymbolGroesse + 4, 0, width() - infoSymbolGroesse - 10, height()), Qt::AlignVCenter | Qt::AlignLeft,
               m_zahl);
}

KleinesDatum::KleinesDatum(QString datum, std::function<void(const QString &)> onChanged, QWidget *parent)
    : QWidget(parent), m_datum(std::move(datum)), m_onChanged(std::move(onChanged))
{
    auto *zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(0, 0, 0, 0);
    m_knopf = new Knopf({.text = format::datum(m_datum), .onPressed = [this] { waehlen(); }, .klein = true});
    m_knopf->setAccessibleName(QStringLiteral("Zahlungsdatum ") + format::datum(m_datum));
    zeile->addWidget(m_knopf);
}

// Changes only what is shown and does not call m_onChanged, so an owner can set the date without
// hearing its own change back.
void KleinesDatum::setzeDatum(const QString &datum)
{
    if (datum == m_datum)
        return;
    m_datum = datum;
    m_knopf->setzeText(format::datum(m_datum));
    m_knopf->setAccessibleName(QStringLiteral("Zahlungsdatum ") + format::datum(m_datum));
}

QDate KleinesDatum::ersterTag(QDate heute)
{
    return QDate(heute.year() - 5, 1, 1);
}

QDate KleinesDatum::letzterTag(QDate heute)
{
    return QDate(heute.year() + 1, 1, 1);
}

QDate KleinesDatum::anfangsTag(const QString &datum, QDate heute)
{
    const std::optional<QDate> tag = format::ausIso(datum);
    if (!tag || !tag->isValid())
        return heute;
    // A stored day outside the range opens on its nearest end: with today in 2030, a day in 2022
    // opens on 1 January 2025.
    return std::clamp(*tag, ersterTag(heute), letzterTag(heute));
}

void KleinesDatum::waehlen()
{
    // Read once, so that the range and the opening day are counted from the same day.
    const QDate heute = Uhr::aktuell().heute();
    auto *dialog = new KalenderDialog(ersterTag(heute), letzterTag(heute), anfangsTag(m_datum, heute), window());
    dialog->setzeTitel(QStringLiteral("Zahlungsdatum"));
    m_scope.starte([this, dialog]() -> QCoro::Task<> {
        const DialogWeg weg{dialog};
        const int ergebnis = co_await zeigeDialog(dialog);
        if (ergebnis != QDialog::Accepted)
            co_return;
        const QString neu = format::alsIso(dialog->datum());
        // The button is updated before the callback, so datum() already returns the new day when
        // the owner is told.
        setzeDatum(neu);
        if (m_onChanged)
            m_onChanged(neu);
    });
}

} // namespace quorvel::finanzen
