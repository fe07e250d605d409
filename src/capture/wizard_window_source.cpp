/*
 * Supplies the wizard's window source from an installed factory, or from the desktop when none is
 * set. A scope object swaps its factory in and later restores the previous one, so nested scopes
 * must end in reverse order.
 */
#include "capture/wizard_window_source.h"

#include <utility>

#include "capture/desktop_window_source.h"

namespace corvalle {
namespace {

WindowSourceFactory& installed()
{
    static WindowSourceFactory factory;
    return factory;
}

} // namespace

std::unique_ptr<WindowSource> makeWizardWindowSource()
{
    return installed() ? installed()() : makeDesktopWindowSource();
}

WizardWindowSourceScope::WizardWindowSourceScope(WindowSourceFactory factory)
    : previous_(std::exchange(installed(), std::move(factory)))
{
}

WizardWindowSourceScope::~WizardWindowSourceScope()
{
    installed() = std::move(previous_);
}

} // namespace corvalle
