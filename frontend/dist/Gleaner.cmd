@echo off
rem Copies into the found-tracks folder, under the prefix, every raw track
rem of this folder that has a point inside the map.
rem Arguments: the map file and the prefix.
@set root=
@set temp_dir=
@set result_folder=
set "map=%~1"
set "prefix=%~2"
if not exist "%result_folder%" mkdir "%result_folder%"
rem Inside the loop the paths are taken with delayed expansion, which reads
rem a percent sign or an exclamation mark in them as part of the name.
for %%f in (*.plt *.gdb *.mps) do (
  set "track=%%f"
  setlocal EnableDelayedExpansion
  Edgeclip.exe --checkonly "!map!" "!track!" >nul
  rem Exit code 0: a point of the track lies inside the map.
  if errorlevel 0 if not errorlevel 1 copy /y "!track!" "!result_folder!!prefix!!track!"
  endlocal
)
exit
