#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/kosten/models/kosten.h"
#include "features/kosten/presentation/bausteine.h"

#include <QSet>
#include <QStringList>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace quorvel {
class AntwortAnFeld;
class AntwortAnWahl;
class Fehlerkasten;
class Knopf;
} // namespace quorvel

namespace quorvel::kosten {

template<class T>
class KleineAuswahl;
class KleinesFeld;

// The form for new supplier requests below the rows ("neue-anfrage"): position ("Wofür"),
// "Bezeichnung" and "Menge", the suppliers with their contacts ("An wen"), template and free
// text, the reply-to choice and "Anfragen verschicken". It reports unsaved input to the page
// while a title or note is typed, a firm is ticked or a position is chosen. The sending comes
// with the full request dialog; until then "Anfragen verschicken" is not available.
class NeueAnfrage final : public QWidget
{
    Q_OBJECT
public:
    NeueAnfrage(const KostenSeite &seite, Melde melde, ProviderContainer &container, QWidget *parent = nullptr);
    ~NeueAnfrage() override;

    // The page read anew: choices follow it, what was typed and ticked stays.
    void zeige(const KostenSeite &seite);

    qint64 position() const { return m_position; }
    std::optional<qint64> vorlage() const { return m_vorlage; }
    bool ungespeichert() const;

private:
    void positionGewaehlt(qint64 id);
    void _pruefe();
    void baueFirmen();
    // One supplier: its box and, when ticked, its contacts and the general address.
    QWidget *_firma(const Lieferant &lieferant);

    Melde m_melde;
    KostenSeite m_seite;
    qint64 m_position = 0;
    std::optional<qint64> m_vorlage;
    QSet<qint64> m_firmen;         // ticked suppliers
    QSet<qint64> m_kontakte;       // ticked contacts
    QSet<qint64> m_allgemein;      // suppliers whose general address is ticked
    QStringList m_fehler;
    bool m_sendet = false;
    Fehlerkasten *m_fehlerkasten;
    KleineAuswahl<qint64> *m_wofuer;
    KleinesFeld *m_bezeichnung;
    KleinesFeld *m_menge;
    QVBoxLayout *m_firmenLayout;
    KleineAuswahl<qint64> *m_vorlagen;
    KleinesFeld *m_freitext;
    AntwortAnWahl *m_antwortAn;
    AntwortAnFeld *m_antwortAnFeld;
    Knopf *m_verschicken;
};

// Shown instead of the form when no firm is a supplier yet: a link "Bei den Kunden"
// ("kein-lieferant-kunden") leads to the customers once the leave check allows it.
class KeinLieferant final : public QWidget
{
    Q_OBJECT
public:
    explicit KeinLieferant(ProviderContainer &container, QWidget *parent = nullptr);

private:
    TaskScope m_scope{QStringLiteral("Weg zu den Kunden gescheitert")};
};

} // namespace quorvel::kosten
