#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>

namespace quorvel {

class Knopf;

struct FormularKnoepfeParameter
{
    std::function<void()> onSpeichern = {};
    std::function<void()> onAbbrechen = {};
    QString speichernText = QStringLiteral("Speichern");
    bool beschaeftigt = false; // a save is running: both buttons are disabled
    QList<QWidget *> mitte = {}; // between the two buttons
    QList<QWidget *> ende = {};  // after "Abbrechen"
};

// The save and cancel row of a form ("formular-speichern", "formular-abbrechen"); it wraps
// when the form is narrow.
class FormularKnoepfe : public QWidget
{
    Q_OBJECT
public:
    explicit FormularKnoepfe(FormularKnoepfeParameter parameter, QWidget *parent = nullptr);

    void setzeBeschaeftigt(bool beschaeftigt);

    Knopf *speichern() const { return m_speichern; }
    Knopf *abbrechen() const { return m_abbrechen; }

private:
    FormularKnoepfeParameter m_p;
    Knopf *m_speichern;
    Knopf *m_abbrechen;
};

namespace formular_knoepfe {

// Asks whether to discard what was entered ("Änderungen verwerfen?"): true to discard.
QCoro::Task<bool> frageVerwerfen(QWidget *kontext);

} // namespace formular_knoepfe

} // namespace quorvel
