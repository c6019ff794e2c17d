#pragma once
// cribbage-tally: look into the tally file and use the codec from the shell.
#include <QStringList>
#include <QTextStream>

// args without the program name. Returns the exit code: 0 done, 1 usage,
// 2 the codec or the tally failed (its message goes to err).
int runTallyCli(const QStringList& args, QTextStream& out, QTextStream& err);
