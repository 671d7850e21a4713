#pragma once

#include "feldhuelle.h"

#include <functional>
#include <optional>

class QLineEdit;
class QTextEdit;

namespace quorvel {

class FokusRing;

struct FeldParameter
{
    QString text = {}; // the text the field starts with
    QString label = {};
    QString platzhalter = {}; // the hint inside the empty field; empty: none
    QString hinweis = {};
    bool gesperrt = false;
    QString fehler = {}; // red border, and the text under the field instead of the hint
    int zeilen = 1; // 2 or more: a multi-line field that starts so many lines high and grows
    bool zahl = false; // the numeric keyboard; no input filter
    std::optional<int> max = {}; // longest text
    bool autofocus = false;
    bool pflicht = false;
    bool mitAbstand = true; // 15 px free below (forms); not in a row of filters
    // Enter in a single-line field, or a click outside while the field has the focus (which
    // takes the focus away first), hands over the text; leaving with Tab does not.
    std::function<void(const QString &)> beimVerlassen = {};
    std::function<void(const QString &)> onSubmitted = {}; // Enter
};

// The labelled text field of forms: label, the input inside a focus ring, and the error or hint
// line below, with the standard space under it. It only collects text; the screen checks it and
// hands error texts back.
class Feld : public FeldHuelle
{
    Q_OBJECT
public:
    explicit Feld(FeldParameter parameter, QWidget *parent = nullptr);
    ~Feld() override;

    QString text() const;
    // Sets the text without reporting a change by the user.
    void setzeText(const QString &text);
    void setzeFehler(const QString &fehler);
    void setzeGesperrt(bool gesperrt);

    // The input: a QLineEdit, or a QTextEdit for more than one line.
    QWidget *eingabe() const;
    QLineEdit *einzeilig() const { return m_zeile; }
    QTextEdit *mehrzeilig() const { return m_mehr; }
    bool hatFokus() const { return m_fokus; }

Q_SIGNALS:
    // A change by the user (typing, pasting); not sent for setzeText.
    void textGeaendert(const QString &text);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void fokusGeaendert(bool fokus);
    void passeHoeheAn();

    FeldParameter m_p;
    QLineEdit *m_zeile = nullptr;
    QTextEdit *m_mehr = nullptr;
    FokusRing *m_ring = nullptr;
    bool m_fokus = false;
    bool m_draussenBeobachtet = false;
    bool m_autofocusErledigt = false;
    bool m_setztText = false; // setzeText at work: no change by the user
};

} // namespace quorvel
