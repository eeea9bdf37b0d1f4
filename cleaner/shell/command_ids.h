#pragma once
// Command and control identifiers of the main window; the end-to-end driver
// uses them too, since menus cannot be read from another process under Wine.
namespace zc::ids {

enum : int {
    kMenuImport = 1001,
    kMenuDelete = 1002,
    kMenuExit = 1003,
    kMenuAuthor = 1004,
    kMenuAbout = 1005,
    kMenuLogFolder = 1006,
    kMenuAlwaysSkipRunning = 1007,
    kMenuCleanByDeleting = 1008,
    kMenuCleanRecoverably = 1009,
    // Followed by one item for each choice of kQuarantineDayChoices.
    kMenuQuarantineDays = 1010,
    kMenuUpdateWinapp2 = 1100,
    kMenuRestore = 1101,
    kMenuKeepList = 1102,
    kMenuGuardPersonalFiles = 1103,
    kMenuCookieKeep = 1104,

    kTabs = 2001,
    kAnnouncement = 2002,
    kUpdateNote = 2003,
    kRuleList = 2004,
    kCleanupLog = 2005,
    kRunCleanup = 2006,
    kClearLog = 2007,
    kStatusBar = 2008,
    kAnalyse = 2009,
    kStopCleanup = 2010,
    kShowDetails = 2011,
    kRuleSearch = 2012,
    kApplyingOnly = 2013,
    kRuleContents = 2014,
    kLibraryHint = 2015,
    kImportPackages = 2016,
    kDownloadWinapp2 = 2017,
    kAgeChoice = 2018, // "只清理 [...] 的文件"
    kBundledWinapp2 = 2019,
    kMachineWide = 2020, // "以管理员身份清理系统项目..."
};

} // namespace zc::ids
