#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace quorvel {
class AuswahlFeld;
class Feld;
class FeldRandKnopf;
} // namespace quorvel

namespace quorvel::material {

// A text of a form that more than one control edits: what one writes, the others show.
class Eingabetext : public QObject
{
    Q_OBJECT
public:
    explicit Eingabetext(QString text = {}, QObject *parent = nullptr) : QObject(parent), m_text(std::move(text)) {}

    QString text() const { return m_text; }
    // Reports a change, only when the text is another.
    void setzeText(const QString &text);

Q_SIGNALS:
    void geaendert(const QString &text);

private:
    QString m_text;
};

// The field "Hersteller" of the article forms: the names the firm already uses as a dropdown
// ("hersteller-auswahl") with "– ohne –", the stored name when the list lacks it, and "Neuer
// Hersteller …", which switches to typing ("hersteller-text"); the button at the field's edge
// goes back to the list, taking the known name in its own letter case. It works on the form's
// text, which it never owns.
class HerstellerAuswahl : public QWidget
{
    Q_OBJECT
public:
    HerstellerAuswahl(Eingabetext *eingabe, QStringList namen, QWidget *parent = nullptr);

    // Another text or other names (names that arrive later): an empty, unfocused field that is
    // typed into for want of names becomes the dropdown.
    void setzeEingabe(Eingabetext *eingabe, QStringList namen);

    // The names as offered: trimmed, empty ones and repeats dropped, sorted ignoring case.
    static QStringList bereinigt(const QStringList &namen);
    // The value of "Neuer Hersteller …", which no name can have.
    static QString neuMarke();

    bool frei() const { return m_frei; }
    AuswahlFeld *auswahl() const { return m_auswahl; }
    Feld *textfeld() const { return m_textfeld; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void verbinde(Eingabetext *eingabe);
    void platziereKnopf();
    void zeige();
    void gewaehlt(const QString &wert);
    void zurListe();

    QPointer<Eingabetext> m_eingabe;
    QMetaObject::Connection m_verbindung;
    QStringList m_liste;
    bool m_frei;
    QString m_letzterWert;
    AuswahlFeld *m_auswahl;
    Feld *m_textfeld;
    FeldRandKnopf *m_listenKnopf;
};

} // namespace quorvel::material
