/*
 * Reads and writes single options and counters in the INI files of Bin\Config, turning text into
 * typed values. Each reader checks the form of the text before converting it with std::stoi. When
 * the text is missing, malformed or out of range, the reader falls back to a default or reports
 * false.
 */
#include "cleaner/store/config_values.h"

#include "cleaner/store/store_paths.h"
#include "common/gbk_text.h"
#include "common/ini_document.h"
#include "common/profile_number.h"
#include "platform/file_system.h"
#include "platform/profile.h"

namespace zc {
namespace {

constexpr const char* kWindowSection = "MainWindow";

// A coordinate: an optional minus sign and at most six digits.
bool ReadCoordinate(const std::string& text, int& value) {
    // The digits are checked without the sign, but std::stoi reads the whole text, so "-120" gives
    // -120. Six digits at most keep the number well inside int, and a lone "-" is refused.
    const std::string digits = !text.empty() && text[0] == '-' ? text.substr(1) : text;
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    value = std::stoi(text);
    return true;
}

} // namespace

void AddToRuleCounter(const CleanerCore& core, const std::string& type, int delta) {
    const std::string path = core.PathOf(paths::kSum);
    // The stored count is widened to long long before delta is added: "5" with delta -1 writes
    // "4".
    const long long sum =
        static_cast<long long>(ParseProfileNumber(ReadIniValue(path, type, "Number"))) + delta;
    WriteIniValue(path, type, "Number", std::to_string(sum));
}

void RemoveIniSection(const std::string& path, const std::string& section) {
    std::string bytes;
    // Only a file read whole is edited. It is written back only when the section was found, so
    // removing an absent section leaves the file untouched.
    if (ReadWholeFile(path, bytes) != ReadOutcome::kRead) {
        return;
    }
    const std::string text = TextUpToZero(bytes);
    const std::string cut = WithoutIniSection(text, section);
    if (cut != text) {
        WriteFileBytes(path, cut);
    }
}

bool AlwaysSkipsRunningPrograms(const CleanerCore& core) {
    return ReadIniValue(core.PathOf(paths::kOptions), "Running", "AlwaysSkip") == "True";
}

void SetAlwaysSkipRunningPrograms(const CleanerCore& core, bool always) {
    WriteIniValue(core.PathOf(paths::kOptions), "Running", "AlwaysSkip", always ? "True" : "False");
}

bool GuardsPersonalFiles(const CleanerCore& core) {
    // Any value but "False", a missing key included, keeps the guard on.
    return ReadIniValue(core.PathOf(paths::kOptions), "Cleaning", "GuardPersonalFiles") != "False";
}

void SetGuardPersonalFiles(const CleanerCore& core, bool guard) {
    WriteIniValue(core.PathOf(paths::kOptions), "Cleaning", "GuardPersonalFiles", guard ? "True" : "False");
}

// Days out of range or unreadable read as the default.
CleaningMethod ReadCleaningMethod(const CleanerCore& core) {
    const std::string path = core.PathOf(paths::kOptions);
    CleaningMethod method;
    method.recoverable = ReadIniValue(path, "Cleaning", "Method") == "Recoverable";
    const std::string days = ReadIniValue(path, "Cleaning", "Days");
    // Only one or two digits are accepted. A value outside 1 to kQuarantineDaysMost, such as "0"
    // or "95", falls back to kQuarantineDaysDefault, and text of three or more digits keeps the
    // default already set.
    if (!days.empty() && days.size() <= 2 && days.find_first_not_of("0123456789") == std::string::npos) {
        const int value = std::stoi(days);
        method.days = value >= 1 && value <= kQuarantineDaysMost ? value : kQuarantineDaysDefault;
    }
    return method;
}

void WriteCleaningMethod(const CleanerCore& core, const CleaningMethod& method) {
    const std::string path = core.PathOf(paths::kOptions);
    WriteIniValue(path, "Cleaning", "Method", method.recoverable ? "Recoverable" : "Delete");
    WriteIniValue(path, "Cleaning", "Days", std::to_string(method.days));
}

bool ReadAgeLimitText(const std::string& text, int& days) {
    // Five digits at most keep std::stoi from overflowing. The limit check then refuses 36501 to
    // 99999, and days changes only on success.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const int value = std::stoi(text);
    if (value > kAgeLimitDaysMost) {
        return false;
    }
    days = value;
    return true;
}

// Unreadable or out of range reads as no limit.
int ReadAgeLimitDays(const CleanerCore& core) {
    int days = 0;
    return ReadAgeLimitText(ReadIniValue(core.PathOf(paths::kOptions), "Cleaning", "OlderThan"), days) ? days
                                                                                                       : 0;
}

void WriteAgeLimitDays(const CleanerCore& core, int days) {
    WriteIniValue(core.PathOf(paths::kOptions), "Cleaning", "OlderThan", std::to_string(days));
}

bool ReadWindowPlace(const CleanerCore& core, WindowPlace& place) {
    const std::string path = core.PathOf(paths::kOptions);
    WindowPlace read;
    // Reading stops at the first bad coordinate. place is written only when all four coordinates
    // read and the rectangle has positive width and height, so Left 100 with Right 100 is refused.
    const bool whole = ReadCoordinate(ReadIniValue(path, kWindowSection, "Left"), read.left) &&
                       ReadCoordinate(ReadIniValue(path, kWindowSection, "Top"), read.top) &&
                       ReadCoordinate(ReadIniValue(path, kWindowSection, "Right"), read.right) &&
                       ReadCoordinate(ReadIniValue(path, kWindowSection, "Bottom"), read.bottom);
    if (!whole || read.right <= read.left || read.bottom <= read.top) {
        return false;
    }
    read.maximised = ReadIniValue(path, kWindowSection, "Maximized") == "True";
    place = read;
    return true;
}

void WriteWindowPlace(const CleanerCore& core, const WindowPlace& place) {
    const std::string path = core.PathOf(paths::kOptions);
    WriteIniValue(path, kWindowSection, "Left", std::to_string(place.left));
    WriteIniValue(path, kWindowSection, "Top", std::to_string(place.top));
    WriteIniValue(path, kWindowSection, "Right", std::to_string(place.right));
    WriteIniValue(path, kWindowSection, "Bottom", std::to_string(place.bottom));
    WriteIniValue(path, kWindowSection, "Maximized", place.maximised ? "True" : "False");
}

} // namespace zc
