/*
 * Routes prompts to the installed Prompter, or to a quiet one that gives default answers. show()
 * and confirm() both go through ask(), so an implementation supplies only that.
 */
#include "data/prompter.h"

namespace corvalle {
namespace {

class DefaultAnswerPrompter : public Prompter {
public:
    PromptButton ask(const Prompt& prompt) override { return prompt.defaultButton; }
};

DefaultAnswerPrompter quietPrompter;
// Not owned: a prompter must stay alive while it is installed. Null selects quietPrompter.
Prompter* installed = nullptr;

} // namespace

void Prompter::show(const QString& text, const QString& caption, PromptIcon icon)
{
    ask({caption, text, icon, Ok, Ok});
}

bool Prompter::confirm(const QString& text, const QString& caption, PromptButton defaultButton)
{
    // Any answer but Yes counts as no.
    return ask({caption, text, PromptIcon::Question, Yes | No, defaultButton}) == Yes;
}

Prompter& Prompter::current()
{
    return installed ? *installed : quietPrompter;
}

void Prompter::install(Prompter* prompter)
{
    installed = prompter;
}

PromptButton ScriptedPrompter::ask(const Prompt& prompt)
{
    shown.append(prompt);
    return answers.isEmpty() ? prompt.defaultButton : answers.dequeue();
}

PrompterScope::PrompterScope(Prompter& prompter)
    : previous_(installed)
{
    Prompter::install(&prompter);
}

PrompterScope::~PrompterScope()
{
    // Guards must end in reverse order of their creation, or the wrong prompter is put back.
    Prompter::install(previous_);
}

} // namespace corvalle
