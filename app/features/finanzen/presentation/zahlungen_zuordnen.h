#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "core/ui/kleinfeld.h"
#include "features/finanzen/models/finanzen.h"
#include "features/finanzen/presentation/finanzen_providers.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QVBoxLayout;

namespace quorvel {

class Haken;
class Karte;
class Knopf;
class KleinAuswahl;

namespace finanzen {

// One booking line: the part of an incoming payment for one invoice, as the user edits it.
struct Buchung
{
    int vorschlag = 0; // the index of its proposal in the reading
    Vorschlag daten;
    QString wertstellung;
    QString zweck;
    QString quelle; // the statement's format, sent as the payment's source
    QString betrag; // German text, editable
    qint64 documentId = 0; // 0: none chosen
    bool angehakt = false;
};

// The lines of a reading: one per proposed invoice, or one without invoice.
QList<Buchung> buchungenAus(const AuszugErgebnis &ergebnis, const QString &quelle);

// The invoices that a line may be booked on: open items with more than 0.004 open.
using Ziele = QList<OffenerPosten>;

// The amount field of a booking line: right-aligned figures with the suffix "€".
class BetragFeld final : public KleinFeld
{
    Q_OBJECT
public:
    BetragFeld(const QString &text, std::function<void(const QString &)> onChanged, QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    QLabel *m_suffix;
};

// The assignment controls of a line: the invoice (330 px), the amount and the tick "buchen".
// A line whose invoice is not among the offered ones shows "– Rechnung wählen –" and an
// unticked, disabled box, and keeps its choice for when the invoice is offered again.
class Ziel final : public QWidget
{
    Q_OBJECT
public:
    Ziel(std::shared_ptr<Buchung> buchung, const Ziele &ziele, std::function<void()> onChanged, QWidget *parent = nullptr);

    void setzeZiele(const Ziele &ziele);

private:
    void zeige();

    std::shared_ptr<Buchung> m_buchung;
    Ziele m_ziele;
    std::function<void()> m_onChanged;
    KleinAuswahl *m_auswahl;
    BetragFeld *m_betrag;
    Haken *m_haken;
};

// The tab "Zahlungen zuordnen": reading a statement and booking the ticked lines.
class ZahlungenZuordnen final : public QWidget
{
    Q_OBJECT
public:
    explicit ZahlungenZuordnen(ProviderContainer &container, QWidget *parent = nullptr);
    ~ZahlungenZuordnen() override;

    // Whether a line books on its invoice: only on one that is offered.
    static bool bucht(const Buchung &b, const Ziele &ziele);

private:
    void uebernehmen(const AuszugZeiger &ergebnis, const QString &quelle);
    void felderWeg();
    void folge(const AsyncValue<AuszugZeiger> &wert);
    void zeige();
    void zeigeZeilen();
    Ziele ziele() const;
    void einlesen();
    void buchen();

    ProviderContainer &m_container;
    QList<std::shared_ptr<Buchung>> m_zeilen;
    AuszugZeiger m_gezeigt;
    // The last state of the reading and the invoices offered, as their sources handed them over.
    AsyncValue<AuszugZeiger> m_stand = AsyncValue<AuszugZeiger>::loading();
    Ziele m_angeboten;
    bool m_beschaeftigt = false;
    bool m_darf = false;
    TaskScope m_scope{QStringLiteral("Kontoauszug nicht verarbeitet")};

    Knopf *m_waehlen;
    QProgressBar *m_laedt;
    QLabel *m_fehler;
    Karte *m_vorschlaege;
    QVBoxLayout *m_hinweise;
    QVBoxLayout *m_zeilenSpalte;
    QList<Ziel *> m_ziele;
    Knopf *m_buchen;
};

} // namespace finanzen
} // namespace quorvel
