#pragma once

#include "core/api/einmalig.h"
#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "core/ui/aktion.h"
#include "features/projekte/models/formularoptionen.h"
#include "features/projekte/models/projekt.h"
#include "features/projekte/models/projektfelder.h"
#include "navigation/verlassenschutz.h"
#include "projekt_formular_karten.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace quorvel {

// The form that creates a project or edits all its master data, chooses or creates its customer
// with the customer's contact persons, and deletes it. It sends only the keys whose text changed
// (a creation sends all 34); while it holds unsaved input, leaving it asks first. A new form
// keeps one idempotency key until the server definitely created nothing, so that a repeated
// "Anlegen" never creates a second project. Object name: "projekt-<id>" or "neu-<kunde>".
class ProjektFormular : public QWidget
{
    Q_OBJECT
public:
    ProjektFormular(FormularOptionen optionen, std::optional<ProjektDetail> detail, std::optional<qint64> kundeId = std::nullopt,
                    QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());
    ~ProjektFormular() override;

    // Newer choices (after a poll or a new customer): the values chosen and typed stay.
    void setzeOptionen(const FormularOptionen &optionen);

    // The values as the form holds them now (texts untrimmed).
    ProjektFelder jetzt() const;
    // The messages of the last check or rejection, as the error box shows them.
    QStringList fehler() const { return m_fehler; }
    bool beschaeftigt() const { return m_beschaeftigt; }

private:
    bool _neu() const { return !m_projekt.has_value(); }

    void _setze(const QString &schluessel, const QString &wert);
    void _kundeGewaehlt(const QString &wert);
    QCoro::Task<> _neuerKunde();
    void _rabattVorschlagen(const QString &kundeId);
    QStringList _pruefe(const ProjektFelder &werte) const;
    void _zeigeFehler(const QStringList &fehler);
    void _leereFehler();
    void setzeBeschaeftigt(bool beschaeftigt);
    void zeigeAbrechnung();

    // Checks and saves (or creates); the two below only take the way of success.
    QCoro::Task<> _speichern();
    QCoro::Task<> _aendern(ProjektFelder werte);
    QCoro::Task<> _anlegen(ProjektFelder werte);
    QCoro::Task<> _loeschen();
    QCoro::Task<bool> _darfGehen();
    QCoro::Task<> _abbrechen();
    // Handles a failed save or creation; true when the server definitely created nothing.
    // After a failed save: not busy, the messages shown, the key renewed when nothing was made.
    void _gescheitert(const aktion::Formularfehler &fehler);

    ProviderContainer &m_container;
    FormularOptionen m_optionen;
    std::optional<Projekt> m_projekt;

    ProjektFelder m_vorher;
    QHash<QString, QString> m_w;
    QStringList m_fehler;
    bool m_beschaeftigt = false;
    std::optional<QString> m_letzterVorschlag;
    // The idempotency key of a creation.
    std::shared_ptr<einmalig::Schluesselpfand> m_schluessel = std::make_shared<einmalig::Schluesselpfand>();

    projekt_formular::Eingaben m_eingaben;
    VerlassenSchutz::Anmeldung m_schutz;
    TaskScope m_scope{QStringLiteral("Projekt nicht gespeichert")};
};

namespace projekt_formular {

// The hint after a status change that found missing equipment; names the first four articles.
QString konfliktHinweis(const QList<Materialkonflikt> &konflikte);

} // namespace projekt_formular

} // namespace quorvel
