@echo off
rem Joins every track of the folder into the joined track.
@set root=
@set files_dir=
if not exist "%files_dir%" exit
if not exist "%root%Result" mkdir "%root%Result"
pushd "%files_dir%"
for %%f in (*.plt) do "%root%Concatenate.exe" "%root%Result\result.plt" "%%~ff"
popd
exit
