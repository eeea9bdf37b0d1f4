/*
 * Keeps the user's keep list file and turns its entries into a list that a run can use. Edits go
 * through ChangeStored, which reads the whole file, lets a change function alter the entries, and
 * writes them back only when that function answers Done. Entries are stored as typed and are
 * checked only after %%USER%% and environment variables are expanded. AddToKeepList does this
 * check before storing, and LoadKeepList does it for every run.
 */
#include "cleaner/store/keep_list_file.h"

#include "cleaner/store/store_paths.h"
#include "common/utf8_text.h"
#include "common/winapp2/text16.h"
#include "platform/file_system.h"

#include <windows.h>

#include <algorithm>
#include <functional>

namespace zc {
namespace {

constexpr std::u16string_view kUserReference = u"%%USER%%";
constexpr DWORD kUserNameBuffer = 257;

// The name is empty when GetUserNameW fails, so %%USER%% then expands to nothing.
std::u16string UserName() {
    wchar_t buffer[kUserNameBuffer] = {};
    DWORD size = kUserNameBuffer;
    return GetUserNameW(buffer, &size) ? std::u16string(reinterpret_cast<const char16_t*>(buffer)) : u"";
}

std::u16string ExpandEnvironment(const std::u16string& text) {
    const auto* wide = reinterpret_cast<const wchar_t*>(text.c_str());
    // Asked first with no buffer, the call returns the size needed, terminator included. On
    // failure the text is kept as it is.
    const DWORD needed = ExpandEnvironmentStringsW(wide, nullptr, 0);
    if (needed == 0) {
        return text;
    }
    std::wstring expanded(needed, L'\0');
    ExpandEnvironmentStringsW(wide, expanded.data(), needed);
    return std::u16string(reinterpret_cast<const char16_t*>(expanded.c_str()));
}

std::u16string Trimmed(const std::u16string& text) {
    const std::size_t first = text.find_first_not_of(u" \t");
    return first == std::u16string::npos ? u""
                                         : text.substr(first, text.find_last_not_of(u" \t") - first + 1);
}

bool SameEntry(const std::u16string& a, const std::u16string& b) {
    return winapp2::EqualsIgnoringCase(a, b);
}

// The stored entries as change leaves them, written back when it answers Done.
KeepChange ChangeStored(const CleanerCore& core,
                        const std::function<KeepChange(std::vector<std::u16string>&)>& change) {
    bool readFailed = false;
    std::vector<std::u16string> entries = ReadKeepListFile(core, readFailed);
    // A file that could not be read is never replaced: the change is not run and the result is
    // WriteFailed.
    if (readFailed) {
        return KeepChange::WriteFailed;
    }
    const KeepChange changed = change(entries);
    if (changed != KeepChange::Done) {
        return changed;
    }
    return WriteKeepListFile(core, entries) ? KeepChange::Done : KeepChange::WriteFailed;
}

} // namespace

std::vector<std::u16string> ReadKeepListFile(const CleanerCore& core, bool& readFailed) {
    std::string bytes;
    const ReadOutcome outcome = ReadWholeFile(core.PathOf(paths::kKeepList), bytes);
    readFailed = outcome == ReadOutcome::kFailed;
    std::vector<std::u16string> entries;
    // A byte order mark, as an editor may write it, is no part of the first entry.
    std::size_t at = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (at < bytes.size()) {
        // std::min turns a missing newline into the end of the text, so a last line without one is
        // still read.
        const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
        // Each line is trimmed of spaces and tabs. A carriage return left at its end, which
        // trimming does not touch, is then cut and the line trimmed again, so "D:\Work", a blank
        // and a carriage return give "D:\Work". Blank lines are dropped.
        const std::u16string line = Trimmed(Utf8ToUtf16(std::string_view(bytes).substr(at, end - at)));
        const std::u16string entry =
            !line.empty() && line.back() == u'\r' ? Trimmed(line.substr(0, line.size() - 1)) : line;
        if (!entry.empty()) {
            entries.push_back(entry);
        }
        at = end + 1;
    }
    return entries;
}

bool WriteKeepListFile(const CleanerCore& core, const std::vector<std::u16string>& entries) {
    std::string bytes;
    for (const std::u16string& entry : entries) {
        // Every entry, the last one included, ends with CRLF.
        bytes += Utf16ToUtf8(entry) + "\r\n";
    }
    return WriteFileBytes(core.PathOf(paths::kKeepList), bytes);
}

KeepEntryRead ReadUserKeepEntry(const std::u16string& text) {
    std::u16string expanded = text;
    for (std::size_t at = expanded.find(kUserReference); at != std::u16string::npos;
         at = expanded.find(kUserReference, at)) {
        const std::u16string user = UserName();
        expanded.replace(at, kUserReference.size(), user);
        at += user.size();
    }
    return ReadKeepEntry(ExpandEnvironment(expanded));
}

std::string KeepProblemText(KeepProblem problem) {
    switch (problem) {
    case KeepProblem::None:
        return "";
    case KeepProblem::Empty:
        return "请输入要保留的文件夹、文件或注册表项";
    case KeepProblem::Relative:
        return "这是相对路径：请写出完整路径，如 D:\\Work、D:\\Work\\*.log;*.tmp 或 \\\\服务器\\共享\\文件夹";
    case KeepProblem::Malformed:
        return "这不是有效的路径：通配符只能用在最后一段，路径中也不能有 < > \" | 等字符";
    case KeepProblem::MaskWithPath:
        return "分号后只能写文件掩码（如 *.tmp），不能带路径";
    case KeepProblem::UnknownVariable:
        return "路径中有本机没有的环境变量";
    }
    return "";
}

KeepChange AddToKeepList(const CleanerCore& core, const std::u16string& text, KeepProblem& problem) {
    const std::u16string entry = Trimmed(text);
    // The entry is checked in expanded form but stored only trimmed, so the file keeps its
    // variables.
    problem = ReadUserKeepEntry(entry).problem;
    if (problem != KeepProblem::None) {
        return KeepChange::Refused;
    }
    return ChangeStored(core, [&entry](std::vector<std::u16string>& entries) {
        if (std::any_of(entries.begin(), entries.end(),
                        [&entry](const std::u16string& kept) { return SameEntry(kept, entry); })) {
            return KeepChange::Present;
        }
        entries.push_back(entry);
        return KeepChange::Done;
    });
}

KeepChange RemoveFromKeepList(const CleanerCore& core, const std::u16string& text) {
    const std::u16string entry = Trimmed(text);
    // No check is made here, so entries that cannot be used now can still be removed. An absent
    // entry writes nothing.
    return ChangeStored(core, [&entry](std::vector<std::u16string>& entries) {
        const auto found = std::find_if(entries.begin(), entries.end(), [&entry](const std::u16string& kept) {
            return SameEntry(kept, entry);
        });
        if (found == entries.end()) {
            return KeepChange::Present;
        }
        entries.erase(found);
        return KeepChange::Done;
    });
}

RunKeepList LoadKeepList(const CleanerCore& core) {
    RunKeepList run;
    for (const std::u16string& text : ReadKeepListFile(core, run.readFailed)) {
        const KeepEntryRead read = ReadUserKeepEntry(text);
        if (read.problem == KeepProblem::None) {
            run.list.Add(read.entry);
        } else {
            // The text is kept as stored, unexpanded, so it matches the line in the file.
            run.unusable.push_back(text);
        }
    }
    return run;
}

} // namespace zc
