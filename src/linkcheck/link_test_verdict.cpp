/*
 * Turns the outcome of one test, or the counts of a whole run, into a single sentence for display.
 * Both functions only read what they are given, and an empty string means there is nothing to
 * report.
 */
#include "linkcheck/link_test_verdict.h"

#include "linkcheck/batch_check.h"

namespace corvalle {

QString linkTestVerdict(const LinkTest& test)
{
    // The result alone is not enough: it already reads LinkPassed once the fetch has opened, while
    // later steps can still fail the test.
    if (!test.finished())
        return {};
    switch (test.result()) {
    case LinkPassed:
        return QStringLiteral("Passed: %1").arg(test.address());
    case LinkFailed:
        // Both values go into one arg() call, so a "%2" inside a percent-encoded address is not
        // taken for the place of the reason.
        return QStringLiteral("Failed: %1 (%2)").arg(test.address(), failureReason(test.fetched()));
    case LinkUnknown:
        return QStringLiteral("Unknown: %1").arg(test.address());
    case LinkCancelled:
        break;
    }
    return {};
}

QString validateRunVerdict(const ValidateTally& tally, bool complete)
{
    const int validated = tally.passed + tally.failed + tally.unknown;
    QString text = QStringLiteral("Validated %1 %2: %3 passed, %4 failed")
                       .arg(validated)
                       .arg(validated == 1 ? QStringLiteral("link") : QStringLiteral("links"))
                       .arg(tally.passed)
                       .arg(tally.failed);
    if (tally.unknown > 0)
        text += QStringLiteral(", %1 unknown").arg(tally.unknown);
    if (!complete)
        text += QStringLiteral(" (stopped before the end)");
    return text;
}

} // namespace corvalle
