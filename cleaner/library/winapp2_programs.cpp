/*
 * Links a Winapp2 entry to the browser or mail program whose files it cleans, using a fixed table
 * of programs. An entry matches a row by its Section, compared without regard to case, or by its
 * LangSecRef when that row has a nonzero number. Rows are tried in table order and the first match
 * wins. An entry that matches no row gets no program.
 */
#include "cleaner/library/winapp2_programs.h"

#include "common/winapp2/text16.h"

namespace zc {
namespace {

// One row of the table: the number and the Section that identify a program, its display name, and
// the process image names to look for.
struct KnownProgram {
    int langSecRef;          // 0 when only a Section names it
    const char16_t* section; // the library's Section for it, without regard to case
    const char* name;
    // Several rows can share an image name, as Chrome and Chromium both list chrome.exe.
    std::vector<std::u16string> processes;
};

const std::vector<KnownProgram>& KnownPrograms() {
    // The table is built once, on the first call, and then shared by every later call.
    static const std::vector<KnownProgram> programs = {
        {3029, u"Google Chrome Web Browser", "Google Chrome", {u"chrome.exe"}},
        {0, u"Chromium Web Browser", "Chromium", {u"chrome.exe"}},
        {3006, u"Microsoft Edge Web Browser", "Microsoft Edge", {u"msedge.exe"}},
        {3026, u"Mozilla Firefox Web Browser", "Firefox", {u"firefox.exe"}},
        {3027, u"Opera Web Browser", "Opera", {u"opera.exe"}},
        {0, u"Opera GX Web Browser", "Opera GX", {u"opera.exe"}},
        {3033, u"Vivaldi Web Browser", "Vivaldi", {u"vivaldi.exe"}},
        {3034, u"Brave Web Browser", "Brave", {u"brave.exe"}},
        {3030, u"Thunderbird Email Client", "Thunderbird", {u"thunderbird.exe"}},
        {0, u"360 Secure Browser Web Browser", "360 安全浏览器", {u"360se.exe", u"360chrome.exe"}},
        {0, u"Tencent QQBrowser Web Browser", "QQ 浏览器", {u"QQBrowser.exe"}},
        {0, u"Yandex Web Browser", "Yandex", {u"browser.exe"}},
        {0, u"Maxthon Web Browser", "Maxthon", {u"Maxthon.exe"}},
        {0, u"UC Web Browser", "UC 浏览器", {u"UCBrowser.exe"}},
        {0, u"Waterfox Web Browser", "Waterfox", {u"waterfox.exe"}},
        {0, u"LibreWolf Web Browser", "LibreWolf", {u"librewolf.exe"}},
        {0, u"Floorp Web Browser", "Floorp", {u"floorp.exe"}},
        {0, u"Zen Web Browser", "Zen", {u"zen.exe"}},
        {0, u"Pale Moon Web Browser", "Pale Moon", {u"palemoon.exe"}},
        {0, u"Basilisk Web Browser", "Basilisk", {u"basilisk.exe"}},
    };
    return programs;
}

} // namespace

std::optional<EntryProgram> ProgramOfEntry(const winapp2::Entry& entry) {
    for (const KnownProgram& program : KnownPrograms()) {
        // An entry with an empty Section never matches by Section, so it can only match by number.
        const bool bySection = !entry.category.section.empty() &&
                               winapp2::EqualsIgnoringCase(entry.category.section, program.section);
        // A zero langSecRef turns off matching by number, so an entry whose LangSecRef is 0 cannot
        // match such a row by accident. For example, an entry with LangSecRef 3029 matches the
        // Chrome row.
        const bool byNumber = program.langSecRef != 0 && entry.category.langSecRef == program.langSecRef;
        if (bySection || byNumber) {
            // The caller gets its own copy of the name and the process list.
            return EntryProgram{program.name, program.processes};
        }
    }
    return std::nullopt;
}

} // namespace zc
