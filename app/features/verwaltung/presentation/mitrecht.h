#pragma once

#include "core/providers/provider.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;

namespace quorvel {

// Shows a page only to users who hold `recht`; to the others a panel that says the right is
// missing, names their role and leads back to the overview. It follows the rights: when they
// are reloaded and now allow the page, the page appears in place.
//
// The page is built by `baue` only while the right is held (and built anew when it comes back
// after it was lost), so that a page the user may not see never asks the server for its data.
class MitRecht : public QWidget
{
    Q_OBJECT
public:
    using Bau = std::function<QWidget *()>;

    MitRecht(QString recht, Bau baue, QWidget *parent = nullptr,
             ProviderContainer &container = ProviderContainer::aktuell());

    const QString &recht() const { return m_recht; }
    // The page while it is shown, else nullptr.
    QWidget *kind() const { return m_kind; }

private:
    void zeige(bool darf);
    QWidget *baueTafel();

    ProviderContainer &m_container;
    QString m_recht;
    Bau m_baue;
    QPointer<QWidget> m_kind;
    QPointer<QWidget> m_tafel;
    QLabel *m_rolle = nullptr;
    QString m_rollenText;
};

} // namespace quorvel
