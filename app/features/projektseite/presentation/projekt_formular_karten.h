#pragma once

#include "core/providers/provider.h"
#include "features/projekte/models/formularoptionen.h"
#include "features/projekte/models/projektfelder.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>


namespace quorvel {

class AuswahlFeld;
class DatumFeld;
class Feld;
class Fehlerkasten;
class FormularSeite;
class FormularKnoepfe;
class Haken;
class Knopf;

namespace projekt_formular {

// The 20 keys typed into text fields; the other 14 are set by choices, dates and the check box.
const QList<QString> &textSchluessel();

// The choice of a contact person of the chosen customer: it asks the form's choices for that
// customer and offers "– keiner –" and the customer's contacts. A stored contact that is not
// among them shows as "gespeicherter Kontakt".
class KontaktAuswahl : public QWidget
{
    Q_OBJECT
public:
    KontaktAuswahl(const QString &label, std::optional<qint64> projektId, const QString &wert,
                   std::function<void(const QString &)> onChanged, const QString &hinweis,
                   ProviderContainer &container, QWidget *parent = nullptr);

    // The customer whose contacts are offered; none: only "– keiner –".
    void setzeKunde(std::optional<qint64> kundeId);
    void setzeWert(const QString &wert);
    AuswahlFeld *feld() const { return m_feld; }

private:
    void zeigeKontakte(const QList<KontaktOption> &kontakte);

    ProviderContainer &m_container;
    std::optional<qint64> m_projektId;
    std::optional<qint64> m_kundeId;
    AuswahlFeld *m_feld;
    QObject *m_abo = nullptr; // holds the subscription to the choices of the customer
};

// What the form shows at its start.
struct Anfang
{
    bool neu = true;
    std::optional<qint64> projektId;
    QString projektName; // number and name for the breadcrumb
    ProjektFelder felder;
    FormularOptionen optionen;
};

// What the controls report to the form's state.
struct Handler
{
    std::function<void(const QString &, const QString &)> setze; // a choice, date or the check box
    std::function<void(const QString &)> kunde;                  // the customer choice
    std::function<void()> zuProjekten;                           // breadcrumb "Projekte"
    std::function<void()> zumProjekt;                            // breadcrumb of the project
    std::function<void()> speichern;
    std::function<void()> abbrechen;
    std::function<void()> loeschen;
};

// The controls of the form.
struct Eingaben
{
    FormularSeite *roll = nullptr;
    Fehlerkasten *fehler = nullptr;
    FormularKnoepfe *knoepfe = nullptr;
    Knopf *zurueck = nullptr;  // existing projects only
    Knopf *loeschen = nullptr; // existing projects, with "projects.delete"
    QHash<QString, Feld *> felder; // the 20 text keys
    QHash<QString, AuswahlFeld *> auswahl; // customer, letterhead, tax, billing, status
    QHash<QString, DatumFeld *> daten;
    KontaktAuswahl *kontakt = nullptr;
    KontaktAuswahl *leiter = nullptr;
    Haken *neueSeite = nullptr;
    QList<QWidget *> leistung;    // service dates and their hint
    QList<QWidget *> technik;     // reservation, usage, rental days and their hints
    FormularOptionen optionen;    // the choices shown
    bool kundeAnlegen = false;    // "+ Neuen Kunden anlegen …" is offered
};

// The options of the customer choice: "– keiner –", "+ Neuen Kunden anlegen …" when
// `neuAnlegen`, then each customer.
QList<std::pair<QString, QString>> kundenOptionen(const FormularOptionen &optionen, bool neuAnlegen);

// Builds the scrolling form: breadcrumb and title, error box, the cards and the buttons. Keys:
// the 34 field keys on their inputs, "projekt-krume", "projekt-zurueck", "projekt-loeschen".
FormularSeite *baueFormular(const Anfang &anfang, const Handler &handler, Eingaben &eingaben,
                          ProviderContainer &container);

// New choice lists in the controls, keeping what is chosen.
void setzeOptionen(Eingaben &eingaben, const FormularOptionen &optionen);

} // namespace projekt_formular
} // namespace quorvel
