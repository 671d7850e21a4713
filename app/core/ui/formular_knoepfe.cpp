/*
 * Builds the button row of a form and switches both of its buttons between idle and busy. The
 * callbacks stay in m_p for the widget's lifetime, because setzeBeschaeftigt takes them off the
 * buttons and later puts them back from there.
 */
#include "formular_knoepfe.h"

#include "aktion.h"
#include "fliesslayout.h"
#include "knopf.h"

namespace quorvel {

FormularKnoepfe::FormularKnoepfe(FormularKnoepfeParameter parameter, QWidget *parent)
    : QWidget(parent), m_p(std::move(parameter))
{
    auto *reihe = new FliessLayout(10, 8, this);
    m_speichern = new Knopf({.text = m_p.speichernText, .art = KnopfArt::primaer}, this);
    m_speichern->setObjectName(QStringLiteral("formular-speichern"));
    reihe->addWidget(m_speichern);
    // Adding a widget to the layout makes it a child of this row, which then deletes it.
    for (QWidget *w : m_p.mitte)
        reihe->addWidget(w);
    m_abbrechen = new Knopf({.text = QStringLiteral("Abbrechen")}, this);
    m_abbrechen->setObjectName(QStringLiteral("formular-abbrechen"));
    reihe->addWidget(m_abbrechen);
    for (QWidget *w : m_p.ende)
        reihe->addWidget(w);
    // This call gives the buttons their actions in the first place; they are created without any.
    setzeBeschaeftigt(m_p.beschaeftigt);
}

void FormularKnoepfe::setzeBeschaeftigt(bool beschaeftigt)
{
    m_p.beschaeftigt = beschaeftigt;
    // While busy, the button holds an empty action, so a second click cannot start another save.
    m_speichern->setzeAktion(beschaeftigt ? nullptr : m_p.onSpeichern);
    m_abbrechen->setzeAktion(beschaeftigt ? nullptr : m_p.onAbbrechen);
}

namespace formular_knoepfe {

// Only asks and discards nothing itself; the caller awaits the answer and acts on it.
QCoro::Task<bool> frageVerwerfen(QWidget *kontext)
{
    const bool verwerfen = co_await aktion::frageNach(kontext, QStringLiteral("Verwerfen"),
                                                      QStringLiteral("Was hier eingetragen ist, wird nicht gespeichert."),
                                                      QStringLiteral("Änderungen verwerfen?"));
    co_return verwerfen;
}

} // namespace formular_knoepfe

} // namespace quorvel
