#include "tally_cli.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The tally belongs to the table program: find its file, not one of our own.
    QCoreApplication::setApplicationName(QStringLiteral("Cribbage")); // as the table names itself
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return runTallyCli(args, out, err);
}
