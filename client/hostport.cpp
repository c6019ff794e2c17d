// Splits "HOST:PORT" and checks the port before anything connects.
#include "hostport.h"

#include <algorithm>

HostPort parseHostPort(const QString& text, const QString& defaultPort) {
    const QString trimmed = text.trimmed();
    // The text splits at the last colon, so "a:b:80" gives host "a:b" and port "80".
    const qsizetype colon = trimmed.lastIndexOf(QLatin1Char(':'));
    // Without a colon the default port applies, and no error is set here.
    if (colon < 0) return {trimmed, defaultPort, {}};
    HostPort out{trimmed.left(colon), trimmed.mid(colon + 1), {}};
    bool ok = false;
    const uint port = out.port.toUInt(&ok);
    // toUInt accepts "+5" and " 5": only plain digits name a port.
    const bool digits =
        !out.port.isEmpty() && std::all_of(out.port.cbegin(), out.port.cend(),
                                           [](QChar c) { return c >= u'0' && c <= u'9'; });
    // The host is checked first, so ":80" reports a missing host. "+5" passes toUInt but fails the
    // digit check, and "70000" fails the range.
    if (out.host.isEmpty())
        out.error = QStringLiteral("No host given in \"%1\"").arg(trimmed);
    else if (!ok || !digits || port < 1 || port > 65535)
        out.error =
            QStringLiteral("Bad port in \"%1\": the port is a number from 1 to 65535").arg(trimmed);
    return out;
}
