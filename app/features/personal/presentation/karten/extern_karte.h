#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/personal/models/bedarf.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace quorvel {

class Beschreibungsliste;
class Feld;
class Knopf;
class TelefonText;
class TextKnopf;

// "Ohne Portalzugang besetzen" (key "ExternKarte"): the form that enters a person by hand and so
// staffs the demand, or, once one is entered, the entry with "Eintrag entfernen" and "Ändern".
// A newer demand refills the fields only while the user has neither typed nor started to change
// the entry, so a tick never takes what is being typed.
class ExternKarte final : public QWidget
{
    Q_OBJECT
public:
    ExternKarte(qint64 projektId, QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

    void zeige(const Bedarf &bedarf);

    bool beschaeftigt() const { return m_beschaeftigt; }
    bool bearbeitet() const { return m_bearbeiten; }
    bool geaendert() const { return m_geaendert; }

private:
    QWidget *_formular();
    QWidget *_eintrag();
    void zeigeAnsicht();
    void _ausBedarf();
    void setzeBeschaeftigt(bool beschaeftigt);
    QCoro::Task<> _eintragen();
    QCoro::Task<> _entfernen();
    void _aktualisieren();

    ProviderContainer &m_container;
    qint64 m_projektId;
    std::optional<Bedarf> m_bedarf;
    bool m_beschaeftigt = false;
    bool m_bearbeiten = false;
    bool m_geaendert = false;

    QWidget *m_formular;
    QWidget *m_eintrag;
    Feld *m_vorname;
    Feld *m_nachname;
    Feld *m_firma;
    Feld *m_email;
    Feld *m_telefon;
    Knopf *m_eintragen;
    TextKnopf *m_abbrechen;
    Beschreibungsliste *m_werte;
    Knopf *m_entfernen;
    TextKnopf *m_aendern;
    TaskScope m_scope{QStringLiteral("Eintrag von Hand nicht gespeichert")};
};

} // namespace quorvel
