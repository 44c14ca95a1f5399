#pragma once
// 系统数据初始化: replaces every data file by a fresh one and starts the
// program again.
#include <functional>

// Menu item "系统数据初始化". Needs all four rights; after the warning it
// closes the databases, writes the fresh files, starts a new instance of the
// program and ends this one.
void InitializeDataCommand();

// Starts the new instance; true when it was started. The default starts the
// program's own file without a shell and without waiting. Tests replace it;
// an empty function restores the default.
using ProgramStarter = std::function<bool()>;
void SetProgramStarter(ProgramStarter starter);
