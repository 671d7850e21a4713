#pragma once

#include "support/seitentest.h"

#include <QByteArray>

namespace quorvel::test {

// A signed-in user with these rights (a JSON list of texts).
inline QByteArray nutzerMit(const QByteArray &rechte)
{
    return "{\"id\":1,\"role\":\"disposition\",\"rechte\":" + rechte + "}";
}

inline const QByteArray alleRechte = R"(["crew.view","crew.edit","users.manage"])";

// A freelancer page in a window, signed in with the rights of crew planning.
struct FreelancerUmgebung : SeitenTest
{
    bool meldeAn(const QByteArray &rechte = alleRechte) { return sitzung.meldeAn(nutzerMit(rechte)); }
};

} // namespace quorvel::test
