#include "shell/message_box_prompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace corvalle {
namespace {

struct ButtonPair {
    PromptButton prompt;
    QMessageBox::StandardButton box;
};

constexpr ButtonPair buttonPairs[] = {
    {Ok, QMessageBox::Ok},         {Yes, QMessageBox::Yes},       {No, QMessageBox::No},
    {Cancel, QMessageBox::Cancel}, {Ignore, QMessageBox::Ignore}, {Retry, QMessageBox::Retry},
    {Abort, QMessageBox::Abort},
};

QMessageBox::StandardButtons boxButtons(unsigned buttons)
{
    QMessageBox::StandardButtons result;
    for (const ButtonPair& pair : buttonPairs) {
        if (buttons & pair.prompt)
            result |= pair.box;
    }
    return result;
}

QMessageBox::StandardButton boxButton(PromptButton button)
{
    for (const ButtonPair& pair : buttonPairs) {
        if (pair.prompt == button)
            return pair.box;
    }
    return QMessageBox::NoButton;
}

PromptButton promptButton(QMessageBox::StandardButton button)
{
    for (const ButtonPair& pair : buttonPairs) {
        if (pair.box == button)
            return pair.prompt;
    }
    return NoButton;
}

QMessageBox::Icon boxIcon(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::None:
        return QMessageBox::NoIcon;
    case PromptIcon::Information:
        return QMessageBox::Information;
    case PromptIcon::Warning:
        return QMessageBox::Warning;
    case PromptIcon::Question:
        return QMessageBox::Question;
    case PromptIcon::Error:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

} // namespace

PromptButton MessageBoxPrompter::ask(const Prompt& prompt)
{
    QMessageBox box(boxIcon(prompt.icon), prompt.caption, prompt.text, boxButtons(prompt.buttons),
                    QApplication::activeWindow());
    box.setDefaultButton(boxButton(prompt.defaultButton));
    // The platform names these without an access key, where Yes and No have theirs.
    for (const auto& [button, text] :
         {std::pair{QMessageBox::Ignore, "&Ignore"}, std::pair{QMessageBox::Retry, "&Retry"},
          std::pair{QMessageBox::Abort, "&Abort"}})
        if (QAbstractButton* shown = box.button(button))
            shown->setText(QString::fromLatin1(text));
    box.exec();
    return promptButton(box.standardButton(box.clickedButton()));
}

} // namespace corvalle
