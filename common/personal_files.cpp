/*
 * Maps a file name to the kind of personal file it is by looking its extension up in a fixed,
 * sorted table. PersonalKindOf takes the text after the last dot, folds its ASCII capitals to
 * lower case and binary-searches the table. A compile-time check proves the table is in strict
 * ascending order, which that search needs. Nothing here holds state beyond the constant table.
 */
#include "common/personal_files.h"

#include <algorithm>
#include <iterator>

namespace zc {
namespace {

// One table row: the extension is stored without its dot and already in lower case, so it can
// equal a folded lookup key.
struct KindOfExtension {
    const char16_t* extension; // lower case
    PersonalKind kind;
};

// Single-letter aliases keep each table row short; they exist only in this file's anonymous
// namespace.
constexpr PersonalKind D = PersonalKind::Document;
constexpr PersonalKind I = PersonalKind::Image;
constexpr PersonalKind V = PersonalKind::Video;
constexpr PersonalKind A = PersonalKind::Audio;
constexpr PersonalKind Z = PersonalKind::Archive;
constexpr PersonalKind S = PersonalKind::Store;
constexpr PersonalKind C = PersonalKind::Source;

// Sorted by extension, so that a lookup is a binary search.
constexpr KindOfExtension kPersonalTypes[] = {
    {u"3fr", I},    {u"3g2", V},    {u"3gp", V},     {u"7z", Z},   {u"aac", A},      {u"accdb", S},
    {u"aep", C},    {u"ai", I},     {u"aif", A},     {u"aiff", A}, {u"amr", A},      {u"ape", A},
    {u"arw", I},    {u"asf", V},    {u"avi", V},     {u"avif", I}, {u"azw", D},      {u"azw3", D},
    {u"blend", C},  {u"bmp", I},    {u"bz2", Z},     {u"c", C},    {u"caf", A},      {u"cc", C},
    {u"cpp", C},    {u"cr2", I},    {u"cr3", I},     {u"cs", C},   {u"csproj", C},   {u"csv", D},
    {u"cxx", C},    {u"db", S},     {u"db3", S},     {u"divx", V}, {u"djvu", D},     {u"dmg", Z},
    {u"dng", I},    {u"doc", D},    {u"docm", D},    {u"docx", D}, {u"dot", D},      {u"dotx", D},
    {u"dps", D},    {u"dpt", D},    {u"dwg", C},     {u"dxf", C},  {u"eps", I},      {u"epub", D},
    {u"erf", I},    {u"et", D},     {u"ett", D},     {u"f4v", V},  {u"fb2", D},      {u"fig", C},
    {u"flac", A},   {u"flv", V},    {u"gif", I},     {u"go", C},   {u"gpg", S},      {u"gz", Z},
    {u"h", C},      {u"heic", I},   {u"heif", I},    {u"hpp", C},  {u"img", Z},      {u"ipynb", C},
    {u"iso", Z},    {u"java", C},   {u"jpe", I},     {u"jpeg", I}, {u"jpg", I},      {u"js", C},
    {u"jxl", I},    {u"kdb", S},    {u"kdbx", S},    {u"kdc", I},  {u"kdenlive", C}, {u"key", D},
    {u"kra", I},    {u"kt", C},     {u"m", C},       {u"m2ts", V}, {u"m4a", A},      {u"m4b", A},
    {u"m4v", V},    {u"md", D},     {u"mdb", S},     {u"mid", A},  {u"midi", A},     {u"mkv", V},
    {u"mm", C},     {u"mobi", D},   {u"mov", V},     {u"mp3", A},  {u"mp4", V},      {u"mpeg", V},
    {u"mpg", V},    {u"mrw", I},    {u"mts", V},     {u"nef", I},  {u"nrw", I},      {u"numbers", D},
    {u"odp", D},    {u"ods", D},    {u"odt", D},     {u"oga", A},  {u"ogg", A},      {u"ogv", V},
    {u"opus", A},   {u"orf", I},    {u"ost", S},     {u"ott", D},  {u"oxps", D},     {u"p12", S},
    {u"pages", D},  {u"pdf", D},    {u"pef", I},     {u"pem", S},  {u"pfx", S},      {u"php", C},
    {u"pl", C},     {u"png", I},    {u"pps", D},     {u"ppsx", D}, {u"ppt", D},      {u"pptm", D},
    {u"pptx", D},   {u"prproj", C}, {u"ps1", C},     {u"psb", I},  {u"psd", I},      {u"pst", S},
    {u"py", C},     {u"r", C},      {u"raf", I},     {u"rar", Z},  {u"raw", I},      {u"rb", C},
    {u"rm", V},     {u"rmvb", V},   {u"rs", C},      {u"rtf", D},  {u"rw2", I},      {u"silk", A},
    {u"sketch", C}, {u"skp", C},    {u"sln", C},     {u"sql", C},  {u"sqlite", S},   {u"sqlite3", S},
    {u"sr2", I},    {u"srf", I},    {u"srw", I},     {u"svg", I},  {u"swift", C},    {u"tar", Z},
    {u"tex", D},    {u"tgz", Z},    {u"tif", I},     {u"tiff", I}, {u"ts", C},       {u"tsv", D},
    {u"tsx", C},    {u"txt", D},    {u"vcxproj", C}, {u"vhd", Z},  {u"vhdx", Z},     {u"vmdk", Z},
    {u"vob", V},    {u"wav", A},    {u"webm", V},    {u"webp", I}, {u"wim", Z},      {u"wma", A},
    {u"wmv", V},    {u"wps", D},    {u"wpt", D},     {u"x3f", I},  {u"xcf", I},      {u"xls", D},
    {u"xlsb", D},   {u"xlsm", D},   {u"xlsx", D},    {u"xps", D},  {u"xz", Z},       {u"zip", Z},
    {u"zst", Z},
};

// Strict less-than on zero-terminated UTF-16 strings, by code unit: a prefix sorts first, so "ai"
// comes before "aif", and equal strings give false.
constexpr bool Before(const char16_t* a, const char16_t* b) {
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    return *a < *b;
}

// Checks each neighbouring pair with Before; because equal neighbours give false, a repeated
// extension fails the check just as a misplaced one does.
constexpr bool IsSorted() {
    for (std::size_t i = 1; i < std::size(kPersonalTypes); ++i) {
        if (!Before(kPersonalTypes[i - 1].extension, kPersonalTypes[i].extension)) {
            return false;
        }
    }
    return true;
}
static_assert(IsSorted(), "the table is searched by halves: keep it sorted and without repeats");

// Only A to Z are folded; other letters, accented or not, stay as they are and so never match a
// table row.
char16_t FoldAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

std::u16string Folded(std::u16string text) {
    std::transform(text.begin(), text.end(), text.begin(), FoldAscii);
    return text;
}

// The text after the last dot; nothing when there is no dot.
std::u16string ExtensionOf(const std::u16string& name) {
    // Examples: "a.b.MOV" gives "MOV", "notes." gives an empty text and so None, and ".profile"
    // gives "profile", which no row holds.
    const std::size_t dot = name.rfind(u'.');
    return dot == std::u16string::npos ? std::u16string() : name.substr(dot + 1);
}

} // namespace

PersonalKind PersonalKindOf(const std::u16string& name) {
    const std::u16string extension = Folded(ExtensionOf(name));
    if (extension.empty()) {
        return PersonalKind::None;
    }
    // lower_bound finds the first row not before the key; its comparison sets a row's
    // zero-terminated text against the string in the same code-unit order that Before checks the
    // table with.
    const auto found = std::lower_bound(
        std::begin(kPersonalTypes), std::end(kPersonalTypes), extension,
        [](const KindOfExtension& entry, const std::u16string& wanted) { return entry.extension < wanted; });
    // The row found may only be the next larger one, so it must also be equal: "JPG" folds to
    // "jpg" and gives Image, while "jp" lands on "jpe" and gives None.
    return found != std::end(kPersonalTypes) && found->extension == extension ? found->kind
                                                                              : PersonalKind::None;
}

} // namespace zc
