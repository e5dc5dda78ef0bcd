@echo off
rem Joins every track of the folder into the joined track.
@set root=
@set files_dir=
if not exist "%root%Result" mkdir "%root%Result"
for %%f in ("%files_dir%*.plt") do Concatenate.exe "%root%Result\result.plt" "%%~f"
exit
