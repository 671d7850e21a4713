#include "auswahlfeld.h"

#include "farben.h"
#include "fokusring.h"
#include "symbol.h"
#include "thema.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QEvent>
#include <QPainter>
#include <QStandardItemModel>

#include <algorithm>

namespace quorvel {

namespace {

// Qt names a combo box on Linux by its current entry and leaves the label to a relation that
// readers do not all follow, so "Allen & Heath" was heard where "Hersteller" was meant. Ours is
// named by its label (its accessibleName) and gives the entry as its value.
class AuswahlZugang final : public QAccessibleWidget
{
public:
    explicit AuswahlZugang(Auswahlbox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return box()->currentText();
        const QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty())
            return box()->currentText();
        return text;
    }

    // The list that opens is its one child, as in Qt's own.
    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *kind) const override
    {
        return kind && kind->object() == box()->view() ? 0 : -1;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name != showMenuAction() && name != pressAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        QComboBox *auswahl = box(); // Auswahlbox narrows showPopup to its own use
        if (auswahl->view()->isVisible())
            auswahl->hidePopup();
        else
            auswahl->showPopup();
    }

private:
    Auswahlbox *box() const { return static_cast<Auswahlbox *>(widget()); }
};

QAccessibleInterface *auswahlZugang(const QString &, QObject *o)
{
    if (auto *box = qobject_cast<Auswahlbox *>(o))
        return new AuswahlZugang(box);
    return nullptr;
}

void meldeAuswahlZugangAn()
{
    static const bool angemeldet = [] {
        QAccessible::installFactory(auswahlZugang);
        return true;
    }();
    Q_UNUSED(angemeldet);
}

} // namespace

AuswahlPfeil::AuswahlPfeil(QWidget *parent) : QWidget(parent)
{
    setFixedSize(11, 8);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QString());
}

void AuswahlPfeil::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    zeichneAuswahlPfeil(p, QRectF(rect()));
}

Auswahlbox::Auswahlbox(QWidget *parent) : Auswahlbox(false, parent)
{
}

Auswahlbox::Auswahlbox(bool festeBreite, QWidget *parent) : QComboBox(parent)
{
    meldeAuswahlZugangAn();
    setFocusPolicy(Qt::StrongFocus);
    setFont(thema::schrift(14));
    setFixedHeight(thema::eingabeHoehe);
    // Qt makes the list here, to have it measured; a box of fixed width needs no such measure.
    if (!festeBreite) {
        setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        setMinimumContentsLength(4);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Auswahlbox::changeEvent(QEvent *e)
{
    // Qt makes the list to hand it a new font; a list not made yet takes the font when it opens.
    if (e->type() == QEvent::FontChange && !findChild<QAbstractItemView *>()) {
        QWidget::changeEvent(e);
        return;
    }
    QComboBox::changeEvent(e);
}

void Auswahlbox::showPopup()
{
    // The list is at least as wide as the box; longer entries are cut (set here, where the
    // list is used, rather than reaching for it while the box is made). It shows the box's font.
    // (Under the style sheet the list does not inherit the font of the frame around it.)
    QAbstractItemView *liste = view();
    if (liste->font() != font()) {
        liste->parentWidget()->setFont(font());
        liste->setFont(font());
        liste->doItemsLayout();
    }
    liste->setTextElideMode(Qt::ElideRight);
    liste->setMinimumWidth(width());
    QComboBox::showPopup();
}

AuswahlFeld::AuswahlFeld(AuswahlFeldParameter p, QWidget *parent)
    : FeldHuelle({.label = p.label, .pflicht = p.pflicht, .hinweis = p.hinweis, .mitAbstand = p.mitAbstand}, parent),
      m_p(std::move(p))
{
    m_box = new Auswahlbox;
    m_ring = new FokusRing(false, m_box);
    setzeKind(m_ring);
    setFocusProxy(m_box);
    m_box->installEventFilter(this);
    connect(m_box, &QComboBox::activated, this, [this](int index) {
        const QString gewaehlt = m_box->itemData(index).toString();
        m_p.wert = gewaehlt;
        baueEintraege();
        if (m_p.onChanged)
            m_p.onChanged(gewaehlt);
    });
    baueEintraege();
}

bool AuswahlFeld::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_box && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut))
        m_ring->setzeAktiv(m_box->hasFocus());
    return FeldHuelle::eventFilter(o, e);
}

void AuswahlFeld::setzeWert(const QString &wert)
{
    m_p.wert = wert;
    baueEintraege();
}

void AuswahlFeld::setzeOptionen(const QList<AuswahlOption> &optionen)
{
    m_p.optionen = optionen;
    baueEintraege();
}

void AuswahlFeld::setzeOptionenUndWert(const QList<AuswahlOption> &optionen, const QString &wert)
{
    const bool gleich = std::equal(optionen.begin(), optionen.end(), m_p.optionen.begin(), m_p.optionen.end(),
                                   [](const AuswahlOption &a, const AuswahlOption &b) {
                                       return a.wert == b.wert && a.text == b.text;
                                   });
    if (!gleich)
        setzeOptionen(optionen);
    if (m_p.wert != wert)
        setzeWert(wert);
}

void AuswahlFeld::setzeUnbekanntText(const QString &text)
{
    m_p.unbekanntText = text;
    baueEintraege();
}

void AuswahlFeld::baueEintraege()
{
    const QSignalBlocker sperre(m_box);
    m_box->clear();
    bool bekannt = false;
    for (const AuswahlOption &o : std::as_const(m_p.optionen))
        bekannt = bekannt || o.wert == m_p.wert;
    if (!bekannt && !m_p.unbekanntLeer) {
        const QString text = m_p.unbekanntText.isEmpty()
                                 ? QStringLiteral("(gespeicherter Wert: %1)").arg(m_p.wert)
                                 : m_p.unbekanntText;
        m_box->addItem(text, m_p.wert);
        auto *modell = qobject_cast<QStandardItemModel *>(m_box->model());
        QStandardItem *eintrag = modell->item(0);
        eintrag->setFlags(eintrag->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    }
    for (const AuswahlOption &o : std::as_const(m_p.optionen))
        m_box->addItem(o.text, o.wert);
    m_box->setCurrentIndex(bekannt ? m_box->findData(m_p.wert) : m_p.unbekanntLeer ? -1 : 0);
}

AuswahlFeld *auswahlMitBreite(const QString &label, const QString &wert, const QList<AuswahlOption> &optionen,
                              std::function<void(const QString &)> onChanged, int breite)
{
    auto *feld = new AuswahlFeld({.label = label, .wert = wert, .optionen = optionen, .onChanged = std::move(onChanged)});
    feld->setFixedWidth(breite);
    return feld;
}

KleinAuswahl::KleinAuswahl(KleinAuswahlParameter p, QWidget *parent)
    : Auswahlbox(p.breite.has_value(), parent), m_p(std::move(p))
{
    setProperty("klein", true);
    setFont(thema::schrift(13));
    setFixedHeight(32);
    if (m_p.breite)
        setFixedWidth(*m_p.breite);
    connect(this, &QComboBox::activated, this, [this](int index) {
        const int gewaehlt = itemData(index).toInt();
        m_p.aktuell = gewaehlt;
        if (m_p.onChanged)
            m_p.onChanged(gewaehlt);
    });
    baueEintraege();
}

void KleinAuswahl::setzeAktuell(int aktuell)
{
    m_p.aktuell = aktuell;
    const QSignalBlocker sperre(this);
    setCurrentIndex(findData(aktuell));
}

void KleinAuswahl::setzeOptionen(const QList<KleinOption> &optionen)
{
    m_p.optionen = optionen;
    baueEintraege();
}

void KleinAuswahl::baueEintraege()
{
    const QSignalBlocker sperre(this);
    clear();
    for (const KleinOption &o : std::as_const(m_p.optionen))
        addItem(o.text, o.wert);
    setCurrentIndex(findData(m_p.aktuell));
}

} // namespace quorvel
