#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/kosten/models/kosten.h"
#include "features/kosten/presentation/bausteine.h"

#include <QMap>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace quorvel {
class AntwortAnFeld;
class AntwortAnWahl;
class Fehlerkasten;
template<class T>
class KleineAuswahl;
class KleinesFeld;
class Knopf;
} // namespace quorvel

namespace quorvel::kosten {

// The form for new supplier requests below the rows ("neue-anfrage"): position ("Wofür"),
// "Bezeichnung" and "Menge", the suppliers with their contacts ("An wen"), template and free
// text, the reply-to choice and "Anfragen verschicken". It reports unsaved input to the page
// while a title or note is typed, a firm is ticked or a position is chosen; quantity, contacts
// and template do not count. "Anfragen verschicken" asks first (when a firm is ticked), then
// sends one keyed request under the busy dialog: a refusal stays in the form's error box with
// every input, an answer empties the form (template, reply-to and contacts stay) and goes to
// the common answer handling.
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
    const QStringList &fehler() const { return m_fehler; }
    bool beschaeftigt() const { return m_beschaeftigt; }
    bool ungespeichert() const;

    void _verschicken();

private:
    // What one send carries, taken when it starts.
    struct Sendung
    {
        QStringList namen;
        QList<qint64> firmen;
        QList<std::pair<qint64, QList<qint64>>> kontakte;
        std::optional<QString> antwortAn;
        QString menge;
        QString notiz;
        qint64 position = 0;
        QString titel;
        std::optional<qint64> vorlage;
    };
    Sendung sendung() const;

    void positionGewaehlt(qint64 id);
    void _pruefe();
    void baueFirmen();
    // One supplier: its box and, when ticked, its contacts and the general address.
    QWidget *_firma(const Lieferant &lieferant);
    void setzeBeschaeftigt(bool beschaeftigt);
    void setzeFehler(const QStringList &fehler);
    // After a sent request: texts, quantity, position, firms and errors start again.
    void zuruecksetzen();

    Melde m_melde;
    ProviderContainer &m_container;
    KostenSeite m_seite;
    qint64 m_position = 0;
    std::optional<qint64> m_vorlage;
    QSet<qint64> m_firmen; // ticked suppliers
    // Per supplier the ticked contacts; 0 stands for the firm's general address. Filled with the
    // main contacts of the suppliers of the first page; a supplier that comes later starts empty.
    QMap<qint64, QSet<qint64>> m_kontakte;
    QStringList m_fehler;
    bool m_beschaeftigt = false;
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
