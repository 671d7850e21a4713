#pragma once

#include "features/belege/models/beleg.h"

#include <QString>
#include <QWidget>

#include <functional>

// The cards of a document's page. They hold no state: the page keeps the busy flags and the
// status choice, and builds the cards anew from the document and these handlers.
namespace quorvel::beleg_karten {

struct Handlungen
{
    std::function<void()> oeffneProjekt;
    std::function<void(qint64)> zeigeBeleg; // another document, as a page of the origin project
    std::function<void(QString was, QString frage)> aendereLink;
    std::function<void()> versenden; // nothing: no way to send
    std::function<void(QString)> oeffneAdresse;
    std::function<void()> xml;
    std::function<void()> zurueckholen;
    std::function<void(QString)> waehleStatus;
    std::function<void()> uebernehmen;
};

struct Beschaeftigt
{
    bool link = false;
    bool xml = false;
    bool grundlage = false;
    bool status = false;
};

// "Positionen zum Zeitpunkt der Erstellung".
QWidget *positionenKarte(const Beleg &beleg);
// "Dokument": the data rows, the dispatch note and the tax note.
QWidget *belegKarte(const Beleg &beleg, const Handlungen &h);
// "Annahme-Link".
QWidget *linkKarte(const Beleg &beleg, const AnnahmeLink &link, bool beschaeftigt, const Handlungen &h);
// "E-Rechnung".
QWidget *eRechnungKarte(const ERechnung &e, bool beschaeftigt, const Handlungen &h);
// "Als Rechnungsgrundlage".
QWidget *grundlageKarte(bool beschaeftigt, const Handlungen &h);
// "Status" with the choice `wahl`.
QWidget *statusKarte(const Beleg &beleg, const QString &wahl, bool beschaeftigt, const Handlungen &h);

// The recipients under "Versendet": the plain "sent_to" without copies, else a line per kind.
QWidget *versandVermerk(const Beleg &beleg);

// The status the status card starts with: the document's when it is offered, else "final".
QString statusVorwahl(const QString &status);

} // namespace quorvel::beleg_karten
