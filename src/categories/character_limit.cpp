/*
 * Limits a line edit to a number of whole characters instead of UTF-16 units, through a validator
 * that refuses text beyond it.
 */
#include "categories/character_limit.h"

#include <QLineEdit>
#include <QValidator>

namespace corvalle {
namespace {

class CharacterLimit : public QValidator {
public:
    CharacterLimit(int characters, QObject* parent)
        : QValidator(parent)
        , characters_(characters)
    {
    }
    State validate(QString& text, int&) const override
    {
        // The low half of a surrogate pair is not counted, so "A" followed by an emoji is three
        // units but counts as 2.
        qsizetype count = 0;
        for (const QChar c : text)
            count += c.isLowSurrogate() ? 0 : 1;
        return count <= characters_ ? Acceptable : Invalid;
    }

private:
    int characters_;
};

} // namespace

void limitToCharacters(QLineEdit* entry, int characters)
{
    entry->setMaxLength(2 * characters); // room for characters beyond the basic plane
    // The entry is the validator's parent and deletes it.
    entry->setValidator(new CharacterLimit(characters, entry));
}

} // namespace corvalle
