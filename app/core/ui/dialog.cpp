#include "dialog.h"

#include "core/async/warten.h"
#include "farben.h"
#include "schrift.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// The dimmed window behind an open dialog.
class Abdunkelung final : public QWidget
{
public:
    explicit Abdunkelung(QWidget *fenster) : QWidget(fenster)
    {
        setObjectName(QStringLiteral("abdunkelung"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        fenster->installEventFilter(this);
        setGeometry(fenster->rect());
        show();
        raise();
        // Above the snack bar too, which raises itself when a child is added.
        QMetaObject::invokeMethod(this, &QWidget::raise, Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == parent() && e->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        if (o == parent() && e->type() == QEvent::ChildAdded)
            QMetaObject::invokeMethod(this, &QWidget::raise, Qt::QueuedConnection);
        return false;
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), farbe::c(farbe::abdunkelung));
    }
};

// Removes the dimming however the wait ends.
struct AbdunkelungWeg
{
    QPointer<QWidget> abdunkelung;
    ~AbdunkelungWeg() { delete abdunkelung.data(); }
};

} // namespace

QCoro::Task<int> zeigeDialog(QDialog *dialog)
{
    AbdunkelungWeg weg;
    if (QWidget *eltern = dialog->parentWidget())
        weg.abdunkelung = new Abdunkelung(eltern->window());
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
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
    auto *haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(24, 24, 24, 24);
    haupt->setSpacing(0);
    m_titel = textLabel(titel, Schrift::titelGross(), this);
    m_titel->setObjectName(QStringLiteral("dialog-titel"));
    m_titel->setWordWrap(true);
    haupt->addWidget(m_titel);
    haupt->addSpacing(16);
    m_inhalt = new QVBoxLayout;
    m_inhalt->setSpacing(10);
    haupt->addLayout(m_inhalt, 1);
    haupt->addSpacing(24);
    m_knoepfe = new QHBoxLayout;
    m_knoepfe->setSpacing(8);
    m_knoepfe->addStretch(1);
    haupt->addLayout(m_knoepfe);
}

void Dialogfenster::setzeTitel(const QString &titel)
{
    setWindowTitle(titel);
    m_titel->setText(titel);
}

void Dialogfenster::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), farbe::c(farbe::flaeche));
    p.setPen(QPen(farbe::c(farbe::rand), 1));
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace quorvel
