/*
 * Creates the Qt application and returns StartProgram's result as the process exit code.
 */
#include "app/Program.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QString());
    QApplication::setApplicationName(QStringLiteral("kindergarten"));
    return StartProgram();
}
