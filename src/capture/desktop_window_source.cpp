#include "capture/desktop_window_source.h"

namespace corvalle {
namespace {

// Until a platform source is available the desktop shows no windows.
class NoWindows final : public WindowSource {
public:
    QList<SourceWindow> topWindows() override { return {}; }
    QList<SourceWindow> childWindows(std::uint64_t) override { return {}; }
};

} // namespace

std::unique_ptr<WindowSource> makeDesktopWindowSource()
{
    return std::make_unique<NoWindows>();
}

} // namespace corvalle
