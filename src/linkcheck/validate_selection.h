#pragma once

#include <QString>

#include "data/records.h"

// Which locations a run of "Validate All Links" tests, and the choices of its type window,
// which last for the program's session and are never stored.
namespace corvalle {

namespace test_type {
inline constexpr char all[] = "All";
inline constexpr char untested[] = "All Untested";
inline constexpr char byDate[] = "By Last Test Date";
inline constexpr char cancel[] = "Cancel"; // the type window was cancelled
} // namespace test_type

struct ValidateChoice {
    QString testType;           // blank behaves as "All"
    DayNumber lastTestedBy = 0; // "By Last Test Date": tested on or before this day

    // The choice of this program session.
    static ValidateChoice& session();
};

// Whether the test type selects `r`, whatever its address.
bool selectedByType(const LocationRecord& r, const ValidateChoice& choice);

} // namespace corvalle
