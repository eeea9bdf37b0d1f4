#pragma once
// Where the Windows user keeps their own files, for the personal places of a
// run: the known folders a person saves into, the cloud drive, and the stores
// of the chat programs.
#include <string>
#include <vector>

namespace zc {

// Desktop, Documents, Downloads, Music, Pictures, Videos, Saved Games,
// Favorites, Contacts and the OneDrive folders; paths that are not set are left out.
std::vector<std::u16string> PersonalFolderPaths();

// The folders of QQ, WeChat and WeCom files in Documents, and the WeChat
// folder that the user chose elsewhere.
std::vector<std::u16string> ChatStorePaths();

} // namespace zc
