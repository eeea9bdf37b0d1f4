/*
 * Sorts a listed or opened entry into one of four kinds from its Windows attribute bits and
 * reparse tag. The tests run in a fixed order: cloud placeholder first, then link, then directory
 * or file.
 */
#include "common/file_tree.h"

namespace zc {
namespace {

constexpr std::uint32_t kDirectory = 0x10;
constexpr std::uint32_t kReparsePoint = 0x400;
constexpr std::uint32_t kOffline = 0x1000;
constexpr std::uint32_t kRecallOnOpen = 0x40000;
constexpr std::uint32_t kRecallOnDataAccess = 0x400000;

constexpr std::uint32_t kMountPointTag = 0xA0000003;
constexpr std::uint32_t kSymbolicLinkTag = 0xA000000C;
constexpr std::uint32_t kLinuxSymbolicLinkTag = 0xA000001D;
constexpr std::uint32_t kNfsLinkTag = 0x80000014;

bool IsCloudTag(std::uint32_t tag) {
    // The cloud tags 0x9000001A, 0x9000101A, ... 0x9000F01A differ in one nibble.
    return (tag & 0xFFFF0FFF) == 0x9000001A;
}

// A tag of 0 counts as a link tag, so a reparse-point file whose listing gives no tag is classed
// as a link rather than as a file.
bool IsLinkTag(std::uint32_t tag) {
    return tag == 0 || tag == kMountPointTag || tag == kSymbolicLinkTag || tag == kLinuxSymbolicLinkTag ||
           tag == kNfsLinkTag;
}

} // namespace

EntryKind ClassifyEntry(std::uint32_t attributes, std::uint32_t reparseTag) {
    const bool isReparsePoint = (attributes & kReparsePoint) != 0;
    // The placeholder test comes first, so an offline or recall-on-access entry is never a link or
    // directory, even without the reparse bit. A reparse point with a cloud tag is never one
    // either.
    if ((attributes & (kOffline | kRecallOnOpen | kRecallOnDataAccess)) != 0 ||
        (isReparsePoint && IsCloudTag(reparseTag))) {
        return EntryKind::CloudPlaceholder;
    }
    const bool isDirectory = (attributes & kDirectory) != 0;
    // A directory with any non-cloud reparse point is a link whatever its tag. A file with a
    // reparse point is a link only for the link tags; other reparse-point files fall through to
    // File.
    if (isReparsePoint && (isDirectory || IsLinkTag(reparseTag))) {
        return EntryKind::Link;
    }
    return isDirectory ? EntryKind::Directory : EntryKind::File;
}

} // namespace zc
