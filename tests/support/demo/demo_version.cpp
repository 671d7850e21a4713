/*
 * Serves one fixed version answer, with 0.1.0 as both the current and minimum version.
 */
#include "demorouten.h"

namespace quorvel::test {

namespace {
void demoVersionRouten(FakeServer &server)
{
    server.route("GET", "/api/v1/version", FakeServer::Antwort::json(R"({"aktuell":"0.1.0","minimum":"0.1.0"})"));
}
} // namespace

QUORVEL_DEMO_ROUTEN(demoVersionRouten)

} // namespace quorvel::test
