#pragma once
// The environment of the real program started as a process by a test: the
// offscreen platform and a data home of the test's own.
#include <QProcessEnvironment>
#include <QString>

inline QProcessEnvironment OffscreenProgramEnvironment(const QString &dataHome)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}
