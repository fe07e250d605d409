#include "capture/desktop_window_source.h"

#include "capture/atspi_window_source.h"
#include "capture/x11_window_source.h"

namespace corvalle {
namespace {

// Where neither an accessibility bus nor an X display is reached, the desktop shows nothing.
class NoWindows final : public WindowSource {
public:
    QList<SourceWindow> topWindows() override { return {}; }
    QList<SourceWindow> childWindows(std::uint64_t) override { return {}; }
};

} // namespace

std::unique_ptr<WindowSource> makeDesktopWindowSource()
{
    if (auto source = makeAtspiWindowSource())
        return source;
    if (auto source = makeX11WindowSource())
        return source;
    return std::make_unique<NoWindows>();
}

} // namespace corvalle
