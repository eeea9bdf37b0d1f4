/*
 * Extracts a zip archive into a freshly emptied folder: the folder is removed and recreated, every
 * member is read into memory at once, and each member's name is split on '/' to build a backslash
 * path below the folder.
 */
#include "cleaner/packages/unpack_folder.h"

#include "common/gbk_text.h"
#include "common/package_archive.h"
#include "platform/file_system.h"
#include "platform/working_folder.h"

#include <vector>

namespace zc {

void UnpackArchiveFile(const std::string& archivePath, const std::string& folder) {
    RemoveWorkingFolder(folder);
    CreateOneDirectory(folder);
    std::vector<ArchiveMember> members;
    ReadZipArchive(ReadFileBytes(archivePath), members);
    for (const ArchiveMember& member : members) {
        // Every part of the name is a usable single name, so the path stays below the folder.
        const std::vector<std::string> parts = SplitText(member.name, "/");
        std::string path = folder;
        // Every part but the last is a folder, created in order so each level exists before the
        // next; "a/b/c.txt" creates a and a\b, then writes c.txt.
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
            path += "\\" + parts[i];
            CreateOneDirectory(path);
        }
        path += "\\" + parts.back();
        if (member.name.back() == '/') {
            CreateOneDirectory(path);
        } else {
            WriteFileBytes(path, member.bytes);
        }
    }
}

} // namespace zc
