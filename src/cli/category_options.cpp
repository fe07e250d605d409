#include "cli/category_options.h"

#include <unistd.h>

#include "locations/location_form_rules.h"

namespace corvalle {
namespace {

// The question for each location on the terminal: Enter takes the best guess, a name files
// the location under it (added when missing), the end of input stops the run.
AskForCategory terminalAsk(const CliContext& c)
{
    return [&c](const LocationRecord& location, const QString& proposal) {
        const QString guess = bestGuessCategory(proposal);
        c.err << terminalText(location.location.clippedText()) << "  "
              << terminalText(location.description.clippedText()) << '\n';
        QString answer;
        while (true) {
            c.err << "Category [" << terminalText(guess) << "]: " << Qt::flush;
            if (!c.in.readLineInto(&answer))
                return CategoryAnswer{CategoryAnswer::StopRun, {}};
            answer = answer.trimmed();
            // These hold the exported page's own HTML; a location filed there is never shown.
            if (!isPageHtmlCategory(answer))
                break;
            c.err << terminalText(answer) << " holds HTML for the export, not locations\n";
        }
        if (answer.isEmpty() || !ensureCategoryExists(answer))
            return CategoryAnswer{};
        return CategoryAnswer{CategoryAnswer::Picked, answer};
    };
}

} // namespace

QString categoryOptions(const CommandLine& line, const CliContext& c, CategoryAssignment& how)
{
    const QString method = line.value(QStringLiteral("method"), QStringLiteral("guess"));
    if (method == QLatin1String("selected"))
        how.method = CategoryMethod::SelectedCategory;
    else if (method == QLatin1String("guess"))
        how.method = CategoryMethod::MakeBestGuess;
    else if (method == QLatin1String("ask"))
        how.method =
            isatty(STDIN_FILENO) ? CategoryMethod::AskForEachUrl : CategoryMethod::MakeBestGuess;
    else
        return QStringLiteral("--method takes selected, guess or ask");
    // Guess is the default, so --category News without --method is refused too. The method in
    // `how` is already set by then; a caller that gets a problem back should not use it.
    if (line.has(QStringLiteral("category")) && how.method != CategoryMethod::SelectedCategory)
        return QStringLiteral("--category goes with --method selected");
    how.selectedCategory = line.value(QStringLiteral("category"));
    how.ask = terminalAsk(c);
    return {};
}

} // namespace corvalle
