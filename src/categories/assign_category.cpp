/*
 * Decides which category an imported location is filed under and writes it into the location
 * record. assignCategory() branches on the method: a selected or picked name is copied as it is,
 * while a guess or fallback first goes through ensureCategoryExists(), which adds it to the table
 * when it is missing. A stop leaves before the location is touched.
 */
#include "categories/assign_category.h"

#include "data/category_name.h"
#include "data/store.h"

namespace corvalle {
namespace {

// The category of a location that nothing better names.
QString fallbackCategory()
{
    return QStringLiteral("New");
}

// The file's category as the 50-character proposal it makes, in the form a name takes.
QString proposalFrom(const QString& fileCategory)
{
    // The width is measured on tidied text, and the cut text is tidied once more because a cut can
    // fall anywhere in a name.
    return tidyCategoryName(
        cutToWidth(tidyCategoryName(fileCategory), CategoryRecord().category.width));
}

} // namespace

CategoryMethod categoryMethodFrom(const QString& setting, CategoryMethod otherwise)
{
    // A blank setting gives a null character, which matches none of the three letters and so ends
    // at `otherwise`.
    const QChar first = setting.isEmpty() ? QChar() : setting.front().toUpper();
    if (first == QLatin1Char('S'))
        return CategoryMethod::SelectedCategory;
    if (first == QLatin1Char('M'))
        return CategoryMethod::MakeBestGuess;
    if (first == QLatin1Char('A'))
        return CategoryMethod::AskForEachUrl;
    return otherwise;
}

QString bestGuessCategory(const QString& fileCategory)
{
    const QString guess = proposalFrom(fileCategory);
    return guess.trimmed().isEmpty() ? fallbackCategory() : guess;
}

AssignResult assignCategory(const CategoryAssignment& how, const QString& fileCategory,
                            LocationRecord& location, KnownCategories* known)
{
    // Worked out before the switch because two paths use it: the best-guess method and an answer
    // of UseBestGuess.
    QString category = bestGuessCategory(fileCategory);
    switch (how.method) {
    case CategoryMethod::SelectedCategory:
        location.category = how.selectedCategory;
        return AssignResult::Assigned;
    case CategoryMethod::MakeBestGuess:
        break;
    case CategoryMethod::AskForEachUrl: {
        // An empty std::function throws when called, hence the test first. `ask` has no such test,
        // so the caller must set it for this method.
        if (how.stopRequested && how.stopRequested())
            return AssignResult::StopRun;
        // The question gets the bare proposal, which may be blank; taking the best guess then
        // still yields "New".
        const CategoryAnswer answer = how.ask(location, proposalFrom(fileCategory));
        if (answer.kind == CategoryAnswer::StopRun)
            return AssignResult::StopRun;
        if (answer.kind == CategoryAnswer::Picked && !answer.category.trimmed().isEmpty()) {
            location.category = answer.category; // just picked from the table
            return AssignResult::Assigned;
        }
        // "Use Best Guess" takes the guess the window showed; a blank pick takes "New".
        if (answer.kind != CategoryAnswer::UseBestGuess)
            category = fallbackCategory();
        break;
    }
    }
    ensureCategoryExists(category, known);
    location.category = category;
    return AssignResult::Assigned;
}

bool ensureCategoryExists(const QString& name, KnownCategories* known)
{
    if (known && known->contains(name))
        return true;
    CategoriesTable& categories = DataStore::current().categories;
    CategoryRecord added;
    added.category = name;
    // The insert is tried only when the lookup found nothing and the table is open.
    const bool exists =
        categories.exists(name) || (categories.isOpen() && categories.insert(added) == NoError);
    // A name that could not be added stays out of `known`, so the next location with it tries
    // again.
    if (exists && known)
        known->add(name);
    return exists;
}

} // namespace corvalle
