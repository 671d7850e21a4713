/*
 * Draws one recipient row and turns taps and keys into changes of the shared EmpfaengerWahl. A key
 * on the field goes to tasteFeld, which opens the suggestion list or clears the row; once the
 * search field has the focus, its keys come through eventFilter to tasteSuche. Results are written
 * with setze or leere, and the row itself changes when zeige is called with the new EmpfZeile. The
 * list is made at the first opening and kept; m_markiert is an index into m_waehlbare, which
 * zeigeListe refills with the list.
 */
#include "empfaenger_zeile.h"

#include "core/ui/auswahlfeld.h"
#include "core/ui/farben.h"
#include "core/ui/feldrandknopf.h"
#include "core/ui/kleinfeld.h"
#include "core/ui/schrift.h"
#include "core/ui/symbol.h"
#include "core/ui/thema.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int wegBreite = 30;
constexpr int feldHoehe = 38;
constexpr int innenLinks = 12;
// The first 12 is the right margin of the field's layout; text ends 31 pixels before the right
// edge so that it does not run under the chevron.
constexpr int pfeilRaum = 12 + 11 + 8;
constexpr QRgb fehlerRand = 0xFFC0392B;
constexpr QRgb grundRot = 0xFFB23427;
constexpr QRgb gesperrtGrund = 0xFFEDF0F5;
const QString leerText = QStringLiteral("Adresse wählen oder tippen");

// Goes into the object names, which therefore stay the same when the shown text changes. The
// switch has no default, so a compiler can warn about a kind without a case.
QString artSchluessel(EmpfArt art)
{
    switch (art) {
    case EmpfArt::an:
        return QStringLiteral("an");
    case EmpfArt::cc:
        return QStringLiteral("cc");
    case EmpfArt::bcc:
        return QStringLiteral("bcc");
    }
    return QString();
}

QString artTooltip(EmpfArt art)
{
    switch (art) {
    case EmpfArt::an:
        return QStringLiteral("Empfänger");
    case EmpfArt::cc:
        return QStringLiteral("Kopie – alle sehen diese Adresse");
    case EmpfArt::bcc:
        return QStringLiteral("Blindkopie – für die anderen unsichtbar");
    }
    return QString();
}

TextStil klein(QRgb farbe)
{
    TextStil stil = Schrift::klein();
    stil.farbe = farbe::c(farbe);
    return stil;
}

} // namespace

EmpfFeld::EmpfFeld(std::function<bool(QKeyEvent *)> taste, std::function<void()> tippen, QWidget *parent)
    : Klickflaeche(std::move(tippen), QAccessible::ComboBox, parent), m_taste(std::move(taste))
{
    // A tap focuses the field as well (the list opens from it and returns the focus to it).
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(feldHoehe);
    setCursor(Qt::PointingHandCursor);
    // The row sets this to true in oeffnen and back in schliessen.
    setzeAufgeklappt(false);
    auto *reihe = new QHBoxLayout(this);
    reihe->setContentsMargins(0, 0, 12, 0);
    reihe->addStretch(1);
    reihe->addWidget(new AuswahlPfeil);
}

// Keeps copies, so `zeile` need not outlive the call. The members are set before text() is read
// for the accessible description, which would otherwise lag one call behind.
void EmpfFeld::zeige(const EmpfZeile &zeile, bool fehler, bool aenderbar)
{
    m_adresse = zeile.adresse;
    m_beschriftung = zeile.beschriftung.value_or(QString());
    m_fehler = fehler;
    m_aenderbar = aenderbar;
    setAccessibleDescription(text());
    update();
}

QString EmpfFeld::text() const
{
    if (m_adresse.isEmpty())
        return leerText;
    if (!m_beschriftung.isEmpty())
        return m_beschriftung + QStringLiteral("  ") + m_adresse;
    return m_adresse;
}

QSize EmpfFeld::sizeHint() const
{
    return {260, feldHoehe};
}

QSize EmpfFeld::minimumSizeHint() const
{
    return {80, feldHoehe};
}

void EmpfFeld::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(farbe::c(m_fehler ? fehlerRand : farbe::eingabeRand), 1));
    p.setBrush(farbe::c(m_aenderbar ? farbe::flaeche : gesperrtGrund));
    // A pen one pixel wide is centred on its path: moved in by half a pixel, the border lies fully
    // inside the widget and on whole pixels.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), thema::radius, thema::radius);

    // In a field 260 wide this leaves 260 - 12 - 31 = 217 pixels for text.
    QRect bereich = rect().adjusted(innenLinks, 0, -pfeilRaum, 0);
    const QFont normal = thema::schrift(14);
    if (m_adresse.isEmpty()) {
        p.setFont(normal);
        p.setPen(farbe::c(farbe::textSekundaer));
        p.drawText(bereich, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(normal).elidedText(leerText, Qt::ElideRight, bereich.width()));
        return;
    }
    const QColor dunkel = farbe::c(farbe::text);
    if (!m_beschriftung.isEmpty()) {
        const QFont fett = thema::schrift(14, 600);
        const QFontMetrics fm(fett);
        const QString label = fm.elidedText(m_beschriftung, Qt::ElideRight, bereich.width());
        p.setFont(fett);
        p.setPen(dunkel);
        p.drawText(bereich, Qt::AlignLeft | Qt::AlignVCenter, label);
        // Measured in the bold font, with the two spaces as the gap. A label of 90 pixels and a
        // gap of 8 move the left edge from 12 to 110 for the address.
        const int belegt = fm.horizontalAdvance(label + QStringLiteral("  "));
        bereich.setLeft(bereich.left() + belegt);
        // A shortened label has used up the width, so the address is left out rather than drawn
        // over it.
        if (label != m_beschriftung || bereich.width() <= 0)
            return;
        const QFont kleinSchrift = thema::schrift(12.5);
        p.setFont(kleinSchrift);
        p.setPen(farbe::c(farbe::textSekundaer));
        p.drawText(bereich, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(kleinSchrift).elidedText(m_adresse, Qt::ElideRight, bereich.width()));
        return;
    }
    p.setFont(normal);
    p.setPen(dunkel);
    p.drawText(bereich, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(normal).elidedText(m_adresse, Qt::ElideRight, bereich.width()));
}

// The row sees the key first, through m_taste; what it does not take goes to the base class, which
// would otherwise handle keys the row wants for its list.
void EmpfFeld::keyPressEvent(QKeyEvent *e)
{
    if (m_taste && m_taste(e)) {
        e->accept();
        return;
    }
    Klickflaeche::keyPressEvent(e);
}

EmpfZeileFeld::EmpfZeileFeld(EmpfaengerWahl *wahl, int id, std::function<void()> weg, QWidget *parent)
    : QWidget(parent), m_wahl(wahl), m_id(id), m_weg(std::move(weg))
{
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(3);
    auto *reihe = new QHBoxLayout;
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(0);
    TextStil artStil = Schrift::klein();
    artStil.schrift.setWeight(QFont::Bold);
    auto *art = textLabel(QString(), artStil);
    art->setObjectName(QStringLiteral("empf-art"));
    art->setFixedWidth(empfaengerArtBreite);
    reihe->addWidget(art);
    // Made without a parent: the field and its neighbours become children of this row when `reihe`
    // is added to `spalte` below.
    m_feld = new EmpfFeld([this](QKeyEvent *e) { return tasteFeld(e); }, [this] { tippen(); });
    reihe->addWidget(m_feld, 1);
    // Without a `weg` callback the row cannot be removed. It then gets a gap as wide as the
    // button, so that the fields of all rows end at the same place.
    if (m_weg) {
        auto wegen = [this] {
            if (m_aenderbar && m_weg)
                m_weg();
        };
        m_wegKnopf = new FeldRandKnopf(symbolIcon(Symbol::schliessen), QString(), wegen);
        m_wegKnopf->setFixedWidth(wegBreite);
        reihe->addWidget(m_wegKnopf);
    } else {
        reihe->addSpacing(wegBreite);
    }
    spalte->addLayout(reihe);
    m_fehler = absatz(QString(), klein(grundRot));
    // Indents the text by the kind column and the button's width, so that it stands exactly under
    // the field.
    m_fehler->setContentsMargins(empfaengerArtBreite, 0, wegBreite, 0);
    m_fehler->hide();
    spalte->addWidget(m_fehler);
    m_bccHinweis = absatz(QStringLiteral("BCC ist unsichtbar: Die anderen Empfänger sehen diese Adresse nicht."),
                          Schrift::klein(), QStringLiteral("empf-bcc-hinweis"));
    m_bccHinweis->setContentsMargins(empfaengerArtBreite, 0, wegBreite, 0);
    m_bccHinweis->hide();
    spalte->addWidget(m_bccHinweis);
}

// The filter on the application is still installed if the list is open now; removing one that is
// not installed does nothing. m_liste is a QPointer and thus already null if the window deleted
// the list first.
EmpfZeileFeld::~EmpfZeileFeld()
{
    qApp->removeEventFilter(this);
    // The list lies in the window, not in the row. Its search field stops reporting to us first:
    // while the list is being taken apart it is no list any more.
    if (m_liste) {
        m_liste->suche()->removeEventFilter(this);
        delete m_liste;
    }
}

// Brings the row up to date and may be called while the list is open. `n` goes into the object
// names: a CC row with n = 2 has the field "empf-cc-2", the button "empf-weg-cc-2" and the search
// field "empf-suche-cc-2".
void EmpfZeileFeld::zeige(const EmpfZeile &zeile, int n, const std::optional<QString> &fehler, bool aenderbar,
                          bool ersteBcc)
{
    m_zeile = zeile;
    const QString schluessel = artSchluessel(zeile.art) + u'-' + QString::number(n);
    auto *art = findChild<QLabel *>(QStringLiteral("empf-art"));
    art->setText(empfArtText(zeile.art));
    art->setToolTip(artTooltip(zeile.art));
    m_feld->setObjectName(QStringLiteral("empf-") + schluessel);
    m_feld->setAccessibleName(empfArtText(zeile.art));
    if (m_wegKnopf) {
        m_wegKnopf->setObjectName(QStringLiteral("empf-weg-") + schluessel);
        m_wegKnopf->setToolTip(empfArtText(zeile.art) + QStringLiteral("-Empfänger entfernen"));
        m_wegKnopf->setAccessibleName(m_wegKnopf->toolTip());
        m_wegKnopf->setEnabled(aenderbar);
    }
    if (m_liste)
        m_liste->suche()->setObjectName(QStringLiteral("empf-suche-") + schluessel);
    m_fehler->setObjectName(QStringLiteral("empf-fehler-") + schluessel);
    m_fehler->setText(fehler.value_or(QString()));
    m_fehler->setVisible(fehler.has_value());
    m_bccHinweis->setVisible(ersteBcc);
    // Kept from before the assignment, because the list is closed on the change from changeable to
    // locked. That close drops the search text and leaves the focus alone.
    const bool warAenderbar = m_aenderbar;
    m_aenderbar = aenderbar;
    m_feld->zeige(zeile, fehler.has_value(), aenderbar);
    m_feld->setEnabled(aenderbar);
    if (!aenderbar && warAenderbar)
        schliessen(false, false);
    else if (offen())
        zeigeListe(); // what other rows hold changes the notes
}

// A tap on the field toggles the list. eventFilter leaves out presses on the field for this
// reason: it would close the list first, and the tap would open it again.
void EmpfZeileFeld::tippen()
{
    if (!m_aenderbar)
        return;
    if (offen()) {
        schliessen(true, true);
        return;
    }
    m_feld->setFocus(Qt::MouseFocusReason);
    oeffnen();
}

void EmpfZeileFeld::oeffnen(const QString &zeichen)
{
    if (!m_aenderbar || !m_wahl || offen())
        return;
    if (!m_liste) {
        m_liste = new EmpfListe(m_feld);
        // objectName() returns a copy, so the field keeps its name: "empf-cc-2" gives
        // "empf-suche-cc-2". Later renames come from zeige.
        m_liste->suche()->setObjectName(m_feld->objectName().replace(QStringLiteral("empf-"), QStringLiteral("empf-suche-")));
        m_liste->suche()->installEventFilter(this);
        connect(m_liste->suche(), &QLineEdit::textChanged, this, [this] { sucheGeaendert(); });
    }
    {
        // Without the blocker setText would run sucheGeaendert and build the list once more before
        // it opens.
        const QSignalBlocker still(m_liste->suche());
        m_liste->suche()->setText(zeichen);
        m_liste->suche()->setCursorPosition(int(zeichen.size()));
    }
    // -1 means no mark, so Return picks nothing. After a typed character the first selectable
    // entry is marked and Return takes it.
    m_markiert = zeichen.isEmpty() ? -1 : 0;
    zeigeListe();
    m_liste->oeffne();
    m_feld->setzeAufgeklappt(true);
    // On the application, because a press anywhere in it has to be noticed. It is installed while
    // the list is open and removed in schliessen.
    qApp->installEventFilter(this);
    if (m_liste->isVisible()) {
        m_liste->suche()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The field is not placed yet: the search field takes the focus once it is.
    QPointer<EmpfListe> liste = m_liste;
    // The timer is dropped with the row, and the QPointer covers a list deleted meanwhile; offen()
    // is asked again because the list may have been closed before the timer fires.
    QTimer::singleShot(0, this, [liste] {
        if (liste && liste->offen())
            liste->suche()->setFocus(Qt::OtherFocusReason);
    });
}

// Ends the search; a second call does nothing. With `uebernehmen` the trimmed search text becomes
// the row's address, while an empty text leaves the old value. The text is read before the list
// closes, and setze comes last, so that a zeige caused by it finds the list closed and does not
// fill it again.
void EmpfZeileFeld::schliessen(bool uebernehmen, bool fokus)
{
    if (!offen())
        return;
    const QString text = m_liste->suche()->text().trimmed();
    qApp->removeEventFilter(this);
    m_feld->setzeAufgeklappt(false);
    if (fokus) {
        m_feld->setFocus(Qt::OtherFocusReason);
    } else if (QWidget *f = QApplication::focusWidget(); f && m_liste->isAncestorOf(f)) {
        // Hiding the list would hand its focus on to some other control.
        f->clearFocus();
    }
    m_liste->schliesse();
    if (uebernehmen && !text.isEmpty() && m_wahl)
        m_wahl->setze(m_id, text);
}

// Takes an entry from a tap or from Return; notes cannot be chosen. Return passes a reference into
// m_waehlbare, so that list must not be refilled before mail() has been read.
void EmpfZeileFeld::waehle(const EmpfEintrag &eintrag)
{
    if (eintrag.hinweis || !m_wahl)
        return;
    const std::optional<QString> beschriftung =
        eintrag.adresse ? std::optional<QString>(eintrag.adresse->beschriftung()) : std::nullopt;
    // Closes without taking over the text, or the half-typed search would be set as the address
    // first.
    schliessen(false, true);
    m_wahl->setze(m_id, eintrag.mail(), beschriftung);
}

// A search of spaces counts as empty and has no mark; with any other text the mark jumps back to
// the first entry, since the old index belonged to other results.
void EmpfZeileFeld::sucheGeaendert()
{
    m_markiert = m_liste->suche()->text().trimmed().isEmpty() ? -1 : 0;
    zeigeListe();
}

void EmpfZeileFeld::zeigeListe()
{
    if (!m_liste || !m_wahl)
        return;
    m_inhalt = empfaenger_block::inhalt(*m_wahl, m_zeile, m_liste->suche()->text());
    m_waehlbare = m_inhalt.waehlbare();
    // The list lies in the window and keeps this callback, so it is given a guarded pointer
    // instead of `this`.
    QPointer<EmpfZeileFeld> selbst(this);
    m_liste->zeige(m_inhalt, [selbst](const EmpfEintrag &e) {
        if (selbst)
            selbst->waehle(e);
    });
    m_liste->markiere(m_markiert);
}

// Returns true for a key that is used up; false passes it to the base class of the field.
bool EmpfZeileFeld::tasteFeld(QKeyEvent *e)
{
    if (!m_aenderbar || !m_wahl)
        return false;
    if (offen()) {
        // Keys typed faster than the search field takes the focus belong to the search.
        m_liste->suche()->setFocus(Qt::OtherFocusReason);
        // Sent through the search field's filters too, so Escape or an arrow still reaches
        // tasteSuche.
        QCoreApplication::sendEvent(m_liste->suche(), e);
        return true;
    }
    const int taste = e->key();
    // Works in two steps: the first press empties the address, the next one on the empty row
    // removes it if it has a `weg`. Nothing of the row is read after m_weg(), as that can take the
    // row away.
    if (taste == Qt::Key_Backspace || taste == Qt::Key_Delete) {
        if (!m_zeile.adresse.isEmpty())
            m_wahl->leere(m_id);
        else if (m_weg)
            m_weg();
        return true;
    }
    // Space is caught here, before the test for characters, and so opens an empty search instead
    // of one that starts with a space.
    if (taste == Qt::Key_Down || taste == Qt::Key_Return || taste == Qt::Key_Enter || taste == Qt::Key_Space) {
        oeffnen();
        return true;
    }
    const QString text = e->text();
    // Read as a whole code point, so a character made of two UTF-16 units counts once. "m" is 109
    // and opens the list with "m"; Escape, 27, stays below the limit and is not taken.
    const char32_t erster = text.isEmpty() ? 0 : text.toUcs4().value(0);
    // Strg, and Meta for the command key of a Mac keyboard, make a shortcut, not a character.
    if (erster > 31 && erster != 127 && !(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        oeffnen(text);
        return true;
    }
    return false;
}

bool EmpfZeileFeld::tasteSuche(QKeyEvent *e)
{
    const int taste = e->key();
    switch (taste) {
    case Qt::Key_Escape:
        schliessen(false, true);
        return true;
    // The filter gets Tab before Qt turns it into a change of focus, so the next control can be
    // chosen here.
    case Qt::Key_Tab:
        fokusWeiter();
        return true;
    case Qt::Key_Backtab:
        schliessen(true, true);
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up: {
        const int n = int(m_waehlbare.size());
        if (n == 0)
            return true;
        // Wraps at both ends and treats an index left over from a longer list like an end. With n
        // = 3, Down goes from -1 or 2 to 0, and Up from -1 or 0 to 2.
        if (taste == Qt::Key_Down)
            m_markiert = (m_markiert < 0 || m_markiert >= n - 1) ? 0 : m_markiert + 1;
        else
            m_markiert = (m_markiert <= 0 || m_markiert >= n) ? n - 1 : m_markiert - 1;
        m_liste->markiere(m_markiert);
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The mark can be -1 or lie behind a list that became shorter. Return is used up even
        // then.
        if (m_markiert >= 0 && m_markiert < m_waehlbare.size())
            waehle(m_waehlbare.at(m_markiert));
        return true;
    default:
        return false;
    }
}

void EmpfZeileFeld::fokusWeiter()
{
    // Tab goes on from the row's field, as if the list had not been there.
    QWidget *weiter = nullptr;
    // The focus chain is a ring, so the walk ends when it is back at the field. The list's own
    // controls may be part of it and are skipped.
    for (QWidget *w = m_feld->nextInFocusChain(); w && w != m_feld; w = w->nextInFocusChain()) {
        if (w->window() == window() && !m_liste->isAncestorOf(w) && w->isVisible() && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus)) {
            weiter = w;
            break;
        }
    }
    // With no control to go on to, the focus returns to the row's field.
    schliessen(true, weiter == nullptr);
    if (weiter)
        weiter->setFocus(Qt::TabFocusReason);
}

// Serves two installations: on the search field and, while the list is open, on the application.
// The application's filter comes first, and its true ends the delivery, so a used key is handled
// once; a key that tasteSuche refuses passes both times without effect.
bool EmpfZeileFeld::eventFilter(QObject *o, QEvent *e)
{
    if (m_liste && o == m_liste->suche() && e->type() == QEvent::KeyPress)
        return tasteSuche(static_cast<QKeyEvent *>(e));
    // Qt delivers a press to the native window object as well; isWidgetType() lets just the one
    // for a widget count.
    if (e->type() == QEvent::MouseButtonPress && offen() && o->isWidgetType()) {
        // A press beside the field and its list closes the list; the press goes on.
        const QPoint punkt = static_cast<QMouseEvent *>(e)->globalPosition().toPoint();
        if (!QRect(m_feld->mapToGlobal(QPoint(0, 0)), m_feld->size()).contains(punkt) && !m_liste->enthaelt(punkt))
            schliessen(true, false);
    }
    return QWidget::eventFilter(o, e);
}

} // namespace quorvel
