#pragma once
// Every entry point from the event loop (timer ticks, socket events, UI actions)
// runs its handler through guard::run, so an exception never reaches Qt: its
// text goes to the process's reporter (an error box in the table, stderr in
// cribbage-host) and the program goes on with the next event.
#include <QString>
#include <exception>
#include <functional>

namespace guard {

using Reporter = std::function<void(const QString&)>;

void setReporter(Reporter reporter);
void report(const QString& text);

template <class F> void run(F&& f) noexcept {
    try {
        f();
    } catch (const std::exception& e) {
        report(QString::fromUtf8(e.what()));
    } catch (...) {
        report(QStringLiteral("Unknown error"));
    }
}

} // namespace guard
