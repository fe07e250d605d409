/*
 * Prints the prompt's caption and text, then answers at once with its default button.
 */
#include "cli/cli_prompter.h"

#include "cli/cli_output.h"

namespace corvalle {

PromptButton CliPrompter::ask(const Prompt& prompt)
{
    err_ << terminalText(prompt.caption) << ": " << terminalLines(prompt.text) << Qt::endl;
    return prompt.defaultButton;
}

} // namespace corvalle
