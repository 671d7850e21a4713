#pragma once

#include "core/platform/dienste.h"

#include <QList>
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

} // namespace quorvel::test
