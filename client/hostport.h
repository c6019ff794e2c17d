#pragma once
// Where a joining table connects: the command line's "HOST" or "HOST:PORT".
#include <QString>

struct HostPort {
    QString host;
    QString port;
    QString error; // non-empty: the text was not usable, and this says why
};

// `defaultPort` applies when the text names no port.
HostPort parseHostPort(const QString& text, const QString& defaultPort);
