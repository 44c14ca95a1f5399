#pragma once
// Registry that lets one test executable hold several Qt Test classes.
// Each test file ends with KG_TEST(ClassName); the runner executes the class
// named by its first argument, or every class when none is named.
#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace kgtest {

using Factory = std::function<std::unique_ptr<QObject>()>;
std::map<std::string, Factory> &Registry();

struct Registrar
{
    Registrar(const char *name, Factory factory) { Registry().emplace(name, std::move(factory)); }
};

} // namespace kgtest

#define KG_TEST(Class)                                                                                                 \
    static kgtest::Registrar kgRegistrar##Class(#Class, [] { return std::unique_ptr<QObject>(new Class); });
