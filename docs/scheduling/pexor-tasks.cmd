@echo off
rem Creates one daily task per node, ten minutes apart, as nodes share pexor.txt,
rem PEXOR.REP and WORK\pexor.sor and only one report may run at a time. Run it once in
rem an administrator's command prompt; adjust the nodes, networks, times and the user.
rem A task that is still running is not started again (the scheduler's default); keep
rem the nodes further apart than the longest run takes.
schtasks /Create /F /TN "PEXOR\Node 1" /SC DAILY /ST 05:00 /RU bbs /RP * /TR "\"C:\Program Files\PEXOR\pexor-node.cmd\" 1 1"
schtasks /Create /F /TN "PEXOR\Node 2" /SC DAILY /ST 05:10 /RU bbs /RP * /TR "\"C:\Program Files\PEXOR\pexor-node.cmd\" 2 1"
schtasks /Create /F /TN "PEXOR\Node 3" /SC DAILY /ST 05:20 /RU bbs /RP * /TR "\"C:\Program Files\PEXOR\pexor-node.cmd\" 3 2"
rem The result of the last run of each: schtasks /Query /TN "PEXOR\Node 1" /V /FO LIST
