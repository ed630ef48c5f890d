/*
 * Runs the command line on the standard streams, with an interrupt cancelling evaluation through a
 * shared atomic flag.
 */
#include "cli/CliRunner.h"
#include "numbers/Random.h"

#include <atomic>
#include <csignal>
#include <iostream>

namespace {

std::atomic<bool> interrupted{false};

extern "C" void onInterrupt(int) { interrupted.store(true); }

}  // namespace

int main(int argc, char** argv) {
    // A signal handler may only touch atomics that are lock-free.
    static_assert(std::atomic<bool>::is_always_lock_free);
    std::signal(SIGINT, onInterrupt);
    std::ios::sync_with_stdio(false);
    kestro::seedRandomFromUpTime();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return kestro::runCliArguments(arguments, std::cin, std::cout, std::cerr, &interrupted);
}
