#pragma once

#include "core/providers/provider.h"

#include <QStringList>
#include <QWidget>

class QStackedLayout;
class QVBoxLayout;

namespace quorvel {

class NetzPartnerReiter;
class ReiterLeiste;

// The page of the sidebar area "Netz": the tabs "Partner", "Freigaben", "Suche" and
// "Anfragen", each shown once its own data say the server offers it. The chosen tab lives as
// long as the page; a search pre-fill or a tab wish from elsewhere chooses one.
class NetzPartnerInhalt : public QWidget
{
    Q_OBJECT
public:
    explicit NetzPartnerInhalt(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

    // The chosen tab ("partner", "freigaben", "suche", "anfragen"), also when it is not offered.
    const QString &reiter() const { return m_reiter; }
    // The tabs offered now, in order.
    QStringList angeboten() const;

private:
    void waehle(const QString &reiter);
    void ordne();
    QWidget *inhaltFuer(const QString &reiter);

    ProviderContainer &m_container;
    QString m_reiter = QStringLiteral("partner");
    bool m_freigabenDa = false;
    qint64 m_freigabenGesamt = 0;
    bool m_sucheDa = false;
    bool m_sucheLaedt = true;
    bool m_anfragenDa = false;
    qint64 m_offen = 0;

    ReiterLeiste *m_leiste;
    QStackedLayout *m_stapel;
    QWidget *m_laden;
    NetzPartnerReiter *m_partner;
    QWidget *m_freigaben = nullptr;
    QWidget *m_suche = nullptr;
    QWidget *m_anfragen = nullptr;
};

} // namespace quorvel
