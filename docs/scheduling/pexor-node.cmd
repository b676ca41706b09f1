@echo off
rem Runs the Message Flow report of one node: pexor-node.cmd NODE NETWORK
rem The Windows task scheduler starts it (see pexor-tasks.cmd); its exit status is the
rem program's: 0 the report was written, 1 one of PEXOR's own fatal errors, 2 a file
rem operation the system refused. The scheduler shows it as the task's Last Run Result
rem (0x0, 0x1, 0x2); the program's lines go to the node's log below.
setlocal
rem The host's main directory as the host's configuration names it. With the host in a
rem folder of its own instead, map its drive: set PEXOR_DRIVE_C=D:\KEST
cd /d C:\BBS || exit /b 2
"C:\Program Files\PEXOR\pexor.exe" %1 NETWORKID=%2 >> "C:\BBS\LOGS\pexor%1.log" 2>&1
exit /b %ERRORLEVEL%
