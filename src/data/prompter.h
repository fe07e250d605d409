#pragma once

#include <QList>
#include <QQueue>
#include <QString>

// Every message the program shows goes through the current Prompter: windows use a
// message-box implementation, tests a scripted one, the command line prints to stderr.
namespace corvalle {

enum class PromptIcon { None, Information, Warning, Question, Error };

enum PromptButton : unsigned {
    NoButton = 0,
    Ok = 1,
    Yes = 2,
    No = 4,
    Cancel = 8,
    Ignore = 16,
    Retry = 32,
    Abort = 64,
};

struct Prompt {
    QString caption;
    QString text;
    PromptIcon icon = PromptIcon::None;
    unsigned buttons = Ok;
    PromptButton defaultButton = Ok;
};

class Prompter {
public:
    virtual ~Prompter() = default;

    // Shows the prompt and returns the button chosen.
    virtual PromptButton ask(const Prompt& prompt) = 0;

    // A message with the single button OK.
    void show(const QString& text, const QString& caption,
              PromptIcon icon = PromptIcon::Information);
    // A Yes/No question with a question icon.
    bool confirm(const QString& text, const QString& caption, PromptButton defaultButton = No);

    // The process-wide prompter; a quiet one that answers every prompt with its default
    // button until one is installed.
    static Prompter& current();
    static void install(Prompter* prompter);
};

// Records every prompt and answers from a queue, falling back to the default button.
class ScriptedPrompter : public Prompter {
public:
    PromptButton ask(const Prompt& prompt) override;

    QList<Prompt> shown;
    QQueue<PromptButton> answers;
};

// Installs a prompter for the lifetime of the guard and restores the previous one.
class PrompterScope {
public:
    explicit PrompterScope(Prompter& prompter);
    ~PrompterScope();
    PrompterScope(const PrompterScope&) = delete;
    PrompterScope& operator=(const PrompterScope&) = delete;

private:
    Prompter* previous_;
};

} // namespace corvalle
