#pragma once

#include "features/belege/models/beleg.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

// The cards of a document's page. They hold no state: the page keeps the busy flags and the
// status choice, and builds the cards anew from the document and these handlers.
namespace quorvel {
class FliessLayout;
}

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
    // The lines of the dispatch note the user opened on this page, kept across rebuilds.
    QSet<QString> *offeneVermerke = nullptr;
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
// A line whose key is in `offen` starts expanded; a line the user expands adds its key.
QWidget *versandVermerk(const Beleg &beleg, QSet<QString> *offen = nullptr);
// The addresses of a "sent_…" text: split at commas, trimmed, empty ones dropped.
QStringList vermerkTeile(const std::optional<QString> &text);

// One line of the dispatch note: the kind in bold and its addresses; of four or more only the
// first two and the link " + <n> weitere", which shows all for good (noted in `offen`, so that a
// rebuilt line stays open); an addition in brackets. Its `text` is the line as shown.
class VermerkZeile final : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text)
public:
    VermerkZeile(const QString &schluessel, const QString &label, QStringList adressen, const QString &zusatz = {},
                 const QString &tooltip = {}, QSet<QString> *offen = nullptr, QWidget *parent = nullptr);

    QString text() const;

private:
    QStringList sichtbareAdressen() const;
    void zeige();

    QString m_label;
    QStringList m_adressen;
    QString m_zusatz;
    bool m_offen = false;
    QSet<QString> *m_offenMerker;
    FliessLayout *m_fluss;
};

// The status the status card starts with: the document's when it is offered, else "final".
QString statusVorwahl(const QString &status);

} // namespace quorvel::beleg_karten
