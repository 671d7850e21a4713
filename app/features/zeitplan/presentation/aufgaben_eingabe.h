#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/zeitplan/models/aufgabe.h"

#include <QWidget>

#include <optional>

namespace quorvel {

class AuswahlFeld;
class DatumFeld;
class Feld;
class Knopf;

// The form of the task card for a new task: title, the point it hangs on with an offset in
// days, or a fixed date, and who does it. It keeps what was typed across reloads of the list;
// only a successful entry empties it.
class AufgabenEingabe : public QWidget
{
    Q_OBJECT
public:
    AufgabenEingabe(qint64 projektId, ProviderContainer &container, QWidget *parent = nullptr);

    // The points of the current tasks' answer; a chosen point that is gone is chosen no more.
    void setzePunkte(const QList<Bezugspunkt> &punkte);

    // "Phase: Aufbau (14.03.)".
    static QString punktText(const Bezugspunkt &punkt);
    // The offset as the server takes it: trimmed, a typographic minus made "-"; none when it is
    // no whole number.
    static std::optional<QString> versatzAusEingabe(const QString &eingabe);

private:
    void setzeBeschaeftigt(bool beschaeftigt);
    void leere();
    QCoro::Task<> _eintragen();

    ProviderContainer &m_container;
    qint64 m_projektId;
    QList<Bezugspunkt> m_punkte;
    QString m_bezug;
    std::optional<QString> m_datum;
    Feld *m_titel;
    AuswahlFeld *m_punktWahl;
    Feld *m_versatz;
    DatumFeld *m_datumFeld;
    Feld *m_owner;
    Knopf *m_eintragen;
    TaskScope m_scope{QStringLiteral("Aufgabe nicht eingetragen")};
};

} // namespace quorvel
