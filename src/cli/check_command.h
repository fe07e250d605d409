#pragma once

#include <optional>

#include <QStringList>
#include <QTextStream>

#include "data/store.h"
#include "linkcheck/batch_check.h"

// corvalle-cli check: the batch link check of the chosen http and https locations.
namespace corvalle {

// The exit code of a check stopped with Ctrl+C.
inline constexpr int ExitInterrupted = 130;

struct CheckRequest {
    BatchOptions options;
    bool json = false;
};

// Reads the words after "check"; nothing, with `problem` set, when they do not make sense.
std::optional<CheckRequest> parseCheckOptions(const QStringList& words, QString* problem);

// Runs the check until it ends or Ctrl+C stops it: the failed locations (and, as JSON, the
// counts) to `out`, progress, the summary and messages to `err`. Returns the exit code.
int runCheck(DataStore& store, const CheckRequest& request, QTextStream& out, QTextStream& err);

} // namespace corvalle
