/*
 * Runs every registered QTest class in name order under one QApplication, or only the class named
 * by the first argument. The process exits with 0 when no test function failed.
 */
#include "TestRegistry.h"

#include "platform/ui/DialogKeys.h"

#include <QApplication>
#include <QTest>
#include <cstdio>

namespace kgtest {
std::map<std::string, Factory> &Registry()
{
    // A function-local static is built on first use, so registrations made during other files'
    // static initialisation always find it.
    static std::map<std::string, Factory> registry;
    return registry;
}
} // namespace kgtest

int main(int argc, char **argv)
{
    // The offscreen platform is used unless QT_QPA_PLATFORM is already set.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // The keyboard behaves as in the program.
    LetTabLeaveTextBoxes();

    const auto &registry = kgtest::Registry();
    std::string only;
    int qtArgc = argc;
    char **qtArgv = argv;
    std::vector<char *> rest;
    // A first argument without '-' names a class. It is removed, so QTest sees only its own
    // options; for example, "StatusMovesTest -v2" passes just "-v2".
    if (argc > 1 && argv[1][0] != '-') {
        only = argv[1];
        rest.push_back(argv[0]);
        for (int i = 2; i < argc; ++i)
            rest.push_back(argv[i]);
        qtArgc = int(rest.size());
        qtArgv = rest.data();
        if (!registry.count(only)) {
            std::fprintf(stderr, "no test class named %s\n", only.c_str());
            return 2;
        }
    }
    int failures = 0;
    for (const auto &[name, factory] : registry) {
        if (!only.empty() && name != only)
            continue;
        auto test = factory();
        // qExec returns the number of failed test functions, and these counts are summed over all
        // classes.
        failures += QTest::qExec(test.get(), qtArgc, qtArgv);
    }
    return failures == 0 ? 0 : 1;
}
