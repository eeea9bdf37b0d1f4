// cookies: the sites that have cookies in the browsers' profiles, and the
// cookie keep list, whose sites keep their cookies when browsers are cleaned.
#include "cleaner/browsers/browser_profiles.h"
#include "cleaner/store/cookie_keep_file.h"
#include "common/cookie_database.h"
#include "common/cookie_keep_list.h"
#include "common/utf8_text.h"
#include "console/command_handlers.h"
#include "console/json_text.h"
#include "platform/file_system.h"
#include "platform/gbk.h"

namespace zc {
namespace {

// Printed to standard error, with exit code 2, for every operand shape that the cookies and keep
// dispatchers do not match.
constexpr const char* kUsage =
    "用法：zc cookies list [--json] | zc cookies keep list | zc cookies keep add 网站... | "
    "zc cookies keep remove 网站... | zc cookies keep import 文件";

// Kept sites are UTF-8; the console's text is GBK.
std::string TextOfSite(const std::string& site) {
    // Sites are stored as UTF-8. They go through UTF-16 to reach the GBK text that the console
    // output expects.
    return ToGbk(Utf8ToUtf16(site));
}

// The reverse of TextOfSite: GBK text typed on the command line becomes UTF-8 for comparison with
// the stored list.
std::string SiteOfText(const std::string& text) {
    return Utf16ToUtf8(ToUtf16(text));
}

// Keeps the numerically larger exit code, so a refusal outranks a partial problem. For example,
// Worse(kDoneWithProblems, kRefused) gives kRefused, which is 2.
ExitCode Worse(ExitCode a, ExitCode b) {
    return static_cast<int>(a) > static_cast<int>(b) ? a : b;
}

// On false, every caller returns exit code 1 before editing anything, so a keep list that could
// not be read is never written back.
bool ReadKept(const CommandContext& context, std::vector<std::string>& sites) {
    bool readFailed = false;
    sites = ReadCookieKeepFile(context.core, readFailed);
    if (readFailed) {
        context.out.ErrorLine("无法读取 Cookie 保留列表。");
    }
    return !readFailed;
}

// profile points into the profiles vector of ListSites. That vector is const and outlives read, so
// the pointer stays valid for the whole listing.
struct ProfileSites {
    const BrowserProfile* profile;
    CookieSiteList list;
};

// Site names go from UTF-8 straight to the UTF-16 overload of JsonString, so every character is
// escaped. In each profile object, "sites" is a count, not the list itself.
std::string SitesJson(const std::vector<CookieSite>& sites, const SiteMatcher& kept,
                      const std::vector<ProfileSites>& profiles) {
    std::vector<std::string> siteValues;
    for (const CookieSite& site : sites) {
        siteValues.push_back(JsonObject({{"site", JsonString(Utf8ToUtf16(site.site))},
                                         {"cookies", std::to_string(site.rows)},
                                         {"kept", JsonBool(kept.Keeps(site.site))}}));
    }
    std::vector<std::string> profileValues;
    for (const ProfileSites& one : profiles) {
        profileValues.push_back(JsonObject({
            {"browser", JsonString(one.profile->browser)},
            {"family", JsonString(one.profile->family == BrowserFamily::Chromium ? "chromium" : "firefox")},
            {"folder", JsonString(one.profile->folder)},
            {"database", JsonString(one.profile->cookies)},
            {"read", JsonBool(one.list.read)},
            {"mainFileOnly", JsonBool(one.list.fromMainFileOnly)},
            {"sites", std::to_string(one.list.sites.size())},
            {"error", JsonString(one.list.error)},
        }));
    }
    return JsonDocument({{"sites", JsonArray(siteValues)}, {"profiles", JsonArray(profileValues)}});
}

// The keep list is read first, so a failure there stops the command before any browser database is
// opened. Profiles without a cookie database are skipped and are not counted as read.
ExitCode ListSites(const CommandContext& context) {
    std::vector<std::string> keptSites;
    if (!ReadKept(context, keptSites)) {
        return ExitCode::kDoneWithProblems;
    }
    const SiteMatcher kept(keptSites);
    const std::vector<BrowserProfile> profiles = FindBrowserProfiles(BrowserRootsOfThisUser());
    std::vector<ProfileSites> read;
    std::vector<CookieSite> sites;
    ExitCode code = ExitCode::kDone;
    for (const BrowserProfile& profile : profiles) {
        if (profile.cookies.empty()) {
            continue;
        }
        const auto kind = profile.family == BrowserFamily::Chromium ? CookieDatabaseKind::Chromium
                                                                    : CookieDatabaseKind::Firefox;
        read.push_back({&profile, ListCookieSites(kind, profile.cookies)});
        // The combined sites vector is what both outputs list. read keeps each profile's own
        // result for the warnings and for the profiles array.
        MergeCookieSites(sites, read.back().list.sites);
        // An unread database sets exit code 1 but does not stop the listing. Once set, the code
        // stays 1 because a successful read keeps the current code.
        code = read.back().list.read ? code : ExitCode::kDoneWithProblems;
    }
    // The JSON form prints only the document. The per-profile warnings below go to its "read" and
    // "error" fields instead.
    if (context.HasOption("--json")) {
        context.out.Line(SitesJson(sites, kept, read));
        return code;
    }
    for (const ProfileSites& one : read) {
        if (!one.list.read) {
            context.out.ErrorLine("[警告]无法读取 " + one.profile->browser + " 的 Cookie 数据库 " +
                                  ToGbk(one.profile->cookies) + "：" + one.list.error);
        } else if (one.list.fromMainFileOnly) {
            context.out.Line("[提示]" + one.profile->browser + " 正在运行，" + ToGbk(one.profile->cookies) +
                             " 中最近的更改可能未列出。");
        }
    }
    // The summary counts read.size(), which includes profiles whose database could not be read.
    std::int64_t rows = 0;
    for (const CookieSite& site : sites) {
        rows += site.rows;
        context.out.Line(TextOfSite(site.site) + "  " + std::to_string(site.rows) + " 条" +
                         (kept.Keeps(site.site) ? "（保留）" : ""));
    }
    context.out.Line("共 " + std::to_string(sites.size()) + " 个网站的 " + std::to_string(rows) +
                     " 条 Cookie，来自 " + std::to_string(read.size()) + " 个浏览器配置文件。");
    return code;
}

ExitCode ListKept(const CommandContext& context) {
    std::vector<std::string> sites;
    if (!ReadKept(context, sites)) {
        return ExitCode::kDoneWithProblems;
    }
    // An empty list still exits with code 0, after a line saying the list is empty.
    if (sites.empty()) {
        context.out.Line("Cookie 保留列表是空的。");
    }
    for (const std::string& site : sites) {
        context.out.Line(TextOfSite(site));
    }
    return ExitCode::kDone;
}

// Writes the changed list; false (with a line) when it cannot.
bool Store(const CommandContext& context, const std::vector<std::string>& sites) {
    if (!WriteCookieKeepFile(context.core, sites)) {
        context.out.ErrorLine("无法写入 Cookie 保留列表，未作任何更改。");
        return false;
    }
    return true;
}

// Stores the list, then says what changed in it; code unless the list could not be stored.
ExitCode StoreAndReport(const CommandContext& context, const std::vector<std::string>& sites,
                        const std::vector<std::string>& lines, ExitCode code) {
    if (!Store(context, sites)) {
        return ExitCode::kDoneWithProblems;
    }
    for (const std::string& line : lines) {
        context.out.Line(line);
    }
    return code;
}

// The branches read AddKeptSite's result this way: true means added; false with a filled-in site
// means already present; false with an empty site means the text was not a site name. The file is
// written even when nothing was added.
ExitCode AddKept(const CommandContext& context, const std::vector<std::string>& texts) {
    std::vector<std::string> sites;
    if (!ReadKept(context, sites)) {
        return ExitCode::kDoneWithProblems;
    }
    ExitCode code = ExitCode::kDone;
    std::vector<std::string> lines;
    for (const std::string& text : texts) {
        std::string site;
        if (AddKeptSite(sites, SiteOfText(text), site)) {
            lines.push_back("已加入 Cookie 保留列表：" + TextOfSite(site));
        } else if (!site.empty()) {
            lines.push_back("Cookie 保留列表中已有：" + TextOfSite(site));
        } else {
            context.out.ErrorLine("未加入“" + text +
                                  "”：这不是网站名称，请写成 google.com 或 mail.qq.com 这样的形式");
            code = Worse(code, ExitCode::kRefused);
        }
    }
    return StoreAndReport(context, sites, lines, code);
}

ExitCode RemoveKept(const CommandContext& context, const std::vector<std::string>& texts) {
    std::vector<std::string> sites;
    if (!ReadKept(context, sites)) {
        return ExitCode::kDoneWithProblems;
    }
    ExitCode code = ExitCode::kDone;
    std::vector<std::string> lines;
    for (const std::string& text : texts) {
        if (RemoveKeptSite(sites, SiteOfText(text))) {
            // Echoes the text as typed, not the normalized form that was matched.
            lines.push_back("已从 Cookie 保留列表删除：" + text);
        } else {
            context.out.ErrorLine("Cookie 保留列表中没有“" + text +
                                  "”。用 zc cookies keep list 列出 Cookie 保留列表。");
            // A name missing from the list gives exit code 1, but the other names are still
            // removed and stored.
            code = Worse(code, ExitCode::kDoneWithProblems);
        }
    }
    return StoreAndReport(context, sites, lines, code);
}

// The source file is read and parsed before the keep list. A file with no usable sites therefore
// ends with exit code 1 and leaves the stored list untouched.
ExitCode ImportKept(const CommandContext& context, const std::string& file) {
    std::string bytes;
    if (ReadWholeFile(file, bytes) != ReadOutcome::kRead) {
        context.out.ErrorLine("无法读取文件：" + file);
        return ExitCode::kDoneWithProblems;
    }
    const std::vector<std::string> imported = ImportCookiesToSave(bytes);
    if (imported.empty()) {
        context.out.ErrorLine("文件中没有 CookiesToSave= 列出的网站：" + file);
        return ExitCode::kDoneWithProblems;
    }
    std::vector<std::string> sites;
    if (!ReadKept(context, sites)) {
        return ExitCode::kDoneWithProblems;
    }
    std::size_t added = 0;
    for (const std::string& text : imported) {
        std::string site;
        added += AddKeptSite(sites, text, site) ? 1 : 0;
    }
    if (!Store(context, sites)) {
        return ExitCode::kDoneWithProblems;
    }
    context.out.Line("从 " + file + " 加入 Cookie 保留列表 " + std::to_string(added) + " 个网站，" +
                     std::to_string(imported.size() - added) + " 个已在列表中。");
    return ExitCode::kDone;
}

// operands[0] is "keep". The min keeps begin() + 2 inside the vector, so "cookies keep" gives an
// empty verb and an empty rest, which falls through to the usage line with code 2.
ExitCode KeepCommand(const CommandContext& context) {
    const std::vector<std::string>& operands = context.line.operands;
    const std::string verb = operands.size() > 1 ? operands[1] : "";
    const std::vector<std::string> rest(operands.begin() + std::min<std::size_t>(2, operands.size()),
                                        operands.end());
    if (verb == "list" && rest.empty()) {
        return ListKept(context);
    }
    if (verb == "add" && !rest.empty()) {
        return AddKept(context, rest);
    }
    if (verb == "remove" && !rest.empty()) {
        return RemoveKept(context, rest);
    }
    if (verb == "import" && rest.size() == 1) {
        return ImportKept(context, rest[0]);
    }
    context.out.ErrorLine(kUsage);
    return ExitCode::kRefused;
}

} // namespace

// The table gives cookies at least one operand, so operands[0] exists. list must stand alone, and
// "cookies list x" gets the usage line.
ExitCode CookiesCommand(const CommandContext& context) {
    const std::vector<std::string>& operands = context.line.operands;
    if (operands[0] == "list" && operands.size() == 1) {
        return ListSites(context);
    }
    if (operands[0] == "keep") {
        return KeepCommand(context);
    }
    context.out.ErrorLine(kUsage);
    return ExitCode::kRefused;
}

} // namespace zc
