#pragma once

#include "features/datenimport/models/import_modelle.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quorvel {

// What the import page holds while it is shown; it goes with the page. The Rentman token is
// here only once a fetch with it succeeded (for the image dialog); until then it lives in the
// token field alone.
struct ImportInhaltZustand
{
    std::optional<ImportUebersicht> uebersicht; // none: the entry view
    int uebersichtNummer = 0; // counts the overviews shown, so that the view rebuilds only for a new one
    ImportZuordnung zuordnung;
    QString modus = QStringLiteral("neu");
    std::optional<ImportErgebnis> ergebnis; // the last check, shown as the preview
    int ergebnisNummer = 0;
    QString filter = QStringLiteral("alle");
    bool laeuft = false;
    std::optional<QString> laufText;
    QStringList fehler;
    QString zielDatei = QStringLiteral("material");
    QString zielRentman = QStringLiteral("material");
    bool tokenZeigen = false;
    std::optional<QString> token;
};

// What the views of the import page hand back to the page.
struct ImportAktionen
{
    std::function<void()> dateiWaehlen;
    std::function<void()> rentmanHolen;
    std::function<void(const QString &)> zielDatei;
    std::function<void(const QString &)> zielRentman;
    std::function<void(bool)> tokenZeigen;
    std::function<void(qint64 lauf, qint64 offen)> bilderLaden;
    std::function<void(qint64 lauf)> zuruecknehmen;
    std::function<void()> laeufeNochmal;
    std::function<void()> abbrechen;
    std::function<void(qint64)> blatt;
    std::function<void(const QString &feld, std::optional<qint64> spalte)> waehle;
    std::function<void(const QString &)> modus;
    std::function<void()> pruefen;
    std::function<void()> ausfuehren;
    std::function<void(const QString &)> filter;
};

} // namespace quorvel
