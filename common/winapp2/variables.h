#pragma once
// The variables of Winapp2 paths ("%LocalAppData%\Vendor"), expanded with the
// folders of one machine.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zc::winapp2 {

enum class Folder {
    AppData,
    LocalAppData,
    LocalLowAppData,
    ProgramData,
    ProgramFiles,       // both Program Files folders on 64-bit Windows
    CommonProgramFiles, // both Common Files folders on 64-bit Windows
    UserProfile,
    Public,
    SystemDrive, // "C:", no final separator
    WinDir,
    Documents,
    Music,
    Pictures,
    Video,
};

// Where the folders of this machine are: from the system's known folders,
// never from a fixed list.
class FolderSource {
  public:
    virtual ~FolderSource() = default;
    // None when the machine has no such folder.
    virtual std::vector<std::u16string> FoldersOf(Folder folder) = 0;
    // A variable of the process environment; none when it is not set.
    virtual std::optional<std::u16string> Environment(std::u16string_view name) = 0;
};

struct Expansion {
    // One path for each combination of the folders a variable stands for
    // ("%ProgramFiles%\A" gives one for each Program Files folder).
    std::vector<std::u16string> paths;
    // A variable the machine has no folder or value for (as written): the
    // path is unusable and `paths` is empty.
    std::u16string unknownVariable;
};

// Variables are "%NAME%" anywhere in the path, names compared without case;
// a "%" without a partner, or whose partner would take in a "\", stays as it
// is. Names that are not in the Folder list come from the environment; an
// empty value counts as unknown.
Expansion ExpandVariables(std::u16string_view path, FolderSource& folders);

} // namespace zc::winapp2
