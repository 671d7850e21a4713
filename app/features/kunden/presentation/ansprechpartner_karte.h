#pragma once

#include "core/api/einmalig.h"
#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/kunden/models/kunde.h"

#include <QWidget>

class QVBoxLayout;

namespace quorvel {

class Feld;
class Haken;
class Karte;
class Knopf;

// The card "Ansprechpartner" of the customer page: one row per contact person, and for users with
// "customers.edit" a "×" per row and the input of a new person. The card is handed each new
// `KundeDetail` in place and never rebuilt, so that a reload keeps what was typed and a running
// "Hinzufügen".
class AnsprechpartnerKarte : public QWidget
{
    Q_OBJECT
public:
    explicit AnsprechpartnerKarte(qint64 kundeId, QWidget *parent = nullptr,
                                  ProviderContainer &container = ProviderContainer::aktuell());

    void zeige(const KundeDetail &detail);
    bool beschaeftigt() const { return m_beschaeftigt; }

private:
    void zeigeRecht(bool darf);
    void zeigeZeilen();
    QCoro::Task<> _hinzufuegen();
    QCoro::Task<> _entfernen(KundenKontakt kontakt);
    void setzeBeschaeftigt(bool beschaeftigt);

    ProviderContainer &m_container;
    const qint64 m_kundeId;
    QList<KundenKontakt> m_kontakte;
    bool m_darf = false;
    bool m_beschaeftigt = false;

    Karte *m_karte;
    QWidget *m_zeilen;
    QVBoxLayout *m_zeilenLayout;
    QWidget *m_eingabe;
    Feld *m_vorname;
    Feld *m_nachname;
    Feld *m_position;
    Feld *m_email;
    Feld *m_festnetz;
    Feld *m_mobil;
    Haken *m_haupt;
    Knopf *m_hinzufuegen;
    // The key of the contact being added: a press after no answer or a 5xx sends it again.
    std::shared_ptr<einmalig::Schluesselpfand> m_schluessel = std::make_shared<einmalig::Schluesselpfand>();
    TaskScope m_scope{QStringLiteral("Ansprechpartner nicht gespeichert")};
};

} // namespace quorvel
