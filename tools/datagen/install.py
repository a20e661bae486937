"""mcopy.bat: the first-run installation the panel starts on its first close.

It puts the program at C:\\墨鼠台\\_墨鼠台.exe with the data files beside it and, once everything
is copied, writes install.ok into the folder it was started in (the panel's working directory),
which the panel waits for. Written in GBK with CR LF, as cmd.exe reads a batch file under code
page 936. The user's own lists (sentences, user lists, Wubi user list) are copied only where the
installed folder does not hold them yet, so a second installation never replaces them; so are the
panel's own files of the user, what it learnt (learnt.txt) and its settings (settings.ini).
"""

TARGET = "C:\\墨鼠台"
PROGRAM = "_墨鼠台.exe"
USER_FILES = ["email.txt", "user0.txt", "user1.txt", "user2.txt", "user3.txt", "user4.txt",
              "user5.txt", "mywb.txt", "learnt.txt", "settings.ini"]

BATCH = [
    "@echo off",
    "rem 墨鼠台 installation: the program as %s\\%s, its data files beside it," % (TARGET, PROGRAM),
    "rem then install.ok in this folder. The panel starts this file on its first close.",
    "setlocal",
    'set "TARGET=%s"' % TARGET,
    'if not exist "%TARGET%\\" mkdir "%TARGET%"',
    'if not exist "%TARGET%\\" goto failed',
    "rem The program: the panel started from this folder, under either of its names.",
    'set "PROGRAM="',
    'if exist "%s" set "PROGRAM=%s"' % (PROGRAM, PROGRAM),
    'if exist "ziziz.exe" set "PROGRAM=ziziz.exe"',
    'if "%PROGRAM%"=="" goto failed',
    'copy /y "%%PROGRAM%%" "%%TARGET%%\\%s" >nul' % PROGRAM,
    'if not exist "%%TARGET%%\\%s" goto failed' % PROGRAM,
    "rem The data files; the user's own lists only where the installed folder has none yet.",
    "for %%f in (" + " ".join(USER_FILES) + ") do if exist %%f if not exist \"%TARGET%\\%%f\" copy /y %%f \"%TARGET%\\\" >nul",
    'for %%f in (new*.dat fanti.dat predict.dat bb*.txt wb*.txt wb-*.bmp cz.dbf readme.swf *.html) do copy /y "%%f" "%TARGET%\\" >nul',
    "echo ok> install.ok",
    "exit /b 0",
    ":failed",
    "echo 墨鼠台: the installation at %TARGET% did not complete.",
    "exit /b 1",
]
