// Cleaning inside a Chromium cookie database of 50,000 rows over 2,000 sites,
// keeping 20 of them, against copying the same file in the same run (what a
// run that moves the database into the quarantine does anyway); and listing
// the sites of five profiles of 10,000 rows each for the keep list window,
// against copying those five files.
// Usage: cookie_cleaning_bench [rows [rounds]]
#include "bench/quickest.h"
#include "common/cookie_database.h"
#include "tests/fakes/browser_databases.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zc::fixtures::TempFolder;

// Hosts cycle over this many site names, and the listing check near the end expects exactly this
// many sites back.
constexpr int kSites = 2000;
// Sites 0 to 19 go on the keep list, so a correct cleaning reports exactly this many sites kept.
constexpr int kKeptSites = 20;
// Even-numbered profiles are Chromium databases and odd-numbered ones are Firefox databases.
constexpr int kProfiles = 5;

// Row r belongs to site r % kSites, on the domain itself or a host below it.
std::vector<std::string> Hosts(int rows) {
    std::vector<std::string> hosts;
    for (int row = 0; row < rows; ++row) {
        const std::string site = "site" + std::to_string(row % kSites) + ".com";
        const int form = row / kSites % 3;
        hosts.push_back(form == 0   ? "." + site
                        : form == 1 ? "www." + site
                                    : "a" + std::to_string(row % 7) + "." + site);
    }
    return hosts;
}

// A fresh copy of the file (the MinGW library's copy_file cannot overwrite).
void Copy(const std::u16string& from, const std::u16string& to) {
    // std::filesystem::remove returns false, without throwing, when the file is absent, so the
    // first copy works too.
    fs::remove(fs::path(to));
    fs::copy_file(fs::path(from), fs::path(to));
}

double Seconds(const std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    // With the default 50,000 rows, each of the 2,000 sites gets 25 rows.
    const int rows = argc > 1 ? std::atoi(argv[1]) : 50000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    const TempFolder folder;
    // The original is never cleaned; work is refilled from it before each round, and copy is only
    // the target of the timed copies.
    const std::u16string original = folder.PathOf("Cookies.original");
    const std::u16string work = folder.PathOf("Cookies");
    const std::u16string copy = folder.PathOf("Cookies.copy");
    if (!zc::fixtures::CreateChromiumCookies(original, Hosts(rows))) {
        std::printf("cannot create the database\n");
        return 1;
    }
    std::vector<std::string> keptSites;
    for (int site = 0; site < kKeptSites; ++site) {
        keptSites.push_back("site" + std::to_string(site) + ".com");
    }
    const zc::SiteMatcher kept(keptSites);

    // Starting high lets the first round's time replace it, so the loop keeps the quickest round,
    // as bench::Quickest does.
    double cleaning = 1e9;
    zc::CookieCleaning last;
    for (int round = 0; round < rounds; ++round) {
        // The previous round deleted rows from work, so each cleaning starts again from the full
        // database; this copy is outside the timing.
        Copy(original, work);
        const auto start = std::chrono::steady_clock::now();
        last = zc::CleanCookieDatabase(zc::CookieDatabaseKind::Chromium, work, kept);
        cleaning = std::min(cleaning, Seconds(start));
    }
    // Copying goes to a separate path, so neither the original nor the cleaned file is disturbed.
    const double copying = bench::Quickest(rounds, [&] { Copy(original, copy); });
    // Every created row must be either kept or deleted, none lost or counted twice, and exactly
    // the 20 listed sites must survive.
    if (last.outcome.problem != zc::DatabaseProblem::None || last.sitesKept != kKeptSites ||
        last.rowsKept + last.rowsDeleted != rows) {
        std::printf("cleaning failed: %s\n", last.outcome.error.c_str());
        return 1;
    }
    std::printf(
        "cookie cleaning: %d rows, %ju bytes, %jd kept of %d sites: %.1f ms; file copied: %.1f ms; ratio "
        "%.1f\n",
        rows, static_cast<std::uintmax_t>(fs::file_size(fs::path(original))),
        static_cast<std::intmax_t>(last.rowsKept), kSites, cleaning * 1000, copying * 1000,
        cleaning / copying);

    // The rows are split evenly, 10,000 per profile by default. Each profile still needs at least
    // kSites rows for every site to appear in it.
    std::vector<std::u16string> profiles;
    for (int profile = 0; profile < kProfiles; ++profile) {
        profiles.push_back(folder.PathOf("Profile" + std::to_string(profile)));
        const bool chromium = profile % 2 == 0;
        // Both fixture functions share one signature, so the conditional yields a single function
        // pointer.
        const auto create =
            chromium ? zc::fixtures::CreateChromiumCookies : zc::fixtures::CreateFirefoxCookies;
        if (!create(profiles.back(), Hosts(rows / kProfiles))) {
            std::printf("cannot create profile %d\n", profile);
            return 1;
        }
    }
    std::size_t listed = 0;
    // Each profile holds hosts of the same 2,000 sites, so the merged list should hold each site
    // once. The check below fails if the merge leaves duplicates or misses sites.
    const double listing = bench::Quickest(rounds, [&] {
        std::vector<zc::CookieSite> sites;
        for (int profile = 0; profile < kProfiles; ++profile) {
            const auto kind =
                profile % 2 == 0 ? zc::CookieDatabaseKind::Chromium : zc::CookieDatabaseKind::Firefox;
            zc::MergeCookieSites(sites, zc::ListCookieSites(kind, profiles[profile]).sites);
        }
        listed = sites.size();
    });
    // The five files are copied in turn onto the same target, matching the five databases the
    // listing reads.
    const double copyingFive = bench::Quickest(rounds, [&] {
        for (const std::u16string& profile : profiles) {
            Copy(profile, copy);
        }
    });
    if (listed != static_cast<std::size_t>(kSites)) {
        std::printf("listed %zu of %d sites\n", listed, kSites);
        return 1;
    }
    std::printf(
        "site listing: %d profiles of %d rows, %zu sites: %.1f ms; files copied: %.1f ms; ratio %.1f\n",
        kProfiles, rows / kProfiles, listed, listing * 1000, copyingFive * 1000, listing / copyingFive);
    return 0;
}
