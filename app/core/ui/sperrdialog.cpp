/*
 * Blocks a window with a frameless dialog for as long as a Sperre object lives: its constructor
 * creates the dialog and starts showing it in a task, its destructor closes it. The dialog is a
 * child of the window and may die first, so both the holder and the task keep a QPointer. Key
 * presses are swallowed and reject does nothing, which leaves schliesse, through done, as the way
 * to close it.
 */
#include "sperrdialog.h"

#include "core/async/taskscope.h"
#include "dialog.h"
#include "farben.h"
#include "ladekreis.h"
#include "schrift.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace quorvel {

namespace {

constexpr int sperrKreisGroesse = 22;
constexpr qreal sperrKreisStrich = 2.5;
constexpr int sperrKreisAbstand = 16;

// Shows the dialog until it is closed; the wait belongs to the dialog.
QCoro::Task<> zeigeSperreBisZu(QPointer<SperrDialog> dialog)
{
    if (!dialog)
        co_return;
    co_await zeigeDialog(dialog, KlickDaneben::bleibt);
}

} // namespace

SperrDialog::SperrDialog(const QString &text, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("sperre-dialog"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(text);
    auto *zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(24, 20, 24, 20);
    zeile->setSpacing(sperrKreisAbstand);
    auto *kreis = new Ladekreis(sperrKreisGroesse);
    kreis->setzeStrich(sperrKreisStrich);
    zeile->addWidget(kreis);
    auto *beschriftung = textLabel(text, Schrift::text());
    beschriftung->setObjectName(QStringLiteral("sperre-text"));
    zeile->addWidget(beschriftung, 1);
}

void SperrDialog::schliesse()
{
    if (m_schliesst)
        return;
    // The flag lets done and deleteLater run once. The deletion waits for the event loop, so code
    // that is still reacting to the closing does not lose the dialog under it.
    m_schliesst = true;
    done(QDialog::Accepted);
    deleteLater();
}

void SperrDialog::keyPressEvent(QKeyEvent *e)
{
    // Nothing closes it but the end of the write.
    e->accept();
}

void SperrDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), farbe::c(farbe::flaeche));
    p.setPen(QPen(farbe::c(farbe::rand), 1));
    // A 1 px pen is centred on its path; half a pixel inwards it covers just the outermost pixels.
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

namespace aktion::detail {

Sperre::Sperre(QWidget *kontext, const QString &text)
{
    QWidget *fenster = kontext ? kontext->window() : nullptr;
    // Without a window there is no dialog, and the destructor then has nothing to close.
    if (!fenster)
        return;
    m_dialog = new SperrDialog(text, fenster);
    auto *scope = new TaskScope(QStringLiteral("Sperrdialog"));
    // The scope lives exactly as long as the dialog, not as long as this holder, which may go
    // earlier.
    QObject::connect(m_dialog, &QObject::destroyed, [scope] { delete scope; });
    const QPointer<SperrDialog> dialog = m_dialog;
    scope->starte([dialog] { return zeigeSperreBisZu(dialog); });
}

Sperre::~Sperre()
{
    if (m_dialog)
        m_dialog->schliesse();
}

} // namespace aktion::detail

} // namespace quorvel
