#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <utility>

class QBoxLayout;
class QHBoxLayout;
class QLayout;

namespace quorvel {

class AuswahlFeld;
class Feld;
class Knopf;
class SchalterChip;

// The row that creates a demand under the tab "Personal": the task ("bedarf-aufgabe"), the
// trade ("bedarf-gewerk"), "Bedarf anlegen" ("bedarf-anlegen") and, while the project's
// schedule has entries, the chips "Wann (optional)" ("bedarf-wann-<key>"). A created demand
// opens at once.
class BedarfAnlegen : public QWidget
{
    Q_OBJECT
public:
    // One choosable entry of the schedule: its key ("phase:4") and its label.
    using ZeitplanWahl = std::pair<QString, QString>;

    explicit BedarfAnlegen(qint64 projektId, QWidget *parent = nullptr,
                           ProviderContainer &container = ProviderContainer::aktuell());

    // The schedule entries to choose from; chosen keys whose entry left the schedule are dropped.
    void setzeZeitplan(const QList<ZeitplanWahl> &eintraege);

    bool beschaeftigt() const { return m_beschaeftigt; }
    // Fields and button in one line (from 620 px), else one below the other.
    bool einzeilig() const;
    const QStringList &gewaehlt() const { return m_gewaehlt; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void _anlegen();
    QCoro::Task<> anlegenLauf(QString titel, std::optional<qint64> gewerk, QStringList bezug);
    void setzeBeschaeftigt(bool beschaeftigt);
    void zeigeChips();
    void waehle(const QString &schluessel);

    ProviderContainer &m_container;
    qint64 m_projektId;
    Feld *m_aufgabe;
    AuswahlFeld *m_gewerk;
    Knopf *m_knopf;
    QBoxLayout *m_reihe;
    QHBoxLayout *m_unten;
    QWidget *m_wann;
    QLayout *m_chips;
    QList<ZeitplanWahl> m_zeitplan;
    QStringList m_gewaehlt; // in the order of choosing
    bool m_beschaeftigt = false;
    TaskScope m_scope{QStringLiteral("Bedarf anlegen gescheitert")};
};

} // namespace quorvel
