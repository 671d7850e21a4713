#pragma once

#include "support/fakeserver.h"

#include <vector>

namespace quorvel::test {

// The demo server's routes come from one file per feature (demo_<feature>.cpp in this folder),
// each with a function that adds its routes and keeps its data in memory:
//
//     namespace {
//     void demoProjektRouten(FakeServer &server)
//     {
//         auto projekte = std::make_shared<QList<QByteArray>>();  // state for the session
//         server.route("GET", "/api/v1/projekte", [projekte](const FakeServer::Anfrage &) { … });
//     }
//     } // namespace
//     QUORVEL_DEMO_ROUTEN(demoProjektRouten)
//
// Give the function a name of its own (the files are compiled as one unity batch), and do not
// register a path another feature serves: the order of the files is not defined.
using DemoRouten = void (*)(FakeServer &);

std::vector<DemoRouten> &demoRegister();

// Gives `server` the routes of every feature's demo data (a server of its own each time).
void richteDemoEin(FakeServer &server);

// The signed-in user of the demo, with every right, as "/auth/me" sends it.
QByteArray demoNutzerJson();

struct DemoAnmeldung
{
    explicit DemoAnmeldung(DemoRouten routen) { demoRegister().push_back(routen); }
};

} // namespace quorvel::test

#define QUORVEL_DEMO_ROUTEN(funktion)                                                                       \
    static const ::quorvel::test::DemoAnmeldung quorvelDemoAnmeldung_##funktion(&funktion);
