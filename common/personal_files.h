#pragma once
// The files a person makes or receives, told by their extension, and whether
// a rule's mask names such a file itself rather than sweeping it up with
// everything else. The one table of personal file types is in
// personal_files.cpp.
#include <string>

namespace zc {

enum class PersonalKind {
    None,
    Document, // Office, WPS, OpenDocument, PDF, RTF, text, e-books, spreadsheets, CSV
    Image,    // photos (RAW, HEIC), pictures, drawings (PSD)
    Video,
    Audio,
    Archive, // archives and disk images
    Store,   // databases and key stores
    Source,  // source and project files
};

// By the extension after the name's last dot, letters compared without regard
// to ASCII case; None for a name without an extension.
PersonalKind PersonalKindOf(const std::u16string& name);

// Whether the mask names the file by its extension or by its whole name
// ("*.jpg", "Screenshot*.png", "合同.docx"), not only by wildcards: "*",
// "*.*", "*.?*" and "*.jp?" name no file. The mask is assumed to match the
// name.
bool MaskNamesFile(const std::u16string& mask, const std::u16string& name);

} // namespace zc
