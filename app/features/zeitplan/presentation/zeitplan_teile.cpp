/*
 * Provides the small controls that the schedule's entry inputs are built from: a choice of phase
 * kinds, a highlight toggle, a painted chip and a time input with a picker. The controls report
 * changes through callbacks handed in at construction and save nothing themselves. The time input
 * keeps its text in an inner field; typing and picking both end in the same callback, which then
 * reads the text back.
 */
#include "zeitplan_teile.h"

#include "zeitplan_inhalt.h"

#include "core/async/taskscope.h"
#include "core/ui/farben.h"
#include "core/ui/feld.h"
#include "core/ui/feldrandknopf.h"
#include "core/ui/haken.h"
#include "core/ui/schrift.h"
#include "core/ui/symbol.h"
#include "core/ui/zeitdialog.h"
#include "features/zeitplan/models/zeitplan.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// 11/14 of the normal text size.
QFont markenSchrift()
{
    QFont f = Schrift::text().schrift;
    f.setPointSizeF(f.pointSizeF() * 11 / 14);
    f.setWeight(QFont::Medium);
    return f;
}

} // namespace

namespace zeitplan_teile {

AuswahlFeld *artAuswahl(const QString &label, const QString &wert, std::function<void(const QString &)> onChanged)
{
    QList<AuswahlOption> optionen;
    for (const QString &code : zeitplan::zeitplanArten())
        optionen.append({code, zeitplan::zeitplanArtText(code)});
    auto *feld = new AuswahlFeld({.label = label,
                                  .wert = wert,
                                  .optionen = optionen,
                                  .onChanged =
                                      [onChanged](const QString &code) {
                                          // An empty code becomes "eigen", so the callback never
                                          // receives an empty kind.
                                          onChanged(code.isEmpty() ? QStringLiteral("eigen") : code);
                                      },
                                  // Every value beside the eight reads as the plain word.
                                  .unbekanntText = zeitplan::zeitplanArtText(std::nullopt)});
    // Without a visible label the box still gets a name for screen readers.
    feld->box()->setAccessibleName(label.isEmpty() ? QStringLiteral("Art") : label);
    return feld;
}

Haken *hervorheben(bool wert, std::function<void(bool)> onChanged)
{
    auto *haken = new Haken(QStringLiteral("hervorheben"), wert, std::move(onChanged));
    return haken;
}

} // namespace zeitplan_teile

MeilensteinMarke::MeilensteinMarke(bool wichtig, const QString &text, QWidget *parent)
    : QWidget(parent), m_wichtig(wichtig), m_text(text)
{
    setObjectName(QStringLiteral("zeitplan-marke"));
    // The font is set on the widget because sizeHint() measures with it and the painter takes it
    // over; setting it in paintEvent() alone would make the size and the text disagree.
    setFont(markenSchrift());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

// A repaint is enough, as the flag changes the colours but not the text or the size.
void MeilensteinMarke::setzeWichtig(bool wichtig)
{
    m_wichtig = wichtig;
    update();
}

// Leaves 7 px to the left and right of the text and 3 px above and below, since the text is drawn
// centred.
QSize MeilensteinMarke::sizeHint() const
{
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(m_text) + 14, fm.height() + 6};
}

void MeilensteinMarke::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(farbe::c(m_wichtig ? farbe::tertiaerContainer : farbe::flaecheHoch));
    p.drawRoundedRect(QRectF(rect()), 4, 4);
    p.setPen(farbe::c(m_wichtig ? farbe::aufTertiaerContainer : farbe::textSekundaer));
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

UhrzeitFeld::UhrzeitFeld(const QString &label, std::function<void()> geaendert, QWidget *parent)
    : QWidget(parent), m_geaendert(std::move(geaendert))
{
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    m_feld = new Feld({.label = label, .platzhalter = QStringLiteral("hh:mm"), .mitAbstand = false});
    m_feld->einzeilig()->setAccessibleName(label.isEmpty() ? QStringLiteral("Uhrzeit") : label);
    spalte->addWidget(m_feld);
    // The callback may be empty, so it is tested before each call.
    connect(m_feld, &Feld::textGeaendert, this, [this] {
        if (m_geaendert)
            m_geaendert();
    });
    QLineEdit *zeile = m_feld->einzeilig();
    m_knopf = new FeldRandKnopf(symbolIcon(Symbol::uhr), QStringLiteral("Uhrzeit wählen"), [this] { waehle(); }, zeile);
    m_knopf->setObjectName(QStringLiteral("uhrzeit-waehlen"));
    // Keeps typed text from running underneath the button.
    zeile->setTextMargins(0, 0, m_knopf->width(), 0);
    // Installed after the button exists, because the filter moves it.
    zeile->installEventFilter(this);
}

bool UhrzeitFeld::eventFilter(QObject *o, QEvent *e)
{
    // The clock stays inside the field's right end.
    if (o == m_feld->einzeilig() && e->type() == QEvent::Resize) {
        const QLineEdit *zeile = m_feld->einzeilig();
        // With an input 120 px wide and 36 px high and a button 28 px square, it lands at x = 120
        // - 28 - 3 = 89 and y = 4.
        m_knopf->move(zeile->width() - m_knopf->width() - 3, (zeile->height() - m_knopf->height()) / 2);
    }
    // The event is passed on, so the input still handles its own resize.
    return QWidget::eventFilter(o, e);
}

QString UhrzeitFeld::text() const
{
    return m_feld->text();
}

void UhrzeitFeld::setzeText(const QString &text)
{
    m_feld->setzeText(text);
}

QLineEdit *UhrzeitFeld::zeile() const
{
    return m_feld->einzeilig();
}

// Starts at the typed time if it can be normalised; an empty or unreadable text starts at 09:00.
// The task gets a guarded pointer and the start time instead of `this`, as the field may be
// deleted while the dialog is open.
void UhrzeitFeld::waehle()
{
    const std::optional<QString> jetzt = zeitplan_inhalt::uhrzeitNormal(text());
    const QTime anfang = jetzt && !jetzt->isEmpty() ? QTime::fromString(*jetzt, QStringLiteral("HH:mm")) : QTime(9, 0);
    const QPointer<UhrzeitFeld> selbst(this);
    laufScope().starte([selbst, anfang] { return waehleIn(selbst, anfang); }, QStringLiteral("Uhrzeit nicht gewählt"));
}

QCoro::Task<> UhrzeitFeld::waehleIn(QPointer<UhrzeitFeld> selbst, QTime anfang)
{
    const std::optional<QTime> zeit = co_await zeitdialog::waehleUhrzeit(selbst, anfang);
    // No time came back, or the field is gone: the text stays as it was.
    if (!zeit || !selbst)
        co_return;
    selbst->setzeText(zeit->toString(QStringLiteral("HH:mm")));
    // Called after the text is set, so the listener already reads the picked time.
    if (selbst->m_geaendert)
        selbst->m_geaendert();
}

} // namespace quorvel
