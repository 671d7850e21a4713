#pragma once

#include "features/belege/models/beleg.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

// The kind of a recipient row.
enum class EmpfArt { an, cc, bcc };

// "An", "CC", "BCC".
QString empfArtText(EmpfArt art);

// One recipient row.
struct EmpfZeile
{
    int id = 0; // unique within its choice, counted from 0
    EmpfArt art = EmpfArt::an;
    QString adresse;
    std::optional<QString> beschriftung; // set when the row was filled from a proposed address
};

// Whether a text (trimmed) is a complete e-mail address.
bool istAdresse(const QString &text);

// The recipients that the user assembles for a document's mail: one To row and, where the
// server allows copies, up to `grenze` rows each of CC and BCC, in the order An, CC, BCC. It
// judges them (a row without a complete address, a row that repeats an earlier one) and hands
// the send step its lists. Every change of the rows emits `geaendert`.
class EmpfaengerWahl final : public QObject
{
    Q_OBJECT
public:
    EmpfaengerWahl(int grenze, bool kannCc, const QString &an, QList<beleg::Adresse> auswahl,
                   QObject *parent = nullptr);

    int grenze() const { return m_grenze; }
    bool kannCc() const { return m_kannCc; }
    const QList<beleg::Adresse> &auswahl() const { return m_auswahl; }

    // Why the recipients cannot be sent; nothing when they can.
    std::optional<QString> grund() const;
    bool gueltig() const { return !grund(); }
    // The problem of one row, shown under it.
    std::optional<QString> fehler(const EmpfZeile &zeile) const;

    const EmpfZeile &an() const { return m_zeilen.first(); }
    QString anAdresse() const { return an().adresse.trimmed(); }
    QStringList cc() const { return liste(EmpfArt::cc); }
    QStringList bcc() const { return liste(EmpfArt::bcc); }

    // The picker's operations. Rows are named by their id.
    QList<EmpfZeile> zeilen() const { return m_zeilen; }
    int anzahl(EmpfArt art) const;
    bool darfHinzufuegen(EmpfArt art) const;
    std::optional<EmpfZeile> hinzufuegen(EmpfArt art);
    void entfernen(int zeile);
    void setze(int zeile, const QString &text, const std::optional<QString> &beschriftung = std::nullopt);
    void leere(int zeile);
    // The kind of the first other row that holds this address (ignoring case); nothing for an
    // empty text or none.
    std::optional<QString> ort(const QString &text, int ohneZeile) const;

Q_SIGNALS:
    void geaendert();

private:
    QStringList liste(EmpfArt art) const;
    qsizetype stelle(int zeile) const;

    int m_grenze;
    bool m_kannCc;
    QList<beleg::Adresse> m_auswahl;
    QList<EmpfZeile> m_zeilen;
    int m_naechsteId = 0;
};

} // namespace quorvel
