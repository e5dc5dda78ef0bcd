@echo off
rem Joins every track of the folder into the joined track.
@set root=
@set files_dir=
@set joined_track=
if not exist "%files_dir%" exit
rem The joined track's full name, before the folder of the tracks becomes the
rem current one; its folder is made when missing.
for %%j in ("%joined_track%") do set "joined_track=%%~fj"
for %%j in ("%joined_track%") do if not exist "%%~dpj" mkdir "%%~dpj"
pushd "%files_dir%"
rem Inside the loop the paths are taken with delayed expansion, which reads
rem a percent sign or an exclamation mark in them as part of the name. A
rem joined track that lies among the tracks is not joined into itself.
for %%f in (*.plt) do (
  set "track=%%~ff"
  setlocal EnableDelayedExpansion
  if /i not "!track!"=="!joined_track!" "!root!Concatenate.exe" "!joined_track!" "!track!"
  endlocal
)
popd
exit
