/*
 * Names at most the first four conflicts, each with its name and shortfall, so a list of six
 * conflicts yields four entries joined by commas.
 */
#include "projekt_formular.h"

#include <QStringList>

namespace quorvel::projekt_formular {

QString konfliktHinweis(const QList<Materialkonflikt> &konflikte)
{
    QStringList genannt;
    for (const Materialkonflikt &k : konflikte.mid(0, 4))
        genannt.append(QStringLiteral("%1 (%2 zu wenig)").arg(k.name, QString::number(k.zuWenig)));
    return QStringLiteral("Status gesetzt – aber es fehlt Technik: ") + genannt.join(QStringLiteral(", "))
        + QLatin1Char('.');
}

} // namespace quorvel::projekt_formular
