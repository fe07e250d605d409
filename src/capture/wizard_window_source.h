#pragma once

#include <functional>
#include <memory>

#include "capture/window_source.h"

// Where the new-location wizard reads the desktop's windows from: the desktop itself, unless
// a test has put a scripted source in its place.
namespace corvalle {

using WindowSourceFactory = std::function<std::unique_ptr<WindowSource>()>;

std::unique_ptr<WindowSource> makeWizardWindowSource();

// Makes the wizard read from `factory` for the lifetime of the guard.
class WizardWindowSourceScope {
public:
    explicit WizardWindowSourceScope(WindowSourceFactory factory);
    ~WizardWindowSourceScope();
    WizardWindowSourceScope(const WizardWindowSourceScope&) = delete;
    WizardWindowSourceScope& operator=(const WizardWindowSourceScope&) = delete;

private:
    WindowSourceFactory previous_;
};

} // namespace corvalle
