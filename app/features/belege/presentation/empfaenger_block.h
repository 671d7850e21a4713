#pragma once

#include "features/belege/models/beleg.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class QVBoxLayout;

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

class EmpfZeileFeld;
class Verweis;

template<class T, class W, class K>
class GeschluesselteKinder;

// The recipient block of the send dialog ("Empfänger"): a row per recipient, kept by the row's
// id so that an open list keeps its search when rows before it come or go; "+ CC" and "+ BCC"
// while copies are allowed ("empf-plus-cc", "empf-plus-bcc"), with the limit as tooltip when
// one cannot be added; the host's hint ("empf-hinweis"). It follows every change of the choice;
// the host reads the choice itself.
class EmpfaengerBlock final : public QWidget
{
    Q_OBJECT
public:
    EmpfaengerBlock(EmpfaengerWahl *wahl, bool aenderbar, const QString &hinweis = {}, QWidget *parent = nullptr);
    ~EmpfaengerBlock() override;

    // Whether the addresses may be changed now (not while the dialog sends).
    void setzeAenderbar(bool aenderbar);
    bool aenderbar() const { return m_aenderbar; }

    // The row of an id, or nullptr.
    EmpfZeileFeld *zeile(int id) const;

private:
    void folge();
    void hinzu(EmpfArt art);
    void weg(int id);

    QPointer<EmpfaengerWahl> m_wahl;
    bool m_aenderbar;
    std::unique_ptr<GeschluesselteKinder<EmpfZeile, EmpfZeileFeld, int>> m_zeilen;
    Verweis *m_plusCc = nullptr;
    Verweis *m_plusBcc = nullptr;
    std::optional<int> m_zuletzt; // the row added last: it opens its list once shown
};

} // namespace quorvel
