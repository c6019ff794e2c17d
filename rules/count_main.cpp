// cribbage-count: counts show hands from the command line or standard input.
#include "count.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string_view> args(argv + 1, argv + argc);
    try {
        return count::run(args, std::cin, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "cribbage-count: " << e.what() << '\n';
        return 1;
    }
}
