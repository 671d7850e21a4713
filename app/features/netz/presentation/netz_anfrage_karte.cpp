#include "netz_anfrage_karte.h"

#include "core/ui/karte.h"
#include "core/ui/schrift.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

NetzAnfrageKarte::NetzAnfrageKarte(const NetzAnfrageZeile &anfrage, std::function<void()> nachAktion,
                                   bool mitVerweisen, QWidget *parent)
    : QWidget(parent), m_nachAktion(std::move(nachAktion)), m_mitVerweisen(mitVerweisen)
{
    setObjectName(QStringLiteral("netz-anfrage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString &status = anfrage.marke;
    auto *text = absatz(QStringLiteral("Netzanfrage") + (status.isEmpty() ? QString() : QStringLiteral(" · ") + status),
                        Schrift::text(), QStringLiteral("netz-anfrage-status"));
    layout->addWidget(new Karte({.kompakt = true, .kind = text}));
}

} // namespace quorvel
