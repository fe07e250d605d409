#include "categories/known_categories.h"

#include "data/fixed_text.h"

namespace corvalle {

// Without trailing blanks and upper-cased: equal exactly when the key finds them equal.
QString KnownCategories::keyText(const QString& name)
{
    return clipped(name).toUpper();
}

bool KnownCategories::contains(const QString& name)
{
    if (!last_.isNull() && name == last_)
        return true;
    if (!keys_.contains(keyText(name)))
        return false;
    last_ = name;
    return true;
}

void KnownCategories::add(const QString& name)
{
    keys_.insert(keyText(name));
    last_ = name;
}

} // namespace corvalle
