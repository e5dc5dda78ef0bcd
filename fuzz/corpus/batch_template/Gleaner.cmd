@echo off
rem Copies into the found-tracks folder, under the prefix, every raw track
rem of this folder that has a point inside the map.
rem Arguments: the map file and the prefix.
@set root=
@set temp_dir=
@set result_folder=
if not exist "%result_folder%" mkdir "%result_folder%"
for %%f in (*.plt *.gdb *.mps) do (
  Edgeclip.exe --checkonly "%~1" "%%f" >nul
  rem Exit code 0: a point of the track lies inside the map.
  if errorlevel 0 if not errorlevel 1 copy /y "%%f" "%result_folder%%~2%%f"
)
exit
