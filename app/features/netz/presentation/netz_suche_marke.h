#pragma once

#include <QWidget>

namespace quorvel {

// The badge that the positions table places after the shortage of a project line with missing
// own stock: a search of the partner network for the missing pieces. The network search is not
// offered yet, so it shows nothing and takes no space.
class NetzSucheMarke : public QWidget
{
    Q_OBJECT
public:
    NetzSucheMarke(qint64 projektId, qint64 positionId, const QString &artikelName, qint64 menge,
                   QWidget *parent = nullptr);

    qint64 projektId() const { return m_projektId; }
    qint64 positionId() const { return m_positionId; }
    const QString &artikelName() const { return m_artikelName; }
    qint64 menge() const { return m_menge; }

private:
    qint64 m_projektId;
    qint64 m_positionId;
    QString m_artikelName;
    qint64 m_menge;
};

} // namespace quorvel
