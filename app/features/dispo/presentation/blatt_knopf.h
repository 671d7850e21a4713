#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"

#include <QString>
#include <QWidget>

namespace quorvel {

class Knopf;

// "Blatt ansehen" (key "dispo-blatt"): downloads the dispatch sheet and opens it with the
// system's viewer; disabled while its download runs.
class BlattKnopf : public QWidget
{
    Q_OBJECT
public:
    BlattKnopf(qint64 projektId, QString dateiname, QWidget *parent = nullptr,
               ProviderContainer &container = ProviderContainer::aktuell());

    bool beschaeftigt() const { return m_beschaeftigt; }
    void setzeDateiname(const QString &dateiname) { m_dateiname = dateiname; }

private:
    QCoro::Task<> _oeffnen();
    void setzeBeschaeftigt(bool beschaeftigt);

    ProviderContainer &m_container;
    qint64 m_projektId;
    QString m_dateiname;
    Knopf *m_knopf;
    bool m_beschaeftigt = false;
    TaskScope m_scope{QStringLiteral("Dispo-Blatt öffnen gescheitert")};
};

} // namespace quorvel
