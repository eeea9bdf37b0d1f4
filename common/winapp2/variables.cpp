/*
 * Expands "%NAME%" variables in a path into every path they can stand for. Names in
 * kFolderVariables map to a Folder whose folders the FolderSource lists; any other name is read
 * from its environment. Each variable multiplies the paths built so far by its values, and the
 * first variable with no value ends the expansion with no paths.
 */
#include "common/winapp2/variables.h"

#include "common/winapp2/text16.h"

namespace zc::winapp2 {
namespace {

// Several names may give one folder, as "ProgramData" and "CommonAppData" do.
constexpr struct {
    std::u16string_view name;
    Folder folder;
} kFolderVariables[] = {
    {u"AppData", Folder::AppData},
    {u"LocalAppData", Folder::LocalAppData},
    {u"LocalLowAppData", Folder::LocalLowAppData},
    {u"LocalAppDataLow", Folder::LocalLowAppData},
    {u"ProgramData", Folder::ProgramData},
    {u"CommonAppData", Folder::ProgramData},
    {u"ProgramFiles", Folder::ProgramFiles},
    {u"CommonProgramFiles", Folder::CommonProgramFiles},
    {u"UserProfile", Folder::UserProfile},
    {u"Public", Folder::Public},
    {u"SystemDrive", Folder::SystemDrive},
    {u"WinDir", Folder::WinDir},
    {u"Documents", Folder::Documents},
    {u"Music", Folder::Music},
    {u"Pictures", Folder::Pictures},
    {u"Video", Folder::Video},
};

// The table is tried first, so an environment variable with a folder's name is never read; an
// unknown name or an empty value gives no values.
std::vector<std::u16string> ValuesOf(std::u16string_view name, FolderSource& folders) {
    for (const auto& variable : kFolderVariables) {
        if (EqualsIgnoringCase(variable.name, name)) {
            return folders.FoldersOf(variable.folder);
        }
    }
    const std::optional<std::u16string> value = folders.Environment(name);
    if (value && !value->empty()) {
        return {*value};
    }
    return {};
}

void AppendToEach(std::vector<std::u16string>& paths, std::u16string_view text) {
    for (std::u16string& path : paths) {
        path += text;
    }
}

} // namespace

Expansion ExpandVariables(std::u16string_view path, FolderSource& folders) {
    Expansion expansion;
    // One empty path to start with, so literal text before any variable has something to join.
    expansion.paths = {u""};
    size_t at = 0;
    while (at < path.size()) {
        const size_t open = path.find(u'%', at);
        // With no "%" left, or none to close it, the rest of the path is literal.
        const size_t close = open == std::u16string_view::npos ? open : path.find(u'%', open + 1);
        if (close == std::u16string_view::npos) {
            AppendToEach(expansion.paths, path.substr(at));
            break;
        }
        const std::u16string_view name = path.substr(open + 1, close - open - 1);
        if (name.empty() || name.find(u'\\') != std::u16string_view::npos) {
            // "50%%X%": the first pair holds an empty name, so "50%" is appended and the scan
            // resumes at the second "%", which then opens "%X%".
            AppendToEach(expansion.paths, path.substr(at, close - at)); // the second "%" may open a variable
            at = close;
            continue;
        }
        const std::vector<std::u16string> values = ValuesOf(name, folders);
        if (values.empty()) {
            // The variable is returned with both of its "%" signs.
            return Expansion{{}, std::u16string(path.substr(open, close - open + 1))};
        }
        AppendToEach(expansion.paths, path.substr(at, open - at));
        std::vector<std::u16string> combined;
        // Every path so far joined with every value: two paths and two values give four, ordered
        // by path, then value.
        for (const std::u16string& prefix : expansion.paths) {
            for (const std::u16string& value : values) {
                combined.push_back(prefix + value);
            }
        }
        expansion.paths = std::move(combined);
        at = close + 1;
    }
    return expansion;
}

} // namespace zc::winapp2
