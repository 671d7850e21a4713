#pragma once

#include <QString>
#include <QWidget>

namespace quorvel {
class Feld;
struct FeldParameter;
class KleinFeld;
struct KleinFeldParameter;
} // namespace quorvel

namespace quorvel::venues {

class TextSteuerung;

// The read-only lock of the venue screens: while locked, its content shows at 60 % opacity and
// takes neither the pointer nor the keyboard focus; unlocked, it is shown unchanged.
class Sperre : public QWidget
{
    Q_OBJECT
public:
    Sperre(bool gesperrt, QWidget *inhalt, QWidget *parent = nullptr);

    void setzeGesperrt(bool gesperrt);
    bool gesperrt() const { return m_gesperrt; }
    QWidget *inhalt() const { return m_inhalt; }

private:
    QWidget *m_inhalt;
    bool m_gesperrt = false;
};

// The hint at the top of a venue screen that the user may only read (key "venue-nur-lesen").
class NurLesenHinweis : public QWidget
{
    Q_OBJECT
public:
    explicit NurLesenHinweis(const QString &text, QWidget *parent = nullptr);
};

// A form field or a compact field that shows a text controller and hands every edit back to it;
// a change of the controller from elsewhere (a take-over) shows in the field.
Feld *feldFuer(TextSteuerung *text, FeldParameter parameter);
KleinFeld *kleinFeldFuer(TextSteuerung *text, KleinFeldParameter parameter);

} // namespace quorvel::venues
