/*
 * Turns an entry's category into display text. A Section name wins over everything else. Otherwise
 * a LangSecRef found in the fixed table gives its name, any other nonzero number gives its decimal
 * text, and 0 gives empty text.
 */
#include "common/winapp2/entry.h"

#include "common/winapp2/text16.h"

namespace zc::winapp2 {

std::u16string CategoryName(const Category& category) {
    static const struct {
        int number;
        const char16_t* name;
    } kCategories[] = {
        {3001, u"Internet Explorer"},
        {3005, u"Edge (legacy)"},
        {3006, u"Edge"},
        {3021, u"Applications"},
        {3022, u"Internet"},
        {3023, u"Multimedia"},
        {3024, u"Utilities"},
        {3025, u"Windows"},
        {3026, u"Firefox"},
        {3027, u"Opera"},
        {3028, u"Safari"},
        {3029, u"Google Chrome"},
        {3030, u"Thunderbird"},
        {3031, u"Windows Store"},
        {3033, u"Vivaldi"},
        {3034, u"Brave"},
    };
    if (!category.section.empty()) {
        return category.section;
    }
    for (const auto& known : kCategories) {
        if (known.number == category.langSecRef) {
            return known.name;
        }
    }
    // Example: 3999 is not in the table and gives "3999"; 0 means no category was given and yields
    // "".
    return category.langSecRef == 0 ? u"" : Widen(std::to_string(category.langSecRef));
}

} // namespace zc::winapp2
