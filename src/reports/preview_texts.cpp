/*
 * Supplies the wording of a designed report's messages and the decisions about stopping it. The
 * texts are read from an INI file with built-in defaults and passed to the other two functions.
 * cancelOutcome() turns the user's answers into an outcome, and previewAfter() decides from an
 * outcome whether there is something to show.
 */
#include "reports/preview_texts.h"

#include "data/ini_file.h"
#include "data/paths.h"
#include "data/prompter.h"

namespace corvalle {

PreviewTexts loadPreviewTexts()
{
    const IniFile ini(configFile(QStringLiteral("CPCSRPTS.INI")));
    // The replacement covers the defaults too: "Requested!||Preview" gets two line breaks, which
    // leaves an empty line between the sentences.
    auto text = [&ini](const char* key, const char* defaultText) {
        return ini
            .value(QStringLiteral("DISPLAY STRINGS 2.0"), QLatin1String(key),
                   QString::fromLatin1(defaultText))
            .replace(QLatin1Char('|'), QLatin1Char('\n'));
    };
    // The values fill PreviewTexts by position. As all its members are strings, two swapped lines
    // would still compile and show the wrong text.
    return {
        text("ProgWinTitlePrvw", "Generating Report"),
        text("ProgWinPctText", "% Completed"),
        text("ProgWinRecText", "Records Read"),
        text("ProgWinUsrText", ""),
        text("CancelAreYouSureTitle", "Question"),
        text("CancelAreYouSureText", "Are you sure you want to CANCEL this Report?"),
        text("CancelPrvwPartialTitle", "Question"),
        text("CancelPrvwPartialText",
             "Report Cancellation Requested!||Preview Report generated so far?"),
        text("NothingToPrvwTitle", "NOTE..."),
        text("NothingToPrvwText", "Nothing to Preview."),
        text("NothingToPrntTitle", "NOTE..."),
        text("NothingToPrntText", "Nothing to Print."),
    };
}

std::optional<ReportOutcome> cancelOutcome(const PreviewTexts& texts, bool pagesExist)
{
    Prompter& prompter = Prompter::current();
    if (!prompter.confirm(texts.cancelText, texts.cancelTitle, No))
        return std::nullopt;
    if (!pagesExist)
        return ReportOutcome::NotCompleted;
    // Ignore goes on with the report, like refusing the first question; an answer other than Yes
    // or Ignore drops the pages.
    switch (prompter.ask(
        {texts.partialTitle, texts.partialText, PromptIcon::Question, Yes | No | Ignore, No})) {
    case Yes:
        return ReportOutcome::PartialPreview;
    case Ignore:
        return std::nullopt;
    default:
        return ReportOutcome::NotCompleted;
    }
}

bool previewAfter(ReportOutcome outcome, bool pagesExist, const PreviewTexts& texts)
{
    if (outcome == ReportOutcome::NotCompleted) {
        Prompter::current().show(texts.nothingToPreviewText, texts.nothingToPreviewTitle,
                                 PromptIcon::Warning);
        return false;
    }
    // Completed and PartialPreview both come this far, and either needs pages to be shown.
    if (!pagesExist) {
        Prompter::current().show(texts.nothingToPrintText, texts.nothingToPrintTitle,
                                 PromptIcon::Warning);
        return false;
    }
    return true;
}

} // namespace corvalle
