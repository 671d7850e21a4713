#pragma once

#include "core/providers/provider.h"
#include "features/kunden/models/kundefelder.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace quorvel {

class AuswahlFeld;
class Feld;
class Fehlerkasten;
class FormularKnoepfe;
class FormularSeite;
class Haken;
class Knopf;

namespace kunde_formular {

// The sixteen keys typed into text fields; the other four are choices.
const QList<QString> &textSchluessel();

// What the form shows at its start.
struct Anfang
{
    bool neu = true;
    bool dialog = false; // the variant inside the creation of a project
    QString firma;       // of the loaded record, for the breadcrumb
    KundeFelder felder = KundeFelder::neu(false);
};

// What the controls report to the form's state.
struct Handler
{
    std::function<void(const QString &, const QString &)> waehle; // a choice: key and value
    std::function<void(bool)> aktiv;
    std::function<void(bool)> lieferant;
    std::function<void(bool)> privat;
    std::function<void()> zurListe;        // the breadcrumb's "Kunden"
    std::function<void(bool)> speichern;   // true: "Kunde anlegen und zurück zum Projekt"
    std::function<void()> abbrechen;
    std::function<void()> loeschen;
};

// The controls of the form.
struct Eingaben
{
    FormularSeite *roll = nullptr;
    Fehlerkasten *fehler = nullptr;
    QHash<QString, Feld *> felder;          // the sixteen text keys
    QHash<QString, AuswahlFeld *> auswahl;  // format, treatment, language, letterhead
    QWidget *briefkopfKarte = nullptr;      // shown while the letterheads are loaded
    QList<QWidget *> knoepfe;               // disabled while busy
    Knopf *loeschen = nullptr;              // existing records of the page variant
};

// The choices of the letterhead: the standard one, then the loaded letterheads.
QList<std::pair<QString, QString>> briefkopfOptionen(const QList<std::pair<QString, QString>> &geladen);

// Builds the scrolling form: breadcrumb, title, the dialog's hint, error box, the cards in two
// columns from 900 px, the buttons and, on the page of a stored record, "Kunde löschen". Keys:
// the twenty field keys on their inputs, "kunde-aktiv", "kunde-lieferant", "kunde-privat" or
// "kunde-privat-unbekannt", "kunde-spalten", "kunde-loeschen", "kunde-anlegen-zurueck",
// "kunde-nur-anlegen", "kunde-dialog-abbrechen".
FormularSeite *baueFormular(const Anfang &anfang, const Handler &handler, Eingaben &eingaben,
                          ProviderContainer &container);

} // namespace kunde_formular
} // namespace quorvel
