#pragma once

#include "data/prompter.h"

// The prompter of the desktop program: every prompt is a modal message box over the active
// window.
namespace corvalle {

class MessageBoxPrompter : public Prompter {
public:
    // Escape chooses the box's escape button (Cancel, or No, when there is one).
    PromptButton ask(const Prompt& prompt) override;
};

} // namespace corvalle
