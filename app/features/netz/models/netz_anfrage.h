#pragma once

#include "core/json/jsonwert.h"

namespace quorvel {

// One network sub-hire request as the server describes it. Until the network's requests are
// built here it keeps the object as it came; the cost page only tells such a request apart.
struct NetzAnfrageZeile
{
    JsonObjekt json;

    static NetzAnfrageZeile fromJson(const JsonObjekt &json) { return {json}; }
};

} // namespace quorvel
