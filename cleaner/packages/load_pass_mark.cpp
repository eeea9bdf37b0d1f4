#include "cleaner/packages/load_pass_mark.h"

namespace zc {

std::string& LoadPassVerified() {
    // Never destroyed: the exit routine of the process frees its text, and a
    // static destroyed before that routine runs would be freed twice.
    static std::string* const mark = new std::string();
    return *mark;
}

} // namespace zc
