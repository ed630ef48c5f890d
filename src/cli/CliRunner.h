#pragma once

#include "cli/CliOptions.h"

#include <atomic>
#include <istream>
#include <ostream>
#include <vector>

namespace kestro {

// Exit statuses of kestro-cli.
constexpr int kExitSuccess = 0;
constexpr int kExitUsage = 2;
constexpr int kExitAborted = 3;

// Evaluates the expressions of `options` (or the lines of `in`) in one expressions
// dictionary and writes them to `out`; aborted evaluations are explained on `err`.
// Returns the exit status. `cancelled`, when given, stops a running evaluation.
int runCli(const CliOptions& options, std::istream& in, std::ostream& out, std::ostream& err,
           const std::atomic<bool>* cancelled = nullptr);

// The whole program on a command line without the program name: parse, then run.
int runCliArguments(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out, std::ostream& err,
                    const std::atomic<bool>* cancelled = nullptr);

}  // namespace kestro
