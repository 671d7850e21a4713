#include "dialog.h"

#include "core/async/warten.h"
#include "farben.h"
#include "schrift.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace quorvel {

namespace {

// The dimmed window behind an open dialog. It is the dialog's barrier: Qt's own window
// modality swallows clicks on the window behind without telling anyone, so the dialog is shown
// without it and this layer, covering the whole window, takes every click instead; a filter on
// the application keeps keys and the wheel away from the window while the dialog is open.
class Sperre final : public QWidget
{
public:
    Sperre(QWidget *fenster, QDialog *dialog, KlickDaneben klick)
        : QWidget(fenster), m_fenster(fenster), m_dialog(dialog), m_klick(klick)
    {
        setObjectName(QStringLiteral("abdunkelung"));
        fenster->installEventFilter(this);
        qApp->installEventFilter(this);
        setGeometry(fenster->rect());
        show();
        raise();
        // Above the snack bar too, which raises itself when a child is added.
        QMetaObject::invokeMethod(this, &QWidget::raise, Qt::QueuedConnection);
    }

    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == m_fenster) {
            if (e->type() == QEvent::Resize)
                setGeometry(m_fenster->rect());
            else if (e->type() == QEvent::ChildAdded)
                QMetaObject::invokeMethod(this, &QWidget::raise, Qt::QueuedConnection);
            else if (e->type() == QEvent::WindowActivate)
                QMetaObject::invokeMethod(this, &Sperre::holeDialogNachVorn, Qt::QueuedConnection);
        }
        if (istEingabe(e->type()) && o != this && gehoertZumFenster(o))
            return true;
        return false;
    }

    // Lets the window take input again; the layer itself goes later.
    void loese()
    {
        qApp->removeEventFilter(this);
        if (m_fenster)
            m_fenster->removeEventFilter(this);
        hide();
        setObjectName(QString());
        deleteLater();
    }

protected:
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }

    void mouseReleaseEvent(QMouseEvent *e) override
    {
        e->accept();
        if (!rect().contains(e->position().toPoint()))
            return;
        if (m_klick == KlickDaneben::schliesst && m_dialog)
            m_dialog->reject();
        else
            holeDialogNachVorn();
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), farbe::c(farbe::abdunkelung));
    }

private:
    static bool istEingabe(QEvent::Type t)
    {
        switch (t) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
        }
    }

    bool gehoertZumFenster(QObject *o) const
    {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w)
            return false;
        // The dialog's own widgets belong to another window.
        return w->window() == m_fenster;
    }

    void holeDialogNachVorn()
    {
        if (m_dialog && m_dialog->isVisible()) {
            m_dialog->raise();
            m_dialog->activateWindow();
        }
    }

    QPointer<QWidget> m_fenster;
    QPointer<QDialog> m_dialog;
    KlickDaneben m_klick;
};

// Removes the barrier however the wait ends; later, since the click that closed the dialog
// may still be under way in it.
struct SperreWeg
{
    QPointer<Sperre> sperre;
    ~SperreWeg()
    {
        if (sperre)
            sperre->loese();
    }
};

} // namespace

QCoro::Task<int> zeigeDialog(QDialog *dialog, KlickDaneben klick)
{
    SperreWeg weg;
    if (QWidget *eltern = dialog->parentWidget())
        weg.sperre = new Sperre(eltern->window(), dialog, klick);
    // Not QDialog::open(): that makes the dialog window-modal again.
    dialog->setWindowModality(Qt::NonModal);
    dialog->setResult(0);
    dialog->show();
    const int ergebnis = co_await warteAufSignal(dialog, &QDialog::finished);
    co_return ergebnis;
}

Dialogfenster::Dialogfenster(const QString &titel, QWidget *parent) : QDialog(parent)
{
    // A sheet of its own over the dimmed window; the title is part of it.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(titel);
    setMinimumWidth(480);
    setProperty("quorvelFlaeche", farbe::c(farbe::flaeche));
    m_haupt = new QVBoxLayout(this);
    m_haupt->setSpacing(0);
    m_titel = textLabel(titel, TextStil{}, this);
    m_titel->setObjectName(QStringLiteral("dialog-titel"));
    m_titel->setWordWrap(true);
    m_titel->setVisible(!titel.isEmpty());
    m_haupt->addWidget(m_titel);
    m_inhalt = new QVBoxLayout;
    m_inhalt->setSpacing(10);
    m_haupt->addLayout(m_inhalt, 1);
    m_ueberKnoepfen = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_haupt->addSpacerItem(m_ueberKnoepfen);
    m_knoepfe = new QHBoxLayout;
    m_knoepfe->setSpacing(8);
    m_knoepfe->addStretch(1);
    m_haupt->addLayout(m_knoepfe);
    setzeRahmen({});
}

void Dialogfenster::setzeRahmen(const DialogRahmen &rahmen)
{
    m_haupt->setContentsMargins(rahmen.rand);
    rahmen.titel.wendeAn(m_titel);
    // The gap below the title goes with it: a dialog without a title starts with its content.
    m_titel->setContentsMargins(0, 0, 0, rahmen.unterTitel);
    m_ueberKnoepfen->changeSize(0, rahmen.ueberKnoepfen, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_haupt->invalidate();
}

void Dialogfenster::setzeTitel(const QString &titel)
{
    setWindowTitle(titel);
    m_titel->setText(titel);
    m_titel->setVisible(!titel.isEmpty());
}

QVBoxLayout *Dialogfenster::rollInhalt(int breite, int maxHoehe)
{
    auto *inhalt = new QWidget;
    auto *spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    m_inhalt->addWidget(new DialogRollbereich(inhalt, breite, maxHoehe));
    // No minimum of its own (setMinimumWidth(0) would keep the 480 as one, so that Qt caps the
    // dialog at two thirds of a small screen and squeezes the area): the layout's holds.
    setMinimumSize(0, 0);
    return spalte;
}

Dialogfenster::Arbeit::Arbeit(Dialogfenster *dialog) : m_dialog(dialog)
{
    ++m_dialog->m_arbeiten;
}

Dialogfenster::Arbeit::~Arbeit()
{
    if (!m_dialog)
        return;
    --m_dialog->m_arbeiten;
    m_dialog->entsorgeWennFrei();
}

void Dialogfenster::entsorgeWennFrei()
{
    if (m_entsorgen && m_arbeiten == 0)
        deleteLater();
}

QCoro::Task<int> Dialogfenster::zeigeUndEntsorge(Dialogfenster *dialog, KlickDaneben klick)
{
    // A dialog that dies with its window ends the wait from inside its destruction, while a
    // QPointer still points to it: connected before the wait's own, this tells it first.
    QPointer<Dialogfenster> noch(dialog);
    auto stirbt = std::make_shared<bool>(false);
    QObject::connect(dialog, &QObject::destroyed, [stirbt] { *stirbt = true; });
    std::exception_ptr fehler;
    int ergebnis = QDialog::Rejected;
    try {
        ergebnis = co_await zeigeDialog(dialog, klick);
    } catch (...) {
        fehler = std::current_exception();
    }
    if (!*stirbt && noch) {
        noch->m_entsorgen = true;
        noch->entsorgeWennFrei();
    }
    if (fehler)
        std::rethrow_exception(fehler);
    co_return ergebnis;
}

DialogRollbereich::DialogRollbereich(QWidget *inhalt, int breite, int maxHoehe, QWidget *parent)
    : QScrollArea(parent), m_breite(breite), m_maxHoehe(maxHoehe)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus); // the content's controls take the focus and scroll it into view
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setWidget(inhalt);
    inhalt->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    inhalt->installEventFilter(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize DialogRollbereich::sizeHint() const
{
    const QWidget *inhalt = widget();
    const int hoehe = inhalt->hasHeightForWidth() ? inhalt->heightForWidth(m_breite) : inhalt->sizeHint().height();
    return {m_breite, std::min(hoehe, m_maxHoehe)};
}

bool DialogRollbereich::eventFilter(QObject *o, QEvent *e)
{
    if (o == widget() && e->type() == QEvent::LayoutRequest) {
        updateGeometry();
        // The dialog takes the new height once its layout has taken the new hint.
        if (QWidget *fenster = window(); fenster != this)
            QMetaObject::invokeMethod(fenster, &QWidget::adjustSize, Qt::QueuedConnection);
    }
    return QScrollArea::eventFilter(o, e);
}

void Dialogfenster::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), farbe::c(farbe::flaeche));
    p.setPen(QPen(farbe::c(farbe::rand), 1));
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace quorvel
