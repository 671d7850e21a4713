/*
 * Shows the messages of a window one after another. zeige() appends to the queue, zeigeNaechste()
 * moves the front into m_aktuell and starts its timer, and schliesse(), reached from the timer,
 * the two buttons or a newer message, clears m_aktuell and moves on. An empty m_aktuell therefore
 * means that the strip is idle and hidden. The strip is a child of the window outside any layout,
 * so it computes its own geometry and watches the window through an event filter.
 */
#include "meldungsleiste.h"

#include "farben.h"
#include "knopf.h"
#include "thema.h"
#include "zeichnen.h"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>

namespace quorvel {

namespace {
constexpr int randSeite = 15;
constexpr int randUnten = 18;

QWidget *fensterFuer(QWidget *kontext)
{
    // A dialog opened from another dialog is climbed step by step up to the first window that is
    // no dialog. A dialog without a parent keeps the message itself.
    QWidget *fenster = kontext->window();
    // A dialog closes soon; its messages belong to the window behind it.
    while (qobject_cast<QDialog *>(fenster) && fenster->parentWidget())
        fenster = fenster->parentWidget()->window();
    return fenster;
}

// The strip lies above the page's widgets and, as part of the page, under an open dialog's
// dimmed layer, also with a message that arrives while the dialog is open; it shows when the
// dialog closes.
void nachVorn(QWidget *leiste)
{
    leiste->raise();
    for (QObject *kind : leiste->parent()->children()) {
        auto *w = qobject_cast<QWidget *>(kind);
        if (w && w->isVisible() && w->objectName() == QLatin1String("abdunkelung"))
            w->raise();
    }
}
} // namespace

Meldungsleiste *Meldungsleiste::von(QWidget *kontext)
{
    QWidget *fenster = fensterFuer(kontext);
    // The constructor is private and puts the strip directly under the window, so this lookup
    // keeps it to one strip per window. The window owns it.
    if (auto *leiste = fenster->findChild<Meldungsleiste *>(QString(), Qt::FindDirectChildrenOnly))
        return leiste;
    return new Meldungsleiste(fenster);
}

Meldungsleiste::Meldungsleiste(QWidget *fenster) : QWidget(fenster)
{
    setObjectName(QStringLiteral("meldungsleiste"));
    setProperty("quorvelFlaeche", farbe::c(farbe::dunkel));
    auto *zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(16, 6, 8, 6);
    zeile->setSpacing(4);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("meldungsleiste-text"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setFont(thema::schrift(13));
    m_text->setContentsMargins(0, 8, 8, 8);
    QPalette p = m_text->palette();
    p.setColor(QPalette::WindowText, farbe::c(farbe::aufDunkel));
    m_text->setPalette(p);
    zeile->addWidget(m_text, 1);

    m_aktion = new TextKnopf(QString(), [this] {
        // The message is copied first because schliesse() clears m_aktuell and may already put the
        // next one there. The action runs last, when the strip has moved on.
        auto nachricht = m_aktuell;
        schliesse();
        if (nachricht && nachricht->aktion)
            nachricht->aktion();
    }, this);
    m_aktion->setObjectName(QStringLiteral("meldungsleiste-aktion"));
    m_aktion->setzeFarbe(farbe::inversPrimaer);
    zeile->addWidget(m_aktion, 0, Qt::AlignVCenter);

    m_schliessen = new TextKnopf(QStringLiteral("✕"), [this] { schliesse(); }, this);
    m_schliessen->setObjectName(QStringLiteral("meldungsleiste-schliessen"));
    m_schliessen->setToolTip(QStringLiteral("Schließen"));
    m_schliessen->setzeFarbe(farbe::inversPrimaer);
    zeile->addWidget(m_schliessen, 0, Qt::AlignVCenter);

    new Schattenwurf(this, thema::radiusKarte,
                     {{farbe::schattenLeisteFern, 3, 10}, {farbe::schattenLeisteNah, 1, 3}});
    fenster->installEventFilter(this);
    // A child not hidden explicitly would appear together with its window, before there is a
    // message.
    hide();
}

void Meldungsleiste::zeige(Nachricht nachricht)
{
    m_warteschlange.push_back(std::move(nachricht));
    // An idle strip shows the message at once. Behind a timed one it waits its turn; a shown one
    // with dauerMs 0 is closed, which brings up the front of the queue.
    if (!m_aktuell)
        zeigeNaechste();
    else if (m_aktuell->dauerMs <= 0)
        schliesse(); // a message that stays gives way
}

void Meldungsleiste::leere()
{
    // Emptied directly and not through schliesse(), which would go on to the next waiting message.
    m_warteschlange.clear();
    m_wecker.reset();
    m_aktuell.reset();
    hide();
}

QString Meldungsleiste::text() const
{
    return m_aktuell ? m_aktuell->text : QString();
}

void Meldungsleiste::schliesse()
{
    // The timer belongs to the message that goes. Its callback closes whatever is shown, so left
    // running it would cut the next message short.
    m_wecker.reset();
    m_aktuell.reset();
    hide();
    zeigeNaechste();
}

void Meldungsleiste::zeigeNaechste()
{
    if (m_warteschlange.empty())
        return;
    m_aktuell = std::move(m_warteschlange.front());
    m_warteschlange.pop_front();
    m_text->setText(m_aktuell->text);
    m_aktion->setText(m_aktuell->aktionText);
    m_aktion->setVisible(!m_aktuell->aktionText.isEmpty());
    // A timed message goes by itself; only one that stays needs the close button.
    m_schliessen->setVisible(m_aktuell->dauerMs <= 0);
    setProperty("quorvelFlaeche", farbe::c(m_aktuell->fehler ? farbe::fehler : farbe::dunkel));
    update();
    if (m_aktuell->dauerMs > 0) {
        // The window may be destroyed with its strip before the time is up; the callback then does
        // nothing.
        QPointer<Meldungsleiste> selbst(this);
        m_wecker = Uhr::aktuell().wecke(m_aktuell->dauerMs, [selbst] {
            if (selbst)
                selbst->schliesse();
        });
    }
    // Comes after the text and the visibility of the buttons are set, since the height depends on
    // how the text wraps in the width left to it.
    platziere();
    show();
    nachVorn(this);
}

void Meldungsleiste::platziere()
{
    QWidget *fenster = parentWidget();
    const int breite = std::max(0, fenster->width() - 2 * randSeite);
    // The wrapped text makes the height depend on the width. In a window of 400 x 600 the strip is
    // 370 wide; if that needs 48 px, its top lies at 600 - 18 - 48 = 534.
    const int hoehe = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(breite) : sizeHint().height();
    setGeometry(randSeite, fenster->height() - randUnten - hoehe, breite, hoehe);
}

QSize Meldungsleiste::sizeHint() const
{
    return layout()->sizeHint();
}

bool Meldungsleiste::eventFilter(QObject *o, QEvent *e)
{
    if (o == parent()) {
        // While idle nothing needs placing, as zeigeNaechste() does so before showing.
        if (e->type() == QEvent::Resize && m_aktuell)
            platziere();
        else if (e->type() == QEvent::ChildAdded && m_aktuell)
            QMetaObject::invokeMethod(this, [this] { nachVorn(this); }, Qt::QueuedConnection);
    }
    // The filter only watches; the window still handles its events itself.
    return false;
}

void Meldungsleiste::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(farbe::c(m_aktuell && m_aktuell->fehler ? farbe::fehler : farbe::dunkel));
    p.drawRoundedRect(rect(), thema::radiusKarte, thema::radiusKarte);
}

} // namespace quorvel
