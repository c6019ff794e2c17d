/*
 * Holds the process-wide reporter in a function-local static that defaults to a stderr line, and
 * falls back to stderr when a replaced reporter throws.
 */
#include "guard.h"

#include <cstdio>

namespace guard {
namespace {
Reporter& current() {
    static Reporter r = [](const QString& text) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    };
    return r;
}
} // namespace

void setReporter(Reporter reporter) { current() = std::move(reporter); }

void report(const QString& text) {
    try {
        current()(text);
    } catch (...) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
}

} // namespace guard
