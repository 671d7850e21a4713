#pragma once

#include <QObject>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

namespace quorvel::test {

using TestFabrik = std::function<std::unique_ptr<QObject>()>;

struct TestEintrag
{
    const char *name;
    TestFabrik fabrik;
};

std::vector<TestEintrag> &testRegister();

struct TestAnmeldung
{
    TestAnmeldung(const char *name, TestFabrik fabrik) { testRegister().push_back({name, std::move(fabrik)}); }
};

} // namespace quorvel::test

// Registers a QtTest class with the executable of its area. The name must be a class of its
// own; CMake turns every QUORVEL_TEST line into a CTest test named <area>.<class>.
#define QUORVEL_TEST(Klasse)                                                                                \
    static const ::quorvel::test::TestAnmeldung quorvelTestAnmeldung_##Klasse(                              \
        #Klasse, [] { return std::unique_ptr<QObject>(new Klasse); });
