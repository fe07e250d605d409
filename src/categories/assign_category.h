#pragma once

#include <functional>

#include <QString>

#include "categories/known_categories.h"
#include "data/records.h"

// How an import gives each incoming location its category: the file's own grouping, the
// category chosen in the Import window, or the user's answer for each location.
namespace corvalle {

// The Import window's "Category Determination Method"; only the first letter of its text
// counts: "S" takes the selected category, "M" makes a best guess, "A" asks for each
// location, anything else (blank too) is `otherwise`: the selected category for a file
// import, the best guess for the Favorites import.
enum class CategoryMethod { SelectedCategory, MakeBestGuess, AskForEachUrl };
CategoryMethod categoryMethodFrom(const QString& setting,
                                  CategoryMethod otherwise = CategoryMethod::SelectedCategory);

// The category of a location whose file gave `fileCategory`: that one, or "New" when it is
// blank.
QString bestGuessCategory(const QString& fileCategory);

// The user's answer for one location.
struct CategoryAnswer {
    enum Kind { Picked, UseBestGuess, StopRun };
    Kind kind = UseBestGuess;
    QString category; // the picked category
};

// Asks the user for the category of `location`, showing `proposal` as the best guess.
using AskForCategory =
    std::function<CategoryAnswer(const LocationRecord& location, const QString& proposal)>;

struct CategoryAssignment {
    CategoryMethod method = CategoryMethod::MakeBestGuess;
    QString selectedCategory; // the Import window's "Category to Import:"
    AskForCategory ask;       // used by AskForEachUrl
    // The run's Cancel, looked at before every question so that a long run can be left
    // between two questions; none when empty.
    std::function<bool()> stopRequested;
};

enum class AssignResult { Assigned, StopRun };

// Sets `location.category` by the method for a location whose file gave `fileCategory`,
// adding a best-guess category that is missing (with the standard insert messages should
// that fail). StopRun leaves the location as it was: the caller stores it no more and ends
// its run, keeping what it stored before.
// A run that passes `known` looks each category up once.
AssignResult assignCategory(const CategoryAssignment& how, const QString& fileCategory,
                            LocationRecord& location, KnownCategories* known = nullptr);

// Adds a category of this name, everything else blank, unless one exists in any letter
// case; false when it is missing and could not be added (the message has been shown). A
// name in `known` is taken to exist; one found or added goes into it.
bool ensureCategoryExists(const QString& name, KnownCategories* known = nullptr);

} // namespace corvalle
