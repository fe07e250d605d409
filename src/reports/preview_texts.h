#pragma once

#include <optional>

#include <QString>

// What the designed report says while it is made and when it ends, and what Cancel asks.
namespace corvalle {

struct PreviewTexts {
    QString progressTitle;
    QString percentText;
    QString recordsText;
    QString userText;
    QString cancelTitle;
    QString cancelText;
    QString partialTitle;
    QString partialText;
    QString nothingToPreviewTitle;
    QString nothingToPreviewText;
    QString nothingToPrintTitle;
    QString nothingToPrintText;
};

// The texts of CPCSRPTS.INI in the config folder (section "DISPLAY STRINGS 2.0"), each key
// that is missing with its default; "|" in a text starts a new line.
PreviewTexts loadPreviewTexts();

// How a designed report's run ended.
enum class ReportOutcome { Completed, NotCompleted, PartialPreview };

// Cancel while reading: asks whether to cancel, then (when pages exist) whether to preview
// the pages made so far. The outcome the run ends with, or nothing when it goes on.
std::optional<ReportOutcome> cancelOutcome(const PreviewTexts& texts, bool pagesExist);

// At the end of a run: true when the pages go to the preview; otherwise says why not
// ("Nothing to Preview." for a run not completed, "Nothing to Print." for one without pages).
bool previewAfter(ReportOutcome outcome, bool pagesExist, const PreviewTexts& texts);

} // namespace corvalle
