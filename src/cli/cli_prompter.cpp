#include "cli/cli_prompter.h"

namespace corvalle {

PromptButton CliPrompter::ask(const Prompt& prompt)
{
    err_ << prompt.caption << ": " << prompt.text << Qt::endl;
    return prompt.defaultButton;
}

} // namespace corvalle
