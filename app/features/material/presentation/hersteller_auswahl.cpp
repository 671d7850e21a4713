/*
 * Keeps a dropdown and a text field in step with one shared Eingabetext, m_frei deciding which of
 * the two is visible. User input is written to the shared text, whose signal brings control to
 * zeige(), and that refreshes the visible control. The circle ends because an unchanged text is
 * not reported again. Code that changes the mode sets m_frei before it writes the text, since the
 * signal redraws at once.
 */
#include "hersteller_auswahl.h"

#include "core/ui/auswahlfeld.h"
#include "core/ui/farben.h"
#include "core/ui/feld.h"
#include "core/ui/feldrandknopf.h"
#include "core/ui/symbol.h"
#include "core/ui/thema.h"

#include <QEvent>
#include <QLineEdit>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel::material {

// Stores before it reports, so a receiver that calls text() already gets the new value.
void Eingabetext::setzeText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT geaendert(m_text);
}

// Repeats are matched with their case, so "Sony" and "sony" both stay, in the order they came. For
// example " Sony ", "bosch", "Sony" and "" become "bosch", "Sony". Sorting goes by character code,
// which puts "ä" after "z".
QStringList HerstellerAuswahl::bereinigt(const QStringList &namen)
{
    QStringList liste;
    QSet<QString> gesehen;
    for (const QString &name : namen) {
        const QString n = name.trimmed();
        if (n.isEmpty() || gesehen.contains(n))
            continue;
        gesehen.insert(n);
        liste.append(n);
    }
    std::stable_sort(liste.begin(), liste.end(), [](const QString &a, const QString &b) { return a.toLower() < b.toLower(); });
    return liste;
}

// The leading null character keeps the marker apart from a name that is really "neu".
QString HerstellerAuswahl::neuMarke()
{
    return QString(QChar(0)) + QStringLiteral("neu");
}

// m_frei is worked out from m_liste, so m_liste must stay declared before it in the class. With no
// names the widget starts in typing mode.
HerstellerAuswahl::HerstellerAuswahl(Eingabetext *eingabe, QStringList namen, QWidget *parent)
    : QWidget(parent), m_liste(bereinigt(namen)), m_frei(m_liste.isEmpty())
{
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    m_auswahl = new AuswahlFeld({.label = QStringLiteral("Hersteller"),
                                 .onChanged = [this](const QString &wert) { gewaehlt(wert); },
                                 .mitAbstand = true});
    m_auswahl->box()->setObjectName(QStringLiteral("hersteller-auswahl"));
    spalte->addWidget(m_auswahl);

    m_textfeld = new Feld({.label = QStringLiteral("Hersteller"), .platzhalter = QStringLiteral("z.B. Sony")});
    QLineEdit *zeile = m_textfeld->einzeilig();
    zeile->setObjectName(QStringLiteral("hersteller-text"));
    connect(m_textfeld, &Feld::textGeaendert, this, [this](const QString &text) {
        if (m_eingabe)
            m_eingabe->setzeText(text);
    });
    // The list button lies over the field's right end, which stays free for it.
    m_listenKnopf = new FeldRandKnopf(symbolIcon(Symbol::liste), QStringLiteral("Aus der Liste wählen"), [this] { zurListe(); }, zeile);
    m_listenKnopf->setObjectName(QStringLiteral("hersteller-liste"));
    m_listenKnopf->setAccessibleName(QStringLiteral("Aus der Liste wählen"));
    zeile->installEventFilter(this);
    spalte->addWidget(m_textfeld);
    setFocusProxy(m_auswahl);

    verbinde(eingabe);
    zeige();
}

// The old connection goes first, or the former text would still trigger zeige(). On the first call
// there is none yet and disconnect() does nothing.
void HerstellerAuswahl::verbinde(Eingabetext *eingabe)
{
    disconnect(m_verbindung);
    m_eingabe = eingabe;
    if (eingabe)
        m_verbindung = connect(eingabe, &Eingabetext::geaendert, this, [this] { zeige(); });
}

void HerstellerAuswahl::setzeEingabe(Eingabetext *eingabe, QStringList namen)
{
    // Read before the list is replaced, because only the step from no names to some names may
    // switch the mode. Built without names and with an empty text, the widget turns to the
    // dropdown when "Sony" arrives; with "So" already typed it stays as it is and gains the list
    // button.
    const bool warLeer = m_liste.isEmpty();
    m_liste = bereinigt(namen);
    if (eingabe != m_eingabe)
        verbinde(eingabe);
    const bool leer = !m_eingabe || m_eingabe->text().trimmed().isEmpty();
    if (m_frei && warLeer && !m_liste.isEmpty() && leer && !m_textfeld->einzeilig()->hasFocus())
        m_frei = false;
    zeige();
}

void HerstellerAuswahl::zeige()
{
    const QString text = m_eingabe ? m_eingabe->text() : QString();
    m_auswahl->setVisible(!m_frei);
    m_textfeld->setVisible(m_frei);
    setFocusProxy(m_frei ? static_cast<QWidget *>(m_textfeld) : m_auswahl);
    if (m_frei) {
        // Skipped when equal, as it is while the user types, since setting the text again could
        // move the cursor.
        if (m_textfeld->text() != text)
            m_textfeld->setzeText(text);
        const bool knopf = !m_liste.isEmpty();
        m_listenKnopf->setVisible(knopf);
        m_textfeld->einzeilig()->setTextMargins(0, 0, knopf ? m_listenKnopf->sizeHint().width() : 0, 0);
        platziereKnopf();
        return;
    }
    const QString wert = text.trimmed();
    QList<AuswahlOption> optionen{{QString(), QStringLiteral("– ohne –")}};
    // Compared with case: a stored "sony" beside a listed "Sony" gets an option of its own, so the
    // stored spelling stays visible.
    if (!wert.isEmpty() && !m_liste.contains(wert))
        optionen.append({wert, wert});
    for (const QString &name : std::as_const(m_liste))
        optionen.append({name, name});
    optionen.append({neuMarke(), QStringLiteral("Neuer Hersteller …")});
    m_auswahl->setzeOptionen(optionen);
    m_auswahl->setzeWert(wert);
    Auswahlbox *box = m_auswahl->box();
    // Styled after the options are filled in, and by position: "– ohne –" must remain first and
    // "Neuer Hersteller …" last.
    box->setItemData(0, farbe::c(farbe::textSekundaer), Qt::ForegroundRole);
    QFont kursiv = box->font();
    kursiv.setItalic(true);
    box->setItemData(box->count() - 1, kursiv, Qt::FontRole);
}

void HerstellerAuswahl::platziereKnopf()
{
    const QLineEdit *zeile = m_textfeld->einzeilig();
    m_listenKnopf->resize(m_listenKnopf->sizeHint());
    m_listenKnopf->move(zeile->width() - m_listenKnopf->width() - 2, (zeile->height() - m_listenKnopf->height()) / 2);
}

// Only watches for the resize; the event still goes on to the line edit.
bool HerstellerAuswahl::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_textfeld->einzeilig() && e->type() == QEvent::Resize)
        platziereKnopf();
    return QWidget::eventFilter(o, e);
}

void HerstellerAuswahl::gewaehlt(const QString &wert)
{
    if (wert == neuMarke()) {
        // Saved before the text is emptied, so that zurListe() can bring it back.
        m_letzterWert = m_eingabe ? m_eingabe->text().trimmed() : QString();
        m_frei = true;
        if (m_eingabe)
            m_eingabe->setzeText(QString());
        // Needed besides the signal, which does not come when the text was already empty.
        zeige();
        const QPointer<HerstellerAuswahl> selbst(this);
        // The focus moves on the next turn of the event loop, once the dropdown has finished
        // handling the selection.
        QTimer::singleShot(0, this, [selbst] {
            if (selbst && selbst->isVisible())
                selbst->m_textfeld->einzeilig()->setFocus(Qt::OtherFocusReason);
        });
        return;
    }
    if (m_eingabe)
        m_eingabe->setzeText(wert);
}

// Typed "sony " is trimmed and becomes the listed "Sony"; an unknown name is kept and appears as
// an extra option. An empty field returns to the value held before "Neuer Hersteller …" was
// chosen.
void HerstellerAuswahl::zurListe()
{
    const QString t = m_eingabe ? m_eingabe->text().trimmed() : QString();
    QString neu = m_letzterWert;
    if (!t.isEmpty()) {
        const auto bekannt = std::find_if(m_liste.cbegin(), m_liste.cend(),
                                          [&t](const QString &n) { return n.compare(t, Qt::CaseInsensitive) == 0; });
        neu = bekannt != m_liste.cend() ? *bekannt : t;
    }
    m_frei = false;
    if (m_eingabe)
        m_eingabe->setzeText(neu);
    zeige();
    m_auswahl->box()->setFocus(Qt::OtherFocusReason);
}

} // namespace quorvel::material
