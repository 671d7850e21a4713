#include "nurmitrecht.h"

#include "auth_providers.h"
#include "core/providers/beobachten.h"

#include <QEvent>
#include <QVBoxLayout>

namespace quorvel {

NurMitRecht::NurMitRecht(const QString &recht, QWidget *kind, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(kind);
    beobachte(this, darfProvider(recht), [this](bool darf) {
        m_darf = darf;
        wendeAn();
    });
}

void NurMitRecht::wendeAn()
{
    if (!m_darf)
        hide();
    else if (parentWidget() && isHidden())
        show(); // a widget without parent would become a window of its own
}

bool NurMitRecht::event(QEvent *e)
{
    // Hidden before it was placed: shown once it has a parent.
    if (e->type() == QEvent::ParentChange)
        wendeAn();
    return QWidget::event(e);
}

} // namespace quorvel
