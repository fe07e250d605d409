#pragma once

#include <QTextStream>

#include "data/prompter.h"

// Messages of the command line go to standard error; questions take their default answer,
// since nothing is asked from a terminal.
namespace corvalle {

class CliPrompter : public Prompter {
public:
    explicit CliPrompter(QTextStream& err)
        : err_(err)
    {
    }
    PromptButton ask(const Prompt& prompt) override;

private:
    QTextStream& err_;
};

} // namespace corvalle
