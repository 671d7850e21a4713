#pragma once

#include "core/api/einmalig.h"
#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "core/ui/aktion.h"
#include "features/kunden/models/kunde.h"
#include "features/kunden/models/kundefelder.h"
#include "kunde_formular_karten.h"
#include "navigation/verlassenschutz.h"

#include <QStringList>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

namespace quorvel {

// The form that creates or edits one customer record, and deletes it on its page. As a page it
// asks before unsaved input is left; inside the creation of a project (`ausProjektanlage`) it is
// the content of a dialog, which `beendet` closes with the new customer's id or none. A new form
// keeps one idempotency key until the server definitely created nothing, so that a repeated
// "Anlegen" never creates a second customer. Stored codes outside the fixed choices stay what
// they are until the user picks another. Object name: "kunde-neu", "lieferant-neu" or
// "kunde-<id>".
class KundeFormular : public QWidget
{
    Q_OBJECT
public:
    KundeFormular(std::optional<Kunde> kunde, bool lieferant, bool ausProjektanlage, QWidget *parent = nullptr,
                  ProviderContainer &container = ProviderContainer::aktuell());
    ~KundeFormular() override;

    // The dialog variant: called once when the form is done, with the id to take over or none.
    void setzeBeendet(std::function<void(std::optional<qint64>)> beendet) { m_beendet = std::move(beendet); }

    // The values as they would be sent now.
    KundeFelder jetzt() const;
    QStringList fehler() const { return m_fehler; }
    bool beschaeftigt() const { return m_beschaeftigt; }

private:
    bool _neu() const { return !m_kunde.has_value(); }
    QString _briefkopfWert() const;
    void zeigeBriefkoepfe(const std::optional<QList<BriefkopfWahl>> &wahl);
    QStringList _pruefe(const KundeFelder &werte) const;
    void _zeigeFehler(const QStringList &fehler);
    void setzeBeschaeftigt(bool beschaeftigt);

    QCoro::Task<> _speichern(bool zurueck);
    QCoro::Task<KundeDetail> _schreibe(KundeFelder werte);
    QCoro::Task<> _loeschen();
    QCoro::Task<bool> _darfGehen();
    QCoro::Task<> _abbrechen();
    // Handles a failed save; true when the server definitely created nothing.
    // After a failed save: not busy, the messages shown, the key renewed when nothing was made.
    void _gescheitert(const aktion::Formularfehler &fehler);
    void zeigeKunde(qint64 id);

    ProviderContainer &m_container;
    std::optional<Kunde> m_kunde;
    const bool m_dialog;

    KundeFelder m_vorher;
    QString m_format;
    QString m_steuerart;
    QString m_sprache;
    QString m_briefkopf;
    bool m_aktiv;
    bool m_lieferant;
    std::optional<bool> m_privat;
    std::optional<QList<BriefkopfWahl>> m_briefkoepfe; // none while not loaded
    QStringList m_fehler;
    bool m_beschaeftigt = false;
    // The idempotency key of a creation.
    std::shared_ptr<einmalig::Schluesselpfand> m_schluessel = std::make_shared<einmalig::Schluesselpfand>();

    kunde_formular::Eingaben m_eingaben;
    std::function<void(std::optional<qint64>)> m_beendet;
    VerlassenSchutz::Anmeldung m_schutz;
    TaskScope m_scope{QStringLiteral("Kunde nicht gespeichert")};
};

} // namespace quorvel
