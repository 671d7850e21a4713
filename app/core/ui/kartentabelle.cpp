#include "kartentabelle.h"

#include "querroller.h"
#include "rollseite.h"
#include "zeilenstapel.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace quorvel {

// Header and rows, one above the other. The header's shift is no layout: on every scroll of the
// page only the header is moved, the rows stay where they are.
class KartenTabelle::Flaeche final : public QWidget
{
public:
    Flaeche(TabellenKopf *kopf, ZeilenStapel *zeilen, std::function<void()> messen)
        : m_kopf(kopf), m_zeilen(zeilen), m_messen(std::move(messen))
    {
        kopf->setParent(this);
        zeilen->setParent(this);
        kopf->raise();
        QSizePolicy politik(QSizePolicy::Expanding, QSizePolicy::Preferred);
        politik.setHeightForWidth(true);
        setSizePolicy(politik);
    }

    int versatz() const { return m_versatz; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override
    {
        return m_kopf->heightForWidth(breite) + m_zeilen->heightForWidth(breite);
    }
    QSize sizeHint() const override
    {
        const QSize kopf = m_kopf->sizeHint();
        return {kopf.width(), kopf.height() + m_zeilen->sizeHint().height()};
    }

protected:
    bool event(QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::LayoutRequest:
            // Rows came, went or changed: the columns may need more room.
            m_messen();
            updateGeometry();
            ordne();
            break;
        case QEvent::Show:
        case QEvent::ParentChange:
            beobachte();
            break;
        default:
            break;
        }
        return QWidget::event(e);
    }

    void resizeEvent(QResizeEvent *) override { ordne(); }

    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Move || e->type() == QEvent::Resize)
            folgeRollen();
        else if (e->type() == QEvent::ParentChange)
            beobachte();
        return QWidget::eventFilter(o, e);
    }

private:
    void ordne()
    {
        const int kopf = m_kopf->heightForWidth(width());
        const int zeilen = m_zeilen->hasHeightForWidth() ? m_zeilen->heightForWidth(width()) : m_zeilen->sizeHint().height();
        m_zeilen->setGeometry(0, kopf, width(), zeilen);
        m_kopf->resize(width(), kopf);
        folgeRollen();
    }

    // The nearest vertical scroll view, and the widgets whose moves shift the table in it.
    void beobachte()
    {
        for (const auto &w : std::as_const(m_beobachtet)) {
            if (w)
                w->removeEventFilter(this);
        }
        m_beobachtet.clear();
        if (m_roll)
            disconnect(m_roll->verticalScrollBar(), nullptr, this, nullptr);
        m_roll = tabelle::vertikalerRollbereich(this);
        if (m_roll) {
            connect(m_roll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { folgeRollen(); });
            for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
                w->installEventFilter(this);
                m_beobachtet.append(w);
                if (w == m_roll->viewport())
                    break;
            }
        }
        folgeRollen();
    }

    void folgeRollen()
    {
        const int kopf = m_kopf->height();
        int versatz = 0;
        if (m_roll && isVisible() && height() - kopf > 0) {
            const int y = mapTo(m_roll->viewport(), QPoint(0, 0)).y();
            versatz = std::clamp(-y, 0, height() - kopf);
        }
        m_versatz = versatz;
        if (m_kopf->y() != versatz)
            m_kopf->move(0, versatz);
    }

    TabellenKopf *m_kopf;
    ZeilenStapel *m_zeilen;
    std::function<void()> m_messen;
    QPointer<QAbstractScrollArea> m_roll;
    QList<QPointer<QWidget>> m_beobachtet;
    int m_versatz = 0;
};

KartenTabelle::KartenTabelle(QList<Spalte> spalten, const QList<QWidget *> &zeilen, QWidget *parent)
    : KartenTabelle(std::move(spalten), false, std::nullopt, parent)
{
    if (!zeilen.isEmpty())
        m_zeilen->setzeZeilen(zeilen);
}

KartenTabelle::KartenTabelle(QList<Spalte> spalten, bool kompakterKopf, std::optional<double> mindestBreite, QWidget *parent)
    : QWidget(parent),
      m_spalten(std::move(spalten)),
      m_mass(m_spalten, kompakterKopf ? 5 : 12),
      m_vorgegebeneBreite(mindestBreite)
{
    m_kopf = new TabellenKopf(m_spalten, kompakterKopf);
    m_zeilen = new ZeilenStapel;
    m_flaeche = new Flaeche(m_kopf, m_zeilen, [this] { messeSpalten(m_zeilen->gebauteZeilen()); });
    // Rows built while scrolling ask no layout: their cells are looked at as they come.
    connect(m_zeilen, &ZeilenStapel::zeilenGebaut, this, [this](const QList<QWidget *> &neue) { messeSpalten(neue); });
    m_mass.messe({}, m_kopf->schrift());
    m_roller = new QuerRoller(m_flaeche, int(std::ceil(this->mindestBreite())), 0, false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_roller);
    QSizePolicy politik(QSizePolicy::Expanding, QSizePolicy::Preferred);
    politik.setHeightForWidth(true);
    setSizePolicy(politik);
}

int KartenTabelle::kopfVersatz() const
{
    return m_flaeche->versatz();
}

QSize KartenTabelle::sizeHint() const
{
    const QSize s = QWidget::sizeHint();
    const double breite = m_vorgegebeneBreite ? mindestBreite() : tabelle::mindestTabellenBreite(m_mass.wirksam(), m_kopf->kompakt() ? 5 : 12);
    return {std::max(s.width(), int(std::ceil(breite))), s.height()};
}

double KartenTabelle::mindestBreite() const
{
    return m_vorgegebeneBreite ? *m_vorgegebeneBreite + m_mass.zuwachs() : m_mass.kleinsteBreite();
}

namespace {

// Rows whose columns changed lay their cells out anew.
void ordneZeilenNeu(const QList<QWidget *> &zeilen)
{
    for (QWidget *zeile : zeilen) {
        for (QLayout *l : zeile->findChildren<QLayout *>()) {
            if (dynamic_cast<ZellenLayout *>(l))
                l->invalidate();
        }
        zeile->updateGeometry();
    }
}

} // namespace

void KartenTabelle::messeSpalten(const QList<QWidget *> &zeilen)
{
    if (!m_mass.messe(zeilen, m_kopf->schrift()))
        return;
    m_kopf->updateGeometry();
    m_kopf->update();
    ordneZeilenNeu(m_zeilen->gebauteZeilen());
    m_roller->setzeMindestBreite(int(std::ceil(mindestBreite())));
}

ZeilenBlock::ZeilenBlock(QList<Spalte> spalten, const QList<QWidget *> &zeilen, QWidget *parent)
    : QWidget(parent), m_spalten(std::move(spalten)), m_mass(m_spalten)
{
    m_zeilen = new QVBoxLayout(this);
    m_zeilen->setContentsMargins(0, 0, 0, 0);
    m_zeilen->setSpacing(0);
    for (QWidget *zeile : zeilen)
        m_zeilen->addWidget(zeile);
    messeSpalten();
}

bool ZeilenBlock::event(QEvent *e)
{
    // A row changed what it shows: its columns may need more room.
    if (e->type() == QEvent::LayoutRequest)
        messeSpalten();
    return QWidget::event(e);
}

void ZeilenBlock::messeSpalten()
{
    QList<QWidget *> zeilen;
    for (int i = 0; i < m_zeilen->count(); ++i) {
        if (QWidget *w = m_zeilen->itemAt(i)->widget())
            zeilen.append(w);
    }
    if (m_mass.messe(zeilen, font()))
        ordneZeilenNeu(zeilen);
}

TabellenBereich::TabellenBereich(QList<Spalte> spalten, QList<QWidget *> kinder, QWidget *parent)
    : QWidget(parent), m_spalten(std::move(spalten)), m_mass(m_spalten)
{
    if (!kinder.isEmpty())
        m_kopf = qobject_cast<TabellenKopf *>(kinder.first());
    if (m_kopf)
        kinder.removeFirst();

    m_roll = new RollSeite;
    auto *inhalt = new QWidget;
    m_inhalt = new QVBoxLayout(inhalt);
    m_inhalt->setContentsMargins(0, 4 + (m_kopf ? m_kopf->sizeHint().height() : 0), 0, 24);
    m_inhalt->setSpacing(0);
    for (QWidget *kind : std::as_const(kinder)) {
        m_inhalt->addWidget(kind);
        // A child tells of rows that changed by asking for a new layout; a stack tells of rows
        // that came (while scrolling, without a layout).
        kind->installEventFilter(this);
        if (auto *stapel = qobject_cast<ZeilenStapel *>(kind))
            connect(stapel, &ZeilenStapel::zeilenGebaut, this, [this](const QList<QWidget *> &neue) { messe(neue); });
    }
    m_inhalt->addStretch(1);
    m_roll->setWidget(inhalt);
    if (m_kopf) {
        // The header lies in the scrolled page over the children and is moved along as the page
        // scrolls, so that it stays at the top of the view while the children scroll under it.
        // Lying over the view instead, it would have every step paint the whole view anew, as a
        // view moves the pixels of its page only where nothing lies over them.
        m_kopf->setParent(inhalt);
        m_kopf->raise();
        m_roll->viewport()->installEventFilter(this);
        connect(m_roll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { setzeKopf(); });
        setzeKopf();
    }

    if (m_kopf)
        m_mass.messe({}, m_kopf->schrift());
    m_roller = new QuerRoller(m_roll, int(std::ceil(mindestBreite())), 18, true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_roller);
}

double TabellenBereich::mindestBreite() const
{
    return m_mass.kleinsteBreite();
}

QList<QWidget *> TabellenBereich::zeilen() const
{
    QList<QWidget *> zeilen;
    for (int i = 0; i < m_inhalt->count(); ++i) {
        QWidget *kind = m_inhalt->itemAt(i)->widget();
        if (auto *stapel = qobject_cast<ZeilenStapel *>(kind))
            zeilen += stapel->gebauteZeilen();
        else if (kind)
            zeilen.append(kind);
    }
    return zeilen;
}

void TabellenBereich::messeSpalten()
{
    m_messenGeplant = false;
    messe(zeilen());
}

void TabellenBereich::messe(const QList<QWidget *> &zeilen)
{
    if (!m_mass.messe(zeilen, m_kopf ? m_kopf->schrift() : font()))
        return;
    if (m_kopf) {
        setzeKopf();
        m_kopf->update();
    }
    ordneZeilenNeu(this->zeilen());
    m_roller->setzeMindestBreite(int(std::ceil(mindestBreite())));
}

void TabellenBereich::setzeKopf()
{
    const int breite = m_roll->viewport()->width();
    const int hoehe = m_kopf->heightForWidth(breite);
    // The rows start under the header, whose titles may stand one under the other when narrow.
    if (m_inhalt->contentsMargins().top() != 4 + hoehe)
        m_inhalt->setContentsMargins(0, 4 + hoehe, 0, 24);
    const int y = std::max(4, m_roll->verticalScrollBar()->value());
    m_kopf->setGeometry(0, y, breite, hoehe);
}

bool TabellenBereich::eventFilter(QObject *o, QEvent *e)
{
    if (m_kopf && o == m_roll->viewport() && e->type() == QEvent::Resize)
        setzeKopf();
    if (e->type() == QEvent::LayoutRequest && o != m_roll->viewport())
        planeMessen();
    return QWidget::eventFilter(o, e);
}

void TabellenBereich::planeMessen()
{
    if (m_messenGeplant)
        return;
    m_messenGeplant = true;
    QMetaObject::invokeMethod(this, [this] { messeSpalten(); }, Qt::QueuedConnection);
}

} // namespace quorvel
