#include "main.h"

#include "core/anwendung.h"
#include "core/ui/thema.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

App::App()
{
    richteSpracheEin();
    thema::installiere();
}

App::~App() = default;

QWidget *App::anwendungsAnsicht()
{
    auto *ansicht = new QWidget;
    ansicht->setObjectName(QStringLiteral("anwendung"));
    auto *layout = new QVBoxLayout(ansicht);
    auto *titel = new QLabel(QStringLiteral("Quorvel"), ansicht);
    titel->setAlignment(Qt::AlignCenter);
    layout->addWidget(titel);
    return ansicht;
}

QString App::version()
{
    return QStringLiteral(QUORVEL_VERSION);
}

} // namespace quorvel
