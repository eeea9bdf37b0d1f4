// Winapp2 FileKeys over folders that are missing, as most are on a machine:
// 100 entries of 5 FileKeys each (plain, wildcard, several masks, RECURSE,
// REMOVESELF) through the guard, the folder search and the walk, against two
// baselines in the same run over the same missing folders: as many RML lines
// through the script interpreter, and as many bare walk calls. The cost per
// FileKey beyond each baseline is what the Winapp2 side adds.
// Usage: winapp2_file_keys_bench [entries [rounds]]
#include "bench/quickest.h"
#include "bench/silent_interface.h"
#include "cleaner/script/cleaner_script_host.h"
#include "cleaner/script/script_interpreter.h"
#include "cleaner/winapp2/file_keys.h"
#include "common/winapp2/reader.h"
#include "platform/file_system.h"
#include "platform/gbk.h"
#include "platform/winapp2_machine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Must equal both the number of FileKey lines Library writes per entry and the number of folder
// names main lists per entry, because every per-FileKey figure divides by entries times this, e.g.
// 500 for the default 100 entries.
constexpr int kKeysPerEntry = 5;

// Gives each entry a folder name of its own, e.g. ZcBenchMissing7 for entry 7, so no two entries
// search the same path.
std::string Missing(int entry) {
    return "ZcBenchMissing" + std::to_string(entry);
}

std::string Library(int entries) {
    std::string text;
    for (int entry = 0; entry < entries; ++entry) {
        const std::string folder = "%LocalAppData%\\" + Missing(entry);
        text += "[Bench " + std::to_string(entry) + " *]\nLangSecRef=3021\n";
        text += "FileKey1=" + folder + "\\Cache|*.*\n";
        // Keys 2 and 5 put a wildcard in the folder part, key 3 gives three masks joined by ';'
        // with RECURSE, and keys 2, 4 and 5 end in REMOVESELF.
        text += "FileKey2=" + folder + "\\User Data\\*\\Cache|*|REMOVESELF\n";
        text += "FileKey3=" + folder + "\\Logs|*.log;*.tmp;LOCK|RECURSE\n";
        text += "FileKey4=" + folder + "\\Temp|*|REMOVESELF\n";
        text += "FileKey5=" + folder + "\\*\\GPUCache|*|REMOVESELF\n";
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    const int entries = argc > 1 ? std::atoi(argv[1]) : 100;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    const zc::winapp2::Library library = zc::winapp2::ReadWinapp2(Library(entries));
    // A short count means some generated section was dropped; timing fewer keys than the totals
    // are divided by would understate the per-key cost, so the run ends with 1.
    if (library.entries.size() != static_cast<std::size_t>(entries)) {
        std::printf("read %zu of %d entries\n", library.entries.size(), entries);
        return 1;
    }
    const zc::CleanerCore core(zc::ProgramDirectory());
    zc::CleanerScriptHost host(core);
    zc::Winapp2Machine machine;
    SilentInterface ui;
    zc::PlainDeletion deletion;
    // The FileKeys and the bare walk calls go through this one Walk, so they share its tree,
    // deletion and protected identities.
    const zc::Walk walk{host.Tree(), deletion, &host.ProtectedIdentities(), nullptr};
    // The first folder the machine gives for LocalAppData is where the RML lines point; at(0)
    // throws if there is none, and the UTF-16 units are copied one by one into a wstring before
    // ToGbk.
    const std::u16string localWide = machine.FoldersOf(zc::winapp2::Folder::LocalAppData).at(0);
    const std::string local = zc::ToGbk(std::wstring(localWide.begin(), localWide.end()));

    // Every entry's FileKeys run as one timed block, and bench::Quickest keeps the fastest of
    // `rounds`.
    const double fileKeys = bench::Quickest(rounds, [&] {
        for (const zc::winapp2::Entry& entry : library.entries) {
            zc::winapp2::RunFileKeys(entry, walk, machine, ui);
        }
    });
    std::vector<std::string> scripts;
    std::vector<zc::FileName> folders;
    for (int entry = 0; entry < entries; ++entry) {
        std::string script;
        for (const char* folder :
             {"Cache", "User Data\\Default\\Cache", "Logs", "Temp", "Default\\GPUCache"}) {
            const std::string path = local + "\\" + Missing(entry) + "\\" + folder;
            script += "RML " + path + " *.log True\r\n";
            // The same paths, kept as tree names, feed the bare walk calls below.
            folders.push_back(host.Tree().FromText(path));
        }
        scripts.push_back(script);
    }
    const double rml = bench::Quickest(rounds, [&] {
        for (const std::string& script : scripts) {
            // Each entry's five lines run as one script, so the script overhead is paid once per
            // entry, as RunFileKeys is called once per entry.
            zc::RunRuleScript(host, deletion, ui, "Bench", script);
        }
    });
    // Built once outside the timed block so the bare walk times only the calls.
    const zc::FileMask mask(u"*.log");
    const double bareWalk = bench::Quickest(rounds, [&] {
        for (const zc::FileName& folder : folders) {
            zc::RemoveMatchingFiles(walk, folder, "", mask, true);
        }
    });
    // Kept as double so the divisions below are not integer divisions.
    const double keys = static_cast<double>(entries) * kKeysPerEntry;
    std::printf("%d entries x %d FileKeys over missing folders, quickest of %d rounds\n", entries,
                kKeysPerEntry, rounds);
    std::printf("FileKeys: %.1f ms; RML lines: %.1f ms; bare walk calls: %.1f ms\n", fileKeys * 1000,
                rml * 1000, bareWalk * 1000);
    // E.g. 50 ms of FileKeys and 30 ms of RML over 500 keys print 0.1000 ms per key, 0.0400 ms
    // beyond RML and a ratio of 1.67; a difference can come out negative when a baseline is
    // slower.
    std::printf(
        "per FileKey: %.4f ms; beyond RML: %.4f ms; beyond the bare walk: %.4f ms; ratio to RML %.2f\n",
        fileKeys * 1000 / keys, (fileKeys - rml) * 1000 / keys, (fileKeys - bareWalk) * 1000 / keys,
        fileKeys / rml);
    return 0;
}
