#pragma once
// RML's worker: deletes the files of a directory whose names match a
// wildcard mask, optionally in every subdirectory too.
#include "cleaner/script/deletion_guard.h"
#include "common/file_disposal.h"

#include <string>

namespace zc {

inline constexpr const char* kWrongMaskMessage = "扩展名有错,请返回检查,格式请看参数说明";

// A bare file-name pattern with a ".": a mask with a "\" or "/" would make
// the search look into another directory than the one the found names are
// joined to.
bool IsFileNameMask(const std::string& mask);

// Deletes the files whose long names match the mask; a file that the
// directory search would find only through its short 8.3 name ("*.doc" and
// "report.docx", which is "REPORT~1.DOC") stays. Subdirectories whose names
// begin with "." and directory links are never entered; directories
// themselves are never deleted. A mask that is no file-name mask deletes
// nothing. Each directory is listed once and its files are removed through
// the disposal, which may end the walk early. Returns count plus the number
// of files removed.
int DeleteMatchingFiles(FileOperations& files, FileDisposal& disposal, const AdmittedPath& directory,
                        const std::string& mask, bool recurse, int count = 0);
int DeleteMatchingFiles(FileOperations& files, const AdmittedPath& directory, const std::string& mask,
                        bool recurse, int count = 0);

} // namespace zc
