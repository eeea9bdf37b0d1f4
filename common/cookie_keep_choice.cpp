/*
 * Holds the sites found with cookies and the user's kept list, and tells which found sites the
 * list does not cover. Keep, Add and Remove edit kept_ through the keep-list helpers, so kept_
 * stays normalised and free of repeats. Offered builds a new SiteMatcher from the current list on
 * each call, so an edit shows at once.
 */
#include "common/cookie_keep_choice.h"

#include "common/cookie_keep_list.h"
#include "common/site_matcher.h"

#include <algorithm>
#include <utility>

namespace zc {
namespace {

// Folds ASCII only, so the bytes of multibyte UTF-8 characters pass unchanged and match only in
// their exact form.
char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// An empty search is found at the start of any text, so every unkept site is offered.
bool HoldsFolded(std::string_view text, std::string_view search) {
    return std::search(text.begin(), text.end(), search.begin(), search.end(),
                       [](char a, char b) { return FoldAscii(a) == FoldAscii(b); }) != text.end();
}

} // namespace

CookieKeepChoice::CookieKeepChoice(std::vector<CookieSite> present, std::vector<std::string> kept)
    : present_(std::move(present)), kept_(std::move(kept)) {}

std::vector<CookieSite> CookieKeepChoice::Offered(std::string_view search) const {
    const SiteMatcher kept(kept_);
    std::vector<CookieSite> offered;
    for (const CookieSite& site : present_) {
        if (!kept.Keeps(site.site) && HoldsFolded(site.site, search)) {
            offered.push_back(site);
        }
    }
    return offered;
}

void CookieKeepChoice::Keep(const std::vector<std::string>& sites) {
    for (const std::string& text : sites) {
        std::string site;
        AddKeptSite(kept_, text, site);
    }
}

KeptSiteAddition CookieKeepChoice::Add(std::string_view text, std::string& site) {
    if (AddKeptSite(kept_, text, site)) {
        return KeptSiteAddition::Added;
    }
    // AddKeptSite leaves site empty when the text names no site; otherwise false means the list
    // already has it.
    return site.empty() ? KeptSiteAddition::NotASite : KeptSiteAddition::AlreadyKept;
}

void CookieKeepChoice::Remove(const std::vector<std::string>& sites) {
    for (const std::string& site : sites) {
        RemoveKeptSite(kept_, site);
    }
}

} // namespace zc
