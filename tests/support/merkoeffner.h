#pragma once

#include "core/platform/dienste.h"

#include <QList>
#include <QStringList>
#include <QUrl>

namespace quorvel::test {

// An opener that notes every address it is asked to open and answers `antwort`.
class MerkOeffner final : public Oeffner
{
public:
    bool oeffne(const QUrl &adresse) override
    {
        geoeffnet << adresse;
        return antwort;
    }
    QList<QUrl> geoeffnet;
    bool antwort = true;
};

// An open panel that notes what it was asked ("<label>|<extensions>|eine" or "…|mehrere") and
// hands over `antwort`.
class MerkWaehler final : public DateiWaehler
{
public:
    QCoro::Task<QStringList> waehle(QString bezeichnung, QStringList endungen, bool mehrere) override
    {
        gefragt << QStringLiteral("%1|%2|%3").arg(bezeichnung, endungen.join(QLatin1Char(',')),
                                                  mehrere ? QStringLiteral("mehrere") : QStringLiteral("eine"));
        // A copy: g++ 12 moves a member named in co_return, which would empty it for the next ask.
        QStringList pfade = antwort;
        co_return pfade;
    }
    QStringList gefragt;
    QStringList antwort;
};

// A save panel that notes the proposed names and answers `antwort` (nothing: cancelled).
class MerkSpeicherWaehler final : public SpeicherWaehler
{
public:
    QCoro::Task<std::optional<QString>> waehle(QString vorschlag) override
    {
        vorgeschlagen << vorschlag;
        std::optional<QString> pfad = antwort;
        co_return pfad;
    }
    QStringList vorgeschlagen;
    std::optional<QString> antwort;
};

} // namespace quorvel::test
