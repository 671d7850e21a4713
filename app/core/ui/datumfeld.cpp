/*
 * Shows an optional date in a painted box and lets the user pick another in a calendar dialog. A
 * click or key in the box leads to waehlen, which awaits the dialog and passes the chosen day to
 * onChanged as ISO text; the remove button passes nullopt. Neither changes the stored value: the
 * owner has to answer with setzeWert for the field to show it. The setters store into m_p and call
 * zeige, which brings box, accessible name and remove button in line.
 */
#include "datumfeld.h"

#include "core/async/uhr.h"
#include "core/format.h"
#include "dialog.h"
#include "farben.h"
#include "feldhuelle.h"
#include "feldrandknopf.h"
#include "fokusring.h"
#include "knopf.h"
#include "schrift.h"
#include "symbol.h"
#include "thema.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedPointer>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorvel {

namespace {
// The right end of the box: a 28 px button and 2 px free, inside the 1 px border.
constexpr int randRechts = 1 + 28 + 2;
constexpr int innenLinks = 11;
} // namespace

// The box itself: the input look of the form fields, painted; it takes the focus and opens the
// calendar.
// A button to assistive technology, named by the field's label and date: it opens the calendar.
class DatumFeld::Kasten final : public QAbstractButton
{
public:
    explicit Kasten(DatumFeld *feld) : QAbstractButton(feld), m_feld(feld)
    {
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(thema::eingabeHoehe);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAttribute(Qt::WA_Hover);
    }

    QSize sizeHint() const override { return {160, thema::eingabeHoehe}; }
    // 11 + 31 + 40 = 82 px: both margins and a little room for text.
    QSize minimumSizeHint() const override { return {innenLinks + randRechts + 40, thema::eingabeHoehe}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QRgb rand = farbe::eingabeRand;
        if (!isEnabled())
            rand = farbe::rand;
        else if (hasFocus())
            rand = farbe::primaer;
        p.setPen(QPen(farbe::c(rand), 1));
        p.setBrush(farbe::c(farbe::flaeche));
        // A 1 px pen is drawn centred on its path; the inset of half a pixel keeps the whole line
        // inside the widget and on full pixels.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), thema::radius, thema::radius);

        // The text keeps one line; a text too long for the box is drawn smaller.
        const bool datum = m_feld->hatDatum();
        QFont schrift = thema::schrift(14);
        const QString text = m_feld->anzeige();
        // A box 160 wide leaves 160 - 11 - 31 - 4 = 114 for the text. A text 152 wide is then
        // drawn at 114 / 152 = 0.75 of the font size. Without any room the font stays as it is,
        // which also avoids a size of zero or less.
        const int platz = width() - innenLinks - randRechts - 4;
        const qreal breite = QFontMetricsF(schrift).horizontalAdvance(text);
        if (breite > platz && platz > 0)
            schrift.setPointSizeF(schrift.pointSizeF() * platz / breite);
        p.setFont(schrift);
        p.setPen(farbe::c(datum ? farbe::text : farbe::textSekundaer));
        p.drawText(QRect(innenLinks, 0, std::max(0, platz), height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   text);

        // The calendar symbol and the remove button share one place, so the symbol is painted only
        // while the button is not shown. Its centre is that of the 28 px button: 14 from the
        // button's left edge, less half of the symbol's 17.
        if (!m_feld->m_entfernen->isVisible()) {
            const QRectF symbol(width() - randRechts + 14 - 8.5, (height() - 17) / 2.0, 17, 17);
            zeichneSymbol(p, Symbol::kalender, symbol, farbe::c(farbe::textSekundaer));
        }
    }

    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // A release outside the box cancels the click, as with other buttons. The base class runs
        // before waehlen so that the box is no longer pressed when the dialog opens.
        const bool waehlen = e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
        QAbstractButton::mouseReleaseEvent(e); // ends the press
        if (waehlen)
            m_feld->waehlen();
    }

    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
            m_feld->waehlen();
            // The base class does not see these keys, so Space does not also start a button press
            // of its own.
            return;
        }
        QAbstractButton::keyPressEvent(e);
    }

    void focusInEvent(QFocusEvent *e) override
    {
        m_feld->m_ring->setzeAktiv(true);
        update();
        QAbstractButton::focusInEvent(e);
    }

    void focusOutEvent(QFocusEvent *e) override
    {
        m_feld->m_ring->setzeAktiv(false);
        update();
        QAbstractButton::focusOutEvent(e);
    }

    void resizeEvent(QResizeEvent *) override
    {
        // At a width of 160 the button starts at 129 and ends at 157, leaving 2 px free and the 1
        // px border.
        m_feld->m_entfernen->move(width() - randRechts, (height() - 28) / 2);
    }

private:
    DatumFeld *m_feld;
};

KalenderDialog::KalenderDialog(QDate erster, QDate letzter, QDate anfang, QWidget *parent)
    : Dialogfenster(QStringLiteral("Datum auswählen"), parent)
{
    setObjectName(QStringLiteral("kalender-dialog"));
    setMaximumWidth(520);
    m_kalender = new QCalendarWidget(this);
    m_kalender->setObjectName(QStringLiteral("kalender"));
    m_kalender->setLocale(QLocale());
    // Has to follow setLocale: on a change of locale the calendar takes over that locale's first
    // day of the week.
    m_kalender->setFirstDayOfWeek(Qt::Monday);
    m_kalender->setGridVisible(false);
    m_kalender->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_kalender->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    // The range is set first because the selected date has to lie inside it.
    m_kalender->setDateRange(erster, letzter);
    m_kalender->setSelectedDate(anfang);
    QTextCharFormat wochenende;
    wochenende.setForeground(farbe::c(farbe::textSekundaer));
    m_kalender->setWeekdayTextFormat(Qt::Saturday, wochenende);
    m_kalender->setWeekdayTextFormat(Qt::Sunday, wochenende);
    // Return or a double click on a day accepts the dialog without the OK button.
    connect(m_kalender, &QCalendarWidget::activated, this, &QDialog::accept);
    m_kalender->setMinimumHeight(290);
    // The month arrows in the kit's chevrons instead of the style's icons.
    const std::pair<const char *, Symbol> pfeile[] = {{"qt_calendar_prevmonth", Symbol::links},
                                                      {"qt_calendar_nextmonth", Symbol::rechts}};
    for (const auto &[name, symbol] : pfeile) {
        // The buttons are found by the object names Qt gives them inside the calendar. Where a
        // name is not found, that arrow keeps the style's icon.
        if (auto *knopf = m_kalender->findChild<QToolButton *>(QLatin1String(name))) {
            knopf->setIcon(symbolIcon(symbol, farbe::c(farbe::text)));
            knopf->setIconSize(QSize(18, 18));
        }
    }
    inhalt()->addWidget(m_kalender);

    auto *abbrechen = new TextKnopf(QStringLiteral("Abbrechen"), [this] { reject(); }, this);
    abbrechen->setObjectName(QStringLiteral("kalender-abbrechen"));
    knoepfe()->addWidget(abbrechen);
    auto *ok = new Knopf({.text = QStringLiteral("OK"), .onPressed = [this] { accept(); }, .art = KnopfArt::primaer}, this);
    ok->setObjectName(QStringLiteral("kalender-ok"));
    knoepfe()->addWidget(ok);
}

QDate KalenderDialog::datum() const
{
    return m_kalender->selectedDate();
}

DatumFeld::DatumFeld(DatumFeldParameter p, QWidget *parent) : QWidget(parent), m_p(std::move(p))
{
    // The box comes first because the remove button is its child and the ring is built around it.
    // zeige runs last, as it uses both box and button.
    m_kasten = new Kasten(this);
    m_entfernen = new FeldRandKnopf(symbolIcon(Symbol::schliessen), QStringLiteral("Datum entfernen"),
                                    [this] {
                                        if (m_p.onChanged)
                                            m_p.onChanged(std::nullopt);
                                    },
                                    m_kasten);
    m_entfernen->setObjectName(QStringLiteral("datum-entfernen"));
    m_ring = new FokusRing(false, m_kasten);
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    if (!m_p.label.isEmpty()) {
        // Without a label there is no wrapper, so pflicht and mitAbstand have no effect then.
        m_huelle = new FeldHuelle({.kind = m_ring, .label = m_p.label, .pflicht = m_p.pflicht, .mitAbstand = m_p.mitAbstand});
        spalte->addWidget(m_huelle);
    } else {
        spalte->addWidget(m_ring);
    }
    setFocusProxy(m_kasten);
    zeige();
}

DatumFeld::~DatumFeld()
{
    // The box reaches into the field when it loses the focus: it goes while the field is still
    // whole, not among QWidget's children after the field's own part has ended.
    delete m_kasten;
}

void DatumFeld::setzeWert(const std::optional<QString> &wert)
{
    // Does not call onChanged, so an owner may call this from within that callback without a loop.
    m_p.wert = wert;
    zeige();
}

void DatumFeld::setzeAktiv(bool aktiv)
{
    m_p.aktiv = aktiv;
    zeige();
}

void DatumFeld::setzePlatzhalter(const QString &platzhalter)
{
    if (m_p.platzhalter == platzhalter)
        return;
    m_p.platzhalter = platzhalter;
    zeige();
}

bool DatumFeld::hatDatum() const
{
    // An empty text counts as no date, just like nullopt.
    return m_p.wert && !m_p.wert->isEmpty();
}

QString DatumFeld::anzeige() const
{
    return hatDatum() ? format::datum(m_p.wert) : m_p.platzhalter;
}

void DatumFeld::zeige()
{
    m_kasten->setEnabled(m_p.aktiv);
    m_kasten->setCursor(m_p.aktiv ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_kasten->setAccessibleName(m_p.label.isEmpty() ? anzeige() : m_p.label + QStringLiteral(": ") + anzeige());
    // A disabled field hides the button even when it has a date, so the date cannot be removed
    // there.
    m_entfernen->setVisible(hatDatum() && m_p.aktiv);
    // The text is painted from m_p, so a new value shows only after a repaint.
    m_kasten->update();
}

QDate DatumFeld::ersterTag(QDate heute, int jahreZurueck)
{
    // With heute in 2030 and jahreZurueck 5, the range starts on 1 January 2025.
    return QDate(heute.year() - jahreZurueck, 1, 1);
}

QDate DatumFeld::letzterTag(QDate heute)
{
    // The range ends on the first day of the tenth year ahead, not its last: from 2030 that is 1
    // January 2040.
    return QDate(heute.year() + 10, 1, 1);
}

QDate DatumFeld::anfangsTag(const std::optional<QString> &wert, QDate heute, int jahreZurueck)
{
    const QDate erster = ersterTag(heute, jahreZurueck);
    const QDate letzter = letzterTag(heute);
    // The calendar opens at today when ausIso yields no date. A date outside the range moves to
    // the nearer end, so 2010 becomes 1 January 2025 in the example of ersterTag. std::clamp needs
    // erster not after letzter, which holds while jahreZurueck is not below -10.
    const QDate anfang = format::ausIso(wert).value_or(heute);
    return std::clamp(anfang, erster, letzter);
}

void DatumFeld::waehlen()
{
    if (!m_p.aktiv)
        return;
    m_scope.starte([this]() -> QCoro::Task<> {
        // Read once, so that range and opening day rest on the same day even around midnight.
        const QDate heute = Uhr::aktuell().heute();
        // The dialog is deleted through the event loop once the task ends, not while its own
        // signals may still be running.
        QScopedPointer<KalenderDialog, QScopedPointerDeleteLater> dialog(
            new KalenderDialog(ersterTag(heute, m_p.jahreZurueck), letzterTag(heute),
                               anfangsTag(m_p.wert, heute, m_p.jahreZurueck), window()));
        const int ergebnis = co_await zeigeDialog(dialog.data());
        // Cancelling ends here without a call to onChanged. What follows uses m_p again, so the
        // field must still exist when the dialog closes.
        if (ergebnis != QDialog::Accepted)
            co_return;
        const QString iso = format::alsIso(dialog->datum());
        if (m_p.onChanged)
            m_p.onChanged(iso);
    });
}

// A date field with fixed settings for form rows. wert is a plain text here, so the optional is
// always set; an empty one still shows the placeholder, because hatDatum treats it as no date.
DatumZeile::DatumZeile(int jahreZurueck, const QString &label, const QString &wert,
                       std::function<void(const std::optional<QString> &)> onChanged, bool pflicht, QWidget *parent)
    : DatumFeld({.label = label,
                 .wert = wert,
                 .onChanged = std::move(onChanged),
                 .aktiv = true,
                 .platzhalter = QStringLiteral("TT.MM.JJJJ"),
                 .jahreZurueck = jahreZurueck,
                 .pflicht = pflicht,
                 .mitAbstand = true},
                parent)
{
}

} // namespace quorvel
