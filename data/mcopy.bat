@echo off
rem 朝報岬 installation: the program as C:\朝報岬\_朝報岬.exe, its data files beside it,
rem then install.ok in this folder. The panel starts this file on its first close.
setlocal
set "TARGET=C:\朝報岬"
if not exist "%TARGET%\" mkdir "%TARGET%"
if not exist "%TARGET%\" goto failed
rem The program: the panel started from this folder, under either of its names.
set "PROGRAM="
if exist "_朝報岬.exe" set "PROGRAM=_朝報岬.exe"
if exist "ziziz.exe" set "PROGRAM=ziziz.exe"
if "%PROGRAM%"=="" goto failed
copy /y "%PROGRAM%" "%TARGET%\_朝報岬.exe" >nul
if not exist "%TARGET%\_朝報岬.exe" goto failed
rem The data files; the user's own lists only where the installed folder has none yet.
for %%f in (email.txt user0.txt user1.txt user2.txt user3.txt user4.txt user5.txt mywb.txt learnt.txt settings.ini) do if exist %%f if not exist "%TARGET%\%%f" copy /y %%f "%TARGET%\" >nul
for %%f in (new*.dat fanti.dat predict.dat bb*.txt wb*.txt wb-*.bmp cz.dbf readme.swf *.html) do copy /y "%%f" "%TARGET%\" >nul
echo ok> install.ok
exit /b 0
:failed
echo 朝報岬: the installation at %TARGET% did not complete.
exit /b 1
