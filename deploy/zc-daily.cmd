@echo off
rem The daily task of Zephon Cleaner in an office: brings the office's rules in
rem from a share, cleans with every switched-on rule and leaves the report of
rem the run on the share. zc.exe is found through PATH (the MSI puts it there).
rem
rem Usage: zc-daily.cmd [SHARE]          (without SHARE: \\fileserver\zephon)
rem   SHARE\rules\*.zcp        rule packages; one already imported is refused and changes nothing
rem   SHARE\rules\winapp2.ini  the Winapp2 library, when there is one
rem   SHARE\rules\enable.txt   names of the rules to switch on, one a line (ANSI text)
rem   SHARE\reports\           receives COMPUTERNAME-USERNAME.json, the JSON report of the run
rem The exit code is the run's: 0 done, 1 done with problems (see "errors" in the
rem report), 3 the window was working on the library; 4 the share's rules or
rem reports folder is missing, and nothing was run.
setlocal
set "SHARE=%~1"
if "%SHARE%"=="" set "SHARE=\\fileserver\zephon"
if not exist "%SHARE%\reports\" (
    echo The folder %SHARE%\reports is missing. 1>&2
    exit /b 4
)

pushd "%SHARE%\rules"
if errorlevel 1 exit /b 4
for %%p in (*.zcp) do zc import "%%~fp" >nul 2>&1
if exist winapp2.ini zc import "%CD%\winapp2.ini" >nul 2>&1
if exist enable.txt (
    for /f "usebackq delims=" %%n in ("enable.txt") do zc enable "%%n" >nul 2>&1
)
popd
zc run --json > "%SHARE%\reports\%COMPUTERNAME%-%USERNAME%.json"
exit /b %ERRORLEVEL%
